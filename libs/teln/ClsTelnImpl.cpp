/*
 * Drives a maintenance screen through browse, insert and edit without knowing its class, finding
 * its controls and members by name at each call. What lasts between calls lives in the screen: two
 * state flags and Marca, the place of the record shown. A row travels from the recordset through
 * RefrescaCamposForm into the bound controls, which also stores the new Marca; RecuperaMarcaForm
 * uses that mark to come back after a requery or a cancelled edit. The flags must be set before
 * ConfiguraControlesForm runs, because it reads them to decide on the key box and the grid. The
 * enabled state that ConfiguraBotonesForm gives the buttons also decides which keys PulsaTeclaForm
 * obeys.
 */
#include "ClsTelnImpl.h"
#include "Contrato.h"

#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Objetos.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

using namespace Contrato;

namespace {
// The program's own title: a message never names the library it comes from.
const QString kTitulo = QString::fromUtf8(TituloPrograma);

void aviso(const QString& texto, const QString& detalles = {})
{
    MsgBox(texto, vbOKOnly, kTitulo, detalles);
}

void fijaEstado(QObject* f, const QString& texto)
{
    auto* etiqueta = qobject_cast<QLabel*>(Control(f, QStringLiteral("LblDatos")));
    if (!etiqueta)
        FaltaMiembro(QStringLiteral("LblDatos.Caption"));
    etiqueta->setText(texto);
}

// The row's place; a count still to come is shown when it arrives, through
// the grid bound to the recordset (without one it is taken now).
void muestraPosicion(QObject* f, const Recordset& rs)
{
    auto* etiqueta = qobject_cast<QLabel*>(Control(f, QStringLiteral("LblDatos")));
    if (!etiqueta)
        FaltaMiembro(QStringLiteral("LblDatos.Caption"));
    auto* grid = qobject_cast<QAbstractItemView*>(Control(f, QStringLiteral("DBGridDatos")));
    auto* modelo = grid ? qobject_cast<ModeloRecordset*>(grid->model()) : nullptr;
    if (modelo && modelo->recordset() == &rs) {
        modelo->MuestraRegistro(etiqueta);
        return;
    }
    rs.RecordCount();
    etiqueta->setText(ModeloRecordset::TextoRegistro(rs));
}

// The text a column's value shows in a text box, as the program writes it.
QString textoDe(const QVariant& valor)
{
    return ModeloRecordset::TextoValor(valor, Regional::SeparadorDecimal());
}

// A row's value shows from its start (a surname before the rest, a town's
// first word), not from the end where setting the text leaves the caret.
void fijaTexto(QWidget* c, const QString& texto)
{
    if (auto* t = qobject_cast<QLineEdit*>(c)) {
        t->setText(texto);
        t->setCursorPosition(0);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
        t->setPlainText(texto);
    } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
        t->setPlainText(texto);
    }
}

// A combo box shows a value: the item of that text when there is one; a
// drop-down list without it refuses the value (an editable one just shows it).
void fijaCombo(QComboBox* combo, const QString& texto)
{
    // MatchFixedString without the case flag ignores case, so a stored "madrid" selects the item
    // "Madrid".
    const int i = combo->findText(texto, Qt::MatchFixedString);
    if (i >= 0) {
        combo->setCurrentIndex(i);
    } else {
        // RefrescaCamposForm catches this, unselects the combo and tells the user, so one odd
        // value does not stop the rest of the row.
        if (!combo->isEditable())
            throw ErrorBD(383, QStringLiteral("El valor no está en la lista."));
        combo->setCurrentIndex(-1);
    }
    // The text goes in after the index, since changing the index rewrites the edit box. It also
    // keeps the column's own spelling when the match above differed in case.
    if (combo->isEditable()) {
        combo->setEditText(texto);
        combo->lineEdit()->setCursorPosition(0);
    }
}

// An option button is set even when it belongs to an exclusive group.
void fijaOpcion(QRadioButton* opcion, bool encendida)
{
    const bool exclusiva = opcion->autoExclusive();
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so a row that
    // matches none of the options would leave the previous row's option on. With exclusivity off,
    // turning one button on does not turn its neighbours off either; each is set from its own Tag.
    opcion->setAutoExclusive(false);
    opcion->setChecked(encendida);
    opcion->setAutoExclusive(exclusiva);
}

