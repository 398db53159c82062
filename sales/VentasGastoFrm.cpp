/*
 * Runs the dialog that records a cash pay-out under a ticket year and number that must be set
 * before Aceptar is pressed. The first showing fills the lists and default codes; after that the
 * event filter drives the keyboard, checking a box as focus leaves it and moving Enter along the
 * form. Aceptar checks everything again, writes the pay-out through GrabaGasto, optionally prints
 * it and only then accepts. Resultado hands the amount back as text, empty unless the dialog was
 * accepted. mblnValidando is shared by loading, focus checks, Enter and Aceptar, so that a focus
 * move made by the code does not start another check.
 */
#include "sales/VentasGastoFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "core/ReservaCaja.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "sales/GastoMod.h"
#include "core/ImpresionMod.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Indexes into TxtOb, so the boxes must be appended in this order. Dependiente to Cliente also
// index mNombres and mListas and must stay consecutive, because the loops run from one to the
// other.
enum { Importe_ = 0, Dependiente = 1, FormaPago = 2, Cliente = 3, Descripcion = 4 };

// Keys the amount box takes; its shown form, with thousands separators and
// two decimals, may be longer.
constexpr int kTeclasImporte = 12;

// Shows the amount in its regional form, whole: the typing limit must not
// cut the separators and decimals it adds (a cut text reads as another sum).
void muestraImporte(QLineEdit* c, const Importe& importe)
{
    PonTextoEntero(c, importe.Formatea(), kTeclasImporte);
}

} // namespace

VentasGastoFrm::VentasGastoFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VentasGastoFrm"));
    setWindowTitle(QStringLiteral("Generar Gasto"));

    TxtOb << CreaCajaObligatoria(Importe_, kTeclasImporte) << CreaCajaObligatoria(Dependiente, 12) << CreaCajaObligatoria(FormaPago, 12)
          << CreaCajaObligatoria(Cliente, 12) << CreaCajaObligatoria(Descripcion, 20);
    TxtOb[Importe_]->setAlignment(Qt::AlignRight);
    // Typing starts again from the limit of keys once the text fits it.
    connect(TxtOb[Importe_], &QLineEdit::textEdited, this, [this](const QString& texto) {
        // textEdited comes from the user's typing and not from setText. A shown 12,345,678.00 has
        // 13 characters, so nothing changes until one is deleted; at 12 the limit of keys applies
        // again.
        if (texto.size() <= kTeclasImporte)
            TxtOb[Importe_]->setMaxLength(kTeclasImporte);
    });
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(TxtOb[Importe_]->font().pointSize() + 2);
    TxtOb[Importe_]->setFont(verdana);

    CmbDep = CreaListaDeCodigo("CmbDep", true);
    CmbFPago = CreaListaDeCodigo("CmbFPago", true);
    CmbCli = CreaListaDeCodigo("CmbCli", true);
    CmbCodDep = CreaListaDeCodigo("CmbCodDep", false);
    CmbCodFPago = CreaListaDeCodigo("CmbCodFPago", false);
    CmbCodCli = CreaListaDeCodigo("CmbCodCli", false);
    mNombres[Dependiente] = CmbDep;
    mNombres[FormaPago] = CmbFPago;
    mNombres[Cliente] = CmbCli;
    mListas[Dependiente] = ListaConCodigo(TxtOb[Dependiente], CmbCodDep, CmbDep);
    mListas[FormaPago] = ListaConCodigo(TxtOb[FormaPago], CmbCodFPago, CmbFPago);
    mListas[Cliente] = ListaConCodigo(TxtOb[Cliente], CmbCodCli, CmbCli);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Enter is handled box by box: no button takes it by default.
    for (QPushButton* b : {BtnAceptar, BtnCancelar})
        b->setAutoDefault(false);

    auto* arriba = new QGridLayout;
    arriba->addWidget(CreaEtiqueta("LblOb", Importe_, "Importe"), 0, 0);
    arriba->addWidget(TxtOb[Importe_], 0, 1);
    arriba->addWidget(CreaEtiqueta("LblOb", Descripcion, "Descripción"), 1, 0);
    arriba->addWidget(TxtOb[Descripcion], 1, 1, 1, 2);

    FraOp = new QGroupBox(QStringLiteral("Opciones (F2)"));
    FraOp->setObjectName(QStringLiteral("FraOp"));
    auto* op = new QGridLayout(FraOp);
    // Indexed by the enum: slot 0 is a filler the loop never reads, and index i goes to grid row i
    // - 1, so Dependiente (1) lands in row 0.
    const char* titulos[] = {nullptr, "Dependiente", "Forma Pago", "Cliente"};
    for (int i = Dependiente; i <= Cliente; ++i) {
        op->addWidget(CreaEtiqueta("LblOb", i, titulos[i]), i - 1, 0);
        op->addWidget(TxtOb[i], i - 1, 1);
        op->addWidget(mNombres[i], i - 1, 2);
        op->setColumnStretch(2, 1);
    }
    // The code lists go into no layout, which would otherwise have given them a parent; with FraOp
    // as parent they are destroyed along with it.
    for (QComboBox* c : {CmbCodDep, CmbCodFPago, CmbCodCli})
        c->setParent(FraOp);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(FraOp);
    capa->addLayout(botones);

    // Follows the screen and not the enum: Descripcion has index 4 but comes second. setTabOrder
    // needs both widgets in the same window, so this must come after the layouts have taken them
    // into the dialog.
    const QList<QWidget*> orden{TxtOb[Importe_], TxtOb[Descripcion], TxtOb[Dependiente], CmbDep,     TxtOb[FormaPago],
                                CmbFPago,        TxtOb[Cliente],     CmbCli,             BtnAceptar, BtnCancelar};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    InstalaFiltro(TxtOb[Importe_], Filtro::Decimal);
    for (int i = Dependiente; i <= Cliente; ++i)
        InstalaFiltro(TxtOb[i], Filtro::Numero);
    for (QLineEdit* c : TxtOb)
        InstalaSeleccionaTexto(c);

    for (int i = Dependiente; i <= Cliente; ++i)
        mListas[i].Conecta(this);
    BuscaClientes(CmbCli, CmbCodCli, TxtOb[Cliente]);
    connect(BtnAceptar, &QPushButton::clicked, this, &VentasGastoFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &VentasGastoFrm::reject);

    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { Carga(); });
}

