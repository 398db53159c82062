/*
 * Books incoming stock one article at a time: a code typed, scanned or picked in the look-up is
 * read from the database, and its quantity and optional new prices are then saved. mCodigoCargado
 * holds the code whose data is on screen, and comparing it with the code box tells whether a
 * look-up is still due. A booked entry moves to the LblUltima labels, which are also the only
 * record that the undo (F7) and the label printing (F8) work from. Labels are printed one by one
 * on a timer. Keys and loss of focus arrive through eventFilter, scans through escaneado.
 */
#include "catalogue/EntradaArticulosFrm.h"

#include "catalogue/EntradaDatos.h"
#include "catalogue/PreciosMod.h"
#include "catalogue/VentanaHija.h"
#include "core/AyudaFrm.h"
#include "core/Escaneo.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Sistema.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BDMod.h"
#include "core/EtiquetaCodBarras.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

REGISTRA_PANTALLA(EntradaArticulosFrm, [] { return new EntradaArticulosFrm; });

namespace {
constexpr int PaginaAyuda = 3;
const char* const Amarillo = "QLineEdit { background-color: rgb(255, 255, 230); }";
const char* const Gris = "QLineEdit { background-color: rgb(192, 192, 192); }";

// Builds a display-only box that neither the mouse nor the Tab key can enter. It has no parent
// until the constructor puts it in the grid.
QLineEdit* CajaGris(const char* nombre)
{
    auto* t = new QLineEdit;
    t->setObjectName(QLatin1String(nombre));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setStyleSheet(QLatin1String(Gris));
    return t;
}
}

