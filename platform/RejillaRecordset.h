#pragma once
#include <QTableView>

// The grid of a list that may hold a million rows. It is told of every row
// (ModeloRecordset reads only those it shows): its header keeps a few bytes
// a row, written once as the count lands, and its one scroll bar, the
// view's own, stands for the whole list from the first page on. Its rows
// are all alike and never sized to their contents (ConfiguraGrid gives them
// one line), and the bar's places are rows of the list whatever a desktop
// style would choose for item views. Ctrl+End goes to the list's last row,
// counted or not. Ctrl+Home, Ctrl+End, Up at the first row, Down at the
// last and the bar brought to an end read that end of the list again, so
// that rows other tills stored there since are reached.
class RejillaRecordset : public QTableView {
    Q_OBJECT
public:
    explicit RejillaRecordset(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;

private:
    void alMoverBarra(int accion);
};
