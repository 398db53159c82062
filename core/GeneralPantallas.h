#pragma once
// The shared procedures of screens: the customer combos, grid set-up, the
// main window and the placing of screens.
#include "core/GeneralDatos.h"

#include <QMainWindow> // complete, so that VentanaPrincipal() passes as a QWidget*
#include <QString>

class ListaBuscada;
class QLineEdit;
class QComboBox;
class QTableView;
class QWidget;

// ---- Combo boxes -----------------------------------------------------------

// Makes `nombres` the customers' look-up (core/ListaBuscada): it holds no
// customer until one is asked for, by a name typed (found as the user types)
// or by its code. Each customer is shown as APELLIDOS, a blank and NOMBRE;
// `codigos` (hidden) holds their codes item for item, and a name chosen
// writes its code into `caja`.
ListaBuscada* BuscaClientes(QComboBox* nombres, QComboBox* codigos, QLineEdit* caja);
// The name a customer is shown by, as an SQL expression over CLIENTES.
QString NombreClienteSQL();

// ---- Screens ---------------------------------------------------------------

// A grid for browsing: no editing, the whole current row highlighted (nothing
// when sinMarca). Each column is aligned by its field name up to the first
// "_": NUM, COD, CANTIDAD, IMPORTE, PRECIO, TOTAL right, FECHA centred,
// anything else left. The field name is the query's own for a
// QSqlQueryModel, else the header's Qt::UserRole data, else its caption.
// Rows are one line high, long text ending in "…". Each column is as wide as
// its caption and the cells in view (only those are read): a code column
// (COD…) shows its codes whole, a text column (left-aligned) up to a
// sensible width; the grid's spare width goes to the text columns, and a
// horizontal scroll bar reaches the columns that do not fit. Sizes are taken
// again as rows are read, captions set and the grid resized (a width the user
// gives a column by hand stays), unless the screen makes one column stretch. A re-read that takes the columns away and
// brings them back keeps them as they were (hidden, moved). Call it once the
// model is set.
void ConfiguraGrid(QTableView* grid, bool sinMarca);
// Column `columna` of a grid set up by ConfiguraGrid is never narrower than
// `pixeles` (what stands under it, such as a sum, needs that room).
void AnchoMinimoColumna(QTableView* grid, int columna, int pixeles);

// The program's main window once start-up has shown it, nullptr before
// (defined with start-up, core/Arranque); screens pass it as `padre`.
QMainWindow* VentanaPrincipal();

// Places a screen on `padre` (the main window), 100 twips left of the centre
// and vertically centred; CentraFormArriba puts it at the top instead. A
// screen inside the main window's QMdiArea is placed within that area; a
// separate window is placed over `padre`. Without `padre` the screen is
// centred on the display (CentraFormArriba: at its top). Either way the
// screen is brought inside the zone it opens in (MeteEnPantalla); one placed
// before it is shown is placed again when shown, once its layout has given
// it its size. Never fails.
void CentraForm(QWidget* formulario, QWidget* padre);
void CentraFormArriba(QWidget* formulario, QWidget* padre);

// Brings a window inside the zone it lives in: a child screen's frame inside
// the main window's area, any other window (frame included) inside its
// screen's available area. A window larger than the zone is made smaller,
// as far as its layout allows, then moved in.
void MeteEnPantalla(QWidget* ventana);
// The same now, and again while the window system frames the window after
// it is shown (a window manager's title bar comes later).
void MantenEnPantallaAlAbrir(QWidget* ventana);
