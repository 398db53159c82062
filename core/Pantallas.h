#pragma once
// The screens that the main window's menus and the menu screen open, found
// by name. A screen makes itself reachable by registering a factory in its
// own .cpp, at namespace scope:
//
//     #include "core/Pantallas.h"
//     REGISTRA_PANTALLA(VentasFrm, [] { return new VentasFrm; });
//
// From then on the menu entries and menu-screen buttons that open
// "VentasFrm" are enabled; while a name has no factory its entries stay
// disabled, so nothing ever opens a placeholder. The factory returns a new
// screen each call: a QDialog for the screens the menus open modally, any
// QWidget for child windows (the main window puts it in its QMdiArea and
// deletes it when it is closed). The name is the screen's class name and
// becomes its objectName when it has none.
//
// The executable links the whole of torvanela_app, so a registration in a
// file that nothing else refers to still runs. Tests register fakes with
// RegistraPantalla and take them away with QuitaPantalla.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

using FabricaPantalla = std::function<QWidget*()>;

// Registers (or replaces) the factory of a screen name.
void RegistraPantalla(const QString& nombre, FabricaPantalla fabrica);
void QuitaPantalla(const QString& nombre);
bool PantallaRegistrada(const QString& nombre);
// A new screen of that name, or nullptr when it has no factory.
QWidget* CreaPantalla(const QString& nombre);

namespace Pantallas::detalle {
struct Registro {
    Registro(const char* nombre, FabricaPantalla fabrica) { RegistraPantalla(QString::fromLatin1(nombre), std::move(fabrica)); }
};
}

#define REGISTRA_PANTALLA(Nombre, ...) \
    static const ::Pantallas::detalle::Registro registroPantalla_##Nombre(#Nombre, __VA_ARGS__)

// The names that have a factory, in alphabetical order: what a check over
// every screen walks.
QStringList PantallasRegistradas();
