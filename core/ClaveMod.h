#pragma once
// The program password: asking for it, and its scrambled stored form.
#include <QString>
#include <optional>

// True when the user may go on: at once when the installation has no
// password (gstrPalabraClave ""), otherwise when the user typed it in the
// password dialog. False when the user cancelled or closed the dialog.
bool PideClave();

// The reversible scrambling between the clear password and the form stored in
// PARAMETROS.PALABRA_CLAVE, worked on Windows-1252 codes: with modo true the
// clear text becomes its stored form, with modo false the stored form becomes
// the clear text. The result has the length of the text; "" gives "".
// A character that Windows-1252 cannot hold, or whose shifted code would fall
// outside 1 to 255, makes the result std::nullopt: nothing is mangled, and
// the caller tells the user (MensajeClaveNoAdmitida).
std::optional<QString> TransformaClave(bool modo, const QString& texto);

// What a caller shows when TransformaClave refuses a text.
inline const char* const MensajeClaveNoAdmitida =
    "La contraseña contiene caracteres no admitidos. Use letras, cifras y signos corrientes.";