EntradaArticulosFrm::EntradaArticulosFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EntradaArticulosFrm"));
    setWindowTitle(QStringLiteral("Entrada de Artículos"));
    // The printing step is held in a member so that it can be replaced. It returns the text of the
    // failure, and siguienteEtiqueta takes an empty one as success.
    mImprimeEtiqueta = [](const QString& codigo, const QString& descripcion, const Importe& precio) {
        return ImprimeEtiqueta(codigo, descripcion, precio);
    };

    auto* fraCab = new QGroupBox(QStringList{QStringLiteral("F3: buscar Art."), QStringLiteral("F5: Artículos"),
                                             QStringLiteral("F7: Anular Última Entrada"), QStringLiteral("ESC: Salir")}
                                     .join(QStringLiteral("  -  ")));
    fraCab->setObjectName(QStringLiteral("FraCab"));

    const char* etiquetas[] = {"Artículo", "Nuevo Precio Compra", "Nuevo Precio Venta", "Cantidad"};
    const int largos[] = {20, 6, 6, 6};
    for (int i = 0; i < 4; ++i) {
        auto* t = new QLineEdit;
        t->setObjectName(QStringLiteral("TxtOb"));
        t->setProperty("Index", i);
        t->setMaxLength(largos[i]);
        if (i > 0)
            t->setAlignment(Qt::AlignRight);
        // Yellow marks the two boxes that must be filled, code and quantity; the message in
        // GrabaEntrada refers to them by this colour.
        if (i == 0 || i == 3)
            t->setStyleSheet(QLatin1String(Amarillo));
        InstalaSeleccionaTexto(t);
        TxtOb << t;
    }
    if (gblnCodArtAuto)
        InstalaFiltro(TxtOb[0], Filtro::Numero);
    InstalaFiltro(TxtOb[1], Filtro::Decimal);
    InstalaFiltro(TxtOb[2], Filtro::Decimal);
    InstalaFiltro(TxtOb[3], Filtro::Entero);

    BtnGrabar = new QPushButton(QStringLiteral("&Añadir"));
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setAutoDefault(false);
    TxtDescripcion = CajaGris("TxtDescripcion");
    TxtStock = CajaGris("TxtStock");
    TxtPCompra = CajaGris("TxtPCompra");
    TxtPVP = CajaGris("TxtPVP");
    LblPFinal = new QLabel(QStringLiteral("-->"));
    LblPFinal->setObjectName(QStringLiteral("LblPFinal"));
    CmbIVA = new QComboBox;
    CmbIVA->setObjectName(QStringLiteral("CmbIVA"));
    CmbIVA->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(192, 192, 192); }"));
    // A hidden twin of CmbIVA: the same row holds the VAT code in this one and its description in
    // the other, so both must always be moved to the same index. It is in no layout, hence the
    // explicit parent.
    CmbCodIVA = new QComboBox(this);
    CmbCodIVA->setObjectName(QStringLiteral("CmbCodIVA"));
    CmbCodIVA->hide();
    // Label 0 is the fixed caption; 1, 2 and 3 hold the code, the quantity and the description of
    // the last entry. Undo and label printing read them back, so their text must stay plain
    // values.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("Última Entrada -") : QString());
        l->setObjectName(QStringLiteral("LblUltima"));
        l->setProperty("Index", i);
        LblUltima << l;
    }
    // The code and the quantity each under a caption of its own.
    auto* lblArt = new QLabel(QStringLiteral("Art:"));
    lblArt->setObjectName(QStringLiteral("LblUltimaArt"));
    auto* lblCtd = new QLabel(QStringLiteral("Ctd:"));
    lblCtd->setObjectName(QStringLiteral("LblUltimaCtd"));
    auto* label1 = new QLabel(QStringLiteral("F8 = Imprime etiquetas de código de barras para la última entrada"));
    label1->setObjectName(QStringLiteral("Label1"));

    const auto etiqueta = [](const QString& texto, QWidget* caja) {
        auto* l = new QLabel(texto);
        l->setBuddy(caja);
        return l;
    };
    auto* g = new QGridLayout(fraCab);
    g->addWidget(etiqueta(QString::fromUtf8(etiquetas[0]), TxtOb[0]), 0, 0);
    g->addWidget(TxtOb[0], 0, 1);
    g->addWidget(etiqueta(QString::fromUtf8(etiquetas[3]), TxtOb[3]), 0, 2);
    g->addWidget(TxtOb[3], 0, 3);
    g->addWidget(BtnGrabar, 0, 4);
    g->addWidget(etiqueta(QStringLiteral("Desc"), TxtDescripcion), 1, 0);
    g->addWidget(TxtDescripcion, 1, 1);
    g->addWidget(etiqueta(QStringLiteral("Stock"), TxtStock), 1, 2);
    g->addWidget(TxtStock, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Precio Compra"), TxtPCompra), 2, 0);
    g->addWidget(TxtPCompra, 2, 1);
    g->addWidget(etiqueta(QStringLiteral("Precio Venta"), TxtPVP), 2, 2);
    g->addWidget(TxtPVP, 2, 3);
    g->addWidget(LblPFinal, 2, 4);
    g->addWidget(etiqueta(QStringLiteral("IVA"), CmbIVA), 3, 0);
    g->addWidget(CmbIVA, 3, 1, 1, 3);
    g->addWidget(etiqueta(QString::fromUtf8(etiquetas[1]), TxtOb[1]), 4, 0);
    g->addWidget(TxtOb[1], 4, 1);
    g->addWidget(etiqueta(QString::fromUtf8(etiquetas[2]), TxtOb[2]), 4, 2);
    g->addWidget(TxtOb[2], 4, 3);
    auto* regla = new QFrame;
    regla->setFrameShape(QFrame::HLine);
    g->addWidget(regla, 5, 0, 1, 5);
    auto* ultima = new QHBoxLayout;
    ultima->addWidget(LblUltima[0]);
    ultima->addWidget(lblArt);
    ultima->addWidget(LblUltima[1]);
    ultima->addSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    ultima->addWidget(lblCtd);
    ultima->addWidget(LblUltima[2]);
    ultima->addStretch();
    g->addLayout(ultima, 6, 0, 1, 5);
    g->addWidget(LblUltima[3], 7, 0, 1, 5);
    g->addWidget(label1, 8, 0, 1, 5);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraCab);

    // Tab goes through the two price boxes, whereas Enter in the code box jumps straight to the
    // quantity (see eventFilter).
    setTabOrder(TxtOb[0], TxtOb[1]);
    setTabOrder(TxtOb[1], TxtOb[2]);
    setTabOrder(TxtOb[2], TxtOb[3]);
    setTabOrder(TxtOb[3], BtnGrabar);

    mTemporizador = new QTimer(this);
    // Single shot, because siguienteEtiqueta starts it again only while labels remain.
    mTemporizador->setSingleShot(true);
    connect(mTemporizador, &QTimer::timeout, this, &EntradaArticulosFrm::siguienteEtiqueta);
    connect(BtnGrabar, &QPushButton::clicked, this, &EntradaArticulosFrm::GrabaEntrada);
    // The activated signal comes only from a choice by the user, so code that moves the combos
    // must call CmbIVA_Click itself. The hidden combo is moved first because CmbIVA_Click takes
    // the VAT code from it.
    connect(CmbIVA, &QComboBox::activated, this, [this](int i) {
        CmbCodIVA->setCurrentIndex(i);
        CmbIVA_Click();
    });
    connect(TxtOb[2], &QLineEdit::textChanged, this, &EntradaArticulosFrm::previewTecleado);

    instalaTeclaPrevia(this);
    RecibeEscaneos(this, [this](const QString& codigo) { escaneado(codigo); }, EsCodigoArticulo);
    // Comes last because it fills the combos and clears the labels created above.
    carga();
}

