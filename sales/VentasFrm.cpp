#include "sales/VentasFrm.h"

#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "core/Medidas.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "sales/AnulaTicketMod.h"
#include "sales/ArticulosBuscarFrm.h"
#include "core/DelegadoFormato.h"
#include "core/Escaneo.h"
#include "sales/LineasMod.h"
#include "sales/MuestraFactura.h"
#include "sales/TicketsMod.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasGastoFrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

REGISTRA_PANTALLA(VentasFrm, [] { return new VentasFrm(VentanaPrincipal()); });

namespace {

enum { PaginaAyudaVenta = 4 };

const QString kLeyenda = QStringLiteral(
    "F3: Buscar - F5: Finalizar Tic. - F7: Anular Últ. - F9: Vale Dto. - F11: Gasto  -  ESC: Salir");
const QString kLeyendaModificando = QStringLiteral("F3: Buscar - F5: Finalizar Ticket                        (Modificando el Ticket)");
const QString kFondoRequerido = QStringLiteral("background-color: #FFFFE6;");
const QString kFondoBloqueado = QStringLiteral("background-color: #C0C0C0;");

// Each column as wide as its caption or the widest value it shows; the
// description takes whatever the window has left.
struct ColumnaLinea {
    const char* campo;
    const char* titulo;
    const char* muestra;
};
const ColumnaLinea kColumnas[] = {{"COD_ARTICULO", "Artículo", "0000000000000"}, {"DESCRIPCION", "Descripcion", ""},
                                  {"IMPORTE_TOTAL", "Precio", "99.999,99"},            {"DTO", "Dto", "99,99"},
                                  {"CANTIDAD", "Ctd", "9.999"},                        {"TOTAL", "Total", "999.999,99"}};
constexpr int kColumnaDescripcion = 1;
constexpr int kTeclasPrecio = 9;
constexpr int kTeclasDto = 5;
// The widest code the box and the articles table hold.
const QString kCodigoMasLargo = QStringLiteral("MMMMMMMMMMMMMMMMMMMM");

// A quantity as the lines table holds it: a whole number, sign included.
std::optional<qint32> leeCantidad(const QString& texto)
{
    static const QRegularExpression entero(QStringLiteral("^-?\\d{1,10}$"));
    if (!entero.match(texto).hasMatch())
        return std::nullopt;
    const qint64 valor = texto.toLongLong();
    if (valor < std::numeric_limits<qint32>::min() + 1 || valor > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(valor);
}

// The most a line may carry, sold or given back: the quantity is a 16-bit
// whole number where the stock moves and the tickets' sums read it.
constexpr qint32 kCantidadMaxima = std::numeric_limits<qint16>::max();
constexpr qint32 kCantidadMinima = std::numeric_limits<qint16>::min();

// A number of the database in its plain regional form (12,5).
QString textoPlano(double valor)
{
    return ModeloRecordset::TextoValor(QVariant(valor));
}

QLineEdit* caja(const char* nombre, int indice, int largo)
{
    auto* c = new QLineEdit;
    c->setObjectName(QLatin1String(nombre));
    if (indice >= 0)
        c->setProperty("Index", indice);
    if (largo > 0)
        c->setMaxLength(largo);
    return c;
}

QLabel* etiqueta(const char* nombre, int indice, const char* texto, QWidget* caja = nullptr)
{
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setBuddy(caja);
    l->setObjectName(QLatin1String(nombre));
    l->setProperty("Index", indice);
    return l;
}

// The recordset's current row becomes the line of that article, if it is there.
void vaALinea(Recordset& lineas, const QString& codigo)
{
    const int campo = lineas.IndiceCampo(QStringLiteral("COD_ARTICULO"));
    for (int i = 0; campo >= 0 && i < lineas.RecordCount(); ++i)
        if (lineas.Fila(i)[size_t(campo)].toString() == codigo) {
            lineas.Move(i);
            return;
        }
}

void bloquea(QLineEdit* c, bool bloqueada)
{
    c->setReadOnly(bloqueada);
    c->setFocusPolicy(bloqueada ? Qt::ClickFocus : Qt::StrongFocus);
    c->setStyleSheet(bloqueada ? kFondoBloqueado : kFondoRequerido);
}

} // namespace

VentasFrm::VentasFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VentasFrm"));
    setWindowTitle(QStringLiteral("Ventas"));

    FraCab = new QGroupBox(kLeyenda);
    FraCab->setObjectName(QStringLiteral("FraCab"));
    TxtOb << caja("TxtOb", 0, 20) << caja("TxtOb", 1, kTeclasPrecio) << caja("TxtOb", 2, kTeclasDto) << caja("TxtOb", 3, 6);
    // The lines table holds 50 characters of description.
    TxtDescripcion = caja("TxtDescripcion", -1, 50);
    TxtStock = caja("TxtStock", -1, 0);
    for (int i : {1, 2, 3})
        TxtOb[i]->setAlignment(Qt::AlignRight);
    AjustaAnchoCaja(TxtOb[0], kCodigoMasLargo);
    for (int i : {0, 3})
        TxtOb[i]->setStyleSheet(kFondoRequerido);
    for (QLineEdit* c : {TxtDescripcion, TxtOb[1], TxtOb[2], TxtStock})
        bloquea(c, true);
    for (QLineEdit* c : TxtOb)
        InstalaSeleccionaTexto(c);
    InstalaSeleccionaTexto(TxtDescripcion);

