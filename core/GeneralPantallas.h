#pragma once
// The shared procedures of screens: the SQL literals of controls, the
// customer combos, grid set-up, the main window and the placing of screens.
#include "core/GeneralDatos.h"

#include <QMainWindow> // complete, so that VentanaPrincipal() passes as a QWidget*
#include <QString>

class ListaBuscada;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

// ---- SQL literals of controls ----------------------------------------------

// ValorSQL (core/GeneralDatos.h) of the control's text.
QString ValorSQL(const QLineEdit* caja, bool sinComillas);  // its text
QString ValorSQL(const QComboBox* lista, bool sinComillas); // its current text

// "'S'" for a ticked box; "'N'" for an unticked or partially checked one.
QString ValorCheck(const QCheckBox* chk);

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

// A grid for browsing: vertical scroll bar only, no editing, the whole current
// row highlighted (nothing when sinMarca). Each column is aligned by its field
// name up to the first "_": NUM, COD, CANTIDAD, IMPORTE, PRECIO, TOTAL right,
// FECHA centred, anything else left. The field name is the query's own for a
// QSqlQueryModel, else the header's Qt::UserRole data, else its caption.
// Call it once the model is set.
void ConfiguraGrid(QTableView* grid, bool sinMarca);

// The program's main window once start-up has shown it, nullptr before
// (defined with start-up, core/Arranque); screens pass it as `padre`.
QMainWindow* VentanaPrincipal();

// Places a screen on `padre` (the main window), 100 twips left of the centre
// and vertically centred; CentraFormArriba puts it at the top instead. A
// screen inside the main window's QMdiArea is placed within that area; a
// separate window is placed over `padre`. Without `padre` the screen is
// centred on the display (CentraFormArriba: at its top). Never fails.
void CentraForm(QWidget* formulario, QWidget* padre);
void CentraFormArriba(QWidget* formulario, QWidget* padre);