// The text is the formatted one, since Aceptar rewrites the box before accepting. A dialog not yet
// closed, or cancelled, gives an empty string.
QString VentasGastoFrm::Resultado() const
{
    return result() == QDialog::Accepted ? TxtOb[Importe_]->text() : QString();
}

// ---- Loading ------------------------------------------------------------------

void VentasGastoFrm::Carga()
{
    const QScopedValueRollback<bool> guarda(mblnValidando, true);
    TxtOb[Importe_]->setText(Importe().Formatea());
    TxtOb[Descripcion]->setText(QStringLiteral("General"));
    // Both fills share one try: when the first fails the second is not attempted, the error is
    // shown, and the defaults below are still tried against whatever the lists hold.
    try {
        gclsCombos->LlenaCombos(*gConexion, CmbCodDep, CmbDep, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                QStringLiteral("NOMBRE"), QString(), QStringLiteral("COD_DEPENDIENTE > 0"));
        gclsCombos->LlenaCombos(*gConexion, CmbCodFPago, CmbFPago, QStringLiteral("FORMAS_PAGO"),
                                QStringLiteral("COD_FORMA_PAGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("COD_FORMA_PAGO"));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // A default that is not in its list chooses nothing here; Aceptar
    // refuses it before anything is written.
    const QString defectos[] = {QString(), gstrDependienteActual, gstrFormaPagoDefecto, gstrClienteDefecto};
    for (int i = Dependiente; i <= Cliente; ++i)
        mListas[i].PonDefecto(defectos[i]);
    TxtOb[Importe_]->setFocus();
    SeleccionaTexto(TxtOb[Importe_]);
}

// The amount shown "#,##0.00" in the regional form; a text that is not a
// number is left for Aceptar to refuse.
void VentasGastoFrm::FormateaImporte()
{
    // An empty box is left empty, so that Aceptar still finds the field missing instead of reading
    // an amount there.
    QLineEdit* c = TxtOb[Importe_];
    if (const auto importe = Importe::Lee(c->text()); importe && !c->text().isEmpty())
        muestraImporte(c, *importe);
}

// ---- Keys -------------------------------------------------------------------------

bool VentasGastoFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // Any object that is not one of the boxes gives -1 and is left alone. Descripcion is free
        // text and has nothing to check.
        const int indice = TxtOb.indexOf(qobject_cast<QLineEdit*>(objeto));
        if (indice < 0 || indice == Descripcion || !SalidaAComprobar(this, evento, mblnValidando, BtnCancelar))
            return false;
        // Raised only after SalidaAComprobar has read the flag; set any earlier, it would be seen
        // as a check already under way.
        const QScopedValueRollback<bool> guarda(mblnValidando, true);
        if (indice == Importe_)
            FormateaImporte();
        else if (!mListas[indice].Valida())
            DevuelveFoco(TxtOb[indice], mblnValidando);
        // The event is not consumed, so the box still does its own work on losing focus.
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return false;
    switch (tecla->key()) {
    case Qt::Key_F2:
        TxtOb[Dependiente]->setFocus();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Intro(objeto);
    default:
        return false;
    }
}

// Enter moves along the dialog's chain; on a button it presses it.
bool VentasGastoFrm::Intro(QObject* objeto)
{
    // Each setFocus below makes the old box lose focus while this flag is up, so a code just
    // checked here is not checked a second time.
    const QScopedValueRollback<bool> guarda(mblnValidando, true);
    if (objeto == TxtOb[Importe_]) {
        FormateaImporte();
        TxtOb[Descripcion]->setFocus();
        return true;
    }
    // From the description Enter jumps over the option boxes, which start with their defaults; F2
    // is the way into them.
    if (objeto == TxtOb[Descripcion] || objeto == CmbCli) {
        BtnAceptar->setFocus();
        return true;
    }
    for (int i = Dependiente; i <= Cliente; ++i) {
        if (objeto == TxtOb[i]) {
            // A refused code keeps the focus where it is, and the key still counts as handled.
            if (mListas[i].Valida())
                mNombres[i]->setFocus();
            return true;
        }
    }
    if (objeto == CmbDep) {
        TxtOb[FormaPago]->setFocus();
        return true;
    }
    if (objeto == CmbFPago) {
        TxtOb[Cliente]->setFocus();
        return true;
    }
    // click() runs the button's slot before returning, so Aceptar works with the flag already up;
    // its own guards put it back to true, and this one restores the earlier value.
    if (auto* boton = qobject_cast<QPushButton*>(objeto)) {
        boton->click();
        return true;
    }
    return false;
}

// ---- Cancelar and Aceptar -----------------------------------------------------------

void VentasGastoFrm::reject()
{
    TxtOb[Importe_]->clear();
    QDialog::reject();
}

void VentasGastoFrm::BtnAceptar_Click()
{
    if (AvisaCampoVacio(TxtOb) || !PuedeEscribirEnCaja())
        return;
    const std::optional<Importe> importe = Importe::Lee(TxtOb[Importe_]->text());
    if (!importe) {
        MsgBox(QStringLiteral("El importe introducido no es válido."), vbInformation);
        TxtOb[Importe_]->setFocus();
        return;
    }
    // The test is on the amount rounded to two decimals: 0.004 becomes 0.00 and is refused, 0.01
    // goes on.
    if (importe->Redondea(2).esCero()) {
        MsgBox(QStringLiteral("Ha introducido 0.00 como gasto."), vbInformation);
        return;
    }
    // Settled before the loop below, which relies on the entry chosen in each list. A false answer
    // leaves the dialog open with nothing written.
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
        return;
    // Every code box must name the entry chosen in its list: a default that
    // is not in the list would otherwise reach the statement without a value.
    for (int i = Dependiente; i <= Cliente; ++i) {
        if (mListas[i].Elegido())
            continue;
        const QScopedValueRollback<bool> guarda(mblnValidando, true);
        // Valida gets the chance to choose the entry for the code in the box; Elegido is asked
        // again because a code can pass without an entry being chosen.
        if (!mListas[i].Valida() || !mListas[i].Elegido()) {
            TxtOb[i]->setFocus();
            return;
        }
    }
    {
        const QScopedValueRollback<bool> guarda(mblnValidando, true);
        // Resultado returns this box's text, so it has to be in its final form before accept().
        muestraImporte(TxtOb[Importe_], *importe);
    }
    DatosGasto d;
    d.anho = mstrAnho;
    d.numTicket = mlngNumTic;
    d.descripcion = TxtOb[Descripcion]->text();
    d.codFormaPago = mListas[FormaPago].Codigo();
    d.codDependiente = mListas[Dependiente].Codigo();
    d.codCliente = mListas[Cliente].Codigo();
    d.importe = *importe;
    {
        // The inner block ends the wait cursor before the print question can appear.
        CursorEspera reloj;
        if (!GrabaGasto(d))
            return; // nothing written; the dialog stays as it was
    }
    // The pay-out stands: from here on a failure is reported and the dialog
    // still ends as accepted, so the sale screen never deletes the row.
    try {
        // The question is asked only when both settings are on. With printing on and the question
        // off, the ticket prints straight away.
        if (gblnImprimirTickets
            && !(gblnPreguntaImprimirTicket && MsgBox(QStringLiteral("¿Imprimir ticket?"), vbYesNo) == vbNo))
            Imprime();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    accept();
}

// Only the exact text "USB" selects the USB routine; every other port value goes to ImprimeTicket.
void VentasGastoFrm::Imprime()
{
    if (gstrPuertoImpresion == QLatin1String("USB"))
        ImprimeTicketUSB(mstrAnho, mlngNumTic, false);
    else
        ImprimeTicket(mstrAnho, mlngNumTic, false);
}