    BtnGrabar = new QPushButton(QStringLiteral("&Añadir"));
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnBorrar = new QPushButton(QStringLiteral("&Quitar"));
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    BtnBorrar->setEnabled(false);
    for (QPushButton* b : {BtnGrabar, BtnBorrar})
        b->setAutoDefault(false);

    auto* capaCab = new QGridLayout(FraCab);
    capaCab->addWidget(etiqueta("LblOb", 0, "Artículo", TxtOb[0]), 0, 0);
    capaCab->addWidget(TxtOb[0], 0, 1);
    capaCab->addWidget(etiqueta("Lbls", 0, "Desc", TxtDescripcion), 0, 2);
    capaCab->addWidget(TxtDescripcion, 0, 3, 1, 5);
    capaCab->addWidget(etiqueta("LblOb", 1, "Precio", TxtOb[1]), 1, 0);
    capaCab->addWidget(TxtOb[1], 1, 1);
    capaCab->addWidget(etiqueta("LblOb", 2, "Dto", TxtOb[2]), 1, 2);
    capaCab->addWidget(TxtOb[2], 1, 3);
    capaCab->addWidget(etiqueta("LblOb", 3, "Cantidad", TxtOb[3]), 1, 4);
    capaCab->addWidget(TxtOb[3], 1, 5);
    capaCab->addWidget(etiqueta("Lbls", 1, "Stock", TxtStock), 1, 6);
    capaCab->addWidget(TxtStock, 1, 7);
    capaCab->addWidget(BtnGrabar, 0, 8);
    capaCab->addWidget(BtnBorrar, 1, 8);

    auto* leyendaGrid = new QLabel(QStringLiteral("Flechas arriba y abajo para moverse   -   CTRL+SUPR para quitar de la lista"));
    DBGridDatos = new QTableView;
    DBGridDatos->setObjectName(QStringLiteral("DBGridDatos"));
    DBGridDatos->verticalHeader()->hide();
    DBGridDatos->horizontalHeader()->setSectionsClickable(true);
    DBGridDatos->setWordWrap(false); // a long name ends in "…" on its one line
    mModelo = new ModeloRecordset(&mRecLineas, this);
    mModelo->EnlazaGrid(DBGridDatos);
    connect(mModelo, &ModeloRecordset::FilaCambiada, this, &VentasFrm::DBGridDatos_RowColChange);
    connect(DBGridDatos->horizontalHeader(), &QHeaderView::sectionClicked, this, &VentasFrm::DBGridDatos_HeadClick);

    LblTotal = new QLabel(Formato::Numero(0, QStringLiteral("#,##0.00")));
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = LblTotal->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    LblTotal->setFont(grande);
    CreceConVentana(LblTotal, this, QSize(Twips::APixeles(10200), Twips::APixeles(7200)));
    auto* capaTotal = new QHBoxLayout;
    capaTotal->addStretch(1);
    capaTotal->addWidget(etiqueta("Lbls", 2, "Total Ticket"));
    capaTotal->addWidget(LblTotal);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(FraCab);
    capa->addWidget(leyendaGrid);
    capa->addWidget(DBGridDatos, 1);
    capa->addLayout(capaTotal);

    connect(BtnGrabar, &QPushButton::clicked, this, &VentasFrm::BtnGrabar_Click);
    connect(BtnBorrar, &QPushButton::clicked, this, &VentasFrm::BtnBorrar_Click);

    // With prices fixed the Enter chain is code, quantity, "&Añadir".
    setTabOrder(TxtOb[0], TxtDescripcion);
    setTabOrder(TxtDescripcion, TxtOb[1]);
    setTabOrder(TxtOb[1], TxtOb[2]);
    setTabOrder(TxtOb[2], TxtOb[3]);
    setTabOrder(TxtOb[3], BtnGrabar);
    setTabOrder(BtnGrabar, BtnBorrar);
    setTabOrder(BtnBorrar, DBGridDatos);

    // Key preview: the screen sees every key before the control with the focus.
    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { Abre(); });
    RecibeEscaneos(this, [this](const QString& codigo) { escaneado(codigo); }, EsCodigoArticulo);
    resize(Twips::APixeles(10200), Twips::APixeles(7200));
}

VentasFrm::~VentasFrm()
{
    SueltaEscaneos(this);
}

// ---- Opening ---------------------------------------------------------------

