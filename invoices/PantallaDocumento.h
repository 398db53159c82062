#pragma once
// The pieces the invoice and delivery-note screens share: their top band of
// boxes and buttons over the viewer, their keys, and showing or printing
// the document.
#include "platform/Informe.h"

#include <QString>
#include <memory>

class QBoxLayout;
class QEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class VisorInforme;

// A number box of the top band: light yellow, digits only, `longitud` long.
QLineEdit* CajaNumeroDocumento(QWidget* pantalla, const char* nombre, int longitud);
// The refresh and close buttons.
QPushButton* BotonDocumento(QWidget* pantalla, const char* nombre, const QString& texto);
// The viewer below the top band, filling the rest of the window.
VisorInforme* VisorDocumento(QWidget* pantalla, QBoxLayout* banda);
// F1 opens help page 17, Esc closes, Enter refreshes; true when taken.
bool TeclaDocumento(QWidget* pantalla, QObject* objeto, QEvent* evento, QPushButton* refrescar);
// Gives the screen's window the height of the room it opens in (the main
// window's area for a child window, the screen's available area otherwise),
// so a document is not half hidden below a short window. The width stays.
void AltoDocumento(QWidget* pantalla);
// The report in the viewer, shown or printed.
void MuestraDocumento(VisorInforme* visor, std::shared_ptr<Informe> rpt, bool imprimir);