EntradaArticulosFrm::~EntradaArticulosFrm()
{
    // The scan handler registered in the constructor captures this object, so it has to be
    // withdrawn before the object goes.
    SueltaEscaneos(this);
}

// A code scanned is the next article, as at the counter: the article shown,
// not refused as it stands, is booked first as it stands; the code then
// starts a fresh entry.
void EntradaArticulosFrm::escaneado(const QString& leido)
{
    const QString codigo = leido.trimmed();
    if (codigo.isEmpty())
        return;
    // Say A1 is shown with no quantity: the first scan tries to book it, and the user is told why
    // it is refused. If the boxes still hold that same refused state at a later scan, no second
    // attempt is made; once a quantity is typed the state differs and the entry is booked.
    if (!mCodigoCargado.isEmpty() && TxtOb[0]->text() == mCodigoCargado && estadoEntrada() != mEntradaRechazada)
        GrabaEntrada();
    // Runs even when the booking above was refused or failed, so the entry not booked is dropped
    // from the boxes and the scanned code starts clean.
    limpiaCamposEntrada();
    TxtOb[0]->setFocus();
    TxtOb[0]->setText(codigo);
    if (CompruebaCodigo())
        TxtOb[3]->setFocus();
}

// The raw text of the four boxes. The list has four items even when all are blank, so it never
// equals the empty list that stands for "nothing refused".
QStringList EntradaArticulosFrm::estadoEntrada() const
{
    QStringList textos;
    for (const QLineEdit* c : TxtOb)
        textos << c->text();
    return textos;
}

