#include "RejillaRecordset.h"
#include "ModeloRecordset.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {
Recordset* recordsetDe(const QAbstractItemModel* modelo)
{
    const auto* m = qobject_cast<const ModeloRecordset*>(modelo);
    Recordset* rs = m ? m->recordset() : nullptr;
    return rs && rs->IsOpen() ? rs : nullptr;
}
}

RejillaRecordset::RejillaRecordset(QWidget* parent)
    : QTableView(parent)
{
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &RejillaRecordset::alMoverBarra);
}

// Ctrl+Home and Ctrl+End are the recordset's moves to its ends, which read
// them again; before the count has landed the grid holds only the rows
// seen, and its last row is not the list's (the recordset reads the last
// rows from the end at once). Up at the first row and Down at the last read
// the rows stored beyond it first; the grid, told, goes with its row to
// where those rows put it, and the key moves on from there.
QModelIndex RejillaRecordset::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    auto* modelo = qobject_cast<ModeloRecordset*>(model());
    if (Recordset* rs = recordsetDe(modelo)) {
        try {
            if ((accion == MoveHome || accion == MoveEnd) && (modificadores & Qt::ControlModifier)) {
                if (accion == MoveHome)
                    rs->MoveFirst();
                else
                    rs->MoveLast();
                if (!rs->Bof() && !rs->Eof())
                    return modelo->index(rs->AbsolutePosition() - 1, std::max(0, currentIndex().column()));
            } else if (accion == MoveUp && currentIndex().row() == 0) {
                rs->LeeInicio();
            } else if (accion == MoveDown && currentIndex().row() == modelo->rowCount() - 1) {
                rs->LeeFin();
            }
        } catch (const ErrorBD&) {
            // The grid moves among the rows it holds.
        }
    }
    return QTableView::moveCursor(accion, modificadores);
}

// The bar brought to an end by the user (the thumb, a click, the wheel)
// reads that end again. The thumb held there stays there, over the rows
// read: that end of the list is shown. Otherwise the rows shown stay, moved
// with the rows held (ModeloRecordset), and the bar's step is taken from
// them, so that no row is passed over.
void RejillaRecordset::alMoverBarra(int accion)
{
    QScrollBar* barra = verticalScrollBar();
    const int antes = barra->value();
    const int destino = barra->sliderPosition();
    const bool arriba = destino == barra->minimum();
    Recordset* rs = recordsetDe(model());
    if (!rs || destino == antes || (!arriba && destino != barra->maximum()))
        return;
    const int paso = accion == QAbstractSlider::SliderPageStepAdd || accion == QAbstractSlider::SliderPageStepSub ? barra->pageStep()
                   : accion == QAbstractSlider::SliderSingleStepAdd || accion == QAbstractSlider::SliderSingleStepSub ? barra->singleStep()
                                                                                                                      : std::abs(destino - antes);
    try {
        if (!(arriba ? rs->LeeInicio() : rs->LeeFin()))
            return;
    } catch (const ErrorBD&) {
        return; // the rows held are shown
    }
    // The rows read, in the bar's range; the action's own move is made
    // after this (QAbstractSlider), to the place set here.
    doItemsLayout();
    if (barra->isSliderDown())
        barra->setSliderPosition(arriba ? barra->minimum() : barra->maximum());
    else
        barra->setSliderPosition(arriba ? barra->value() - paso : barra->value() + paso);
}