// Reads back what varianteDe stored in the screen's Marca. An unset QVariant gives an empty list,
// and so the empty mark that RecuperaMarcaForm takes as "no record remembered".
Recordset::Marca marcaDe(const QVariant& v)
{
    Recordset::Marca m;
    for (const QVariant& x : v.toList())
        m.push_back(x);
    return m;
}

// Null values are stored too, so that each value keeps its position: irAMarca looks up the key by
// its column index in the mark.
QVariant varianteDe(const Recordset::Marca& m)
{
    QVariantList l;
    for (const QVariant& x : m)
        l << x;
    return l;
}

// Goes to the remembered row. A bookmark of a list read by key is the row's
// key, which an edit keeps; one of the row's values is looked for again by
// the key box's column, since an edit changes them.
bool irAMarca(QObject* f, Recordset& rs, const Recordset::Marca& marca)
{
    if (rs.SetBookmark(marca))
        return true;
    if (rs.MarcaPorClave())
        return false;
    QWidget* clave = BuscaControl(f, QStringLiteral("TxtOb"), 0);
    const int k = clave ? rs.IndiceCampo(Tag(clave)) : -1;
    // Here the mark is taken as the row's values in column order. With the key box bound to column
    // 0 and a mark of ("A7", "Lápiz"), a row renamed to "Goma" no longer fits the whole mark but
    // is still found by "A7". Without a bound key box, or with a null key, there is nothing to
    // search by.
    if (k < 0 || size_t(k) >= marca.size() || marca[size_t(k)].isNull())
        return false;
    const int fila = rs.BuscaFila(k, marca[size_t(k)]);
    if (fila < 0)
        return false;
    rs.Move(fila);
    return true;
}

}

void ClsTelnImpl::InicializaControlesForm(QObject* frmForm)
{
    for (QWidget* c : Controles(frmForm)) {
        switch (TipoDe(c)) {
        case Tipo::Texto: fijaTexto(c, QString()); break;
        case Tipo::Combo: static_cast<QComboBox*>(c)->setCurrentIndex(-1); break;
        case Tipo::Lista: {
            auto* lista = static_cast<QListWidget*>(c);
            // A list widget keeps its current row and its selection separately, so both are
            // cleared.
            lista->setCurrentRow(-1);
            lista->clearSelection();
            break;
        }
        case Tipo::Casilla: static_cast<QCheckBox*>(c)->setChecked(false); break;
        // Option buttons end here and keep their state when the screen is blanked.
        default: break;
        }
    }
}

void ClsTelnImpl::InicializaCamposForm(QObject* frmForm, bool blnBotonesTambien)
{
    InicializaControlesForm(frmForm);
    QWidget* clave = Control(frmForm, QStringLiteral("TxtOb"), 0);
    // Focus is given only to a box that can take it, so callers that want the cursor here must
    // enable the controls first, as NuevoForm does.
    if (Visible(clave, frmForm) && clave->isEnabled())
        clave->setFocus();
    if (blnBotonesTambien)
        ConfiguraBotonesForm(frmForm, false);
    FijaBandera(frmForm, "blnModificando", false);
}

void ClsTelnImpl::ConfiguraControlesForm(QObject* frmForm, bool blnModoLectura)
{
    for (QWidget* c : Controles(frmForm))
        if (TipoDe(c) != Tipo::Otro)
            c->setEnabled(!blnModoLectura);
    // This comes after the loop, which may just have enabled the key box. While a record is being
    // changed its key cannot be typed over and the grid cannot move to another row, whatever
    // blnModoLectura says.
    if (LeeBandera(frmForm, "blnModificando")) {
        Control(frmForm, QStringLiteral("TxtOb"), 0)->setEnabled(false);
        Control(frmForm, QStringLiteral("DBGridDatos"))->setEnabled(false);
    } else {
        const bool insertando = LeeBandera(frmForm, "blnInsertando");
        Control(frmForm, QStringLiteral("DBGridDatos"))->setEnabled(!insertando);
    }
}

