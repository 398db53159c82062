/*
 * Counts and closes a till: the rows read by CargaCierre are held in m_filas, shown in a grid and
 * handed to GrabaCierre once the cashier confirms. m_filas is what gets stored; the grid cells and
 * the totals are painted from it, and typed counts reach it through one line edit laid over the
 * Caja column. The event filter sends keys to that editor, which commits a count, moves down a row
 * and ends on the accept button. When GrabaCierre finds that the sums have moved, the rows are
 * read again with the counts kept, and the cashier has to accept once more.
 */
#include "till/CierreCajaFrm.h"

#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/DesenlaceIncierto.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "core/ControlesAjustes.h"
#include "till/CierreCajaDatos.h"
#include "core/ImpresionMod.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

REGISTRA_PANTALLA(CierreCajaFrm, [] { return new CierreCajaFrm; });

namespace {

constexpr int PaginaAyuda = 5;
const QColor Blanco(255, 255, 255);
const QColor AzulFila(217, 238, 255);

// Headers padded as wide as their columns.
const char* const Cabeceras[] = {"Cod   ", "Forma Pago                              ", "Apertura  ", "Cobros     ",
                                 "Pagos      ", "Total        ", "Caja         "};

QString importe(const Importe& v)
{
    return v.Formatea();
}

// ItemIsEnabled is the only flag, so a cell can be neither selected nor edited in place; counts
// come in through TxtValor.
QTableWidgetItem* celda(const QString& texto, bool derecha)
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

} // namespace

CierreCajaFrm::CierreCajaFrm(QWidget* parent)
    : QDialog(parent)
{
    // The widgets come first: carga fills Flx and LblTotal and may disable BtnAceptar.
    construye();
    carga();
}

void CierreCajaFrm::construye()
{
    setObjectName(QStringLiteral("CierreCajaFrm"));
    setWindowTitle(QStringLiteral("Cierre de Caja"));

    Flx = new QTableWidget(0, NumColumnas);
    Flx->setObjectName(QStringLiteral("Flx"));
    Flx->verticalHeader()->hide();
    Flx->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flx->setSelectionMode(QAbstractItemView::NoSelection);
    Flx->setTabKeyNavigation(false);
    Flx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Flx->horizontalHeader()->setSectionsClickable(false);
    const QFontMetrics medidas(Flx->horizontalHeader()->font());
    // Frame and scroll bar first, then each column's width is added in the loop. As the minimum
    // width, the sum keeps every column in view, which matters because the horizontal scroll bar
    // is switched off.
    int ancho = 2 * Flx->frameWidth() + Flx->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < NumColumnas; ++c) {
        auto* cabecera = new QTableWidgetItem(QString::fromLatin1(Cabeceras[c]).trimmed());
        cabecera->setTextAlignment((c == ColFormaPago ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        Flx->setHorizontalHeaderItem(c, cabecera);
        // The padded text is measured, not the trimmed one shown, so the trailing blanks in
        // Cabeceras are what set the width of a column.
        Flx->setColumnWidth(c, medidas.horizontalAdvance(QString::fromLatin1(Cabeceras[c])) + 12);
        ancho += Flx->columnWidth(c);
    }
    Flx->setMinimumWidth(ancho);

    // A child of the viewport, not of Flx, so that the rectangle from visualItemRect can be its
    // geometry without conversion.
    TxtValor = new QLineEdit(Flx->viewport());
    TxtValor->setObjectName(QStringLiteral("TxtValor"));
    TxtValor->setProperty("Index", 0);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtValor->setMaxLength(9);
    TxtValor->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 192, 128); }"));
    TxtValor->hide();
    InstalaFiltro(TxtValor, Filtro::DecimalSigno);

    m_barraTotales = new QWidget;
    m_barraTotales->setFixedHeight(medidas.height() + 8);
    LblTotales = new QLabel(QStringLiteral("Totales"), m_barraTotales);
    LblTotales->setObjectName(QStringLiteral("LblTotales"));
    for (int k = 0; k < 5; ++k) {
        auto* l = new QLabel(importe(Importe()), m_barraTotales);
        l->setObjectName(QStringLiteral("LblTotal"));
        l->setProperty("Index", k);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        LblTotal << l;
    }

    BtnAceptar = new QPushButton(QStringLiteral("C&errar Caja (F12)"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar (Esc)"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Push buttons in a QDialog are auto-default; with that off, Enter does not press Cancel
    // merely because it has the focus.
    BtnCancelar->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Flx);
    capa->addWidget(m_barraTotales);
    capa->addLayout(botones);

    connect(BtnAceptar, &QPushButton::clicked, this, &CierreCajaFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Flx, &QTableWidget::currentCellChanged, this, [this](int fila, int, int filaAnterior, int) {
        // Set before entraCelda runs, which reads it to know which row to unlight. Qt gives -1
        // here when there was no current cell.
        m_filaDejada = filaAnterior;
        entraCelda(fila);
    });
    connect(Flx->horizontalHeader(), &QHeaderView::sectionResized, this, &CierreCajaFrm::colocaTotales);

    // The screen sees every key first: F1, F12, and the grid's own keys.
    instalaTeclaPrevia(this);
    resize(ancho + 24, 360);
}

