/*
 * Lists a till's stored closings between two days, optionally for one payment method, and prints a
 * chosen one again. Each search builds a single FiltroCierres that feeds both the list query and
 * the sums, so the totals belong to the rows shown. Searches run when the screen is loaded, on the
 * search button and when the second date is accepted. The results are held in mRecDatos, and
 * reprinting takes the FECHA of the current row from there.
 */
#include "till/CierreCajaVerFrm.h"

#include "core/AyudaFrm.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "till/CierresVerDatos.h"
#include "core/DatosImpresion.h"
#include "core/ImpresionMod.h"
#include "core/ListaVer.h"
#include "core/Medidas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_PANTALLA(CierreCajaVerFrm, [] { return new CierreCajaVerFrm; });

namespace {

constexpr int PaginaAyuda = 5;

// In the order of the select list in SqlCierres, from FECHA to DESCUADRE; change both together.
// The six amounts begin at position 2, which is the offset given to FilaBajoColumnas.
const QList<ColumnaLista> kColumnas{
    {"Fecha y Hora", nullptr}, {"Forma de Pago", nullptr}, {"Apertura", "0.00"}, {"Cobros", "0.00"},
    {"Pagos", "0.00"},         {"Total", "0.00"},          {"Caja", "0.00"},     {"Descuadre", "0.00"},
};

} // namespace

CierreCajaVerFrm::CierreCajaVerFrm(QWidget* parent)
    : PantallaLista(QStringLiteral("CierreCajaVerFrm"), QStringLiteral("Cierres de Caja"), PaginaAyuda, parent)
{

    for (int i = 0; i < 2; ++i) {
        QLineEdit* c = CreaCajaObligatoria(i, 10);
        AjustaAnchoCaja(c, QStringLiteral("00/00/0000")); // a date whole however the row is squeezed
        InstalaFiltro(c, Filtro::Fecha);
        InstalaSeleccionaTexto(c);
        TxtOb << c;
    }
    TxtPres = new QLineEdit;
    TxtPres->setObjectName(QStringLiteral("TxtPres"));
    TxtPres->setProperty("Index", 0);
    TxtPres->setMaxLength(12);
    InstalaFiltro(TxtPres, Filtro::Numero);
    InstalaSeleccionaTexto(TxtPres);
    CmbFPago = new QComboBox;
    CmbFPago->setObjectName(QStringLiteral("CmbFPago"));
    // Stays hidden and holds the codes, filled by the same LlenaCombos call as the descriptions in
    // CmbFPago. It goes into no layout, so it is given its parent here.
    CmbCodFPago = new QComboBox(this);
    CmbCodFPago->setObjectName(QStringLiteral("CmbCodFPago"));
    CmbCodFPago->hide();

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(CreaEtiqueta("Lbls", 0, "Desde Fecha"));
    filtros->addWidget(TxtOb[0]);
    filtros->addWidget(CreaEtiqueta("Lbls", 1, "Hasta Fecha"));
    filtros->addWidget(TxtOb[1]);
    filtros->addWidget(CreaEtiqueta("LblOb", -1, "Forma Pago"));
    filtros->addWidget(TxtPres);
    filtros->addWidget(CmbFPago, 1);

    auto* marco = new QGroupBox(QStringLiteral("Datos Existentes"));
    // Comes before the first use of DBGridDatos and BtnCerrar, which this class does not declare
    // itself.
    creaGridYCerrar();
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);

    // The sums stand under their columns, from Apertura on.
    for (int i = 0; i < 6; ++i) {
        auto* l = CreaEtiqueta("LblTotal", i, "0.00");
        l->setText(Formato::Numero(0, QStringLiteral("0.00")));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LblTotal << l;
    }
    QWidget* sumas = FilaBajoColumnas(DBGridDatos, LblTotal, 2);

    auto* Picture1 = new QWidget;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    BtnAceptar = CreaBoton("BtnAceptar", "&Buscar");
    BtnImprimir = CreaBoton("BtnImprimir", "&Imprimir  (F12)");
    auto* barra = new QHBoxLayout(Picture1);
    barra->addWidget(BtnAceptar);
    barra->addWidget(BtnImprimir);
    barra->addStretch(1);
    barra->addWidget(BtnCerrar);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(filtros);
    capa->addWidget(marco, 1);
    capa->addWidget(sumas);
    capa->addWidget(Picture1);

    setTabOrder(TxtOb[0], TxtOb[1]);
    setTabOrder(TxtOb[1], TxtPres);
    setTabOrder(TxtPres, CmbFPago);
    setTabOrder(CmbFPago, DBGridDatos);
    setTabOrder(DBGridDatos, BtnAceptar);
    setTabOrder(BtnAceptar, BtnImprimir);
    setTabOrder(BtnImprimir, BtnCerrar);

    mFormaPago = ListaConCodigo(TxtPres, CmbCodFPago, CmbFPago);
    mFormaPago.Conecta(this);
    connect(BtnAceptar, &QPushButton::clicked, this, &CierreCajaVerFrm::BtnAceptar_Click);
    connect(BtnImprimir, &QPushButton::clicked, this, &CierreCajaVerFrm::BtnImprimir_Click);
    accionFila([this] { BtnImprimir_Click(); }, false);
    // Goes through click(), so F12 does nothing while the button is disabled.
    atajo(Qt::Key_F12, [this] { BtnImprimir->click(); });
    rangoFechas(TxtOb[0], TxtOb[1], BtnAceptar, [this](int indice) { return validaFecha(indice); });
    compruebaAlSalir(TxtPres, [this] { return mFormaPago.Valida(); });

    resize(Twips::APixeles(10400), Twips::APixeles(6600));
    // Left for last, as carga fills the combos and runs a search, and so needs the widgets and
    // mFormaPago set up.
    termina([this] { carga(); });
}

