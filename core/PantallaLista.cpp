/*
 * Runs the shared behaviour of browsing screens. A derived screen first calls creaGridYCerrar,
 * then registers its boxes, shortcuts and row action, and calls termina last. From then on
 * eventFilter sees the events of every control and looks up the registered functions, while
 * leeLista refills the one recordset that the grid's model reads.
 */
#include "core/PantallaLista.h"

#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralDatos.h"
#include "core/GeneralPantallas.h"
#include "core/Pantalla.h"
#include "platform/Formato.h"
#include "platform/ModeloRecordset.h"
#include "platform/RejillaRecordset.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

PantallaLista::PantallaLista(const QString& nombre, const QString& titulo, int paginaAyuda, QWidget* parent)
    : QWidget(parent)
    , mPaginaAyuda(paginaAyuda)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
}

void PantallaLista::creaGridYCerrar()
{
    DBGridDatos = new RejillaRecordset(this);
    DBGridDatos->setObjectName(QStringLiteral("DBGridDatos"));
    DBGridDatos->verticalHeader()->hide();
    // The model gets the recordset's address, so leeLista reopens that same object and never swaps
    // it for another.
    mModelo = new ModeloRecordset(&mRecDatos, this);
    mModelo->EnlazaGrid(DBGridDatos);
    BtnCerrar = CreaBoton("BtnCerrar", "&Cerrar");
    connect(BtnCerrar, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    // The action is looked up at the moment of the click, so accionFila may be called after this.
    connect(DBGridDatos, &QTableView::doubleClicked, this, [this] {
        if (mAccionFila)
            mAccionFila();
    });
}

void PantallaLista::termina(std::function<void()> alMostrar)
{
    instalaTeclaPrevia(this);
    // The final false turns off the usual centring after the load, which would undo the placing at
    // the top done here.
    alMostrarPorPrimeraVez(
        this,
        [this, alMostrar = std::move(alMostrar)] {
            CursorEspera reloj;
            CentraFormArriba(this, VentanaPrincipal());
            if (alMostrar)
                alMostrar();
        },
        false);
}

void PantallaLista::accionFila(std::function<void()> accion, bool conIntro)
{
    mAccionFila = std::move(accion);
    mIntroEnGrid = conIntro;
}

// A second action for the same key replaces the first. Escape is answered before this table is
// read, and so is F1 when there is a help page.
void PantallaLista::atajo(int tecla, std::function<void()> accion)
{
    mAtajos.insert(tecla, std::move(accion));
}

void PantallaLista::compruebaAlSalir(QLineEdit* caja, std::function<bool()> comprueba, QWidget* siguiente)
{
    mCajas.insert(caja, Caja{std::move(comprueba), siguiente});
}

// On 1 March the boxes start with the last day of February and 1 March. Each check holds its own
// copy of `comprueba`, so the caller's may go away.
void PantallaLista::rangoFechas(QLineEdit* desde, QLineEdit* hasta, QWidget* buscar, const std::function<bool(int)>& comprueba)
{
    const QDate hoy = Reloj::Hoy();
    desde->setText(Formato::Fecha(hoy.addDays(-1)));
    hasta->setText(Formato::Fecha(hoy));
    compruebaAlSalir(desde, [comprueba] { return comprueba(0); }, hasta);
    compruebaAlSalir(hasta, [comprueba] { return comprueba(1); }, buscar);
}

void PantallaLista::alCambiarFila(std::function<void()> reglas)
{
    connect(mModelo, &ModeloRecordset::FilaCambiada, this, std::move(reglas));
}

bool PantallaLista::leeLista(const QString& sql, const QString& queFallo)
{
    CursorEspera reloj;
    try {
        // The previous list is closed before the new query, so after a failure no old rows remain
        // to be taken for its result.
        mRecDatos.Close();
        mRecDatos.Open(sql, *gConexion);
        return true;
    } catch (const ErrorBD& e) {
        mRecDatos.Close();
        if (queFallo.isEmpty())
            MuestraErrorCapturado(e);
        else
            MuestraErrorCapturado(queFallo, e);
        return false;
    }
}

bool PantallaLista::filaActual() const
{
    return mRecDatos.IsOpen() && !mRecDatos.Bof() && !mRecDatos.Eof();
}

// `caja` must have been registered, since an unknown box would yield an empty function. The flag
// is up while the check runs, so focus moves it causes can be told apart, and is restored even if
// the check throws.
bool PantallaLista::compruebaCaja(QLineEdit* caja)
{
    const QScopedValueRollback<bool> guarda(mblnValidando, true);
    return mCajas.value(caja).comprueba();
}

bool PantallaLista::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && mCajas.contains(objeto)) {
        if (!SalidaAComprobar(this, evento, mblnValidando, BtnCerrar))
            return false;
        auto* caja = static_cast<QLineEdit*>(objeto);
        if (!compruebaCaja(caja))
            DevuelveFoco(caja, mblnValidando);
        // False even when the check fails: the box must still handle its own loss of focus, and
        // DevuelveFoco deals with bringing it back.
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    const int clave = tecla->key();
    if (clave == Qt::Key_F1 && mPaginaAyuda > 0) {
        MuestraAyuda(mPaginaAyuda);
        return true;
    }
    if (clave == Qt::Key_Escape) {
        BtnCerrar->click();
        return true;
    }
    if (const auto atajo = mAtajos.constFind(clave); atajo != mAtajos.cend()) {
        (*atajo)();
        return true;
    }
    if (clave != Qt::Key_Return && clave != Qt::Key_Enter)
        return false;
    // Without `conIntro`, Enter on the grid is left to the grid.
    if (objeto == DBGridDatos && mIntroEnGrid && mAccionFila) {
        mAccionFila();
        return true;
    }
    const auto caja = mCajas.constFind(objeto);
    if (caja == mCajas.cend() || !caja->siguiente)
        return false;
    // Moving the focus sends the box a FocusOut, which can run the check again, so `comprueba`
    // must bear being called twice.
    if (compruebaCaja(static_cast<QLineEdit*>(objeto)))
        caja->siguiente->setFocus();
    // Enter is taken whether or not the check passed; on failure the focus simply stays.
    return true;
}
