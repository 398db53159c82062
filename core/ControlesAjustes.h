#pragma once
// Small pieces the screens share: boxes that belong to a control array and
// the information background.
#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// A box of the control array `nombre` at `indice`, bound to column `tag`.
QLineEdit* CreaCajaArray(const char* nombre, int indice, const QString& tag, int maxLongitud, QWidget* padre = nullptr);
QLabel* CreaEtiquetaArray(const char* nombre, int indice, const QString& texto, QWidget* padre = nullptr);
// Puts the control in its array: same objectName, dynamic property "Index".
void PonEnArray(QWidget* control, const char* nombre, int indice);

// The system's light-yellow information background, or a colour of our own.
void FondoInformacion(QWidget* control);
void FondoColor(QWidget* control, const QColor& color);