void VentasFrm::Abre()
{
    CursorEspera reloj;
    mstrAnho = QString::number(Reloj::Hoy().year());
    mstrOrden = QStringLiteral("ORDEN");
    // Whoever opens it (the menu, a ticket browser): on a till another
    // program holds, the opening would repair that program's live ticket.
    if (!cajaPropia()) {
        mblnAbierta = false;
        QMetaObject::invokeMethod(this, &VentasFrm::reject, Qt::QueuedConnection);
        return;
    }
    if (!abreTicket()) {
        cierraSinTicket();
        return;
    }
    mblnAbierta = true;
    tituloTicket();
    if (gblnPrecioModificable)
        desbloqueaPrecios();
    LimpiaEntrada();
    try {
        RefrescaLineas(true);
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
    if (ModoModificar())
        FraCab->setTitle(kLeyendaModificando);
    TxtOb[0]->setFocus();
}

// The ticket the screen works on. False when there is none to work on (the
// cashier has been told).
bool VentasFrm::abreTicket()
{
    EstadoCaja estado;
    try {
        estado = LeeEstadoCaja(mstrAnho);
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
        return false;
    }
    const bool reparaUltimo = estado.ultimo && estado.ultimoEnGeneracion;
    // A sale goes on under the placeholder repaired; a ticket opened to be
    // modified is the one worked on, and the placeholder goes whole, lines
    // and row, so that its number is free again.
    const bool usaUltimo = reparaUltimo && !ModoModificar();
    if (reparaUltimo || !estado.anteriores.isEmpty()) {
        MsgBox(QStringLiteral("ATENCIÓN: Se ha encontrado un ticket sin cerrar que va a ser reparado, posiblemente debido a "
                              "una terminación anormal del programa. Recuerde salir correctamente de esta pantalla "
                              "presionando la tecla ESC para que esto no ocurra de nuevo."),
               vbInformation);
        // Placeholders of earlier years cannot be used again: their lines go
        // back to stock and their rows go, in the same transaction. On failure
        // everything stays and the screen shows the ticket with its lines.
        QList<ClaveTicket> vaciar;
        QList<ClaveTicket> borrar = estado.anteriores;
        if (reparaUltimo)
            (usaUltimo ? vaciar : borrar).append({mstrAnho, *estado.ultimo});
        EliminaDatosTickets(vaciar, borrar);
    }
    if (usaUltimo) {
        mlngNumTic = *estado.ultimo;
        return true;
    }
    if (ModoModificar()) {
        bool ok = false;
        const qint32 numero = mEstrNumTicket.trimmed().toInt(&ok);
        bool valido = ok && numero > 0 && mEstrAnhoTicket.trimmed() == mstrAnho;
        try {
            valido = valido && ExisteTicketCerrado(mstrAnho, numero);
        } catch (const ErrorBD& e) {
            AvisaErrorBD(e);
            return false;
        }
        if (!valido) {
            MsgBox(QStringLiteral("Sólo se puede modificar un ticket de esta caja y del año actual."), vbInformation);
            return false;
        }
        mlngNumTic = numero;
        return true;
    }
    const qint32 numero = CreaSiguienteTicket(mstrAnho);
    if (numero <= 0)
        return false; // told by CreaSiguienteTicket; cierraSinTicket says the rest
    mlngNumTic = numero;
    return true;
}

// No ticket to ring up on: selling under a number without its row would lose
// the sale, so the screen closes.
void VentasFrm::cierraSinTicket()
{
    if (!ModoModificar())
        MsgBox(QStringLiteral("No se ha podido crear el ticket. La pantalla de ventas se cerrará."), vbInformation);
    mblnAbierta = false;
    QMetaObject::invokeMethod(this, &VentasFrm::reject, Qt::QueuedConnection);
}

// False, the cashier told, once another program has taken this till (after
// the server connection was lost): its tickets are that program's now.
bool VentasFrm::cajaPropia() const
{
    return PuedeEscribirEnCaja();
}

void VentasFrm::tituloTicket()
{
    setWindowTitle(QStringLiteral("Ventas  --  Año actual: ") + mstrAnho + QStringLiteral("  --  Ticket actual: ")
                   + QString::number(mlngNumTic));
}

void VentasFrm::desbloqueaPrecios()
{
    for (QLineEdit* c : {TxtDescripcion, TxtOb[1], TxtOb[2]})
        bloquea(c, false);
}

bool VentasFrm::NuevoTicket(const QString& strAnho, qint32 numero)
{
    Q_UNUSED(strAnho); // the placeholder is written with its number (CreaSiguienteTicket)
    if (numero <= 0)
        return false;
    mlngNumTic = numero;
    tituloTicket();
    // An article waiting in the entry belongs to no ticket yet: it stays
    // for this one (after an expense or an annulment), never thrown away.
    if (TxtOb[0]->text().trimmed().isEmpty())
        LimpiaEntrada();
    try {
        RefrescaLineas(true);
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
    return true;
}

bool VentasFrm::SiguienteTicket()
{
    const qint32 numero = CreaSiguienteTicket(mstrAnho);
    if (numero > 0 && NuevoTicket(mstrAnho, numero))
        return true;
    cierraSinTicket();
    return false;
}

// ---- Leaving ---------------------------------------------------------------

void VentasFrm::reject()
{
    if (mblnAbierta && !Salir())
        return;
    mblnAbierta = false;
    mRecLineas.Close();
    mEstrNumTicket.clear();
    mEstrAnhoTicket.clear();
    QDialog::reject();
}

// False when the cashier chose to stay.
bool VentasFrm::Salir()
{
    if (!cajaPropia())
        return true; // nothing of this till is touched any more
    if (!ModoModificar()) {
        // A checkout whose confirmation was lost with the server connection
        // may have been stored all the same: a sale is never cleared away.
        bool vendido = false;
        try {
            vendido = ExisteTicketCerrado(mstrAnho, mlngNumTic);
        } catch (const ErrorBD& e) {
            AvisaErrorBD(e);
            return true; // the rows stay as they are, for the next opening to repair
        }
        if (vendido) {
            MsgBox(QStringLiteral("El ticket %1 ya está grabado: se conserva tal como está.").arg(mlngNumTic), vbInformation);
            return true;
        }
        // Asked by the lines as stored, also those the list has not read.
        if (!releeLineas())
            return true;
    }
    if (!ModoModificar() && TieneLineas()) {
        if (MsgBox(QStringLiteral("No ha grabado el ticket actual. Si sale perderá los datos. ¿Seguro que desea salir?"),
                   vbYesNo | vbQuestion | vbDefaultButton2)
            != vbYes)
            return false;
        // On failure the rows stay as they were, for the next opening to repair.
        if (!EliminaDatosTickets({{mstrAnho, mlngNumTic}}))
            return true;
    }
    if (!ModoModificar())
        BorraTicket(mstrAnho, mlngNumTic); // its number is free again
    return true;
}

// ---- Lines grid and total --------------------------------------------------

bool VentasFrm::TieneLineas() const
{
    return mRecLineas.IsOpen() && mRecLineas.RecordCount() > 0;
}

void VentasFrm::RefrescaLineas(bool reabrir)
{
    CursorEspera reloj;
    const Recordset::Marca marca = mMarca;
    if (reabrir || !mRecLineas.IsOpen())
        mRecLineas.Open(SqlLineasTicket(mstrAnho, mlngNumTic, mstrOrden), *gConexion);
    else
        mRecLineas.Requery();
    configuraColumnas();
    CalculaTotal();
    if (!marca.empty())
        mRecLineas.SetBookmark(marca); // a line that went leaves the set where the reload put it
    DBGridDatos_RowColChange();
}

void VentasFrm::configuraColumnas()
{
    if (!DBGridDatos->itemDelegateForColumn(0) || !dynamic_cast<DelegadoFormato*>(DBGridDatos->itemDelegateForColumn(0))) {
        ConfiguraGrid(DBGridDatos, false);
        DBGridDatos->setItemDelegateForColumn(0, new DelegadoFormato(QString(), Qt::AlignLeft, DBGridDatos));
        DBGridDatos->setItemDelegateForColumn(2, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight, DBGridDatos));
        DBGridDatos->setItemDelegateForColumn(3, new DelegadoFormato(QString(), Qt::AlignRight, DBGridDatos));
        DBGridDatos->setItemDelegateForColumn(4, new DelegadoFormato(QStringLiteral("#,##0"), Qt::AlignRight, DBGridDatos));
        DBGridDatos->setItemDelegateForColumn(5, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight, DBGridDatos));
    }
    for (int i = 0; i < int(std::size(kColumnas)); ++i) {
        mModelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumnas[i].titulo));
        AjustaAnchoColumna(DBGridDatos, i, QString::fromUtf8(kColumnas[i].muestra));
    }
    AjustaColumnaElastica(DBGridDatos, kColumnaDescripcion);
}