void EntradaArticulosFrm::carga()
{
    CursorEspera espera;
    CentraFormArriba(this, VentanaPrincipal());
    try {
        // Both combos are filled in the same pass to keep their rows aligned. If the read fails,
        // the error is told and the screen opens with the rows added so far.
        Recordset rs(QStringLiteral("select COD_IVA, DESCRIPCION  from TIPOS_IVA order by COD_IVA"), *gConexion);
        for (; !rs.Eof(); rs.MoveNext()) {
            CmbCodIVA->addItem(rs.Campo(0).toString());
            CmbIVA->addItem(rs.Campo(1).toString());
        }
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // A combo selects its first row when items are added to an empty one; with no article loaded,
    // no VAT type may be selected.
    CmbIVA->setCurrentIndex(-1);
    CmbCodIVA->setCurrentIndex(-1);
    for (int i = 1; i <= 3; ++i)
        LblUltima[i]->clear();
}

bool EntradaArticulosFrm::ImprimiendoEtiquetas() const
{
    return mEtiquetasPendientes > 0;
}

void EntradaArticulosFrm::ponFinal(double importe)
{
    LblPFinal->setText(QStringLiteral("--> ") + Formato::Numero(importe, QStringLiteral("0.00")));
}

// A VAT type chosen (or none): its rates, and the preview of the current
// sale price with them.
void EntradaArticulosFrm::CmbIVA_Click()
{
    // Zeroed first, so that neither an empty selection nor a failed look-up leaves the rates of
    // the previous article in use.
    msngIVA = msngRE = 0;
    if (CmbCodIVA->currentIndex() < 0) {
        LblPFinal->setText(QStringLiteral("--> 0"));
        return;
    }
    try {
        msngIVA = BuscaIVA(CmbCodIVA->currentText());
        msngRE = BuscaRE(CmbCodIVA->currentText());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // Uses the stored price, not the new one being typed, and leaves the label alone if that price
    // is blank or unreadable.
    double pvp = 0;
    if (!TxtPVP->text().isEmpty() && LeeNumero(TxtPVP->text(), &pvp))
        ponFinal(PrecioFinalTecleado(pvp, msngIVA, msngRE));
}

// Runs on each change of the new sale price, by typing or by code, with the rates left by the last
// CmbIVA_Click. Emptying the box shows 0, not the final price of the stored one.
void EntradaArticulosFrm::previewTecleado()
{
    double p = 0;
    if (TxtOb[2]->text().isEmpty() || !LeeNumero(TxtOb[2]->text(), &p))
        LblPFinal->setText(QStringLiteral("--> 0"));
    else
        ponFinal(PrecioFinalTecleado(p, msngIVA, msngRE));
}

// Returns to the state with no article loaded. The LblUltima labels are left alone, so the last
// entry can still be undone or labelled.
void EntradaArticulosFrm::limpiaCamposEntrada()
{
    LimpiaCampos(this, QStringLiteral("TxtOb"));
    TxtDescripcion->clear();
    TxtStock->clear();
    TxtPCompra->clear();
    TxtPVP->clear();
    mCodigoCargado.clear();
    CmbCodIVA->setCurrentIndex(-1);
    CmbIVA->setCurrentIndex(-1);
    // With the combos at -1 this sets both rates to zero and the preview to 0.
    CmbIVA_Click();
}

// Shows the article and returns true, or tells the problem and returns false. A database error
// leaves the screen as it was, while an unknown code clears the whole entry.
bool EntradaArticulosFrm::cargaArticulo(const QString& codigo)
{
    std::optional<ArticuloEntrada> a;
    try {
        a = LeeArticuloEntrada(*gConexion, codigo);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    }
    if (!a) {
        MsgBox(QStringLiteral("Este artículo no existe.\nCódigo: «%1»").arg(codigo), vbExclamation);
        limpiaCamposEntrada();
        return false;
    }
    // Marks the data below as belonging to this code; set only after a successful read.
    mCodigoCargado = codigo;
    TxtDescripcion->setText(a->descripcion);
    TxtDescripcion->setCursorPosition(0); // a long name read from its start
    TxtStock->setText(QString::number(a->stock));
    // A purchase price that is null in the database shows as blank, not as 0.
    TxtPCompra->setText(a->precioCompra.isNull() ? QString() : Formato::Numero(a->precioCompra.toDouble(), QString()));
    TxtPVP->setText(Formato::Numero(a->precioVenta.aDouble(), QString()));
    // A VAT code missing from the list gives -1, which leaves both combos unselected and the rates
    // at zero.
    const int i = CmbCodIVA->findText(a->codIva);
    CmbCodIVA->setCurrentIndex(i);
    CmbIVA->setCurrentIndex(i);
    // Must come before the final price below, which needs the rates it loads.
    CmbIVA_Click();
    // The stored price's final price, each tax rounded on its own, as the
    // labels print it.
    ponFinal(PrecioFinal(a->precioVenta.aDouble(), msngIVA, msngRE));
    return true;
}

// Formats and looks up the code in the box. An empty box counts as valid, so Enter can move on;
// GrabaEntrada is what refuses a missing code.
bool EntradaArticulosFrm::CompruebaCodigo()
{
    if (TxtOb[0]->text().isEmpty())
        return true;
    // The look-up may open a message box and move the focus; the flag stops eventFilter from
    // starting a second look-up meanwhile.
    mblnValidando = true;
    // Blanks a scanner or a paste leaves around a code are no part of it.
    TxtOb[0]->setText(FormateaCodigoArticulo(TxtOb[0]->text().trimmed(), gstrFormatoArt));
    const bool ok = cargaArticulo(TxtOb[0]->text());
    if (!ok) {
        TxtOb[0]->setFocus();
        SeleccionaTexto(TxtOb[0]);
    }
    mblnValidando = false;
    return ok;
}

// Only writes the code; the look-up follows when the box is left or Enter is pressed.
void EntradaArticulosFrm::PonCodigo(const QString& codigo)
{
    TxtOb[0]->setText(codigo);
    TxtOb[0]->setFocus();
}

void EntradaArticulosFrm::GrabaEntrada()
{
    // An entry refused is remembered as it stands, for a scan not to book it again.
    bool anotada = false;
    // Runs at every return below and reads anotada at that moment, so each refusal or failure is
    // recorded without code of its own, and a success clears the record.
    const auto recuerda = qScopeGuard([&] { mEntradaRechazada = anotada ? QStringList() : estadoEntrada(); });
    if (TxtOb[0]->text().isEmpty() || TxtOb[3]->text().isEmpty()) {
        QString texto = QStringLiteral("No puede quedar ningún campo amarillo vacío.");
        // A scan goes on to the next article: the one not booked is named.
        if (const QString codigo = TxtOb[0]->text(); !codigo.isEmpty()) {
            // The description on screen is used only if it belongs to the code in the box.
            const QString nombre = codigo == mCodigoCargado ? TxtDescripcion->text() : QString();
            texto += QStringLiteral("\nNo se ha dado entrada al artículo «%1»").arg(codigo)
                + (nombre.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nombre)) + QLatin1Char('.');
        }
        MsgBox(texto, vbInformation);
        return;
    }
    // The button's key can press it before the code box is left: a code not
    // yet looked up is looked up now, so that the receipt, its last entry and
    // its labels are those of the article booked, not of the one shown.
    if (TxtOb[0]->text() != mCodigoCargado && !CompruebaCodigo())
        return;
    // Read after the look-up, which may have rewritten the box in the configured code format.
    const QString codigo = TxtOb[0]->text();
    const std::optional<qint32> cantidad = LeeCantidadEntrada(TxtOb[3]->text());
    if (!cantidad) {
        MuestraFallo(QStringLiteral("Desbordamiento"));
        return;
    }
    // A blank price box leaves its value unset, which keeps "no new price" apart from a price of
    // 0.
    std::optional<Importe> compra, venta;
    for (int i : {1, 2}) {
        if (TxtOb[i]->text().isEmpty())
            continue;
        const std::optional<Importe> p = Importe::Lee(TxtOb[i]->text());
        if (!p) {
            MuestraFallo(QStringLiteral("No coinciden los tipos"));
            return;
        }
        // Prices are stored to the cent, as every other screen stores them.
        (i == 1 ? compra : venta) = p->Redondea(2);
    }
    bool grabada = false;
    try {
        CursorEspera espera;
        // The leading :: picks the free function; without it the name would mean this method.
        grabada = ::GrabaEntrada(codigo, *cantidad, compra, venta);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    if (!grabada) {
        // The stock move has told why; this closes the failed save.
        MuestraErrorBD(false);
        return;
    }
    // Set once the save has succeeded, so that the guard forgets the refused state instead of
    // recording one.
    anotada = true;
    // The last entry is copied from the boxes before limpiaCamposEntrada empties them.
    LblUltima[1]->setText(codigo);
    LblUltima[2]->setText(TxtOb[3]->text());
    LblUltima[3]->setText(TxtDescripcion->text());
    // Keeps the price for the labels: the new one if typed, otherwise the stored one on screen.
    if (venta) {
        msngPVPUltima = *venta;
    } else {
        double pvp = 0;
        LeeNumero(TxtPVP->text(), &pvp);
        msngPVPUltima = Importe::DeDouble(pvp);
    }
    limpiaCamposEntrada();
    TxtOb[0]->setFocus();
}

void EntradaArticulosFrm::AnulaUltimaEntrada()
{
    if (LblUltima[1]->text().isEmpty())
        return;
    // The second button, No, is the default, so a stray Enter undoes nothing.
    if (MsgBox(QStringLiteral("¿Seguro que desea anular la última entrada realizada?"), vbYesNo + vbDefaultButton2) != vbYes)
        return;
    // The entry is forgotten only once its undo is committed: a failed undo
    // has been told and can be tried again.
    if (!AnulaEntrada(LblUltima[1]->text(), LblUltima[2]->text().toInt()))
        return;
    // Only one entry can be undone: with these labels empty, another F7 or F8 does nothing until
    // the next booking.
    for (int i = 1; i <= 3; ++i)
        LblUltima[i]->clear();
}

// Asks how many labels to print, proposing the quantity of the last entry, and starts the run. It
// does nothing without a last entry or while a run is going.
void EntradaArticulosFrm::ImprimeEtiquetas()
{
    if (LblUltima[1]->text().isEmpty() || ImprimiendoEtiquetas())
        return;
    const QString respuesta = InputBox(QStringLiteral("Seleccione la cantidad de etiquetas que desea imprimir"),
                                       QStringLiteral("Imprimir etiquetas"), LblUltima[2]->text());
    Importe precio;
    try {
        precio = PrecioEtiquetaArticulo(*gConexion, LblUltima[1]->text(), msngPVPUltima);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    // No value ends quietly, a negative one brings the message, and zero passes through but prints
    // nothing.
    const std::optional<int> n = LeeNumeroEtiquetas(respuesta);
    if (!n)
        return;
    if (*n < 0) {
        MsgBox(QStringLiteral("Debe escribir un número de etiquetas entre 1 y 999."), vbInformation);
        return;
    }
    // The run works on copies, because another entry can be booked, or this one undone, between
    // two labels.
    mCodEtiqueta = LblUltima[1]->text();
    mDescEtiqueta = LblUltima[3]->text();
    mPrecioEtiqueta = precio;
    mEtiquetasPendientes = *n;
    if (mEtiquetasPendientes > 0)
        siguienteEtiqueta();
}

// One label, then the pause before the next on the timer, so that the screen
// stays responsive. The first failure stops the run and is told.
void EntradaArticulosFrm::siguienteEtiqueta()
{
    if (mEtiquetasPendientes <= 0)
        return;
    const QString fallo = mImprimeEtiqueta(mCodEtiqueta, mDescEtiqueta, mPrecioEtiqueta);
    if (!fallo.isEmpty()) {
        // Zeroed before the message is shown, so that the run already counts as ended while the
        // message is open.
        mEtiquetasPendientes = 0;
        MuestraFallo(fallo);
        return;
    }
    // The count drops only after a label has printed. With 3 pending, the timer starts at 2 and at
    // 1 but not at 0: three labels, two pauses.
    if (--mEtiquetasPendientes > 0)
        mTemporizador->start(mPausaEtiquetaMs);
}

void EntradaArticulosFrm::BuscaArticulo()
{
    // One look-up for the whole program run, so that its last choice is
    // offered again; it goes with the main window.
    static QPointer<ArticulosBuscarFrm> buscar;
    // The pointer turns null when the main window destroys the dialog, and a new one is then
    // created.
    if (!buscar)
        buscar = new ArticulosBuscarFrm(VentanaPrincipal());
    buscar->exec();
    // Writes the choice without looking it up; Enter or leaving the box does that.
    TxtOb[0]->setText(buscar->mstrArt);
    if (TxtOb[0]->isVisible() && TxtOb[0]->isEnabled())
        TxtOb[0]->setFocus();
}

void EntradaArticulosFrm::AbreArticulos()
{
    // Nothing opens while the article screen is not part of this program.
    AbreVentanaHija(QStringLiteral("ArticulosFrm"));
}

bool EntradaArticulosFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && objeto == TxtOb[0]) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Switching windows or opening a popup menu is not leaving the box, so neither triggers
        // the look-up. A code already loaded is not read again.
        if (!mblnValidando && isVisible() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason
            && !TxtOb[0]->text().isEmpty() && TxtOb[0]->text() != mCodigoCargado)
            CompruebaCodigo();
        // False lets the box handle its own loss of focus.
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    // Returning true consumes the key, so the focused widget does not act on it as well.
    switch (tecla->key()) {
    case Qt::Key_F1:
        MuestraAyuda(PaginaAyuda);
        return true;
    case Qt::Key_F3:
        BuscaArticulo();
        return true;
    case Qt::Key_F5:
        AbreArticulos();
        return true;
    case Qt::Key_F7:
        AnulaUltimaEntrada();
        return true;
    case Qt::Key_F8:
        ImprimeEtiquetas();
        return true;
    case Qt::Key_Escape:
        CierraPantalla(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes from the code to the quantity, from purchase price to sale price to quantity,
        // and in the quantity box it books the entry. A refused code keeps the focus from moving
        // on.
        if (objeto == TxtOb[0]) {
            if (CompruebaCodigo())
                TxtOb[3]->setFocus();
        } else if (objeto == TxtOb[1]) {
            TxtOb[2]->setFocus();
        } else if (objeto == TxtOb[2]) {
            TxtOb[3]->setFocus();
        } else if (objeto == TxtOb[3]) {
            GrabaEntrada();
        } else {
            // Enter on another widget, such as the button, follows the normal path.
            return QWidget::eventFilter(objeto, evento);
        }
        return true;
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}
