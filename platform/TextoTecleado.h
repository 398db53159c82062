#pragma once
// Control characters never enter a text box from the keyboard or a paste (a
// NUL, an escape, a printer command): from its first show, every box of the
// application drops them and the user is told "No se admiten caracteres de
// control en el texto: se han quitado."; a box of several lines keeps its
// line breaks and tabs, and in a box of one line each of them becomes a
// space, without a word, so that no single-line value ever holds one. Texts
// set by code are left as they are. Installed once, at start-up, by each
// program.
#include <QString>

void InstalaRechazoControles();

// The text as a box of one line (or, with `varias`, of several) takes it:
// without control characters, each line break (CR LF, LF or CR) or tab of a
// single line made a space.
QString SinControles(const QString& texto, bool varias = false);
