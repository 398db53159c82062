// The class the library Varbex32 makes: the barcode control, under the name
// the menu screen uses and under its own.
#include "control/VarbexCtrl.h"
#include "platform/Objetos.h"

namespace {
QObject* creaControl() { return new CVarbexCtrl; }
const bool registrado = registraObjeto("VarbexLibCtl.Varbex", creaControl) && registraObjeto("VARBEX.VarbexCtrl.1", creaControl);
}