// The browse buttons and the Grabar and Anular pair are always set to opposite states. A missing
// button throws at its turn, leaving the ones before it already changed.
void ClsTelnImpl::ConfiguraBotonesForm(QObject* frmForm, bool blnModoLectura)
{
    for (const char* clave : {"Cerrar", "Nuevo", "Editar", "Borrar"})
        Boton(frmForm, QString::fromLatin1(clave))->setEnabled(blnModoLectura);
    for (const char* clave : {"Grabar", "Anular"})
        Boton(frmForm, QString::fromLatin1(clave))->setEnabled(!blnModoLectura);
    for (const char* clave : {"Buscar", "Imprimir"})
        Boton(frmForm, QString::fromLatin1(clave))->setEnabled(blnModoLectura);
    for (int i = 0; i <= 3; ++i)
        Control(frmForm, QStringLiteral("BtnDatos"), i)->setEnabled(blnModoLectura);
}

// Each control is filled inside its own try, so a wrong Tag or an unlisted value costs one message
// and the other controls still show the row. Controls without a Tag, and list boxes, are skipped.
void ClsTelnImpl::RefrescaCamposForm(QObject* frmForm, Recordset& RecDatos)
{
    const bool hayFila = !RecDatos.Bof() && !RecDatos.Eof();
    if (hayFila) {
        for (QWidget* c : Controles(frmForm)) {
            const QString tag = Tag(c);
            const Tipo tipo = TipoDe(c);
            if (tag.isEmpty() || tipo == Tipo::Otro || tipo == Tipo::Lista)
                continue;
            // The value of an option button is exactly one character: "BAJA_S" gives the column
            // "BAJA" by dropping the last two characters, and "S" by taking the last one. The
            // button is on when the column's text equals that character, and off for Null.
            const QString columna = tipo == Tipo::Opcion ? tag.left(tag.size() - 2) : tag;
            // Declared outside the try so that the message in the catch can quote the value; it is
            // still null there when reading the column was what failed.
            QVariant valor;
            try {
                valor = RecDatos.Campo(columna);
                switch (tipo) {
                case Tipo::Texto: fijaTexto(c, textoDe(valor)); break;
                case Tipo::Combo:
                    if (valor.isNull())
                        static_cast<QComboBox*>(c)->setCurrentIndex(-1);
                    else
                        fijaCombo(static_cast<QComboBox*>(c), textoDe(valor));
                    break;
                case Tipo::Casilla:
                    static_cast<QCheckBox*>(c)->setChecked(!valor.isNull() && valor.toString() == QLatin1String("S"));
                    break;
                case Tipo::Opcion:
                    fijaOpcion(static_cast<QRadioButton*>(c), !valor.isNull() && textoDe(valor) == tag.right(1));
                    break;
                default: break;
                }
            } catch (const ErrorBD& e) {
                // The combo would otherwise go on showing the value of the row displayed before.
                if (tipo == Tipo::Combo)
                    static_cast<QComboBox*>(c)->setCurrentIndex(-1);
                if (e.Number == 3265)
                    aviso(QStringLiteral("Error en el TAG del campo '%1' valor -> %2: %3").arg(NombreControl(c), tag, e.Description), e.Detalle);
                else
                    aviso(QStringLiteral("Error en un campo (%1 valor -> %2): %3").arg(NombreControl(c), textoDe(valor), e.Description), e.Detalle);
            }
        }
        // Runs one closing step and turns its ErrorBD into a message, so that a failure in one
        // does not keep the later ones from running.
        const auto paso = [](auto&& hacer) {
            try {
                hacer();
            } catch (const ErrorBD& e) {
                aviso(QStringLiteral("Error en un proceso del formulario: %1").arg(e.Description), e.Detalle);
            }
        };
        paso([&] { ConfiguraBotonesForm(frmForm, true); });
        paso([&] { ConfiguraControlesForm(frmForm, true); });
        // From here on this row is the one that RecuperaMarcaForm returns to.
        paso([&] { FijaMiembro(frmForm, "Marca", varianteDe(RecDatos.Bookmark())); });
        paso([&] {
            FijaBandera(frmForm, "blnInsertando", false);
            FijaBandera(frmForm, "blnModificando", false);
        });
        // Comes after ConfiguraControlesForm, which decides whether the grid is enabled and so
        // whether it can take the focus.
        paso([&] {
            QWidget* grid = Control(frmForm, QStringLiteral("DBGridDatos"));
            if (Visible(grid, frmForm) && grid->isEnabled())
                grid->setFocus();
        });
        return;
    }
    // With no current row the controls and buttons stay as they were; blanking them is done by
    // RecuperaMarcaForm. These steps are not wrapped, so a missing member throws to the caller.
    FijaBandera(frmForm, "blnInsertando", false);
    FijaBandera(frmForm, "blnModificando", false);
    QWidget* grid = Control(frmForm, QStringLiteral("DBGridDatos"));
    if (Visible(grid, frmForm) && grid->isEnabled())
        grid->setFocus();
}

