#pragma once
// How the controller reaches a screen: by member and control names only,
// through Qt's meta-object system (the contract is described in ClsTeln.h).
// A member or control that the screen lacks throws ErrorBD 438.
#include "platform/ErrorBD.h"

#include <QList>
#include <QString>

class QAction;
class QObject;
class QWidget;

namespace Contrato {

[[noreturn]] void FaltaMiembro(const QString& nombre);

bool LeeBandera(QObject* pantalla, const char* nombre);
void FijaBandera(QObject* pantalla, const char* nombre, bool valor);
QVariant LeeMiembro(QObject* pantalla, const char* nombre);
void FijaMiembro(QObject* pantalla, const char* nombre, const QVariant& valor);

// A control by name; indice >= 0 picks the element of a control array by its
// "Index" property. Control throws when there is none, BuscaControl gives nullptr.
QWidget* Control(QObject* pantalla, const QString& nombre, int indice = -1);
QWidget* BuscaControl(QObject* pantalla, const QString& nombre, int indice = -1);
// The toolbar button of that key.
QAction* Boton(QObject* pantalla, const QString& clave);

// The screen's public procedures.
void PulsaBoton(QObject* pantalla, QAction* boton);   // barMenu_ButtonClick(Button)
void PulsaBtnDatos(QObject* pantalla, int indice);    // BtnDatos_Click(Index)

enum class Tipo { Otro, Texto, Combo, Lista, Casilla, Opcion };
Tipo TipoDe(const QWidget* control);
// Every control of the screen, in the screen's own order (the inner parts of
// combo boxes, spin boxes and grids are not controls of their own).
QList<QWidget*> Controles(QObject* pantalla);
QString Tag(const QWidget* control);
// "TxtOb(2)" for an element of a control array, "CmbIVA" for a single control.
QString NombreControl(const QWidget* control);
QString Texto(const QWidget* control);
// Visible as the screen sees it (shown once the screen is shown).
bool Visible(const QWidget* control, QObject* pantalla);
}
