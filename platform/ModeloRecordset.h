#pragma once
#include "Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <atomic>
#include <limits>
#include <memory>


// A data grid bound to a recordset: the rows are read from the recordset as
// the grid shows them (nothing is copied), and the grid's current row and
// the recordset's current row stay in step both ways. `FilaCambiada` is the
// grid's row change: it is emitted when the user picks another row and when
// the recordset moves, is reopened or is requeried onto another row.
//
//     auto* modelo = new ModeloRecordset(&mRecDatos, this);
//     connect(modelo, &ModeloRecordset::FilaCambiada, this, &ClientesFrm::DBGridDatos_RowColChange);
//     modelo->EnlazaGrid(DBGridDatos); // shows the current row, which emits FilaCambiada
//
// A grid that shows a window (RejillaRecordset) is told of at most a window
// of the rows, around the row it is at: a list of a million rows costs the
// grid no more than one of a window's rows. Its rows are then places in the
// window, not in the list: `PosicionDeFila` and `FilaDePosicion` turn one
// into the other. Any other grid is told of every row, and both are the same.
//
// The model takes the recordset's AlCambiar notice. Reopening the same
// Recordset object (Open) keeps the binding; when the recordset is destroyed
// first (as a screen's member is, before its child widgets), the grid shows
// nothing from then on.
class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRecordset(Recordset* recordset, QObject* parent = nullptr);
    ~ModeloRecordset() override;

    Recordset* recordset() const { return m_rs; } // nullptr once the recordset is gone
    // Makes this model the grid's and brings the grid to the recordset's row.
    void EnlazaGrid(QTableView* grid);
    QTableView* grid() const { return m_grid; }

    // The window: its first row's place in the list, and the rows of the
    // list known (the count once known, else the rows seen).
    int Base() const { return m_base; }
    int FilasLista() const;
    bool Ventaneada() const { return FilasLista() > m_ventana; }
    int PosicionDeFila(int fila) const { return m_base + fila; }
    int FilaDePosicion(int posicion) const { return posicion - m_base; }
    // Set by a grid that shows a window, before it takes the model: how many
    // rows it is told of at most.
    void FijaVentana(int filas);
    // Moves the window so that the place (0-based) is well inside it; the
    // rows already shown keep their places in the list (VentanaMovida).
    void CentraEn(int posicion);
    // A place this near an edge of the window that the list goes on past.
    bool CercaDelBorde(int posicion) const;
    // The grid taken back to the recordset's row (the window with it).
    void MuestraFilaActual() { sigueRecordset(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column captions may be replaced (the field name is the default).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

    // The text a value shows as: dates in the regional short format, numbers
    // with the given decimal separator (the regional one by default), the
    // empty text for Null.
    static QString TextoValor(const QVariant& valor);
    static QString TextoValor(const QVariant& valor, QChar separadorDecimal);

    // " Registro: n de m" for the recordset's row, with "…" for a count not
    // known yet; when `etiqueta` is given, it is shown there and set again
    // when the count arrives.
    static QString TextoRegistro(const Recordset& rs);
    void MuestraRegistro(class QLabel* etiqueta);

signals:
    void FilaCambiada();
    // The recordset's count is known (the grid reaches every row from now on).
    void CuentaLlegada();
    // The window moved this many rows down the list (up when negative):
    // each row shown is now that many rows higher in the grid.
    void VentanaMovida(int filas);
    // The rows of the list known changed (FilasLista), though the grid may
    // be told of as many rows as before.
    void FilasListaCambiadas();

private:
    void alCambiarRecordset(bool filasNuevas);
    void alContar();
    void cuentaLuego();
    void alCambiarFilaGrid(const QModelIndex& actual, const QModelIndex& anterior);
    void sigueRecordset();
    void ajustaFilas();
    void centraSiHaceFalta();
    void sueltaRecordset();

    Recordset* m_rs;
    QPointer<QTableView> m_grid;
    QHash<int, QVariant> m_titulos;
    int m_filas = 0;  // rows the grid is told of
    int m_base = 0;   // the list's place of the grid's first row
    int m_ventana = std::numeric_limits<int>::max();
    int m_lista = 0;  // FilasLista when last told
    bool m_centrando = false;
    int m_columnas = 0;
    bool m_sincronizando = false;
    std::shared_ptr<std::atomic<bool>> m_cuentaVigente; // the count asked for last, while it is wanted
};
