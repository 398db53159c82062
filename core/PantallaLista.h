#pragma once
// The base of every list to browse: a read-only grid over the list's
// recordset, the boxes that filter it (checked on leaving them), the keys
// every browser answers the same way, and the row action. A browser on it is
// its filter boxes, its query, its columns and its actions.
#include "platform/Recordset.h"

#include <QHash>
#include <QWidget>

#include <functional>

class ModeloRecordset;
class QLineEdit;
class QPushButton;
class QTableView;

class PantallaLista : public QWidget {
    Q_OBJECT
public:
    QTableView* DBGridDatos = nullptr;
    QPushButton* BtnCerrar = nullptr;

    // The list as last read.
    const Recordset& lista() const { return mRecDatos; }

protected:
    // `paginaAyuda` is the page F1 opens; 0: F1 opens none.
    PantallaLista(const QString& nombre, const QString& titulo, int paginaAyuda, QWidget* parent);

    // The grid (DBGridDatos) over the list, and the "&Cerrar" button
    // (BtnCerrar, also Esc); the screen lays them out.
    void creaGridYCerrar();
    // Once every control exists: the screen sees the keys first, and when it
    // is first shown it is placed at the top of the main window, then
    // `alMostrar` runs (the first load, when there is one) under the wait cursor.
    void termina(std::function<void()> alMostrar = {});

    // The action of the current row: a double click on the grid, and Enter on it when `conIntro`.
    void accionFila(std::function<void()> accion, bool conIntro = true);
    // What a key does wherever the focus is (F3, F12...).
    void atajo(int tecla, std::function<void()> accion);
    // `comprueba` runs on leaving `caja` (not towards "&Cerrar"); false keeps
    // the focus in the box. With `siguiente`, Enter in the box checks it too
    // and, when it passes, takes the focus there.
    void compruebaAlSalir(QLineEdit* caja, std::function<bool()> comprueba, QWidget* siguiente = nullptr);
    // Two date boxes bounding the list, from yesterday to today to begin
    // with: `comprueba` (0 the first, 1 the second) runs on leaving each, and
    // Enter goes from the first to the second and from the second to `buscar`.
    void rangoFechas(QLineEdit* desde, QLineEdit* hasta, QWidget* buscar, const std::function<bool(int)>& comprueba);
    // After each reading and each change of row.
    void alCambiarFila(std::function<void()> reglas);

    // The list read again with `sql` under the wait cursor. A list that
    // cannot be read is reported (after `queFallo`, when given) and left
    // closed, the screen still usable; false then.
    bool leeLista(const QString& sql, const QString& queFallo = {});
    // A row of the list is current.
    bool filaActual() const;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Recordset mRecDatos;
    ModeloRecordset* mModelo = nullptr;

private:
    struct Caja {
        std::function<bool()> comprueba;
        QWidget* siguiente;
    };
    bool compruebaCaja(QLineEdit* caja);

    const int mPaginaAyuda;
    QHash<QObject*, Caja> mCajas;
    QHash<int, std::function<void()>> mAtajos;
    std::function<void()> mAccionFila;
    bool mIntroEnGrid = false;
    bool mblnValidando = false;
};