void ClsTelnImpl::RefrescaGridForm(QObject* frmForm, Recordset& RecDatos)
{
    // Zero means no fallback position: if the remembered record has gone, the screen stays as it
    // is.
    refrescaGrid(frmForm, RecDatos, 0);
}

// posicionSiFalta is the row number, counted from 1, to show when the remembered record is no
// longer there; BorrarForm passes the place of the row it deleted.
void ClsTelnImpl::refrescaGrid(QObject* frmForm, Recordset& RecDatos, int posicionSiFalta)
{
    // The requery moves the bound grid, whose row change may already show
    // (and remember) another row: the remembered place is the one from before.
    const QVariant marca = LeeMiembro(frmForm, "Marca");
    RecDatos.Requery();
    FijaMiembro(frmForm, "Marca", marca);
    // Deleting row 3 of 5 leads to Move(2), which lands on the row that followed it. Deleting row
    // 5 of 5 leads to Move(4) over four rows, which runs past the end, so MoveLast shows row 4.
    // The new mark is stored because RecuperaMarcaForm would otherwise look for the deleted record
    // and stop. An empty result skips all this and is handled there.
    if (posicionSiFalta > 0 && RecDatos.FilasConocidas() > 0 && !irAMarca(frmForm, RecDatos, marcaDe(marca))) {
        RecDatos.Move(posicionSiFalta - 1);
        if (RecDatos.Eof())
            RecDatos.MoveLast();
        FijaMiembro(frmForm, "Marca", varianteDe(RecDatos.Bookmark()));
    }
    RecuperaMarcaForm(frmForm, RecDatos);
}

void ClsTelnImpl::RecuperaMarcaForm(QObject* frmForm, Recordset& RecDatos)
{
    try {
        if (RecDatos.Eof() || RecDatos.Bof()) {
            // The false leaves the toolbar alone; true would switch it to its editing state.
            InicializaCamposForm(frmForm, false);
            fijaEstado(frmForm, QStringLiteral(" No hay datos"));
            return;
        }
        const Recordset::Marca marca = marcaDe(LeeMiembro(frmForm, "Marca"));
        if (!marca.empty()) {
            if (!irAMarca(frmForm, RecDatos, marca))
                return; // the bookmark is refused: the screen stays as it is
        } else {
            RecDatos.MoveFirst();
        }
        RefrescaCamposForm(frmForm, RecDatos);
        muestraPosicion(frmForm, RecDatos);
    } catch (...) {
    }
}

// Shows the row the recordset already stands on, without moving it. With no row it turns off only
// what needs a record, so "Nuevo" keeps its state; the buttons come back when RefrescaCamposForm
// next shows a row.
void ClsTelnImpl::CambiaFilaForm(QObject* frmForm, Recordset& RecDatos)
{
    try {
        if (RecDatos.Bof() || RecDatos.Eof()) {
            Boton(frmForm, QStringLiteral("Editar"))->setEnabled(false);
            Boton(frmForm, QStringLiteral("Borrar"))->setEnabled(false);
            for (int i = 0; i <= 3; ++i)
                Control(frmForm, QStringLiteral("BtnDatos"), i)->setEnabled(false);
            return;
        }
        RefrescaCamposForm(frmForm, RecDatos);
        muestraPosicion(frmForm, RecDatos);
    } catch (...) {
    }
}

