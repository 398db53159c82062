#pragma once
// The program password: its scrambled stored form (asking for it is
// PideClave, core/AccesoFrm.h).
#include <QString>
#include <optional>

// The reversible scrambling between the clear password and the form stored in
// PARAMETROS.PALABRA_CLAVE, worked on Windows-1252 codes: with modo true the
// clear text becomes its stored form, with modo false the stored form becomes
// the clear text. The result has the length of the text; "" gives "".
// A character that Windows-1252 cannot hold, or whose shifted code would fall
// outside 1 to 255, makes the result std::nullopt: nothing is mangled, and
// the caller tells the user (MensajeClaveNoAdmitida). A clear text holding a
// control character (a pasted NUL) is refused as well: its stored form could
// not be read back, and the program would start with no password at all.
std::optional<QString> TransformaClave(bool modo, const QString& texto);

// What a caller shows when TransformaClave refuses a text.
inline const char* const MensajeClaveNoAdmitida =
    "La contraseña contiene caracteres no admitidos. Use letras, cifras y signos corrientes.";

// A stored password that could not be read keeps every gate closed: PideClave
// then refuses with MensajeClaveIlegible. Start-up sets it as it reads.
void MarcaClaveIlegible(bool ilegible);
bool ClaveIlegible();

inline const char* const MensajeClaveIlegible =
    "La contraseña guardada no se puede leer, así que las opciones protegidas por contraseña quedan cerradas. "
    "Para poner una nueva, el responsable de la base de datos debe dejar vacía la contraseña guardada "
    "(PALABRA_CLAVE de la tabla PARAMETROS); al volver a arrancar el programa podrá escribir una nueva en "
    "Configuración Aplicación.";