void CierreCajaVerFrm::carga()
{
    try {
        gclsCombos->LlenaCombos(*gConexion, CmbCodFPago, CmbFPago, QStringLiteral("FORMAS_PAGO"),
                                QStringLiteral("COD_FORMA_PAGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("COD_FORMA_PAGO"));
    } catch (const ErrorBD& e) {
        // The search below still runs after this: it needs the dates and the code typed in
        // TxtPres, not the combos.
        MuestraErrorCapturado(e);
    }
    CmbFPago->setCurrentIndex(-1);
    CargaCierres();
}

// ---- Searching ------------------------------------------------------------------

void CierreCajaVerFrm::CargaCierres()
{
    const auto desde = LeeFechaTecleada(TxtOb[0]->text());
    const auto hasta = LeeFechaTecleada(TxtOb[1]->text());
    // Without two readable dates the list and the sums stay as they were, and no message is shown.
    if (!desde || !hasta)
        return;
    CursorEspera reloj;
    FiltroCierres f;
    f.numCaja = gbytNumCaja;
    f.desde = *desde;
    f.hasta = *hasta;
    bool ok = false;
    // An empty box leaves ok false and f.formaPago unset, which lists every method; 3 lists method
    // 3 only.
    const qint64 codigo = TxtPres->text().toLongLong(&ok);
    if (ok)
        f.formaPago = codigo;
    try {
        // The earlier result is closed before the record set is opened again with the new query.
        mRecDatos.Close();
        mRecDatos.Open(SqlCierres(gConexion->dialecto(), f), *gConexion);
        PreparaColumnas(DBGridDatos, mModelo, kColumnas);
        ponSumas(SumasCierres(*gConexion, f));
    } catch (const ErrorBD& e) {
        // The screen stays usable: an empty list and no sums.
        mRecDatos.Close();
        ponSumas(QStringList(6, Formato::Numero(0, QStringLiteral("0.00"))));
        MuestraErrorCapturado(e);
    }
}

// Stops at the shorter of the two lists, so labels without a sum keep their text.
void CierreCajaVerFrm::ponSumas(const QStringList& sumas)
{
    for (int i = 0; i < LblTotal.size() && i < sumas.size(); ++i)
        LblTotal[i]->setText(sumas[i]);
}

void CierreCajaVerFrm::BtnAceptar_Click()
{
    int vacio = 0;
    // An empty date is reported here, because CargaCierres would return without a word.
    if (HayCampoVacio(this, QStringLiteral("TxtOb"), vacio)) {
        MsgBox(QStringLiteral("Seleccione las fechas."), vbInformation);
        return;
    }
    CargaCierres();
    DBGridDatos->setFocus();
}

// ---- Reprinting -----------------------------------------------------------------

// The closing of the current row, every method of it, named by its FECHA as
// stored: what was printed at the closing is printed again.
void CierreCajaVerFrm::BtnImprimir_Click()
{
    if (filaActual()) {
        // GrabaCierre writes all rows of a closing at one moment, so whichever of them is current
        // gives the same text and the whole closing is printed.
        const QString fecha = TextoCierreGuardado(LeeMomento(mRecDatos.Campo(QStringLiteral("FECHA"))));
        if (gstrPuertoImpresion == QLatin1String("USB"))
            ImprimeCierreCajaUSB(fecha);
        else
            ImprimeCierreCaja(fecha);
    }
    DBGridDatos->setFocus();
}

// ---- Checking the filters -----------------------------------------------------------

bool CierreCajaVerFrm::validaFecha(int indice)
{
    QLineEdit* c = TxtOb[indice];
    if (c->text().isEmpty())
        return true;
    if (!CompruebaCajaFecha(c))
        return false;
    if (indice == 1)
        CargaCierres();
    return true;
}