void VentasFrm::CalculaTotal()
{
    // From the lines just read: the total and the grid never disagree.
    const std::optional<Importe> total = TotalLineas(mRecLineas);
    LblTotal->setText(total.value_or(Importe()).Formatea());
}

void VentasFrm::LimpiaEntrada()
{
    for (QLineEdit* c : TxtOb)
        c->clear();
    TxtOb[3]->setText(QString::number(gintCantidadVentaDefecto));
    TxtDescripcion->clear();
    TxtStock->clear();
    mstrCodEncontrado.clear(); // the boxes hold no article now
}

void VentasFrm::DBGridDatos_RowColChange()
{
    const bool enLinea = mRecLineas.IsOpen() && !mRecLineas.Bof() && !mRecLineas.Eof();
    if (enLinea)
        mMarca = mRecLineas.Bookmark();
    BtnBorrar->setEnabled(enLinea);
}

void VentasFrm::DBGridDatos_HeadClick(int columna)
{
    if (columna < 0 || columna >= int(std::size(kColumnas)) || qstrcmp(kColumnas[columna].campo, "TOTAL") == 0)
        return;
    CursorEspera reloj;
    mstrOrden = QString::fromLatin1(kColumnas[columna].campo);
    try {
        mRecLineas.Open(SqlLineasTicket(mstrAnho, mlngNumTic, mstrOrden), *gConexion);
        configuraColumnas();
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
}

void VentasFrm::mueveLinea(int paso)
{
    if (!TieneLineas())
        return;
    if (paso < 0 && mRecLineas.AbsolutePosition() > 1)
        mRecLineas.MovePrevious();
    else if (paso > 0 && mRecLineas.AbsolutePosition() < mRecLineas.RecordCount())
        mRecLineas.MoveNext();
}

// The lines as stored, before a step that goes by them: a list left unread
// by a failure (a line stored, the reading after it lost) would charge less
// or pay an expense out of a ticket with lines. False, told, when unreadable.
bool VentasFrm::releeLineas()
{
    try {
        RefrescaLineas(false);
        return true;
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
        return false;
    }
}

// ---- Entering a line -------------------------------------------------------

bool VentasFrm::BuscaArticulo(const QString& codigo)
{
    ArticuloVenta a;
    if (!LeeArticuloVenta(codigo, a))
        return false;
    TxtDescripcion->setText(a.descripcion);
    TxtDescripcion->setCursorPosition(0); // a long name read from its start
    PonTextoEntero(TxtOb[1], a.precioVenta.Formatea(), kTeclasPrecio);
    PonTextoEntero(TxtOb[2], textoPlano(a.dto), kTeclasDto);
    TxtStock->setText(QString::number(a.stock));
    mintCodIVA = a.codIva;
    mintStockMin = a.stockMin;
    mstrCodEncontrado = codigo;
    return true;
}

// The code box's validation: the code shaped by the mask and looked up.
// False keeps the focus in the code box with its text selected.
bool VentasFrm::ValidaCodigo()
{
    QLineEdit* codigo = TxtOb[0];
    if (codigo->text().isEmpty())
        return true;
    QScopedValueRollback<bool> guarda(mblnValidando, true);
    // Blanks a scanner or a paste leaves around a code are no part of it.
    if (const QString limpio = codigo->text().trimmed(); limpio != codigo->text())
        codigo->setText(limpio);
    if (codigo->text().isEmpty())
        return true;
    if (!gstrFormatoArt.isEmpty())
        codigo->setText(FormateaCodigoArticulo(codigo->text(), gstrFormatoArt));
    bool encontrado = false;
    try {
        encontrado = BuscaArticulo(codigo->text());
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
    if (!encontrado)
        SeleccionaTexto(codigo);
    return encontrado;
}

// The code box loses the focus to another control of the screen: a changed
// code is validated, and a code that is not found takes the focus back.
void VentasFrm::codigoPierdeFoco(QEvent* evento)
{
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    if (mblnValidando || !mblnAbierta || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
        return;
    if (TxtOb[0]->text().isEmpty() || TxtOb[0]->text() == mstrCodEncontrado)
        return;
    if (!ValidaCodigo())
        QTimer::singleShot(0, TxtOb[0], [c = TxtOb[0]] { c->setFocus(); });
}

void VentasFrm::siguienteTrasCodigo()
{
    QScopedValueRollback<bool> guarda(mblnValidando, true);
    if (!TxtDescripcion->isReadOnly())
        TxtDescripcion->setFocus();
    else if (TxtOb[1]->isEnabled() && !TxtOb[1]->isReadOnly())
        TxtOb[1]->setFocus();
    else
        TxtOb[3]->setFocus();
}

// The line stored, or declined by the cashier: the scans set aside behind
// it come into the entry.
void VentasFrm::BtnGrabar_Click()
{
    if (const Anotacion a = anota(); a == Anotacion::Grabada || a == Anotacion::Declinada)
        tomaAplazados();
}

VentasFrm::Anotacion VentasFrm::anota()
{
    // A line whose outcome is not known is told first: it may be this one.
    const bool conEntrada = !TxtOb[0]->text().isEmpty();
    if (!aclaraLinea())
        return Anotacion::Rechazada;
    if (conEntrada && TxtOb[0]->text().isEmpty())
        return Anotacion::Grabada; // it was this one, and it is stored
    // A line refused by a check, a No or a write not known to be stored is
    // remembered as it stands, for a scan not to ring it up again; one the
    // database refused whole (nothing written) is rung up again as any entry.
    Anotacion resultado = Anotacion::Rechazada;
    bool recordada = true;
    const auto recuerda = qScopeGuard([&] {
        mEntradaRechazada = resultado == Anotacion::Grabada || !recordada ? QStringList() : estadoEntrada();
    });
    // The boxes must hold the article of the code typed, never the last one
    // found: a code not looked up yet (brought back by the look-up's Esc) is
    // looked up first, as its Enter would, before the boxes are checked.
    if (!TxtOb[0]->text().isEmpty() && TxtOb[0]->text() != mstrCodEncontrado && !ValidaCodigo()) {
        TxtOb[0]->setFocus();
        return resultado;
    }
    if (AvisaCampoVacio(TxtOb) || !cajaPropia())
        return resultado;
    if (TxtDescripcion->text().isEmpty()) {
        MsgBox(QStringLiteral("No puede dejar la descripción vacía."), vbInformation);
        if (TxtDescripcion->isEnabled() && TxtDescripcion->isVisible())
            TxtDescripcion->setFocus();
        return resultado;
    }
    // Checked before any warning or write: the lines table holds whole numbers.
    const std::optional<qint32> cantidad = leeCantidad(TxtOb[3]->text());
    if (!cantidad) {
        MsgBox(QStringLiteral("La cantidad debe ser un número entero."), vbInformation);
        TxtOb[3]->setFocus();
        SeleccionaTexto(TxtOb[3]);
        return resultado;
    }
    // Refused before any question: the lines table holds 16-bit quantities.
    if (*cantidad > kCantidadMaxima || *cantidad < kCantidadMinima) {
        MsgBox(QStringLiteral("La cantidad debe estar entre %1 y %2.")
                   .arg(Formato::Numero(kCantidadMinima, QStringLiteral("#,##0")),
                        Formato::Numero(kCantidadMaxima, QStringLiteral("#,##0"))),
               vbInformation);
        TxtOb[3]->setFocus();
        SeleccionaTexto(TxtOb[3]);
        return resultado;
    }
    if (gblnAvisarStock) {
        const qint64 stock = TxtStock->text().toLongLong();
        if (*cantidad > stock) {
            if (MsgBox(QStringLiteral("No dispone de tanto stock para ese artículo. ¿Seguro que la cantidad es correcta?"), vbYesNo)
                == vbNo)
                return resultado = Anotacion::Declinada;
        } else if (stock - *cantidad <= mintStockMin) {
            MsgBox(QStringLiteral("Ha alcanzado el stock mínimo para este artículo. Recuerde pedir más cantidad a su proveedor."),
                   vbInformation);
        }
    }

    // The price and the discount are read before anything is written, and a
    // value that is not a number is named as such.
    const std::optional<Importe> precio = Importe::Lee(TxtOb[1]->text());
    double dto = 0;
    const bool dtoLeido = LeeNumero(TxtOb[2]->text(), &dto);
    for (const auto& [caja, leido, nombre] :
         {std::tuple{TxtOb[1], precio.has_value(), "El precio"}, std::tuple{TxtOb[2], dtoLeido, "El descuento"}}) {
        if (!leido) {
            MsgBox(QStringLiteral("%1 (\"%2\") no es un número válido. Escríbalo solo con cifras y la coma decimal, como 12,50.")
                       .arg(QString::fromUtf8(nombre), caja->text()),
                   vbExclamation);
            caja->setFocus();
            return resultado;
        }
    }
    // More than the whole price off would pay the customer for the article.
    if (dto > 100) {
        MsgBox(QStringLiteral("El descuento no puede ser mayor del 100%."), vbExclamation);
        TxtOb[2]->setFocus();
        return resultado;
    }
    {
        CursorEspera reloj;
        try {
            LineaTicket linea;
            linea.anho = mstrAnho;
            linea.numTicket = mlngNumTic;
            linea.codArticulo = TxtOb[0]->text();
            linea.descripcion = TxtDescripcion->text();
            linea.cantidad = *cantidad;
            linea.dto = dto;
            linea.importes = ImportesDeLinea(mintCodIVA, *precio, dto);
            const bool existe = ExisteLinea(mstrAnho, mlngNumTic, linea.codArticulo);
            if (existe
                && MsgBox(QStringLiteral("El artículo ya está grabado en el ticket actual. ¿Desea añadir la cantidad al total?"),
                          vbYesNo)
                       != vbYes) {
                resultado = Anotacion::Declinada;
            } else {
                EscrituraLinea escritura;
                const Grabacion g = EscribeLinea(linea, existe, escritura);
                recordada = g == Grabacion::Incierta;
                if (g == Grabacion::Grabada) {
                    resultado = Anotacion::Grabada;
                    LimpiaEntrada();
                }
                if (g == Grabacion::Incierta) {
                    // Read again before the screen next speaks of its lines.
                    mLineaIncierta = escritura;
                } else {
                    // Read again whatever the answer: a write whose COMMIT
                    // went unanswered may be stored, and the total shown
                    // must be the one the checkout will charge.
                    RefrescaLineas(false);
                    if (g == Grabacion::Grabada)
                        vaALinea(mRecLineas, linea.codArticulo); // the cashier sees the line just rung up
                }
            }
        } catch (const ErrorBD& e) {
            // A read, before the write or after it: the write's fate is known.
            recordada = false;
            AvisaErrorBD(e);
        }
    }
    TxtOb[0]->setFocus();
    return resultado;
}

QStringList VentasFrm::estadoEntrada() const
{
    QStringList textos{TxtDescripcion->text()};
    for (const QLineEdit* c : TxtOb)
        textos << c->text();
    return textos;
}

// A code scanned is the next article, whichever box has the caret. The
// article standing in the entry (found and not refused as it stands) is
// rung up first, with its quantity as typed; the code then starts a fresh
// entry.
void VentasFrm::escaneado(const QString& leido)
{
    const QString codigo = leido.trimmed();
    if (!mblnAbierta || codigo.isEmpty())
        return;
    mEscaneosAplazados << codigo;
    tomaAplazados();
}

// The scans set aside, in order, each the next article once the one in the
// entry is dealt with: rung up, or declined by the cashier. When its line is
// refused otherwise (a check, the database, an outcome not known) it stays
// in the entry, and the scans wait behind it as behind a box, for the
// cashier's Enter on it, the next scan or the checkout.
void VentasFrm::tomaAplazados()
{
    while (mblnAbierta && !mEscaneosAplazados.isEmpty()) {
        if (!aclaraLinea() || anotaEncontrado() == Anotacion::Rechazada || !mblnAbierta)
            return;
        const QString codigo = mEscaneosAplazados.takeFirst();
        LimpiaEntrada();
        TxtOb[0]->setFocus();
        TxtOb[0]->setText(codigo);
        if (ValidaCodigo())
            siguienteTrasCodigo();
    }
}

// A line whose write's outcome was not known (the answer to its COMMIT
// lost, and the line unreadable since) is read again before the screen goes
// by its lines or its entry. Stored, its entry goes as after any line rung
// up; not stored, the entry stays, to be rung up as any other. False, the
// cashier told, while it still cannot be read: nothing may be said of it.
bool VentasFrm::aclaraLinea()
{
    if (!mLineaIncierta)
        return true;
    const QString codigo = mLineaIncierta->linea.codArticulo;
    const Grabacion g = mLineaIncierta->Averigua();
    if (g == Grabacion::Incierta) {
        MsgBox(QStringLiteral("Aún no se sabe si el artículo «%1» quedó añadido al ticket: no se puede leer la base de datos. "
                              "Espere unos segundos y repita la operación.")
                   .arg(codigo),
               vbExclamation);
        return false;
    }
    mLineaIncierta.reset();
    const bool enEntrada = !mEntradaRechazada.isEmpty() && estadoEntrada() == mEntradaRechazada;
    mEntradaRechazada.clear();
    if (g == Grabacion::Grabada && enEntrada)
        LimpiaEntrada();
    try {
        RefrescaLineas(false);
        if (g == Grabacion::Grabada)
            vaALinea(mRecLineas, codigo);
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
    return true;
}

void VentasFrm::BtnBorrar_Click()
{
    if (!mRecLineas.IsOpen() || mRecLineas.Bof() || mRecLineas.Eof() || !cajaPropia())
        return;
    CursorEspera reloj;
    try {
        const QString codigo = mRecLineas.Campo(QStringLiteral("COD_ARTICULO")).toString();
        const qint32 cantidad = mRecLineas.Campo(QStringLiteral("CANTIDAD")).toInt();
        BorraLinea(mstrAnho, mlngNumTic, codigo, cantidad);
        RefrescaLineas(false); // the lines as stored, whether this one went or had gone already
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
    }
}

// ---- Keys ------------------------------------------------------------------

// The article picked is found at once, as its Enter would find it: it then
// waits in the entry as a scanned one does, and the next scan (one held while
// the look-up was up among them) rings it up instead of wiping it. A code
// only remembered from an earlier pick stays a code to be confirmed.
void VentasFrm::BuscaArticuloF3()
{
    if (BuscaArticuloEnCaja(mBuscar, this, TxtOb[0]))
        ValidaCodigo();
}

bool VentasFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && objeto == TxtOb[0]) {
        codigoPierdeFoco(evento);
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    return tecla && (teclaPantalla(objeto, tecla) || teclaEntrada(objeto, tecla));
}

// The screen's own keys. Checkout (F5, F9), annulling the previous ticket
// (F7) and the expense (F11) come with their dialogs.
bool VentasFrm::teclaPantalla(QObject* objeto, QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_F1:
        MuestraAyuda(PaginaAyudaVenta);
        return true;
    case Qt::Key_F3:
        // The look-up's pick takes the entry's place: an article whose line
        // is refused stays there instead.
        if (aclaraLinea() && anotaEncontrado() != Anotacion::Rechazada && mblnAbierta)
            BuscaArticuloF3();
        return true;
    case Qt::Key_F5:
    case Qt::Key_F9:
        Cobra(tecla->key() == Qt::Key_F9);
        return true;
    case Qt::Key_F7:
        if (!ModoModificar())
            AnulaAnterior();
        return true;
    case Qt::Key_F11:
        if (!ModoModificar())
            Gasto();
        return true;
    case Qt::Key_Escape:
        if (ModoModificar())
            MsgBox(QStringLiteral("No puede salir del ticket actual sin cobrarlo, ya que los cambios no se reflejarían en el "
                                  "total. Para salir pulse F5 y realice el cobro."),
                   vbInformation);
        else
            reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The grid moves itself; elsewhere the lines move and the key goes on.
        if (objeto != DBGridDatos)
            mueveLinea(tecla->key() == Qt::Key_Up ? -1 : 1);
        return false;
    case Qt::Key_Delete:
        if (!(tecla->modifiers() & Qt::ControlModifier))
            return false;
        if (BtnBorrar->isEnabled())
            BtnBorrar_Click();
        return true; // one press, one line, whichever control has the focus
    default:
        return false;
    }
}

// The article found and waiting in the entry (the last scan waits there)
// is rung up before anything takes its place: a new scan, the look-up's pick.
VentasFrm::Anotacion VentasFrm::anotaEncontrado()
{
    if (!mstrCodEncontrado.isEmpty() && TxtOb[0]->text() == mstrCodEncontrado && estadoEntrada() != mEntradaRechazada)
        return anota();
    return Anotacion::Nada;
}

// Before a checkout: the entry's article (the last scan waits there) is
// rung up with its quantity as typed, and so is each scan set aside behind
// it, or the checkout would leave them out. False, the cashier told, while
// something stays in the entry.
bool VentasFrm::anotaEntrada()
{
    while (mblnAbierta && aclaraLinea()) {
        if (TxtOb[0]->text().trimmed().isEmpty()) {
            if (mEscaneosAplazados.isEmpty())
                return true;
            tomaAplazados(); // the next one into the entry
            continue;
        }
        // Refused as it stands (a No, a check): asking again could ring a
        // line twice, and charging would drop it.
        if (estadoEntrada() == mEntradaRechazada) {
            MsgBox(QStringLiteral("El artículo «%1» no se ha añadido al ticket. Añádalo o borre su código antes de cobrar.")
                       .arg(TxtOb[0]->text()),
                   vbInformation);
            TxtOb[0]->setFocus();
            SeleccionaTexto(TxtOb[0]);
            return false;
        }
        if (anota() != Anotacion::Grabada) // tells why when it rings nothing
            return false;
    }
    return false;
}

// The sale window active again and the caret in the code box, for the
// next scan, whatever the window manager did as the dialogs closed.
void VentasFrm::recuperaTeclado()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
    TxtOb[0]->setFocus(Qt::ActiveWindowFocusReason);
}

void VentasFrm::Cobra(bool vale)
{
    // The article waiting in the entry is rung up first; the total charged
    // is that of the lines as stored.
    if (!cajaPropia() || !anotaEntrada() || !releeLineas() || !TieneLineas())
        return;
    auto cobro = std::make_unique<VentasCobrarFrm>(this);
    cobro->mblnValeDto = vale && !ModoModificar();
    cobro->mstrAnho = mstrAnho;
    cobro->mlngNumTic = mlngNumTic;
    cobro->mstrTotalVenta = LblTotal->text();
    cobro->mblnModificando = ModoModificar();
    cobro->exec();
    recuperaTeclado();
    if (!cobro->ImporteEntregado().isEmpty()) {
        CursorEspera reloj;
        if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal()))
            principal->FijaTextoPanel(1, QStringLiteral("Último -> Entrega: ") + cobro->ImporteEntregado()
                                             + QStringLiteral(" - Cambio: ") + cobro->Cambio());
        mEstrNumTicket.clear();
        mEstrAnhoTicket.clear();
        if (!SiguienteTicket())
            return; // the screen is closing
        recuperaTeclado();
    }
    if (cobro->FacturaPedida()) {
        if (!cobro->mstrNumFactura.isEmpty()) {
            reject(); // the new ticket has no lines: its placeholder goes without a question
            MuestraFactura(cobro->mstrNumFactura, mstrAnho, cobro->Abono() ? QStringLiteral("B") : QStringLiteral("A"));
        } else {
            MsgBox(QStringLiteral("No se pudo generar la factura solicitada."), vbInformation);
        }
    }
}