bool ClsTelnImpl::PulsaTeclaForm(QObject* frmForm, int intTecla, int Shift)
{
    bool actuo = false;
    try {
        // Gives the button only when it is enabled, so a key can do no more than a click could at
        // that moment.
        const auto boton = [&](const char* clave) -> QAction* {
            QAction* a = Boton(frmForm, QString::fromLatin1(clave));
            return a->isEnabled() ? a : nullptr;
        };
        const auto pulsa = [&](const char* clave) {
            if (QAction* a = boton(clave)) {
                PulsaBoton(frmForm, a);
                actuo = true;
            }
        };
        const auto navega = [&](int indice) {
            if (Control(frmForm, QStringLiteral("BtnDatos"), indice)->isEnabled()) {
                PulsaBtnDatos(frmForm, indice);
                actuo = true;
            }
        };

        const bool editando = LeeBandera(frmForm, "blnInsertando") || LeeBandera(frmForm, "blnModificando");
        // While a record is being entered or changed, only Escape and Enter are commands. Every
        // other key returns false and goes on to the focused control; otherwise typing an "n" in a
        // name would start a new record.
        if (editando) {
            if (intTecla == Qt::Key_Escape)
                pulsa("Anular");
            else if (intTecla == Qt::Key_Return || intTecla == Qt::Key_Enter)
                pulsa("Grabar");
            return actuo;
        }
        // Keypad keys carry an extra modifier, which is removed before comparing: Ctrl with the
        // keypad's Down then counts as Ctrl alone and goes to the last record. Ctrl+Shift+Down is
        // not Ctrl alone and moves just one row.
        const auto modificadores = Qt::KeyboardModifiers::fromInt(Shift) & ~Qt::KeypadModifier;
        const bool soloCtrl = modificadores == Qt::ControlModifier;
        switch (intTecla) {
        case Qt::Key_Escape:
        case Qt::Key_C:
            // The button is asked only whether closing is allowed; the closing itself goes
            // straight to CerrarForm and not through the toolbar action.
            if (boton("Cerrar")) {
                CerrarForm(frmForm);
                actuo = true;
            }
            break;
        case Qt::Key_N: pulsa("Nuevo"); break;
        case Qt::Key_E: pulsa("Editar"); break;
        case Qt::Key_B: pulsa("Borrar"); break;
        case Qt::Key_U: pulsa("Buscar"); break;
        case Qt::Key_End: navega(3); break;
        case Qt::Key_Home: navega(0); break;
        case Qt::Key_Up:
        case Qt::Key_PageUp: navega(soloCtrl ? 0 : 1); break;
        case Qt::Key_Down:
        case Qt::Key_PageDown: navega(soloCtrl ? 3 : 2); break;
        default: break;
        }
    } catch (...) {
    }
    return actuo;
}

void ClsTelnImpl::NuevoForm(QObject* frmForm)
{
    // The flag comes first because ConfiguraControlesForm reads it to turn the grid off, and the
    // controls are enabled before InicializaCamposForm so that the key box can take the focus.
    // Marca is not touched, which lets AnularForm return to the record shown before.
    FijaBandera(frmForm, "blnInsertando", true);
    fijaEstado(frmForm, QStringLiteral(" Insertando un registro"));
    ConfiguraControlesForm(frmForm, false);
    InicializaCamposForm(frmForm, true);
}

void ClsTelnImpl::EditarForm(QObject* frmForm)
{
    FijaBandera(frmForm, "blnModificando", true);
    fijaEstado(frmForm, QStringLiteral(" Modificando el registro"));
    ConfiguraControlesForm(frmForm, false);
    ConfiguraBotonesForm(frmForm, false);
    Control(frmForm, QStringLiteral("TxtOb"), 0)->setEnabled(false);
    // BuscaControl is used because this box is optional: a screen with only a key box can still be
    // edited.
    if (QWidget* segundo = BuscaControl(frmForm, QStringLiteral("TxtOb"), 1); segundo && Visible(segundo, frmForm))
        segundo->setFocus();
}

