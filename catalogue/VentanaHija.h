#pragma once
// A registered screen as a child window of the main window: the one already
// open is brought forward, otherwise a new one is opened. nullptr when the
// screen is not part of this program.
#include <QString>

class QWidget;

QWidget* AbreVentanaHija(const QString& nombre);