// The current ticket, still without lines, becomes an expense paid out of
// the till; the dialog writes it, and an empty result means nothing was.
void VentasFrm::Gasto()
{
    if (!cajaPropia() || !releeLineas())
        return;
    if (TieneLineas()) {
        MsgBox(QStringLiteral("Para introducir un Gasto no debe tener ningún artículo en la lista."), vbInformation);
        return;
    }
    auto gasto = std::make_unique<VentasGastoFrm>(this);
    gasto->mstrAnho = mstrAnho;
    gasto->mlngNumTic = mlngNumTic;
    gasto->exec();
    if (gasto->Resultado().isEmpty())
        return;
    if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal()))
        principal->FijaTextoPanel(1, QStringLiteral("Último -> Gasto"));
    SiguienteTicket();
}

void VentasFrm::AnulaAnterior()
{
    if (!cajaPropia())
        return;
    if (!gblnAnularTickets) {
        MsgBox(QStringLiteral("La aplicación está configurada para no poder anular Tickets."), vbInformation);
        return;
    }
    if (TieneLineas()) {
        MsgBox(QStringLiteral("No puede anular el ticket anterior si ya a comenzado el ticket actual."), vbInformation);
        return;
    }
    if (MsgBox(QStringLiteral("¿Seguro que desea anular el último ticket realizado?"), vbYesNo | vbDefaultButton2) != vbYes)
        return;
    if (AnulaTicketAnterior(mstrAnho, mlngNumTic))
        SiguienteTicket(); // takes the annulled number again
}

