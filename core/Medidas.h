#pragma once
// Widths taken from the text a control holds at the font it is shown in,
// never from fixed pixels: what keeps a screen readable at any installed face.
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

// The narrowest width at which the box shows `muestra` whole.
int AnchoParaTexto(const QLineEdit* caja, const QString& muestra);
// Makes the box at least that wide.
void AjustaAnchoCaja(QLineEdit* caja, const QString& muestra);

// Column `columna` of the grid as wide as its caption or `muestra` (the
// widest value it shows), whichever needs more.
void AjustaAnchoColumna(QTableView* grid, int columna, const QString& muestra);

// A caption written for two boxes, its words for the second one set apart by
// blanks ("IVA por      CIF por"), is split at that gap: the label keeps its
// first words and a new label, returned as the buddy of `segundaCaja`, holds
// the rest, to stand before that box.
QLabel* SeparaEtiqueta(QLabel* etiqueta, QWidget* segundaCaja);

// Column `columna` takes whatever width the grid has left over the others,
// and the grid is never narrower than all the columns with that one as wide
// as its caption.
void AjustaColumnaElastica(QTableView* grid, int columna);

// The label's type grows with the window, from its size at `puntos` when the
// window has `base` pixels, up to three times that; it never shrinks below it.
void CreceConVentana(QLabel* etiqueta, QWidget* ventana, const QSize& base);
