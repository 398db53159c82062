#pragma once
// Small makers of the controls screens build by hand: each named as the
// screen's code finds it.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A caption; in the control array `nombre` at `indice` when that is 0 or more.
QLabel* CreaEtiqueta(const char* nombre, int indice, const char* texto);
// A box the user must fill, in the control array "TxtOb" at `indice`, in the
// pale yellow every such box wears.
QLineEdit* CreaCajaObligatoria(int indice, int largo);
// A button that Enter presses while it has the focus.
QPushButton* CreaBoton(const char* nombre, const char* texto);
// A tick box with its tool tip.
QCheckBox* CreaCasilla(const char* nombre, const char* texto, const char* consejo);
