#pragma once
#include <QTableView>

// The grid of a list that may hold a million rows. It is told of every row
// (ModeloRecordset reads only those it shows), and its one scroll bar, the
// view's own, stands for the whole list from the first page on. Its rows
// are one line high, all alike and never sized to their contents: the view
// then keeps no height of its own for each row and places any row, however
// far, by arithmetic, and the bar's places are rows of the list whatever a
// desktop style would choose for item views.
class RejillaRecordset : public QTableView {
    Q_OBJECT
public:
    explicit RejillaRecordset(QWidget* parent = nullptr);
};