// Reads the rows and paints them. Both early exits leave m_filas empty and BtnAceptar disabled,
// and nothing enables the button again, so the screen can then only be left.
void CierreCajaFrm::carga()
{
    CursorEspera espera;
    CentraForm(this, VentanaPrincipal());
    try {
        // A missing connection is thrown as an ErrorBD so that it takes the same path as a failed
        // read, before *gConexion is used.
        if (!gConexion)
            throw ErrorBD(3704, QStringLiteral("La conexión con la base de datos está cerrada."));
        m_filas = CargaCierre(*gConexion, gbytNumCaja);
    } catch (const ErrorBD& e) {
        // Nothing can be closed from rows that were not all read.
        m_filas.clear();
        BtnAceptar->setEnabled(false);
        MuestraErrorCapturado(e);
        return;
    }
    if (m_filas.empty()) {
        MsgBox(QStringLiteral("No hay nuevos datos desde el último Cierre. No es necesario realizar un nuevo Cierre."),
               vbInformation);
        BtnAceptar->setEnabled(false);
        return;
    }
    llenaGrid();
    ponTotales();
    arqueoCiego();
}

// The sums read again; what the cashier already counted stays on its method.
void CierreCajaFrm::recargaConservandoRecuento()
{
    // Copied before carga replaces m_filas. Rows are then matched by code and not by position,
    // because the new reading may bring other methods: with 1 and 3 counted and 2 newly there, 1
    // and 3 get their counts back and 2 keeps what CargaCierre gave it.
    const std::vector<FilaCierre> anteriores = m_filas;
    carga();
    for (FilaCierre& f : m_filas)
        for (const FilaCierre& a : anteriores)
            if (a.codFormaPago == f.codFormaPago)
                f.caja = a.caja;
    // Needed even when carga left early: m_filas is then empty and this removes the rows of the
    // earlier reading. Otherwise it shows the counts just put back.
    llenaGrid();
    ponTotales();
}

// Row i of the grid is element i of m_filas; confirmaEditor relies on this to store a count.
void CierreCajaFrm::llenaGrid()
{
    // Changing the row count could move the current cell and run entraCelda, which needs every
    // item of a row in place.
    const QSignalBlocker bloqueo(Flx);
    Flx->setRowCount(int(m_filas.size()));
    for (int i = 0; i < int(m_filas.size()); ++i) {
        const FilaCierre& f = m_filas[size_t(i)];
        Flx->setItem(i, ColCod, celda(QString::number(f.codFormaPago), true));
        Flx->setItem(i, ColFormaPago, celda(f.descripcion, false));
        Flx->setItem(i, ColApertura, celda(importe(f.apertura), true));
        Flx->setItem(i, ColCobros, celda(importe(f.cobros), true));
        Flx->setItem(i, ColPagos, celda(importe(f.pagos), true));
        Flx->setItem(i, ColTotal, celda(importe(f.total), true));
        Flx->setItem(i, ColCaja, celda(importe(f.caja), true));
    }
}

// t and LblTotal share the column order from ColApertura on. The sums are rounded only for
// display, and no rows give five zeros.
void CierreCajaFrm::ponTotales()
{
    Importe t[5];
    for (const FilaCierre& f : m_filas) {
        t[0] += f.apertura;
        t[1] += f.cobros;
        t[2] += f.pagos;
        t[3] += f.total;
        t[4] += f.caja;
    }
    for (int k = 0; k < 5; ++k)
        LblTotal[k]->setText(importe(t[k].Redondea(2)));
}

// A blind count hides what the till should hold; it is still stored and printed.
void CierreCajaFrm::arqueoCiego()
{
    for (int c : {ColCobros, ColPagos, ColTotal})
        Flx->setColumnHidden(c, gblnArqueoCiego);
    // Label k belongs to column ColApertura + k, so 1, 2 and 3 are the Cobros, Pagos and Total
    // columns hidden above.
    for (int k : {1, 2, 3})
        LblTotal[k]->setVisible(!gblnArqueoCiego);
    colocaTotales();
}

