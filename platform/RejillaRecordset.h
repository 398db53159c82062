#pragma once
#include <QPointer>
#include <QTableView>
#include <QTimer>

class ModeloRecordset;
class QScrollBar;

// The grid of a list that may hold a million rows. A table view keeps a few
// bytes for every row it is told of, written when it is told: for a list
// that large that is what a key waits for when the count lands. This grid
// is told of a window of the rows around the row it is at (ModeloRecordset
// moves the window), and its scroll bar stands for the whole list: the
// keys, the wheel and the bar reach every row as in any grid.
//
// Over a list no longer than the window it is a plain table view.
class RejillaRecordset : public QTableView {
    Q_OBJECT
public:
    explicit RejillaRecordset(QWidget* parent = nullptr);

    // The rows of the list a grid is told of at most.
    static int FilasVentana;

    void setModel(QAbstractItemModel* modelo) override;
    // The scroll bar the user sees: the table view's own while the list
    // fits the window, the whole list's otherwise.
    QScrollBar* barraVisible() const;

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocaBarra();
    void alMoverVista(int valor);
    void revisaVentana();
    void alMoverBarra(int valor);
    void alMoverVentana(int filas);
    bool ventaneada() const;

    QPointer<ModeloRecordset> m_modelo;
    QScrollBar* m_barra; // over the view's own bar while the list is windowed
    bool m_siguiendoVentana = false;
    QTimer m_revisaVentana;
    bool m_enfocando = false;
};
