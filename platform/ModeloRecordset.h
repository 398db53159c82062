#pragma once
#include "Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class QLabel;

// A data grid bound to a recordset: the rows are read from the recordset as
// the grid shows them (nothing is copied), and the grid's current row and
// the recordset's current row stay in step both ways. `FilaCambiada` is the
// grid's row change: it is emitted when the user picks another row, when
// the recordset moves, is reopened or is requeried onto another row, and
// when the grid's row comes to hold another record than the one told (a
// click on it included).
//
//     auto* modelo = new ModeloRecordset(&mRecDatos, this);
//     connect(modelo, &ModeloRecordset::FilaCambiada, this, &ClientesFrm::DBGridDatos_RowColChange);
//     modelo->EnlazaGrid(DBGridDatos); // shows the current row, which emits FilaCambiada
//
// Rows read may show that other tills stored or deleted rows before rows
// held: those rows move, and the rows the grid shows move with them, so that
// paging either way, by the keys or the bar, passes over no row; the grid's
// row follows the recordset's without taking the rows shown back to it.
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
    // The recordset's count is known (the grid holds every row from now on).
    void CuentaLlegada();

private:
    void alCambiarRecordset(bool filasNuevas);
    void alContar();
    void cuentaLuego();
    void alCambiarFilaGrid(const QModelIndex& actual, const QModelIndex& anterior);
    void sigueRecordset(bool mostrar = true);
    bool actualALaVista() const;
    void sigueDesplazamientos();
    void sueltaRecordset();
    void diceFila();
    void diceSiOtraFila();
    void alPulsarFila(const QModelIndex& fila);

    Recordset* m_rs;
    QPointer<QTableView> m_grid;
    QHash<int, QVariant> m_titulos;
    int m_filas = 0;
    int m_columnas = 0;
    bool m_sincronizando = false;
    Recordset::Marca m_marcaDicha; // the row FilaCambiada told last (read by key)
    std::vector<std::pair<int, int>> m_desplazamientos; // told by the recordset, not yet followed by the grid
    std::shared_ptr<std::atomic<bool>> m_cuentaVigente; // the count asked for last, while it is wanted
    QPointer<QLabel> m_etiqueta; // where MuestraRegistro shows the row's place
    QString m_textoEtiqueta;     // and what it showed there last
};
