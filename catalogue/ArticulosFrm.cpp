/*
 * Maintains the ARTICULOS table on top of the generic maintenance form: disenoArticulos describes
 * the fields and grid, and the overrides add what is particular to articles. Moving to a row fills
 * the boxes through the base class, then the tax rates, final price, supplier and dates are worked
 * out from them. While a row is being inserted or edited, validating a box may rewrite another, as
 * a purchase price does with the sale price. A save passes through CompruebaRegistro and
 * PreparaRegistro, which add the VAT type and the delisting. The rates mIVA and mRE are shared
 * state and must match the VAT type selected.
 */
#include "catalogue/ArticulosFrm.h"

#include "catalogue/ArticulosCoefFrm.h"
#include "catalogue/ArticulosDatos.h"
#include "catalogue/EntradaArticulosFrm.h"
#include "catalogue/VentanaHija.h"
#include "sales/BDMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "core/EtiquetaCodBarras.h"

#include <QAction>
#include <QScopeGuard>
#include <QFocusEvent>
#include <QTableView>
#include <QToolBar>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_PANTALLA(ArticulosFrm, [] { return new ArticulosFrm; });

namespace {
const QString kCodigo = QStringLiteral("COD_ARTICULO");
const QString kCompra = QStringLiteral("PRECIO_COMPRA");
const QString kVenta = QStringLiteral("PRECIO_VENTA");
const QString kProveedor = QStringLiteral("COD_PROVEEDOR");
const QString kAlta = QStringLiteral("FECHA_ALTA");

// The first number of a field counts within its own series: required fields are the TxtOb boxes
// and optional ones the TxtPres boxes, so the code and the purchase price are both 0. The
// constructor's tab order and the tests on TxtOb.value(0) rely on these numbers.
DisenoMantenimiento disenoArticulos()
{
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("ArticulosFrm");
    d.tabla = QStringLiteral("ARTICULOS");
    d.campos = {
        Obligatorio(0, kCodigo, QStringLiteral("Código"), 20),
        Obligatorio(1, QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción"), 50),
        Opcional(0, kCompra, QStringLiteral("Precio Compra"), 9, TipoCampo::Numero),
        Obligatorio(2, kVenta, QStringLiteral("Precio Venta"), 9, TipoCampo::Numero),
        Obligatorio(3, QStringLiteral("DTO"), QStringLiteral("% Dto"), 5, TipoCampo::Numero),
        Obligatorio(4, QStringLiteral("STOCK"), QStringLiteral("Stock"), 6, TipoCampo::Entero),
        Obligatorio(5, QStringLiteral("STOCK_MIN"), QStringLiteral("Stock Mín."), 6, TipoCampo::Entero),
        Opcional(1, kProveedor, QStringLiteral("Proveedor"), 12, TipoCampo::Entero),
        Obligatorio(6, kAlta, QStringLiteral("Fecha Alta"), 10, TipoCampo::Fecha),
        CasillaBaja(),
    };
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    d.columnas = {{QStringLiteral("Código"), kCodigo, {}, Qt::AlignLeft},
                  {QStringLiteral("Descripcion"), QStringLiteral("DESCRIPCION")},
                  {QStringLiteral("P.Compra"), kCompra, QStringLiteral("#,##0.00"), derecha},
                  {QStringLiteral("P.Venta"), kVenta, QStringLiteral("#,##0.00"), derecha},
                  {QStringLiteral("Dto"), QStringLiteral("DTO"), QStringLiteral("0.##"), derecha},
                  {QStringLiteral("Stock"), QStringLiteral("STOCK"), QStringLiteral("#,##0"), derecha},
                  {QStringLiteral("Stock M."), QStringLiteral("STOCK_MIN"), QStringLiteral("#,##0"), derecha},
                  {QStringLiteral("IVA"), QStringLiteral("COD_IVA")},
                  {QStringLiteral("Baja"), QStringLiteral("BAJA"), {}, Qt::AlignHCenter}};
    // Sales and receipts move the stock, receipts the prices, and the price
    // and VAT runs the sale price, by statements of their own while a row is
    // being edited: a value left as shown is not written back over them. One
    // typed over (a count, a new price, another VAT type) is stored as typed.
    d.soloSiTecleadas = {QStringLiteral("STOCK"), kCompra, kVenta, QStringLiteral("COD_IVA")};
    d.paginaAyuda = 6;
    d.claveEnSuOrden = true;
    return d;
}

struct DatoFecha {
    const char* titulo;
    const char* columna;
};
// The position here becomes the label's Index and its column in the dates box. A date added to
// this table needs no other change, since the constructor and CambiaFila work from the table and
// the labels built from it.
const DatoFecha kFechas[] = {{"Última Compra", "FECHA_ULTIMA_COMPRA"}, {"Última Venta", "FECHA_ULTIMA_VENTA"},
                             {"Último Stock Mín", "FECHA_ULTIMO_STOCK_MIN"}, {"Último Stock a 0", "FECHA_ULTIMO_STOCK_0"},
                             {"Baja", "FECHA_BAJA"}};

// Read while choosing the VAT type, in the grid's place.
const char* const kAyudaIVA[] = {
    "ATENCIÓN: Si desea emplear la opción de emitir facturas correctamente (las facturas deberían desglosar el importe "
    "BRUTO y el IVA por separado), para los artículos que lleven el IVA incluído debería calcular su precio sin ese IVA y "
    "grabarlo como precio de venta, poniendo en esta casilla el IVA que le corresponda.",
    "Por ejemplo, si tiene un artículo con precio de venta al público en 11.6 Euros IVA incluído y el IVA que va cargado en "
    "ese precio es del 16%, debería grabar como precio de venta 10 Eu y en el tipo de IVA debería poner \"IVA estándar "
    "(16%)\". Esto permitirá que el programa calcule el IVA al vender el artículo y lo deje grabado, de forma que si desea "
    "emitir una factura posteriormente, el programa sepa qué IVA llevaba el artículo y pueda desglosarlo en la factura.",
    "Si usted cree que nunca va a emplear la opción de emisión de facturas, no se preocupe por este aspecto.",
    "Para facilitarle la labor, si presiona las teclas CTRL+D estando en la casilla del IVA, se calculará automáticamente "
    "el precio de venta del artículo descontando el IVA que tenga seleccionado en ese momento.",
};
}

ArticulosFrm::ArticulosFrm(QWidget* parent)
    : MantenimientoFrm(disenoArticulos(), parent)
{
    // The base constructor must have left a QVBoxLayout here. The rows added below go in before
    // its last item, which therefore stays at the bottom.
    auto* capas = static_cast<QVBoxLayout*>(layout());
    // The VAT type and the supplier: a list of names with the hidden list of
    // their codes beside it, item for item; the code list carries the column.
    auto* listas = new QHBoxLayout;
    // Builds one visible and hidden pair. The tag names the column that the code list stands for;
    // the supplier passes an empty one because its code has a text box of its own.
    const auto par = [&](const char* visible, const char* oculto, const QString& tag, const QString& titulo) {
        auto* nombres = new QComboBox(this);
        nombres->setObjectName(QLatin1String(visible));
        auto* codigos = new QComboBox(this);
        codigos->setObjectName(QLatin1String(oculto));
        codigos->setProperty("Tag", tag);
        codigos->setVisible(false);
        // Each follows the other by index, while both hold the same items.
        const auto sigue = [](QComboBox* otro) {
            return [otro](int i) {
                // The comparison stops the two lists from answering each other for ever. The count
                // check covers the time when one list is being filled and the other is still
                // shorter. An index of -1 passes, so clearing one selection clears the other.
                if (otro->currentIndex() != i && i < otro->count())
                    otro->setCurrentIndex(i);
            };
        };
        connect(nombres, &QComboBox::currentIndexChanged, codigos, sigue(codigos));
        connect(codigos, &QComboBox::currentIndexChanged, nombres, sigue(nombres));
        auto* etiqueta = new QLabel(titulo, this);
        etiqueta->setObjectName(QLatin1String(visible) == QLatin1String("CmbIVA") ? QStringLiteral("Lbls") : QString());
        etiqueta->setBuddy(nombres);
        listas->addWidget(etiqueta);
        listas->addWidget(nombres, 1);
        listas->addWidget(codigos);
        return std::pair{nombres, codigos};
    };
    std::tie(CmbIVA, CmbCodIVA) = par("CmbIVA", "CmbCodIVA", QStringLiteral("COD_IVA"), gstrOpcionIVA.isEmpty() ? QStringLiteral("IVA") : gstrOpcionIVA);
    CmbIVA->setProperty("Index", 8);
    findChild<QLabel*>(QStringLiteral("Lbls"))->setProperty("Index", 8);
    std::tie(CmbProv, CmbCodProv) = par("CmbProv", "CmbCodProv", QString(), QStringLiteral("Proveedor"));
    LblPFinal = new QLabel(QStringLiteral("PVP Final:"), this);
    LblPFinal->setObjectName(QStringLiteral("LblPFinal"));
    listas->addWidget(LblPFinal);
    BtnCoef = new QPushButton(QStringLiteral("Coef. Venta"), this);
    BtnCoef->setObjectName(QStringLiteral("BtnCoef"));
    BtnCoef->setToolTip(QStringLiteral("Establece el multiplicador del precio de compra para obtener el de venta automáticamente"));
    // Without a focus policy, a click on the button leaves the focus in the box being edited, and
    // the Tab key passes over it.
    BtnCoef->setFocusPolicy(Qt::NoFocus);
    connect(BtnCoef, &QPushButton::clicked, this, [this] {
        ArticulosCoefFrm dialogo(this);
        dialogo.exec();
    });
    listas->addWidget(BtnCoef);
    BtnEntrada = new QPushButton(QStringLiteral("E.M."), this);
    BtnEntrada->setObjectName(QStringLiteral("BtnEntrada"));
    BtnEntrada->setToolTip(QStringLiteral("Acceso directo a la pantalla de Entrada de Mercancía"));
    BtnEntrada->setFocusPolicy(Qt::NoFocus);
    connect(BtnEntrada, &QPushButton::clicked, this, &ArticulosFrm::AbreEntrada);
    listas->addWidget(BtnEntrada);
    capas->insertLayout(capas->count() - 1, listas);

    auto* fechas = new QGroupBox(QStringLiteral("Fechas"), this);
    fechas->setObjectName(QStringLiteral("FraFechas"));
    auto* rejilla = new QGridLayout(fechas);
    for (int i = 0; i < int(std::size(kFechas)); ++i) {
        auto* titulo = new QLabel(QString::fromUtf8(kFechas[i].titulo), fechas);
        auto* dato = new QLabel(fechas);
        dato->setObjectName(QStringLiteral("LblDato"));
        dato->setProperty("Index", i);
        // CambiaFila reads the column name from this property to know which date the label shows.
        dato->setProperty("Columna", QString::fromLatin1(kFechas[i].columna));
        rejilla->addWidget(titulo, 0, i);
        rejilla->addWidget(dato, 1, i);
        LblDato << dato;
    }
    capas->insertWidget(capas->count() - 1, fechas);

    // The VAT type right after the prices, the supplier list after its code.
    QWidget* anterior = nullptr;
    // setTabOrder links two widgets at a time, so the list is walked in pairs: each widget is
    // placed after the one before it.
    for (QWidget* siguiente : std::initializer_list<QWidget*>{TxtOb.value(0), TxtOb.value(1), TxtPres.value(0), TxtOb.value(2),
                                                                TxtOb.value(3), CmbIVA, TxtOb.value(4), TxtOb.value(5),
                                                                TxtPres.value(1), CmbProv, TxtOb.value(6), casilla(QStringLiteral("BAJA"))}) {
        if (anterior)
            setTabOrder(anterior, siguiente);
        anterior = siguiente;
    }

    // The label button, after a separator that shows with "Imprimir" only.
    SepImprCB = BarMenu->addSeparator();
    SepImprCB->setObjectName(QStringLiteral("SepImprCB"));
    ImprimirCB = BarMenu->addAction(QStringLiteral("Impr.CB."));
    ImprimirCB->setObjectName(QStringLiteral("ImprimirCB"));
    ImprimirCB->setToolTip(QStringLiteral("Imprime el Código de Barras del artículo"));
    ImprimirCB->setEnabled(false);
    // The printing goes through this member, which returns the text of the error, or an empty one
    // when there is none; ImprimeCodBarrasArticulo shows whatever comes back.
    mImprimeEtiqueta = [](const QString& codigo, const QString& descripcion, const Importe& precio) {
        return ImprimeEtiqueta(codigo, descripcion, precio);
    };

    // The help on VAT types lies where the grid is, shown in its place.
    QWidget* marco = DBGridDatos->parentWidget();
    for (int i = 0; i < int(std::size(kAyudaIVA)); ++i) {
        auto* ayuda = new QLabel(QString::fromUtf8(kAyudaIVA[i]), marco);
        ayuda->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        ayuda->setWordWrap(true);
        ayuda->setVisible(false);
        marco->layout()->addWidget(ayuda);
        LblAyuda << ayuda;
    }

    // Qt runs slots in the order they were connected. The link made in par comes first, so
    // CmbCodIVA has already moved to the new code when eligeIVA reads it.
    connect(CmbIVA, &QComboBox::currentIndexChanged, this, [this] { eligeIVA(); });
    // The suppliers are found as the user types a name, or by the code typed
    // in the supplier box; a name chosen writes its code in the box.
    mProveedores = new ListaBuscada(CmbProv, {QStringLiteral("PROVEEDORES"), kProveedor, QStringLiteral("RAZON_SOCIAL")}, 80,
                                    CmbCodProv, caja(kProveedor));
    for (QWidget* w : {static_cast<QWidget*>(CmbIVA), static_cast<QWidget*>(CmbProv)})
        w->installEventFilter(this);
    // The lists are filled before the rows are first shown, so that a row's
    // VAT code finds its item.
    alMostrarPorPrimeraVez(this, [this] {
        SepImprCB->setVisible(gblnOpcionImprimir);
        llenaListas();
    }, false);
}

// Fills the VAT types alone, as the suppliers are searched on demand by mProveedores. A database
// error is shown and the screen stays open; while no VAT type is selected, CompruebaRegistro
// refuses to save.
void ArticulosFrm::llenaListas()
{
    try {
        gclsCombos->LlenaCombos(*gConexion, CmbCodIVA, CmbIVA, QStringLiteral("TIPOS_IVA"), QStringLiteral("COD_IVA"),
                                QStringLiteral("DESCRIPCION"), QStringLiteral("COD_IVA"));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
}

// Gives 0 both for a price of zero and for a text that is not a number; a caller that must tell
// them apart passes hay.
double ArticulosFrm::precioVenta(bool* hay) const
{
    double v = 0;
    const bool leido = LeeNumero(caja(kVenta)->text(), &v);
    if (hay)
        *hay = leido;
    return leido ? v : 0;
}

void ArticulosFrm::muestraFinal(double importe)
{
    LblPFinal->setText(QStringLiteral("PVP Final: ") + Formato::Formatea(importe, QStringLiteral("0.00")));
}

// Used while the price is being typed or worked out, with PrecioFinalTecleado; a stored row shown
// by CambiaFila goes through PrecioFinal instead. A price that cannot be read, or no VAT type,
// shows 0.
void ArticulosFrm::muestraFinalTecleo()
{
    bool hay = false;
    const double precio = precioVenta(&hay);
    if (!hay || CmbCodIVA->currentIndex() < 0) {
        LblPFinal->setText(QStringLiteral("PVP Final: 0"));
        return;
    }
    muestraFinal(PrecioFinalTecleado(precio, mIVA, mRE));
}

// The rates follow the VAT type chosen.
void ArticulosFrm::eligeIVA()
{
    // With no type selected the rates go to zero, so that those of the previous type are not
    // applied to a price.
    if (CmbCodIVA->currentIndex() < 0) {
        mIVA = mRE = 0;
        LblPFinal->setText(QStringLiteral("PVP Final: 0"));
        return;
    }
    mIVA = BuscaIVA(CmbCodIVA->currentText());
    mRE = BuscaRE(CmbCodIVA->currentText());
    // Outside an insert or an edit the label is left to CambiaFila, which works it out for the row
    // shown.
    if (!caja(kVenta)->text().isEmpty() && (blnInsertando || blnModificando))
        muestraFinalTecleo();
}

void ArticulosFrm::CambiaFila()
{
    // The base goes first, because what follows reads the price box, the supplier box and the VAT
    // list as they stand for the new row.
    MantenimientoFrm::CambiaFila();
    const bool hayFila = !mRecDatos.Bof() && !mRecDatos.Eof();
    for (QLabel* dato : LblDato) {
        QString texto;
        if (hayFila) {
            const QVariant v = mRecDatos.Campo(dato->property("Columna").toString());
            // A date that is Null in the table, such as the last sale of an article not yet sold,
            // leaves the label blank.
            texto = v.isNull() ? QString() : Formato::Formatea(v, QStringLiteral("dd/mm/yyyy"));
        }
        dato->setText(texto);
    }
    ImprimirCB->setEnabled(hayFila);
    if (!hayFila)
        return;
    muestraProveedor();
    // The rates are looked up again here because a row with the same VAT type as the one before
    // raises no index change, and eligeIVA does not run.
    mIVA = CmbCodIVA->currentIndex() >= 0 ? BuscaIVA(CmbCodIVA->currentText()) : 0;
    mRE = CmbCodIVA->currentIndex() >= 0 ? BuscaRE(CmbCodIVA->currentText()) : 0;
    bool hay = false;
    const double precio = precioVenta(&hay);
    if (hay)
        muestraFinal(PrecioFinal(precio, mIVA, mRE));
    else
        LblPFinal->setText(QStringLiteral("PVP Final: 0"));
}

void ArticulosFrm::Nuevo()
{
    // The previous proposal is dropped before the base starts the insert, so that a code asked for
    // from then on is worked out afresh.
    mCodigoAutomatico.Nuevo();
    MantenimientoFrm::Nuevo();
    // These are required fields, so they start at 0 rather than empty.
    for (const char* columna : {"PRECIO_VENTA", "DTO", "STOCK", "STOCK_MIN"})
        caja(QLatin1String(columna))->setText(QStringLiteral("0"));
    caja(kAlta)->setText(Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    // Proposes the first VAT type. With an empty list the index stays at -1 and the save will be
    // refused.
    if (CmbIVA->count() > 0)
        CmbIVA->setCurrentIndex(0);
    mblnCtrlDPulsado = false;
    // The label is printed from the stored row, not from the boxes, so the button stays off until
    // the insert is saved or cancelled.
    ImprimirCB->setEnabled(false);
}

void ArticulosFrm::Editar()
{
    MantenimientoFrm::Editar();
    mblnCtrlDPulsado = false;
    ImprimirCB->setEnabled(false);
}

void ArticulosFrm::Anular()
{
    // The base must restore the boxes first: the supplier shown next is looked up from the code
    // left in its box.
    MantenimientoFrm::Anular();
    mblnCtrlDPulsado = false;
    activaImprimirCB();
    muestraProveedor();
}

// The supplier of the code box, looked up by its code: the row shown, or
// the boxes as the save or the cancel left them.
void ArticulosFrm::muestraProveedor() { mProveedores->MuestraCodigo(caja(kProveedor)->text()); }

void ArticulosFrm::activaImprimirCB() { ImprimirCB->setEnabled(!mRecDatos.Bof() && !mRecDatos.Eof()); }

void ArticulosFrm::BotonPropio(const QString& clave)
{
    if (clave == QLatin1String("ImprimirCB"))
        ImprimeCodBarrasArticulo();
}

// Prints the label of the grid's current row. Code, description and price come from the recordset,
// and the rates are those held for that row, so the label carries the price with taxes. With no
// current row it does nothing.
void ArticulosFrm::ImprimeCodBarrasArticulo()
{
    if (mRecDatos.Bof() || mRecDatos.Eof())
        return;
    const QVariant venta = mRecDatos.Campo(kVenta);
    QString fallo;
    if (venta.isNull()) {
        // No price, no label: a label without one would mislead at the till.
        fallo = QStringLiteral("El artículo no tiene precio de venta.");
    } else {
        const Importe precio = Importe::DeDouble(PrecioFinal(Importe::DeColumna(venta).aDouble(), mIVA, mRE));
        fallo = mImprimeEtiqueta(mRecDatos.Campo(kCodigo).toString(), mRecDatos.Campo(QStringLiteral("DESCRIPCION")).toString(),
                                 precio);
    }
    if (!fallo.isEmpty())
        MsgBox(QStringLiteral("Se produjo un error: ") + fallo, vbExclamation);
}

void ArticulosFrm::AbreEntrada()
{
    // The code is only typed there: the receipt looks it up when confirmed.
    const QString codigo = TxtOb.value(0)->text();
    // If the window cannot be opened, or is of another type, the cast gives null and no code is
    // passed on.
    if (auto* entrada = qobject_cast<EntradaArticulosFrm*>(AbreVentanaHija(QStringLiteral("EntradaArticulosFrm"))))
        entrada->PonCodigo(codigo);
}

void ArticulosFrm::muestraAyudaIVA(bool ayuda)
{
    DBGridDatos->setVisible(!ayuda);
    for (QLabel* l : LblAyuda)
        l->setVisible(ayuda);
}

bool ArticulosFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == CmbIVA && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        // A popup of the list itself keeps the help shown.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::PopupFocusReason)
            muestraAyudaIVA(evento->type() == QEvent::FocusIn);
    }
    // The focus event is only watched, not consumed: it still goes to the base class, as do the
    // events of the supplier list.
    return MantenimientoFrm::eventFilter(objeto, evento);
}

bool ArticulosFrm::ClaveAutomatica() const { return gblnCodArtAuto; }

// The automatic code is computed once an insert, not on every entry to the box.
QString ArticulosFrm::NuevaClave()
{
    QLineEdit* clave = TxtOb.value(0);
    // A shorter limit holds while a code is being proposed; Valida puts back the 20 characters of
    // the column when the box is left.
    clave->setMaxLength(9);
    try {
        return mCodigoAutomatico.Codigo(*gConexion, gstrFormatoArt);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        // An empty code is returned after the error has been shown, so no proposal is made.
        return {};
    }
}

// Turns a sale price with taxes into one without them, using the rates selected. In the help's
// example, 11.6 with a VAT of 16% and no surcharge becomes 10.00. A second press works on the
// price already reduced, hence the warning, but it is still carried out.
void ArticulosFrm::quitaImpuestos()
{
    if (caja(kVenta)->text().isEmpty()) {
        MsgBox(QStringLiteral("No hay ningún precio en la casilla del precio de venta."), vbInformation);
        return;
    }
    if (mblnCtrlDPulsado)
        MsgBox(QStringLiteral("Atención, ha presionado 2 veces CTRL+D, compruebe que el precio de venta es el correcto."), vbInformation);
    poneVenta(Formato::Formatea(QuitaImpuestos(precioVenta(), mIVA, mRE), QStringLiteral("0.00")));
    muestraFinalTecleo();
    // Set last, so the warning appears from the second press on. Nuevo, Editar, Anular and Grabar
    // clear it.
    mblnCtrlDPulsado = true;
}

bool ArticulosFrm::PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    // The keypad modifier is ignored, but Shift or Alt held with Ctrl makes it another key. The
    // shortcut needs the focus on the VAT list and a row being inserted or edited; otherwise the
    // key goes to the base.
    if (tecla == Qt::Key_D && (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier && CmbIVA->hasFocus()
        && (blnInsertando || blnModificando)) {
        quitaImpuestos();
        return true;
    }
    return MantenimientoFrm::PulsaTecla(tecla, modificadores);
}

// Checks one box, and false refuses its content. The order of the cases matters: the code box
// comes first, then an empty supplier, then any other empty or hidden box, which the base handles,
// so the price and supplier rules below can count on some text.
bool ArticulosFrm::Valida(QLineEdit* c)
{
    const QString columna = c->property("Tag").toString();
    if (c == TxtOb.value(0)) {
        // Widened before the formatted code is written, because setText cuts a text longer than
        // the limit.
        c->setMaxLength(20);
        // The code is checked during an insert only; in an edit it passes as it is.
        if (c->text().isEmpty() || !c->isEnabled() || !blnInsertando)
            return true;
        // Formatted before the base checks it, so that the check is made on the code in the form
        // in which it will be stored.
        c->setText(FormateaCodigoArticulo(c->text(), gstrFormatoArt));
        if (MantenimientoFrm::Valida(c))
            return true;
        // Taken meanwhile (another till): the next proposal is read afresh.
        mCodigoAutomatico.Nuevo();
        return false;
    }
    if (columna == kProveedor && c->text().isEmpty() && c->isVisible()) {
        // Clearing the code also clears the name shown in the supplier list.
        mProveedores->MuestraCodigo(QString());
        return true;
    }
    if (c->text().isEmpty() || !c->isVisible())
        return MantenimientoFrm::Valida(c);
    if (columna == kCompra) {
        // A purchase price proposes the sale price and replaces the one in the box. With a
        // coefficient of 10 and no rounding, 50 gives 55. A text that is not a number leaves the
        // sale price alone.
        double compra = 0;
        if (LeeNumero(c->text(), &compra))
            poneVenta(QString::number(PrecioVentaDeCompra(compra, gsngCoefVenta, gblnCoefVentaRedondeo), 'g', 15)
                          .replace(QLatin1Char('.'), Regional::SeparadorDecimal()));
        return true;
    }
    if (columna == kVenta) {
        muestraFinalTecleo();
        return true;
    }
    if (columna == kProveedor) {
        // A number the column cannot hold is the box's own refusal.
        if (!MantenimientoFrm::Valida(c))
            return false;
        // The lookup also selects the supplier's name in the list. A code that is not found is
        // erased and refused, so it cannot reach the save from here.
        if (mProveedores->MuestraCodigo(c->text()))
            return true;
        MsgBox(QStringLiteral("No se encontró el código."), vbInformation);
        c->clear();
        return false;
    }
    return MantenimientoFrm::Valida(c);
}

// A sale price the screen's rules work out is the user's as if typed: stored,
// even when it equals the price shown.
void ArticulosFrm::poneVenta(const QString& precio)
{
    QLineEdit* venta = caja(kVenta);
    venta->setText(precio);
    // setText clears the modified mark, so this must come after it. PRECIO_VENTA is one of the
    // columns in soloSiTecleadas, which are stored only if typed over.
    venta->setModified(true);
}

void ArticulosFrm::Grabar()
{
    // Saved or not, the label button follows the grid's current row.
    const auto alFinal = qScopeGuard([this] { activaImprimirCB(); });
    mblnCtrlDPulsado = false;
    // The proposed code may be the one another till has just saved.
    if (!GrabarRegistro()) {
        mCodigoAutomatico.Nuevo();
        return;
    }
    muestraProveedor();
}

// Holds the checks that the field design does not cover. Each refusal explains itself and puts the
// focus on the control to correct. The VAT type is checked here because it is a list outside
// d.campos.
bool ArticulosFrm::CompruebaRegistro()
{
    if (CmbIVA->currentIndex() < 0) {
        MsgBox(QStringLiteral("El campo IVA está vacío. Ningún campo amarillo puede quedar vacío."), vbExclamation,
               QStringLiteral("Faltan datos"));
        CmbIVA->setFocus();
        return false;
    }
    // A discount beyond the whole price would sell the article below zero.
    double dto = 0;
    // Exactly 100 is accepted and makes the article free; 100.5 is refused.
    if (LeeNumero(caja(QStringLiteral("DTO"))->text(), &dto) && dto > 100) {
        MsgBox(QStringLiteral("El descuento no puede ser mayor del 100%."), vbExclamation);
        caja(QStringLiteral("DTO"))->setFocus();
        return false;
    }
    return true;
}

void ArticulosFrm::PreparaRegistro(RegistroMantenimiento& r, QStringList& ademas)
{
    // The VAT type is not among the design's fields, so it is added by hand, with the code taken
    // from the hidden list rather than the name the user sees.
    r.obligatorios << ValorCampo{QStringLiteral("COD_IVA"), CmbCodIVA->currentText(), TipoCampo::Entero};
    // The delisting is written with its date, and only when an edit changed it.
    r.opcionales.removeIf([](const ValorCampo& v) { return v.columna == QLatin1String("BAJA"); });
    if (blnModificando) {
        // The stored flag is compared with the box. An article already delisted and left ticked
        // gets no statement, so its original FECHA_BAJA is kept; unticking it sets the date to
        // Null.
        const bool antes = mRecDatos.Campo(QStringLiteral("BAJA")).toString() == QLatin1String("S");
        const bool ahora = casilla(QStringLiteral("BAJA"))->isChecked();
        if (antes != ahora)
            ademas << SentenciaBaja(r.clave.texto, ahora, Reloj::Hoy(), gConexion->dialecto());
    }
}