// Each total stands under its column; with a blind count the Caja total takes
// the place of the Cobros total, which is where the Caja column then begins.
void CierreCajaFrm::colocaTotales()
{
    // Turns header positions into positions inside m_barraTotales. With the grid and the bar both
    // at x = 11 and a frame of 1, origen is 1 + 11 - 11 = 1.
    const int origen = Flx->frameWidth() + Flx->x() - m_barraTotales->x();
    LblTotales->setGeometry(origen, 2, Flx->columnWidth(ColCod) + Flx->columnWidth(ColFormaPago) - 4,
                            m_barraTotales->height() - 4);
    for (int k = 0; k < 5; ++k) {
        const int col = ColApertura + k;
        const int x = Flx->horizontalHeader()->sectionPosition(col);
        LblTotal[k]->setGeometry(origen + x, 2, Flx->columnWidth(col), m_barraTotales->height() - 4);
    }
}

void CierreCajaFrm::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    colocaTotales();
}

void CierreCajaFrm::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    colocaTotales();
    // Focus and first cell are set on the first showing only; a later one just lays out the totals
    // and keeps the cashier's place.
    if (m_activado)
        return;
    m_activado = true;
    Flx->setFocus();
    if (!m_filas.empty()) {
        // With -1 no row counts as lit, so entraCelda paints row 0 and unlights none. It is called
        // by hand because the blocker keeps currentCellChanged from doing it.
        m_filaDejada = -1;
        const QSignalBlocker bloqueo(Flx);
        Flx->setCurrentCell(0, ColCaja);
        entraCelda(0);
    }
}

// The current row lit, the cursor always in the Caja column.
void CierreCajaFrm::entraCelda(int fila)
{
    if (fila < 0)
        return;
    if (fila != m_filaDejada) {
        // Passes over -1, and a row number beyond the end if the grid has become shorter.
        if (m_filaDejada >= 0 && m_filaDejada < Flx->rowCount())
            for (int c = 0; c < NumColumnas; ++c)
                Flx->item(m_filaDejada, c)->setBackground(Blanco);
        for (int c = 0; c < NumColumnas; ++c)
            Flx->item(fila, c)->setBackground(AzulFila);
        Flx->scrollToItem(Flx->item(fila, ColCaja));
    }
    if (Flx->currentColumn() != ColCaja) {
        // Only the column is corrected here; unblocked, the change would come back into this
        // function through currentCellChanged.
        const QSignalBlocker bloqueo(Flx);
        Flx->setCurrentCell(fila, ColCaja);
    }
    m_filaDejada = fila;
}

// Opens the editor on the current row for a key pressed in the grid. Enter arrives here too, as
// its text is not empty, and leaves the present count selected, ready to be typed over.
void CierreCajaFrm::teclaEnGrid(const QString& texto)
{
    if (m_filas.empty()) {
        MsgBox(QStringLiteral("No hay datos."), vbInformation);
        return;
    }
    muestraEditor();
    // A digit starts a fresh count; any other key only opens the editor.
    if (texto.size() == 1 && texto[0].isDigit() && texto[0].unicode() < 128) {
        // Replaces the stored count that muestraEditor has just put in and selected. With the
        // cursor behind the digit the next one is appended: 7 and then 5 give 75.
        TxtValor->setText(texto);
        TxtValor->setCursorPosition(1);
    }
}

// Needs at least one row: teclaEnGrid returns before this when there are none, and confirmaEditor
// calls it only when a next row exists.
void CierreCajaFrm::muestraEditor()
{
    // currentRow is -1 while no cell is current; the first row is then edited.
    const int fila = std::max(Flx->currentRow(), 0);
    if (Flx->currentColumn() != ColCaja || Flx->currentRow() != fila) {
        const QSignalBlocker bloqueo(Flx);
        Flx->setCurrentCell(fila, ColCaja);
    }
    QTableWidgetItem* item = Flx->item(fila, ColCaja);
    TxtValor->setText(item->text());
    TxtValor->selectAll();
    TxtValor->setGeometry(Flx->visualItemRect(item));
    TxtValor->show();
    TxtValor->setFocus();
    TxtValor->selectAll();
}

