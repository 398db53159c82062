/*
 * Takes payment for one ticket: shows the total, works out the change as the cashier types and
 * stores the sale on Aceptar. The caller sets the public inputs before showing the dialog, and
 * Carga turns them into texts on the first show. From then on those texts are the working state:
 * CambiaVale refills the amount tendered, which in turn runs CambiaEntregado. ValidaCodigo checks
 * the codes on Enter, on leaving a box and again on acceptance, with mblnValidando raised so that
 * one check does not set off another. Once GrabaCobro succeeds, TrasGrabar sees to the drawer,
 * printing, total window and invoice.
 */
#include "sales/VentasCobrarFrm.h"

#include "core/CajonMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/Escaneo.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "core/ReservaCaja.h"
#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Reloj.h"
#include "sales/BDFacturas.h"
#include "sales/BuscarDNIFrm.h"
#include "sales/CobroMod.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarNuevoCliFrm.h"
#include "core/ImpresionMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <memory>

namespace {

// Amounts are written with this one mask and later read back from the labels and boxes, so a
// change here also changes the texts that CambioCobro, ImporteAPagar and LeeImportesCobro are
// given.
const QString kMascara = QStringLiteral("#,##0.00");
// Keys each box of the dialog takes.
constexpr int kTeclasImporte = 12;

QLineEdit* caja(int indice, bool derecha)
{
    QLineEdit* c = CreaCajaObligatoria(indice, kTeclasImporte);
    if (derecha)
        c->setAlignment(Qt::AlignRight);
    return c;
}

QString cero()
{
    return Formato::Numero(0, kMascara);
}

} // namespace

