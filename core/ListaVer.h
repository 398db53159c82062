#pragma once
// What the browsing screens share: the set-up of a read-only
// list grid (a browser closes through CierraPantalla, core/Pantalla.h).
#include <QList>

class ModeloRecordset;
class QLabel;
class QTableView;
class QWidget;

struct ColumnaLista {
    const char* titulo;
    const char* mascara;    // number mask, right-aligned; nullptr: aligned by its field name
};

// Once the list's recordset is open: the grid set up for browsing with the
// whole-row marker (ConfiguraGrid, which sizes the columns to their captions
// and the rows in view), then each column's caption and number mask; any
// further column is hidden. Called again after each reopening; the set-up is
// done once.
void PreparaColumnas(QTableView* grid, ModeloRecordset* modelo, const QList<ColumnaLista>& columnas);

// A row of labels under a grid, label i standing exactly under column
// `primera` + i, and following the columns as they are resized or scrolled;
// each column is kept wide enough for its label's text and a gap, so that
// the labels (sums) never run into one another.
// The labels are made children of the returned row, which the caller puts
// in its layout right under the grid's frame.
QWidget* FilaBajoColumnas(QTableView* grid, const QList<QLabel*>& etiquetas, int primera);
