/*
 * Common screen for the runs that change prices, over a range of groups or over all articles. It
 * builds the option boxes and leaves two empty layouts, for explanations and for further controls.
 * A run goes through lanza, which turns the options into a condition, asks for confirmation, locks
 * the screen, hands the work to ProcesoPrecios and reports how it ended. The flag m_enMarcha is
 * shared by all of this: while it is set, neither a second run, the exit button, Escape nor
 * closing the window has any effect.
 */
#include "catalogue/PantallaProcesoPrecios.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/DesenlaceIncierto.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "platform/Conexion.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// creaCajaCifra repeats this style in full, so a change of colour has to be made in both places.
const char* const Amarillo = "QLineEdit { background-color: rgb(255, 255, 230); }";
}

PantallaProcesoPrecios::PantallaProcesoPrecios(const QString& titulo, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(titulo);

    auto* fraOpciones = new QGroupBox(QStringLiteral("Seleccione una Opción..."));
    fraOpciones->setObjectName(QStringLiteral("FraOpciones"));
    for (int i = 0; i < 2; ++i) {
        // The first option has no text because the group frame placed beside it serves as its
        // caption.
        auto* o = new QRadioButton(i == 1 ? QStringLiteral("Todos los Artículos") : QString());
        o->setObjectName(QStringLiteral("Opt"));
        o->setProperty("Index", i);
        Opt << o;
    }
    FraGrupo = new QGroupBox(QStringLiteral("Por Grupo"));
    FraGrupo->setObjectName(QStringLiteral("FraGrupo"));
    auto* rejilla = new QGridLayout(FraGrupo);
    // Fills position 0 so that the boxes sit at 1 and 2, matching their Index property; code that
    // walks the list must skip the null.
    TxtOb << nullptr;
    const QStringList etiquetas{QStringLiteral("Desde Grupo"), QStringLiteral("Hasta Grupo")};
    for (int i = 1; i <= 2; ++i) {
        auto* t = new QLineEdit;
        t->setObjectName(QStringLiteral("TxtOb"));
        t->setProperty("Index", i);
        t->setMaxLength(19);
        t->setStyleSheet(QLatin1String(Amarillo));
        InstalaSeleccionaTexto(t);
        // The boxes take only digits when article codes are automatic; otherwise any text can be
        // typed.
        if (gblnCodArtAuto)
            InstalaFiltro(t, Filtro::Numero);
        auto* l = new QLabel(etiquetas[i - 1]);
        l->setBuddy(t);
        rejilla->addWidget(l, 0, i - 1);
        rejilla->addWidget(t, 1, i - 1);
        TxtOb << t;
    }
    auto* capaOpciones = new QGridLayout(fraOpciones);
    capaOpciones->addWidget(Opt[0], 0, 0, Qt::AlignTop);
    capaOpciones->addWidget(FraGrupo, 0, 1);
    capaOpciones->addWidget(Opt[1], 1, 0, 1, 2);

    // Both are empty at this point and keep their place between the options and the foot;
    // ponExplicacion fills the first.
    m_explicacion = new QVBoxLayout;
    m_zona = new QHBoxLayout;

    LblMsg = new QLabel;
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    BtnSalir = new QPushButton(QStringLiteral("&Salir"));
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    BtnSalir->setAutoDefault(false);

    auto* pie = new QHBoxLayout;
    pie->addWidget(LblMsg, 1);
    pie->addWidget(BtnSalir);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraOpciones);
    capa->addLayout(m_explicacion);
    capa->addLayout(m_zona);
    capa->addLayout(pie);

    // setChecked does not emit clicked, so Opt_Click does not run and no focus moves; the group
    // frame is already enabled by default.
    Opt[0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
    connect(BtnSalir, &QPushButton::clicked, this, &PantallaProcesoPrecios::BtnSalir_Click);

    alMostrarPorPrimeraVez(this, [this] { CentraFormArriba(this, VentanaPrincipal()); }, false);
}

// The box has no parent yet: the caller must put it in a layout of the screen, which then owns it.
// Five characters leave room for a figure such as 12.50.
QLineEdit* PantallaProcesoPrecios::creaCajaCifra(const QString& texto)
{
    auto* caja = new QLineEdit(texto);
    caja->setMaxLength(5);
    caja->setAlignment(Qt::AlignRight);
    caja->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 230); }"));
    InstalaFiltro(caja, Filtro::Decimal);
    InstalaSeleccionaTexto(caja);
    return caja;
}

void PantallaProcesoPrecios::ponExplicacion(const QList<QLabel*>& textos)
{
    for (QLabel* l : textos) {
        l->setWordWrap(true);
        // Adding a label to the layout makes it a child of the screen, so enMarcha greys it with
        // the rest.
        m_explicacion->addWidget(l);
    }
}

