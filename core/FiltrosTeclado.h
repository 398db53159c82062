#pragma once
// Key filters and input checks shared by every screen.
//
// A number, amount or date box gets its filter in one line:
//     InstalaFiltro(caja, Filtro::Decimal);
//     InstalaSeleccionaTexto(caja);   // whole text selected on focus
// A refused key beeps and never reaches the box; control keys (Backspace,
// arrows, Tab, Enter, Ctrl+C, Ctrl+V...) always pass. A filter looks at the
// keys typed only: text pasted or set by code is not filtered, so numbers are
// still parsed before they go into SQL.
#include <QChar>
#include <QList>
#include <QMap>
#include <QString>

class QEvent;
class QLineEdit;
class QWidget;

// ---- Key filters on single characters ------------------------------------
// Each returns the character to let through, possibly changed, or a null
// QChar (code 0) when the key is refused. They make no sound; the installed
// filters beep.
QChar TeclaFecha(QChar tecla);    // digits, "/", Backspace; "." and "-" become "/"
QChar TeclaNumero(QChar tecla);   // digits, Backspace
QChar TeclaEntero(QChar tecla);   // digits, Backspace, "-"
// Digits and Backspace; "." and "," become the regional decimal separator,
// refused when `texto` (the box's current text) already holds it.
QChar TeclaDecimal(QChar tecla, const QString& texto);
QChar TeclaDecimalSigno(QChar tecla, const QString& texto); // as TeclaDecimal, plus "-"

enum class Filtro { Fecha, Numero, Entero, Decimal, DecimalSigno };

// Installs the filter on the box (a QLineEdit, or any widget with a "text"
// property); the filter object is a child of the box and goes with it.
void InstalaFiltro(QWidget* caja, Filtro filtro);

// ---- Selection -----------------------------------------------------------
// Selects the whole text of the control, so that typing replaces it.
void SeleccionaTexto(QWidget* control);
// Makes the control select its whole text every time it gets the focus.
void InstalaSeleccionaTexto(QWidget* control);

// ---- Text written by the screen -------------------------------------------
// Puts a text the screen itself wrote (a formatted amount) into the box whole:
// the box's limit becomes `limite` keys, or the text's length when that is
// longer, since a cut amount reads as another sum.
void PonTextoEntero(class QLineEdit* caja, const QString& texto, int limite);

// ---- Checking a box on leaving it ---------------------------------------
// True when a box left with this focus-out event is to be checked: not while
// `validando`, not while the screen is hidden, not for another window or a
// list's popup, and not when the focus goes to `salida` (the screen's Cancel
// or Close button).
bool SalidaAComprobar(const QWidget* pantalla, const QEvent* evento, bool validando, const QWidget* salida);
// A box refused on leaving it: the focus goes back to it once the event is
// over, with `validando` true meanwhile so that coming back checks nothing.
// `validando` belongs to the box's screen and lives as long as the box.
void DevuelveFoco(QWidget* caja, bool& validando);

// ---- Control arrays ------------------------------------------------------
// A control array: the widgets of one screen sharing an objectName, keyed by
// their dynamic property "Index".
using ArrayControles = QMap<int, QWidget*>;
ArrayControles ControlesDeArray(const QWidget* pantalla, const QString& nombre);

// The text a box shows (line edit, combo box, spin box, text edit...).
QString TextoControl(const QWidget* control);

// Looks from `desde` to `hasta` for the first box whose text is exactly "".
// A bound of 0 stands for the lowest (desde) or highest (hasta) index of the
// array. True when one is found, `indice` then being its index; otherwise
// `indice` ends one past the last bound looked at. A box of only blanks is
// not empty. An index missing from the array is skipped with a warning.
bool HayCampoVacio(const ArrayControles& controles, int& indice, int desde = 0, int hasta = 0);
bool HayCampoVacio(const QWidget* pantalla, const QString& nombre, int& indice, int desde = 0, int hasta = 0);

// A screen's boxes checked before storing: true, once the user is told "No
// puede quedar ningún campo vacío.", when one of them is empty.
bool AvisaCampoVacio(const QList<QLineEdit*>& cajas);

// Empties every box of the array.
void LimpiaCampos(const ArrayControles& controles);
void LimpiaCampos(const QWidget* pantalla, const QString& nombre);

// ---- Checks --------------------------------------------------------------
// True when every character is a digit 0-9 (or "." when admitePunto); "" is true.
bool EsNumerico(const QString& texto, bool admitePunto);
// True when the regional number format writes "." as decimal separator and
// "," as thousands separator.
bool SeparadorDecimalPunto();
// True when the regional short-date format gives day, month and year in
// digits, in that order, ending in a four-digit year ("dd/MM/yyyy").
bool ConfiguracionRegionalCorrecta();
// The two check digits of a Spanish bank account (CCC, 20 digits: bank,
// branch, two check digits, account). Characters 9 and 10 are not read, nor
// any after the 20th. Returns "" when the text is shorter than 20 characters
// or holds something other than a digit where digits are read, so that the
// caller's comparison with the typed digits fails.
QString DigitosControlCuenta(const QString& cuenta);

// Key preview: a screen that filters its own events and every child's sees a
// key once for each widget it travels up through. This answers the key press
// at the widget that has the focus (or at the screen when none has it), so
// the screen handles each key once; nullptr for any other event.
class QEvent;
class QKeyEvent;
class QObject;
QKeyEvent* TeclaPrevia(const QWidget* pantalla, QObject* objeto, QEvent* evento);
