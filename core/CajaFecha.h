#pragma once
// The rule of every box a date is typed into, checked when the box is left.
#include "platform/Mensajes.h"

class QLineEdit;

// An empty box passes (blanks are no date). A text that is no date (LeeFechaTecleada,
// platform/Formato.h) is told with "Esa fecha no es válida." and answers
// false: the caller keeps the focus in the box. A date is written back in
// full, dd/mm/yyyy, and answers true.
bool CompruebaCajaFecha(QLineEdit* caja, int botones = vbInformation);