// Enter and the key filters of the entry boxes. An empty box takes every
// key as typed.
bool VentasFrm::teclaEntrada(QObject* objeto, QKeyEvent* tecla)
{
    const bool intro = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (objeto == TxtDescripcion) {
        if (!intro)
            return false;
        (TxtOb[1]->isEnabled() ? TxtOb[1] : TxtOb[3])->setFocus();
        return true;
    }
    const int indice = TxtOb.indexOf(qobject_cast<QLineEdit*>(objeto));
    if (indice < 0 || TxtOb[indice]->text().isEmpty())
        return false;
    QLineEdit* caja = TxtOb[indice];
    if (intro) {
        switch (indice) {
        case 0:
            if (ValidaCodigo())
                siguienteTrasCodigo();
            break;
        case 1: TxtOb[2]->setFocus(); break;
        case 2: TxtOb[3]->setFocus(); break;
        default: BtnGrabar_Click(); break;
        }
        return true;
    }
    const QString texto = tecla->text();
    if (texto.isEmpty() || !texto.at(0).isPrint() || (tecla->modifiers() & Qt::ControlModifier))
        return false;
    const QChar c = texto.at(0);
    QChar paso;
    switch (indice) {
    case 0:
        if (!gblnCodArtAuto)
            return false;
        paso = TeclaNumero(c);
        break;
    case 1:
    case 2: paso = TeclaDecimal(c, caja->text()); break;
    default: paso = TeclaEntero(c); break;
    }
    if (paso.isNull()) {
        QApplication::beep();
        return true;
    }
    if (paso != c) { // "." typed for the regional ","
        if (!caja->isReadOnly())
            caja->insert(QString(paso));
        return true;
    }
    return false;
}