void PantallaProcesoPrecios::Opt_Click(int indice)
{
    // Enabling comes before the focus, as a disabled box cannot take it.
    FraGrupo->setEnabled(indice == 0);
    if (indice == 0)
        TxtOb[1]->setFocus();
}

void PantallaProcesoPrecios::BtnSalir_Click()
{
    if (!m_enMarcha)
        CierraPantalla(this);
}

// Locks the screen for a run and unlocks it afterwards.
void PantallaProcesoPrecios::enMarcha(bool si)
{
    m_enMarcha = si;
    // Nothing but the progress line may act while the run holds its
    // transaction: the buttons, the boxes and the options all wait.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != LblMsg && w->parentWidget() == this)
            w->setEnabled(!si);
    // With all articles chosen the group frame stays disabled after the run.
    if (!si)
        FraGrupo->setEnabled(Opt[0]->isChecked());
}

// Every early return before the lock leaves the screen usable and mResultado as the previous run
// left it.
void PantallaProcesoPrecios::lanza(const QString& pregunta, const CambioPrecio& cambio)
{
    if (m_enMarcha)
        return;
    SeleccionArticulos s;
    s.todos = Opt[1]->isChecked();
    s.desde = TxtOb[1]->text();
    s.hasta = TxtOb[2]->text();
    // An empty result means the range was refused, so nothing is asked and nothing runs.
    const std::optional<QString> condicion = CondicionSeleccion(
        gConexion->dialecto(), s,
        QStringLiteral("Los grupos deben ser del mismo número de cifras, por ejemplo desde 100 a 499."));
    if (!condicion)
        return;
    // No is the default button, so a stray Enter does not start a change of prices.
    if (MsgBox(pregunta, vbYesNo + vbDefaultButton2) != vbYes)
        return;

    // Must come before the run: Progreso processes events in the middle of it, and the flag is
    // what makes closeEvent refuse meanwhile.
    enMarcha(true);
    ProcesoPrecios proceso;
    proceso.Progreso = [this](int i, int n) {
        LblMsg->setText(QStringLiteral("Procesando artículo %1 de %2").arg(i).arg(n));
        // Repaints only: keys and clicks wait until the run has ended.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The answer decides whether the run goes on after an error: true for Yes, false for No.
    proceso.SiError = [](const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return MsgBox(QStringLiteral("¿Desea continuar el proceso igualmente?"), vbYesNo) == vbYes;
    };
    {
        // The inner block ends the wait cursor before the closing messages appear.
        CursorEspera espera;
        mResultado = proceso.Ejecuta(*gConexion, *condicion, cambio);
    }
    enMarcha(false);
    // When the run cannot tell whether its changes were kept, the database is asked, and the
    // result is replaced before the tests below read it.
    if (mResultado.incierto)
        mResultado = ConDesenlace(mResultado, AveriguaDesenlace(*gConexion));
    // Doubt is tested first, then loss, then cancelling, so that the success message is reached
    // only when none of the three holds.
    if (mResultado.incierto) {
        LblMsg->setText(QStringLiteral("Proceso sin confirmar"));
        MsgBox(MensajeFinProceso(mResultado), vbExclamation, QStringLiteral("Error con la Base de Datos"));
        return;
    }
    if (mResultado.perdido) {
        LblMsg->setText(QStringLiteral("Proceso no realizado"));
        MsgBox(MensajeFinProceso(mResultado), vbExclamation, QStringLiteral("Error con la Base de Datos"));
        return;
    }
    // A cancelled run ends without a further message.
    if (mResultado.cancelado)
        return;
    LblMsg->setText(QStringLiteral("Proceso Terminado"));
    MsgBox(MensajeFinProceso(mResultado), vbInformation);
}

bool PantallaProcesoPrecios::eventFilter(QObject* objeto, QEvent* evento)
{
    // A null means the event is not a key for this screen to handle, and it takes the normal path.
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    // Escape is consumed even during a run, when BtnSalir_Click does nothing.
    if (tecla->key() == Qt::Key_Escape) {
        BtnSalir_Click();
        return true;
    }
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        if (objeto == TxtOb[1]) {
            TxtOb[2]->setFocus();
            return true;
        }
        // Enter leads from the first box to the second and on to m_trasGrupo; while that is null,
        // the key is handled as usual.
        if (objeto == TxtOb[2] && m_trasGrupo) {
            m_trasGrupo->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// The window's own close button is not among the widgets enMarcha disables, so closing has to be
// refused here during a run.
void PantallaProcesoPrecios::closeEvent(QCloseEvent* evento)
{
    if (m_enMarcha)
        evento->ignore();
    else
        QWidget::closeEvent(evento);
}