// Stores the typed count in m_filas, rounded to 2 decimals, and paints the cell from there, so the
// grid shows the amount GrabaCierre will get.
void CierreCajaFrm::confirmaEditor()
{
    const int fila = Flx->currentRow();
    if (fila < 0 || fila >= int(m_filas.size()))
        return;
    const std::optional<Importe> valor = Importe::Lee(TxtValor->text());
    if (!valor) {
        // Text that is no amount changes nothing: the old count stands and the editor stays open
        // for correction.
        MuestraErrorCapturado(ErrorBD(13, QStringLiteral("%1 no es una cantidad.").arg(TxtValor->text())));
        return;
    }
    m_filas[size_t(fila)].caja = valor->Redondea(2);
    Flx->item(fila, ColCaja)->setText(importe(m_filas[size_t(fila)].caja));
    ponTotales();
    if (fila + 1 < Flx->rowCount()) {
        // This runs entraCelda through currentCellChanged, which lights the next row and scrolls
        // to it before muestraEditor asks for the cell's rectangle. With three rows, confirming
        // row 0 opens 1, row 1 opens 2, and row 2 goes to the button.
        Flx->setCurrentCell(fila + 1, ColCaja);
        muestraEditor();
    } else {
        // Taking the focus away also hides the editor, through the FocusOut branch of eventFilter.
        BtnAceptar->setFocus();
    }
}

// m_filas is not touched, so the cell still shows the last count committed.
void CierreCajaFrm::cancelaEditor()
{
    TxtValor->hide();
    Flx->setFocus();
}

void CierreCajaFrm::BtnAceptar_Click()
{
    // F12 calls this directly from eventFilter, where a disabled button stops nothing, so its
    // state is checked here.
    if (!BtnAceptar->isEnabled() || m_filas.empty())
        return;
    if (MsgBox(QStringLiteral("¿Seguro que desea Cerrar Caja?"), vbYesNo | vbDefaultButton2) != vbYes)
        return;
    QDateTime momento = Reloj::Ahora();
    // Cut to the whole minute, so 18:42:37 becomes 18:42:00. The same value goes to GrabaCierre
    // and into the report's text, so both name one moment.
    momento.setTime(QTime(momento.time().hour(), momento.time().minute(), 0));
    bool grabado = false;
    try {
        CursorEspera espera;
        grabado = GrabaCierre(*gConexion, gbytNumCaja, momento, m_filas);
    } catch (const ErrorBD& e) {
        // A closing whose commit's answer was lost may stand all the same.
        const std::optional<ErrorBD> fallo = ErrorSiNoGrabada(*gConexion, e);
        // An empty fallo means the closing is taken as written in spite of the exception, and the
        // report follows as usual. Otherwise the error is shown and the screen stays open with its
        // counts.
        if (fallo) {
            MuestraErrorCapturado(*fallo);
            return;
        }
        grabado = true;
    }
    if (!grabado) {
        MsgBox(QStringLiteral("Se han cobrado tickets mientras se hacía el cierre. Se han vuelto a leer los importes: "
                              "compruébelos y vuelva a aceptar el cierre."),
               vbExclamation);
        recargaConservandoRecuento();
        return;
    }
    // The closing stands from here on; its report is printed without asking.
    const QString fecha = TextoFechaCierre(momento);
    if (gstrPuertoImpresion == QLatin1String("USB"))
        ImprimeCierreCajaUSB(fecha);
    else
        ImprimeCierreCaja(fecha);
    accept();
}

// F1 and F12 are taken whatever has the focus, then come the editor's keys, then the grid's.
// Returning true ends the key here; false lets the widget handle it.
bool CierreCajaFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F1) {
            MuestraAyuda(PaginaAyuda);
            return true;
        }
        if (tecla->key() == Qt::Key_F12) {
            BtnAceptar_Click();
            return true;
        }
        if (objeto == TxtValor) {
            const bool conTexto = !TxtValor->text().isEmpty();
            if (tecla->key() == Qt::Key_Escape) {
                // Swallowed after this, since an Escape passed on could reach the dialog and close
                // the whole screen.
                cancelaEditor();
                return true;
            }
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                if (conTexto) // an empty count is never committed
                    confirmaEditor();
                // Swallowed even when the box is empty, because Enter passed on could reach the
                // dialog's default button.
                return true;
            }
            return false;
        }
        if (objeto == Flx) {
            const QString texto = tecla->text();
            const bool tabulador = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
            // Escape, Tab and Backtab are named because they can carry text of their own. Arrow
            // keys have none and go on to move the row, and Ctrl or Alt combinations stay free for
            // shortcuts such as Alt+C.
            if (!texto.isEmpty() && tecla->key() != Qt::Key_Escape && !tabulador
                && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                teclaEnGrid(texto);
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == TxtValor) {
        // Leaving the editor drops what was typed, but a message box over it does not.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            TxtValor->hide();
    }
    return QDialog::eventFilter(objeto, evento);
}