void ClsTelnImpl::BorrarForm(QObject* frmForm, Conexion& conexion, const QString& Tabla, Recordset& RecDatos,
                             const QString& strMensaje, bool blnIDNumerico)
{
    if (MsgBox(strMensaje, vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Borrar datos")) != vbYes)
        return;
    try {
        QWidget* clave = Control(frmForm, QStringLiteral("TxtOb"), 0);
        const QString columna = Tag(clave);
        if (columna.isEmpty())
            throw ErrorBD(3265, QStringLiteral("El cuadro de la clave no tiene columna (Tag)."));
        // The row shown goes, by its key as read: the key box may show a long
        // code cut, which would name another row. The key goes in quoted
        // (text) or checked (number), so that nothing but that row can match.
        const bool hayFila = !RecDatos.Bof() && !RecDatos.Eof();
        const QString texto = hayFila ? RecDatos.Campo(columna).toString() : Texto(clave);
        const QString valor = blnIDNumerico ? NumeroSQL(texto) : LiteralSQL(texto);
        // Taken before the delete, since the requery loses the place; with no current row it falls
        // back to the first.
        const int posicion = RecDatos.Bof() || RecDatos.Eof() ? 1 : RecDatos.AbsolutePosition();
        // The three values go in with a single arg call, which replaces all the markers in one
        // pass. In chained calls, a key containing "%1" could be taken for a marker itself.
        conexion.Execute(QStringLiteral("delete from %1 where %2 = %3").arg(Tabla, columna, valor));
        refrescaGrid(frmForm, RecDatos, posicion);
    } catch (const ErrorBD& e) {
        aviso(QStringLiteral("Se produjo un error: %1").arg(e.Description), e.Detalle);
    }
}

void ClsTelnImpl::AnularForm(QObject* frmForm, Recordset& RecDatos)
{
    // Both flags go down before ConfiguraControlesForm reads them; with either still set, the grid
    // would stay disabled after cancelling.
    FijaBandera(frmForm, "blnInsertando", false);
    FijaBandera(frmForm, "blnModificando", false);
    ConfiguraControlesForm(frmForm, true);
    ConfiguraBotonesForm(frmForm, true);
    RecuperaMarcaForm(frmForm, RecDatos);
}

void ClsTelnImpl::CerrarForm(QObject* frmForm)
{
    auto* pantalla = qobject_cast<QWidget*>(frmForm);
    if (!pantalla)
        FaltaMiembro(QStringLiteral("Unload"));
    // Closing the frame first asks the screen inside it to close, so a screen that refuses its
    // close event keeps both open.
    if (auto* ventana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()))
        ventana->close();
    else
        pantalla->close();
}

namespace {
// Shared by the four moves. A closed recordset is raised as an ErrorBD so that it ends in the same
// message as a failed move; the error's own text is not shown. The step is a plain function
// pointer, so the lambdas passed in cannot capture anything.
void mueve(Recordset& rs, const char* mensaje, void (*paso)(Recordset&))
{
    try {
        if (!rs.IsOpen())
            throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
        paso(rs);
    } catch (const ErrorBD&) {
        aviso(QString::fromUtf8(mensaje));
    }
}
}

void ClsTelnImpl::MuevePrimero(Recordset& Rec)
{
    mueve(Rec, "Imposible moverse al primer registro", [](Recordset& rs) { rs.MoveFirst(); });
}

void ClsTelnImpl::MueveAnterior(Recordset& Rec)
{
    mueve(Rec, "Imposible moverse al anterior registro", [](Recordset& rs) {
        // From the first row, MovePrevious steps before the start and MoveFirst brings it back to
        // row 1. A recordset already before the start is not moved further back.
        if (!rs.Bof())
            rs.MovePrevious();
        if (rs.Bof())
            rs.MoveFirst();
    });
}

void ClsTelnImpl::MueveSiguiente(Recordset& Rec)
{
    mueve(Rec, "Imposible moverse al siguiente registro", [](Recordset& rs) {
        // The mirror of MueveAnterior: from the last row, MoveNext runs past the end and MoveLast
        // returns to it.
        if (!rs.Eof())
            rs.MoveNext();
        if (rs.Eof())
            rs.MoveLast();
    });
}

void ClsTelnImpl::MueveUltimo(Recordset& Rec)
{
    mueve(Rec, "Imposible moverse al último registro", [](Recordset& rs) { rs.MoveLast(); });
}
