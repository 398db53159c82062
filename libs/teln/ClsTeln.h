#pragma once
// The maintenance-screen controller, made by the library Teln (ProgID
// "Teln.ClsTeln"; the program holds one, gclsTeln in core/ObjetosSoporte.h).
//
// The controller keeps nothing between calls. It reaches the screen only by
// name, through Qt's meta-object system, so it knows no screen class. A screen
// it drives offers this contract:
//
//   Properties (Q_PROPERTY, read and written):
//     bool     blnInsertando   a new record is being entered
//     bool     blnModificando  the record shown is being changed
//     QVariant Marca           the place of the record shown (opaque; empty = none)
//   Procedures (Q_INVOKABLE, public):
//     void barMenu_ButtonClick(QAction* Button)   carry out a toolbar action
//     void BtnDatos_Click(int Index)              0 first, 1 previous, 2 next, 3 last
//     (a screen without BtnDatos_Click gets no navigation from the keys)
//   Controls, found by objectName among the screen's children:
//     TxtOb        text boxes, a control array: same objectName, dynamic property
//                  "Index"; TxtOb(0) is the key box, TxtOb(1) takes the focus on edit
//     DBGridDatos  the grid (any QWidget; usually a QTableView over ModeloRecordset)
//     LblDatos     QLabel with the status text
//     BarMenu      QToolBar; each button is a QAction whose objectName is its key:
//                  "Cerrar", "Nuevo", "Editar", "Borrar", "Grabar", "Anular",
//                  "Buscar", "Imprimir" (further keys are left alone)
//     BtnDatos     four buttons, a control array with "Index" 0 to 3
//   Data controls: every QLineEdit, QPlainTextEdit, QTextEdit (text boxes),
//   QComboBox, QListWidget (list boxes), QCheckBox and QRadioButton (option
//   buttons) among the screen's children. One is bound to a column through the
//   dynamic property "Tag" holding the column name; an option button's Tag is
//   the column, one separator and the value that turns it on ("BAJA_S").
//   A check box stands for a column holding 'S' or 'N'.
//
// Status texts: " Registro: n de m", " No hay datos", " Insertando un registro",
// " Modificando el registro".
//
// Errors. Operations that the screen's own code relies on succeeding
// (InicializaControlesForm, InicializaCamposForm, ConfiguraControlesForm,
// ConfiguraBotonesForm, NuevoForm, EditarForm, AnularForm, CerrarForm,
// RefrescaGridForm) throw ErrorBD when the screen lacks a member of the
// contract (number 438) or the requery fails; what was done before stays done.
// RecuperaMarcaForm, CambiaFilaForm and PulsaTeclaForm end silently.
// RefrescaCamposForm, BorrarForm and the moves show their own messages
// (under the program's title).
#include <QString>
#include <QtPlugin>

class QObject;
class Conexion;
class Recordset;

class ClsTeln {
public:
    virtual ~ClsTeln() = default;

    // Empties every text box, unselects every combo and list box, unticks every check box.
    virtual void InicializaControlesForm(QObject* frmForm) = 0;
    // The same, the focus to TxtOb(0) when it can take it, the editing toolbar
    // when asked, and blnModificando false.
    virtual void InicializaCamposForm(QObject* frmForm, bool blnBotonesTambien) = 0;
    // Data controls enabled unless read-only; key box and grid as the flags say.
    virtual void ConfiguraControlesForm(QObject* frmForm, bool blnModoLectura) = 0;
    // Shows the current row in the bound controls and returns to browse state.
    virtual void RefrescaCamposForm(QObject* frmForm, Recordset& RecDatos) = 0;
    // Reads the recordset again and goes back to the remembered record.
    virtual void RefrescaGridForm(QObject* frmForm, Recordset& RecDatos) = 0;
    // Goes back to the remembered record (or the first) and shows it, or the empty screen.
    virtual void RecuperaMarcaForm(QObject* frmForm, Recordset& RecDatos) = 0;
    // The grid's row change, or an empty recordset.
    virtual void CambiaFilaForm(QObject* frmForm, Recordset& RecDatos) = 0;
    // Toolbar and navigation buttons for browse (true) or insert and edit (false).
    virtual void ConfiguraBotonesForm(QObject* frmForm, bool blnModoLectura) = 0;
    // The key map. intTecla is a Qt key code (QKeyEvent::key()), Shift the
    // modifiers (QKeyEvent::modifiers().toInt()). The key itself is left
    // alone; the result says whether the controller acted on it, so that the
    // screen's key preview can stop it there (otherwise a focused grid would
    // move a second row on the same arrow key). A key it did not act on must
    // go on to the focused control.
    virtual bool PulsaTeclaForm(QObject* frmForm, int intTecla, int Shift) = 0;
    virtual void NuevoForm(QObject* frmForm) = 0;
    virtual void EditarForm(QObject* frmForm) = 0;
    // Asks strMensaje (title "Borrar datos", Yes/No, No by default) and deletes
    // the current record of RecDatos from Tabla by its key as read (the key
    // box's column; its text only when there is no current record), then
    // refreshes. A numeric key must read as a number; a text key is quoted,
    // so only the row shown can go.
    virtual void BorrarForm(QObject* frmForm, Conexion& conexion, const QString& Tabla, Recordset& RecDatos,
                            const QString& strMensaje, bool blnIDNumerico = false) = 0;
    // Leaves insert or edit without writing, back to the remembered record.
    virtual void AnularForm(QObject* frmForm, Recordset& RecDatos) = 0;
    // Closes the screen (its own close handling runs; an MDI child closes its window).
    virtual void CerrarForm(QObject* frmForm) = 0;
    virtual void MuevePrimero(Recordset& Rec) = 0;
    virtual void MueveAnterior(Recordset& Rec) = 0;  // stays on the first row
    virtual void MueveSiguiente(Recordset& Rec) = 0; // stays on the last row
    virtual void MueveUltimo(Recordset& Rec) = 0;
};

#define ClsTeln_iid "Teln._ClsTeln/1.0"
Q_DECLARE_INTERFACE(ClsTeln, ClsTeln_iid)
