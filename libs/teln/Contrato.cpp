/*
 * Reaches a screen purely through Qt's run-time information: properties for its flags and
 * bookmark, object names and Index values for its child widgets, and method signatures for its
 * handlers. The reading and writing functions first check that the member exists, and a lack ends
 * in FaltaMiembro, which throws, so their callers need no test of the result. BuscaControl is the
 * gentler way in and answers null. Controles and the lookups by name share one filter that leaves
 * out widgets of other windows.
 */
#include "Contrato.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>

namespace Contrato {

void FaltaMiembro(const QString& nombre)
{
    throw ErrorBD(438, QStringLiteral("El objeto no admite esta propiedad o método: %1").arg(nombre));
}

namespace {
bool tieneMiembro(QObject* pantalla, const char* nombre)
{
    // property() gives an invalid value for an unknown name instead of failing, so existence is
    // tested apart. Dynamic properties are not in the meta-object and need the second test. A null
    // screen counts as having no members.
    return pantalla && (pantalla->metaObject()->indexOfProperty(nombre) >= 0 || pantalla->dynamicPropertyNames().contains(nombre));
}

int indiceDe(const QWidget* control)
{
    bool ok = false;
    const int i = control->property("Index").toInt(&ok);
    // 0 is a real index, so a control without an Index property, or with one that is no number, is
    // told apart by -1.
    return ok ? i : -1;
}

// A control of the screen itself, not of a dialog that the screen owns.
bool deLaPantalla(const QWidget* w, QObject* pantalla)
{
    auto* ventana = qobject_cast<QWidget*>(pantalla);
    // A dialog is a child of the screen but a window of its own, so window() differs. When the
    // screen is not a widget there is nothing to compare and every descendant passes.
    return !ventana || w->window() == ventana->window();
}

void invoca(QObject* pantalla, const char* firma, QGenericArgument argumento)
{
    const QMetaObject* mo = pantalla ? pantalla->metaObject() : nullptr;
    const int i = mo ? mo->indexOfMethod(firma) : -1;
    // The signature must match in full, as in "BtnDatos_Click(int)". The direct connection runs
    // the handler before this returns, so the caller sees its effects.
    if (i < 0 || !mo->method(i).invoke(pantalla, Qt::DirectConnection, argumento))
        FaltaMiembro(QString::fromLatin1(firma));
}
}

bool LeeBandera(QObject* pantalla, const char* nombre)
{
    return LeeMiembro(pantalla, nombre).toBool();
}

void FijaBandera(QObject* pantalla, const char* nombre, bool valor)
{
    FijaMiembro(pantalla, nombre, valor);
}

QVariant LeeMiembro(QObject* pantalla, const char* nombre)
{
    if (!tieneMiembro(pantalla, nombre))
        FaltaMiembro(QString::fromLatin1(nombre));
    return pantalla->property(nombre);
}

void FijaMiembro(QObject* pantalla, const char* nombre, const QVariant& valor)
{
    if (!tieneMiembro(pantalla, nombre))
        FaltaMiembro(QString::fromLatin1(nombre));
    const bool estatica = pantalla->metaObject()->indexOfProperty(nombre) >= 0;
    // setProperty returns false for a dynamic property even when the value was stored, so false
    // means failure only for a declared one.
    if (!pantalla->setProperty(nombre, valor) && estatica)
        FaltaMiembro(QString::fromLatin1(nombre));
}

QWidget* BuscaControl(QObject* pantalla, const QString& nombre, int indice)
{
    if (!pantalla)
        return nullptr;
    const QList<QWidget*> candidatos = pantalla->findChildren<QWidget*>(nombre);
    // A negative indice takes the first match whatever its Index, so TxtOb without an index may
    // give any element of that array.
    for (QWidget* c : candidatos)
        if ((indice < 0 || indiceDe(c) == indice) && deLaPantalla(c, pantalla))
            return c;
    return nullptr;
}

QWidget* Control(QObject* pantalla, const QString& nombre, int indice)
{
    if (QWidget* c = BuscaControl(pantalla, nombre, indice))
        return c;
    // Does not return, hence no return statement. A missing element 2 of TxtOb is reported as
    // "TxtOb(2)".
    FaltaMiembro(indice < 0 ? nombre : QStringLiteral("%1(%2)").arg(nombre).arg(indice));
}

QAction* Boton(QObject* pantalla, const QString& clave)
{
    auto* barra = pantalla ? pantalla->findChild<QToolBar*>(QStringLiteral("BarMenu")) : nullptr;
    if (!barra)
        FaltaMiembro(QStringLiteral("BarMenu"));
    // Buttons are matched by the object name of the action, not by its text, and letter case
    // counts.
    for (QAction* a : barra->actions())
        if (a->objectName() == clave)
            return a;
    throw ErrorBD(35601, QStringLiteral("No se encontró el elemento: BarMenu.Buttons(\"%1\")").arg(clave));
}

void PulsaBoton(QObject* pantalla, QAction* boton)
{
    invoca(pantalla, "barMenu_ButtonClick(QAction*)", Q_ARG(QAction*, boton));
}

void PulsaBtnDatos(QObject* pantalla, int indice)
{
    invoca(pantalla, "BtnDatos_Click(int)", Q_ARG(int, indice));
}

Tipo TipoDe(const QWidget* control)
{
    if (qobject_cast<const QComboBox*>(control))
        return Tipo::Combo;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control)
        || qobject_cast<const QTextEdit*>(control))
        return Tipo::Texto;
    if (qobject_cast<const QListWidget*>(control))
        return Tipo::Lista;
    if (qobject_cast<const QCheckBox*>(control))
        return Tipo::Casilla;
    if (qobject_cast<const QRadioButton*>(control))
        return Tipo::Opcion;
    return Tipo::Otro;
}

QList<QWidget*> Controles(QObject* pantalla)
{
    QList<QWidget*> r;
    if (!pantalla)
        return r;
    for (QWidget* w : pantalla->findChildren<QWidget*>()) {
        if (!deLaPantalla(w, pantalla))
            continue;
        bool interno = false;
        // Climbs from the widget to the screen. The line edit inside an editable combo box meets
        // the combo on the way and is left out, while the combo itself is kept.
        for (QObject* p = w->parent(); p && p != pantalla; p = p->parent())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p)
                || qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)) {
                interno = true;
                break;
            }
        if (!interno)
            r << w;
    }
    return r;
}

QString Tag(const QWidget* control)
{
    return control->property("Tag").toString();
}

QString NombreControl(const QWidget* control)
{
    const int i = indiceDe(control);
    return i < 0 ? control->objectName() : QStringLiteral("%1(%2)").arg(control->objectName()).arg(i);
}

QString Texto(const QWidget* control)
{
    if (auto* t = qobject_cast<const QLineEdit*>(control))
        return t->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(control))
        return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    FaltaMiembro(QStringLiteral("%1.Text").arg(NombreControl(control)));
}

bool Visible(const QWidget* control, QObject* pantalla)
{
    auto* ventana = qobject_cast<QWidget*>(pantalla);
    // isVisibleTo ignores whether the window itself is shown yet, so a control counts as visible
    // before the screen opens unless it or a parent in between was hidden.
    return ventana && ventana != control && ventana->isAncestorOf(control) ? control->isVisibleTo(ventana) : control->isVisible();
}
}