// Builds the widgets first and connects them last, so the texts set here run no handler. Nothing
// is loaded yet, because the caller fills in the ticket and its total after construction.
VentasCobrarFrm::VentasCobrarFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VentasCobrarFrm"));
    setWindowTitle(QStringLiteral("Cobro del Ticket Actual"));

    TxtOb << caja(0, true) << caja(1, false) << caja(2, false) << caja(3, false) << caja(4, true);
    // The voucher box needs a value even in a sale without voucher, where Carga hides it:
    // CambiaEntregado stops at an empty voucher text and the change would no longer follow the
    // amount tendered.
    TxtOb[4]->setText(cero());
    LblOb << CreaEtiqueta("LblOb", 0, "Importe Entregado") << CreaEtiqueta("LblOb", 1, "Dependiente")
          << CreaEtiqueta("LblOb", 2, "Forma Pago") << CreaEtiqueta("LblOb", 3, "Cliente")
          << CreaEtiqueta("LblOb", 4, "Importe del Vale Dto.") << CreaEtiqueta("LblOb", 5, "F9 - Buscar Cli. por DNI");
    Lbls << CreaEtiqueta("Lbls", 0, "Importe Total") << CreaEtiqueta("Lbls", 1, "Cambio") << CreaEtiqueta("Lbls", 2, "Importe Total con Vale");

    CmbDep = CreaListaDeCodigo("CmbDep", true);
    CmbFPago = CreaListaDeCodigo("CmbFPago", true);
    CmbCli = CreaListaDeCodigo("CmbCli", true);
    CmbCodDep = CreaListaDeCodigo("CmbCodDep", false);
    CmbCodFPago = CreaListaDeCodigo("CmbCodFPago", false);
    CmbCodCli = CreaListaDeCodigo("CmbCodCli", false);
    mNombres[1] = CmbDep;
    mNombres[2] = CmbFPago;
    mNombres[3] = CmbCli;
    // Each list ties three widgets together: the box for the typed code, the list of codes and the
    // list of names. Slot 0 stays unused so that the indices match those of TxtOb.
    mListas[1] = ListaConCodigo(TxtOb[1], CmbCodDep, CmbDep);
    mListas[2] = ListaConCodigo(TxtOb[2], CmbCodFPago, CmbFPago);
    mListas[3] = ListaConCodigo(TxtOb[3], CmbCodCli, CmbCli);

    LblTotal = CreaEtiqueta("LblTotal", -1, "0.00");
    LblCambio = CreaEtiqueta("LblCambio", -1, "0.00");
    LblCambio->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    LblTotal2 = CreaEtiqueta("LblTotal2", -1, "0.00");
    for (QLabel* l : {LblTotal, LblCambio, LblTotal2}) {
        l->setText(cero());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setPointSize(f.pointSize() * 2);
        f.setBold(true);
        l->setFont(f);
    }

    ChkFactura = CreaCasilla("ChkFactura", "Generar la factura junto al ticket (F3)",
                         "Al terminar la impresión del ticket lanza la pantalla para la impresión de la factura.");
    ChkAbono = CreaCasilla("ChkAbono", "La factura es de abono o rectificación (F4)",
                       "Las facturas normales son serie A, los abonos o facturas de rectificación deben ser serie B");
    ChkRegalo = CreaCasilla("ChkRegalo", "Ticket regalo: no imprimir precio en ticket (F6)",
                        "No se imprimirá el precio de los artículos en el ticket, ni el total, pero si se almacena en el programa");
    BtnNuevo = new QPushButton(QStringLiteral("N"));
    BtnNuevo->setObjectName(QStringLiteral("BtnNuevo"));
    BtnNuevo->setToolTip(QStringLiteral("Crear Nuevo Cliente (Ctrl + N)"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in another
    // control could then open the new customer form.
    BtnNuevo->setAutoDefault(false);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    // Top band: voucher, then total, tendered and change, then total with voucher.
    auto* banda = new QGridLayout;
    LblOb[4]->setBuddy(TxtOb[4]);
    LblOb[0]->setBuddy(TxtOb[0]);
    banda->addWidget(LblOb[4], 0, 0);
    banda->addWidget(TxtOb[4], 1, 0);
    banda->addWidget(Lbls[0], 0, 1);
    banda->addWidget(LblTotal, 1, 1);
    banda->addWidget(LblOb[0], 2, 1);
    banda->addWidget(TxtOb[0], 3, 1);
    banda->addWidget(Lbls[1], 4, 1);
    banda->addWidget(LblCambio, 5, 1);
    banda->addWidget(Lbls[2], 0, 2);
    banda->addWidget(LblTotal2, 1, 2);

    FraOp = new QGroupBox(QStringLiteral("Opciones de Cobro (F2)"));
    FraOp->setObjectName(QStringLiteral("FraOp"));
    auto* op = new QGridLayout(FraOp);
    // Box i goes in row i - 1, so the customer, box 3, is in row 2. That is why BtnNuevo is added
    // at row 2 below.
    for (int i = 1; i <= 3; ++i) {
        LblOb[i]->setBuddy(TxtOb[i]);
        op->addWidget(LblOb[i], i - 1, 0);
        op->addWidget(TxtOb[i], i - 1, 1);
        op->addWidget(mNombres[i], i - 1, 2);
    }
    op->addWidget(BtnNuevo, 2, 3);
    op->addWidget(ChkFactura, 3, 0, 1, 4);
    op->addWidget(ChkAbono, 4, 0, 1, 4);
    op->addWidget(ChkRegalo, 5, 0, 1, 4);
    op->addWidget(LblOb[5], 6, 0, 1, 4);
    // The code lists are in no layout; the parent gives them an owner that deletes them with the
    // dialog.
    for (QComboBox* c : {CmbCodDep, CmbCodFPago, CmbCodCli})
        c->setParent(FraOp);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(banda);
    capa->addWidget(FraOp);
    capa->addLayout(botones);

    // The tab order starts at the voucher, since filling it in rewrites the amount tendered that
    // comes next. Qt skips the hidden boxes when there is no voucher.
    const QList<QWidget*> orden{TxtOb[4], TxtOb[0], TxtOb[1], CmbDep,   TxtOb[2],  CmbFPago,  TxtOb[3],
                                CmbCli,   BtnNuevo, ChkFactura, ChkAbono, ChkRegalo, BtnAceptar, BtnCancelar};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    InstalaFiltro(TxtOb[0], Filtro::Decimal);
    InstalaFiltro(TxtOb[4], Filtro::Decimal);
    for (int i = 1; i <= 3; ++i)
        InstalaFiltro(TxtOb[i], Filtro::Numero);
    for (QLineEdit* c : TxtOb)
        InstalaSeleccionaTexto(c);

    for (int i = 1; i <= 3; ++i)
        mListas[i].Conecta(this);
    BuscaClientes(CmbCli, CmbCodCli, TxtOb[3]);
    // A clerk chosen stays the current clerk.
    connect(CmbDep, &QComboBox::currentIndexChanged, this, [this](int posicion) {
        // The code and name lists run in parallel, so one position serves both. Position -1 means
        // nothing is selected and leaves the current clerk as it was.
        if (posicion >= 0)
            gstrDependienteActual = CmbCodDep->itemText(posicion);
    });
    // Both handlers follow changes made by the program as well as by the cashier; Carga and
    // CambiaVale count on this to refresh the change after filling TxtOb[0].
    connect(TxtOb[0], &QLineEdit::textChanged, this, &VentasCobrarFrm::CambiaEntregado);
    connect(TxtOb[4], &QLineEdit::textChanged, this, &VentasCobrarFrm::CambiaVale);
    // The link works one way: ticking the credit note asks for an invoice too, but unticking it
    // leaves the invoice asked for, now in series A.
    connect(ChkAbono, &QCheckBox::toggled, this, [this](bool marcado) {
        // No invoice can be asked for while its choice is hidden.
        if (marcado && !ChkFactura->isHidden())
            ChkFactura->setChecked(true);
    });
    connect(BtnNuevo, &QPushButton::clicked, this, &VentasCobrarFrm::BtnNuevo_Click);
    connect(BtnAceptar, &QPushButton::clicked, this, &VentasCobrarFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &VentasCobrarFrm::reject);

    // Key preview: the dialog sees every key before the control with the focus.
    instalaTeclaPrevia(this);
    // Waits for the first show because Carga reads mstrTotalVenta, mblnValeDto and
    // mblnModificando, which still have their defaults while the constructor runs.
    alMostrarPorPrimeraVez(this, [this] { Carga(); });
    // A scan made during the checkout is the next sale's article, never an
    // amount, a code or the Enter that accepts the checkout.
    NadieTecleaCodigos(this);
}

QString VentasCobrarFrm::ImporteEntregado() const { return TxtOb[0]->text(); }
QString VentasCobrarFrm::Cambio() const { return LblCambio->text(); }
bool VentasCobrarFrm::FacturaPedida() const { return ChkFactura->isChecked(); }
bool VentasCobrarFrm::Abono() const { return ChkAbono->isChecked(); }

// ---- Loading ----------------------------------------------------------------

void VentasCobrarFrm::Carga()
{
    // Filling the boxes and moving the focus below must not count as the cashier leaving a box, so
    // the focus checks are held off until the end of the load.
    mblnValidando = true;
    LlenaListas();
    mstrNumFactura.clear();
    // Shown in the regional form whatever form the caller passed, so the
    // amount tendered reads back as the total it was filled with.
    LblTotal->setText(Formato::Formatea(mstrTotalVenta, kMascara));
    // LblTotal has to be set before this line: the new text runs CambiaEntregado at once, and that
    // works out the change against LblTotal.
    PonTextoEntero(TxtOb[0], LblTotal->text(), kTeclasImporte);
    TxtOb[1]->setText(gstrDependienteActual);
    TxtOb[2]->setText(gstrFormaPagoDefecto);
    TxtOb[3]->setText(gstrClienteDefecto);
    for (int i = 1; i <= 3; ++i) {
        // A default that is not in its list selects nothing, silently, and
        // leaves its box empty.
        mListas[i].PonDefecto(TxtOb[i]->text());
        if (!mListas[i].Elegido())
            TxtOb[i]->clear();
    }
    for (QWidget* w : {static_cast<QWidget*>(LblOb[4]), static_cast<QWidget*>(TxtOb[4]), static_cast<QWidget*>(Lbls[2]),
                       static_cast<QWidget*>(LblTotal2)})
        w->setHidden(!mblnValeDto);
    // Hiding the box also switches it off for the keyboard and for ChkAbono: F3 and the credit
    // note link both test isHidden() before ticking it.
    if (mblnModificando)
        ChkFactura->hide();
    (mblnValeDto ? TxtOb[4] : TxtOb[0])->setFocus();
    mblnValidando = false;
}

// The lists of clerks (never the built-in clerk 0) and payment methods; the
// customers are found as the cashier types.
void VentasCobrarFrm::LlenaListas()
{
    // An error in the first query skips the second too. It is reported and the dialog still opens,
    // but a default code finds nothing in a list left unfilled and Carga empties its box.
    try {
        gclsCombos->LlenaCombos(*gConexion, CmbCodDep, CmbDep, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                QStringLiteral("NOMBRE"), QString(), QStringLiteral("COD_DEPENDIENTE > 0"));
        gclsCombos->LlenaCombos(*gConexion, CmbCodFPago, CmbFPago, QStringLiteral("FORMAS_PAGO"),
                                QStringLiteral("COD_FORMA_PAGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("COD_FORMA_PAGO"));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
}

// ---- Lists and codes ----------------------------------------------------------

// The code typed must be in its list. False keeps the caret in the box.
bool VentasCobrarFrm::ValidaCodigo(int indice)
{
    // A hidden box passes without a check, since the cashier could not go back to it to correct
    // it.
    if (TxtOb[indice]->isHidden())
        return true;
    if (!mListas[indice].Valida())
        return false;
    // The selection is tested apart from the result of Valida, so a pass with nothing selected
    // does not overwrite the current clerk.
    if (indice == 1 && mListas[indice].Elegido())
        gstrDependienteActual = mListas[indice].Codigo();
    return true;
}

void VentasCobrarFrm::FormateaImporte(QLineEdit* c)
{
    // An amount beyond what can be stored keeps its text, for the refusal to
    // name; so does one whose formatted text the box could not hold whole.
    if (const std::optional<Importe> valor = Importe::Lee(c->text())) {
        // Typing 12345678 gives 12.345.678,00, which is 13 characters against the 12 the box
        // takes. setText would cut it to another amount, so the typed text stays.
        const QString texto = valor->Formatea(kMascara);
        if (texto.size() <= c->maxLength())
            c->setText(texto);
    }
}

// ---- The change -----------------------------------------------------------------

void VentasCobrarFrm::CambiaEntregado()
{
    // An empty voucher box is one being retyped; the last change shown stays until there is a
    // figure again.
    if (TxtOb[4]->text().isEmpty())
        return;
    // With nothing tendered the label shows the whole total: for a sale of 12,50, clearing the box
    // shows 12,50.
    if (!mblnValeDto && TxtOb[0]->text().isEmpty()) {
        LblCambio->setText(LblTotal->text());
        return;
    }
    // The voucher text counts only in a voucher sale; otherwise zero is passed, whatever the
    // hidden box holds.
    const auto cambio = CambioCobro(TxtOb[0]->text(), LblTotal->text(), mblnValeDto ? TxtOb[4]->text() : cero());
    if (cambio) // a text that is no number changes nothing
        LblCambio->setText(cambio->Formatea(kMascara));
}

// Runs for any new text in the voucher box, including the one FormateaImporte puts there: typing 5
// and leaving turns it into 5,00 and refills the amount tendered a second time. Leaving a box that
// already reads 5,00 changes no text, so an amount tendered typed in the meantime survives.
void VentasCobrarFrm::CambiaVale()
{
    if (TxtOb[4]->text().isEmpty())
        return;
    const auto aPagar = ImporteAPagar(LblTotal->text(), TxtOb[4]->text());
    if (!aPagar)
        return;
    LblTotal2->setText(aPagar->Formatea(kMascara));
    // Replaces whatever was tendered with the new amount due. The text change then runs
    // CambiaEntregado, which already finds the new voucher text in its box.
    PonTextoEntero(TxtOb[0], LblTotal2->text(), kTeclasImporte);
}

// ---- Keys ---------------------------------------------------------------------

bool VentasCobrarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // A control that is not a QLineEdit casts to null, which is not in the list, so indexOf
        // gives -1 and the event passes unchecked.
        const int indice = TxtOb.indexOf(qobject_cast<QLineEdit*>(objeto));
        if (indice < 0 || !SalidaAComprobar(this, evento, mblnValidando, BtnCancelar))
            return false;
        if (indice == 0 || indice == 4) {
            FormateaImporte(TxtOb[indice]);
        } else {
            // A refused code may bring up a message or move the focus, and either can cause
            // another focus-out. The flag stays raised for this block so the same code is not
            // checked again inside its own check.
            const QScopedValueRollback<bool> guarda(mblnValidando, true);
            if (!ValidaCodigo(indice))
                DevuelveFoco(TxtOb[indice], mblnValidando);
        }
        // The focus-out goes on to the box even after a refusal; swallowing it would leave the
        // widget believing it still has the focus.
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    return tecla && Tecla(objeto, tecla);
}

// True swallows the key, false lets the focused control have it. The function keys are swallowed
// even when their checkbox is hidden and nothing is toggled.
bool VentasCobrarFrm::Tecla(QObject* objeto, QKeyEvent* tecla)
{
    const auto alterna = [](QCheckBox* c) {
        if (!c->isHidden())
            c->setChecked(!c->isChecked());
    };
    switch (tecla->key()) {
    case Qt::Key_F2:
        TxtOb[1]->setFocus();
        return true;
    case Qt::Key_F3: alterna(ChkFactura); return true;
    case Qt::Key_F4: alterna(ChkAbono); return true;
    case Qt::Key_F6: alterna(ChkRegalo); return true;
    case Qt::Key_F9: BuscaPorDNI(); return true;
    case Qt::Key_N:
        // A plain N is an ordinary letter, needed when typing a customer's name, so it goes
        // through.
        if (!(tecla->modifiers() & Qt::ControlModifier))
            return false;
        BtnNuevo->click();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Intro(objeto);
    default: return false;
    }
}

// Enter moves on along the checkout's chain; elsewhere it does what the
// control does with it (a focused button is pressed).
bool VentasCobrarFrm::Intro(QObject* objeto)
{
    // setFocus delivers the focus-out before it returns. With the flag raised, the box just
    // checked here is not checked a second time on the way out.
    const QScopedValueRollback<bool> guarda(mblnValidando, true);
    if (objeto == TxtOb[4]) {
        // Formatting comes before the focus moves, because a changed voucher text refills
        // TxtOb[0], and the cashier should arrive there with the amount already in place.
        FormateaImporte(TxtOb[4]);
        TxtOb[0]->setFocus();
        return true;
    }
    if (objeto == TxtOb[0]) {
        FormateaImporte(TxtOb[0]);
        // The first Enter only reaches the button; a second one presses it, since Intro answers
        // false for a button. The cashier can thus see the change before storing the sale.
        BtnAceptar->setFocus();
        return true;
    }
    for (int i = 1; i <= 3; ++i) {
        if (objeto == TxtOb[i]) {
            if (ValidaCodigo(i))
                mNombres[i]->setFocus();
            // Enter is consumed even when the code is refused, which leaves the caret in the box.
            return true;
        }
    }
    if (objeto == CmbDep) {
        TxtOb[2]->setFocus();
        return true;
    }
    if (objeto == CmbFPago) {
        TxtOb[3]->setFocus();
        return true;
    }
    if (objeto == CmbCli) {
        BtnAceptar->setFocus();
        return true;
    }
    return false;
}

// The picker is handed every customer's tax id only when asked for; the
// customer chosen is shown by its code.
void VentasCobrarFrm::BuscaPorDNI()
{
    // The three lists are filled in step, one entry per row. The picker gets two of them and
    // answers with a position, so position 2 stands for codigos.at(2).
    QStringList codigos;
    QStringList dnis;
    QStringList nombres;
    try {
        const QString nombre = NombreClienteSQL();
        Recordset rs(QStringLiteral("select COD_CLIENTE, CIF, %1 from CLIENTES order by %2")
                         .arg(nombre, gConexion->dialecto().OrdenSinMayusculas(nombre)),
                     *gConexion);
        for (; !rs.Eof(); rs.MoveNext()) {
            codigos << rs.Campo(0).toString();
            dnis << rs.Campo(1).toString();
            nombres << rs.Campo(2).toString();
        }
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        // An error halfway through leaves the lists incomplete, so the picker is not opened at
        // all.
        return;
    }
    BuscarDNIFrm picker(this);
    picker.LlenaListas(dnis, nombres);
    picker.exec();
    // A position outside the list, such as a negative one, chooses nobody and leaves the customer
    // as it was.
    if (picker.mSintIndex >= 0 && picker.mSintIndex < codigos.size())
        muestraCliente(codigos.at(picker.mSintIndex));
}

void VentasCobrarFrm::muestraCliente(const QString& codigo)
{
    TxtOb[3]->setText(codigo);
    // Setting the text alone selects nothing; Valida looks the code up and moves the lists to it,
    // which is where BtnAceptar_Click reads the customer.
    mListas[3].Valida();
}

void VentasCobrarFrm::BtnNuevo_Click()
{
    VentasCobrarNuevoCliFrm nuevo(this);
    nuevo.exec();
    if (!nuevo.mblnNuevo)
        return;
    muestraCliente(nuevo.Codigo());
    if (!BtnAceptar->isHidden())
        BtnAceptar->setFocus();
}

// ---- Cancelar and Aceptar -------------------------------------------------------

void VentasCobrarFrm::reject()
{
    // The empty box is how the caller recognises a cancelled checkout. Clearing it also runs
    // CambiaEntregado, so without a voucher Cambio() gives the total afterwards and means nothing.
    TxtOb[0]->clear();
    QDialog::reject();
}

// Checks everything before storing anything: empty boxes, permission to write, the year, the codes
// and then the amounts. Any return before GrabaCobro leaves the dialog open with its values.
void VentasCobrarFrm::BtnAceptar_Click()
{
    if (AvisaCampoVacio(TxtOb) || !PuedeEscribirEnCaja())
        return;
    // A ticket is identified by year and number. One begun before midnight on New Year's Eve and
    // paid after it would belong to a year other than today's, so it is refused here.
    if (QString::number(Reloj::Hoy().year()) != mstrAnho) {
        MsgBox(QStringLiteral("ATENCIÓN: El año con el que se ha grabado el ticket al inicio de la venta no es el mismo que el año "
                              "del sistema ahora. Salga y vuelva a entrar en el programa para que coincida, y repita el ticket."),
               vbCritical);
        return;
    }
    {
        const QScopedValueRollback<bool> guarda(mblnValidando, true);
        // The voucher box is left as typed: a new text there would run CambiaVale and overwrite
        // the amount tendered just before it is stored.
        FormateaImporte(TxtOb[0]);
        // Alt+A can press Aceptar without moving the focus, so a search list may still hold a
        // half-typed entry. It has to settle on one, or the checkout stops.
        if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
            return;
        // A code typed but not yet confirmed with Enter is the one stored,
        // or refused: never the entry selected before it.
        for (int i = 1; i <= 3; ++i) {
            if (TxtOb[i]->isHidden() || mListas[i].Elegido())
                continue;
            if (!ValidaCodigo(i)) {
                TxtOb[i]->setFocus();
                return;
            }
        }
    }
    DatosCobro d;
    d.anho = mstrAnho;
    d.numTicket = mlngNumTic;
    // The codes come from the entries selected in the lists, not from the boxes, which is why the
    // loop above has to leave a selection behind it.
    d.codFormaPago = CmbCodFPago->currentText();
    d.codDependiente = CmbCodDep->currentText();
    d.codCliente = CmbCodCli->currentText();
    d.valeDto = mblnValeDto;
    // Fills in the amounts of d and answers with the text of the refusal, empty when they are all
    // acceptable.
    if (const QString rechazo = LeeImportesCobro(LblTotal->text(), TxtOb[0]->text(), TxtOb[4]->text(), d); !rechazo.isEmpty()) {
        MsgBox(rechazo, vbExclamation);
        return; // nothing stored; the cashier's values stay
    }
    if (!GrabaCobro(d))
        return; // nothing stored; the cashier's values stay
    // The sale is stored: whatever fails from here on is reported and the
    // checkout still ends as accepted, so the sale screen moves on.
    try {
        TrasGrabar();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    accept();
}

// The steps run in order, and an ErrorBD in one goes to the catch in BtnAceptar_Click, skipping
// those after it: if printing throws, no invoice is made.
void VentasCobrarFrm::TrasGrabar()
{
    AbreCajon();
    // With ticket printing turned off the question is not asked either, and the total window and
    // the invoice still follow.
    if (gblnImprimirTickets) {
        if (gblnPreguntaImprimirTicket && MsgBox(QStringLiteral("¿Imprimir ticket?"), vbYesNo) == vbNo)
            return; // no total window and no invoice either
        Imprime(ChkRegalo->isChecked());
        if (gblnImprimirCopiaTicket)
            Imprime(ChkRegalo->isChecked());
    }
    if (gblnMostrarTotal)
        MuestraTotal();
    // The invoice comes after the total window, which is modal, so it is not made until that
    // window is closed. Without this step mstrNumFactura keeps the empty text set by Carga.
    if (ChkFactura->isChecked())
        mstrNumFactura = CreaFactura(mstrAnho, ChkAbono->isChecked() ? QStringLiteral("B") : QStringLiteral("A"), Reloj::Hoy(),
                                     mlngNumTic);
}

void VentasCobrarFrm::Imprime(bool regalo)
{
    // The comparison is exact and case-sensitive: any other text, "usb" included, prints through
    // ImprimeTicket.
    if (gstrPuertoImpresion == QLatin1String("USB"))
        ImprimeTicketUSB(mstrAnho, mlngNumTic, regalo);
    else
        ImprimeTicket(mstrAnho, mlngNumTic, regalo);
}

void VentasCobrarFrm::MuestraTotal()
{
    DisplayFrm total(this);
    total.LblTotal->setText(Formato::Formatea(LblTotal->text(), kMascara));
    total.LblCambio->setText(Formato::Formatea(LblCambio->text(), kMascara));
    total.exec();
}
