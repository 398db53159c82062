#pragma once
// What the browsing screens of the till share: the set-up of a read-only
// list grid and the closing of a child window.
#include <QList>

class ModeloRecordset;
class QTableView;
class QWidget;

struct ColumnaLista {
    const char* titulo;
    int twips;              // width
    const char* mascara;    // number mask, right-aligned; nullptr: aligned by its field name
};

// Once the list's recordset is open: the grid set up for browsing with the
// whole-row marker (ConfiguraGrid), then each column's caption, width and
// number mask; any further column is hidden. Called again after each reopening; the set-up is done once.
void PreparaColumnas(QTableView* grid, ModeloRecordset* modelo, const QList<ColumnaLista>& columnas);

// Closes a screen: its window inside the main window when it is a child
// window, the screen itself otherwise.
void CierraPantalla(QWidget* pantalla);
