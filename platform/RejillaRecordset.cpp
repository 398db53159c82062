#include "RejillaRecordset.h"
#include "ModeloRecordset.h"

#include <QHeaderView>

RejillaRecordset::RejillaRecordset(QWidget* parent)
    : QTableView(parent)
{
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Ctrl+End before the count has landed: the grid holds only the rows seen,
// and its last row is not the list's. The recordset goes to its last row
// (read from the end at once) and the grid follows it.
QModelIndex RejillaRecordset::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    auto* modelo = qobject_cast<ModeloRecordset*>(model());
    Recordset* rs = modelo ? modelo->recordset() : nullptr;
    if (accion == MoveEnd && (modificadores & Qt::ControlModifier) && rs && rs->IsOpen() && !rs->CuentaConocida()) {
        try {
            rs->MoveLast();
            if (!rs->Bof() && !rs->Eof())
                return modelo->index(rs->AbsolutePosition() - 1, std::max(0, currentIndex().column()));
        } catch (const ErrorBD&) {
            // The grid goes to the last row it holds.
        }
    }
    return QTableView::moveCursor(accion, modificadores);
}
