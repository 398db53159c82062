#include "RejillaRecordset.h"
#include "ModeloRecordset.h"
#include "Recordset.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

// 4,096 rows: what the view keeps for them is written in well under a
// millisecond, and the window moves once every thousand rows or so.
int RejillaRecordset::FilasVentana = 4096;

RejillaRecordset::RejillaRecordset(QWidget* parent)
    : QTableView(parent)
    , m_barra(new QScrollBar(Qt::Vertical, this))
{
    // The bars' places are rows of the list, whatever a desktop style
    // would choose for item views.
    setVerticalScrollMode(ScrollPerItem);
    m_barra->hide();
    m_revisaVentana.setSingleShot(true);
    m_revisaVentana.setInterval(0);
    connect(&m_revisaVentana, &QTimer::timeout, this, &RejillaRecordset::revisaVentana);
    connect(m_barra, &QScrollBar::valueChanged, this, &RejillaRecordset::alMoverBarra);
    // The view's own bar goes on scrolling the rows of the window (the
    // wheel, the keys, scrollTo); the list's bar lies over it and follows it.
    QScrollBar* propia = verticalScrollBar();
    connect(propia, &QScrollBar::valueChanged, this, &RejillaRecordset::alMoverVista);
    connect(propia, &QScrollBar::rangeChanged, this, &RejillaRecordset::colocaBarra);
    // It moves inside a frame of its own, which moves with the view.
    propia->installEventFilter(this);
    if (propia->parentWidget() != this)
        propia->parentWidget()->installEventFilter(this);
}

void RejillaRecordset::setModel(QAbstractItemModel* modelo)
{
    if (m_modelo)
        disconnect(m_modelo, nullptr, this, nullptr);
    m_modelo = qobject_cast<ModeloRecordset*>(modelo);
    if (m_modelo) {
        m_modelo->FijaVentana(FilasVentana);
        connect(m_modelo, &ModeloRecordset::VentanaMovida, this, &RejillaRecordset::alMoverVentana);
        connect(m_modelo, &ModeloRecordset::FilasListaCambiadas, this, &RejillaRecordset::colocaBarra);
    }
    QTableView::setModel(modelo);
    colocaBarra();
}

QScrollBar* RejillaRecordset::barraVisible() const { return ventaneada() ? m_barra : verticalScrollBar(); }

bool RejillaRecordset::ventaneada() const { return m_modelo && m_modelo->Ventaneada(); }

void RejillaRecordset::updateGeometries()
{
    QTableView::updateGeometries();
    colocaBarra();
}

bool RejillaRecordset::eventFilter(QObject* objeto, QEvent* evento)
{
    const QScrollBar* propia = verticalScrollBar();
    if (objeto != propia && objeto != propia->parentWidget())
        return QTableView::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        colocaBarra();
        break;
    default:
        break;
    }
    return QTableView::eventFilter(objeto, evento);
}

// The list's bar takes the view's own bar's place, range and page, and
// stands at the window's first row plus the view's.
void RejillaRecordset::colocaBarra()
{
    QScrollBar* propia = verticalScrollBar();
    if (!ventaneada() || !propia->isVisibleTo(this)) {
        m_barra->hide();
        return;
    }
    const QSignalBlocker quieta(m_barra);
    m_barra->setGeometry(QRect(propia->mapTo(this, QPoint(0, 0)), propia->size()));
    const int filasFuera = m_modelo->FilasLista() - m_modelo->rowCount();
    m_barra->setRange(0, propia->maximum() + filasFuera);
    m_barra->setPageStep(propia->pageStep());
    m_barra->setSingleStep(propia->singleStep());
    m_barra->setValue(m_modelo->Base() + propia->value());
    m_barra->show();
    m_barra->raise();
}

// The rows shown moved within the window: the list's bar follows, and the
// window moves on before the view reaches its edge. That is looked at once
// the view is done moving: a view that goes to a far row passes through
// places it does not stay at (the window's first row, as the window moves
// under it), and the window must not go after those.
void RejillaRecordset::alMoverVista(int valor)
{
    if (!ventaneada())
        return;
    {
        const QSignalBlocker quieta(m_barra);
        m_barra->setValue(m_modelo->Base() + valor);
    }
    if (!m_siguiendoVentana)
        m_revisaVentana.start();
}

void RejillaRecordset::revisaVentana()
{
    if (!ventaneada())
        return;
    const int primera = m_modelo->PosicionDeFila(verticalScrollBar()->value());
    const int pagina = verticalScrollBar()->pageStep();
    if (m_modelo->CercaDelBorde(primera) || m_modelo->CercaDelBorde(primera + pagina))
        m_modelo->CentraEn(primera + pagina / 2);
}

// The user moved the list's bar: the window goes there if it must, and the
// view shows that row first.
void RejillaRecordset::alMoverBarra(int valor)
{
    if (!ventaneada())
        return;
    QScrollBar* propia = verticalScrollBar();
    if (valor < m_modelo->Base() || valor - m_modelo->Base() > propia->maximum())
        m_modelo->CentraEn(valor + propia->pageStep() / 2);
    propia->setValue(valor - m_modelo->Base());
}

// Every row shown is now this many rows higher in the window: the view
// keeps showing the same rows.
void RejillaRecordset::alMoverVentana(int filas)
{
    // The rows told to the view just before (as the count lands) must be
    // in its scroll range first: a place beyond a stale range would be cut
    // to it, and the view would then show rows nobody asked for.
    executeDelayedItemsLayout();
    QScrollBar* propia = verticalScrollBar();
    const QScopedValueRollback siguiendo(m_siguiendoVentana, true);
    propia->setValue(propia->value() - filas);
}

// A table view that takes the focus with no current row asks for a row to
// make current. Here the bar has left the current row outside the window:
// the rows shown and the row stay where they are until a key is pressed.
void RejillaRecordset::focusInEvent(QFocusEvent* evento)
{
    const QScopedValueRollback enfocando(m_enfocando, true);
    QTableView::focusInEvent(evento);
}

QModelIndex RejillaRecordset::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    if (ventaneada()) {
        if (m_enfocando && !currentIndex().isValid())
            return {};
        // The key starts from a row of the list the window may not hold:
        // the window goes there first, and the view is put on a row of it
        // without telling anyone (the key's own move is what is told).
        const Recordset* rs = m_modelo->recordset();
        const bool extremo = (accion == MoveHome || accion == MoveEnd) && (modificadores & Qt::ControlModifier);
        int desde = -1;
        if (extremo) {
            m_modelo->CentraEn(accion == MoveHome ? 0 : m_modelo->FilasLista() - 1);
            if (!currentIndex().isValid())
                // any row but the one the key goes to, so that its move is told
                desde = accion == MoveHome ? m_modelo->rowCount() - 1 : 0;
        } else if (!currentIndex().isValid() && rs && !rs->Bof() && !rs->Eof()) {
            // The bar left the current row outside the window: the keys go
            // on from it.
            m_modelo->CentraEn(rs->AbsolutePosition() - 1);
            desde = m_modelo->FilaDePosicion(rs->AbsolutePosition() - 1);
        }
        if (desde >= 0 && desde < m_modelo->rowCount()) {
            const QSignalBlocker callado(selectionModel());
            selectionModel()->setCurrentIndex(model()->index(desde, 0), QItemSelectionModel::NoUpdate);
        }
    }
    return QTableView::moveCursor(accion, modificadores);
}
