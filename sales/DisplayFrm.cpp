#include "sales/DisplayFrm.h"

#include "platform/Sistema.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kAnchoBloque = 5790; // twips
const QString kAzulOscuro = QStringLiteral("color: rgb(0, 0, 128);");

QLabel* etiqueta(QWidget* padre, const char* nombre, int indice, const QString& texto, const QString& familia,
                 double puntos, bool negrita, Qt::Alignment alineacion, int anchoTwips)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    if (indice >= 0)
        l->setProperty("Index", indice);
    if (!familia.isEmpty()) {
        QFont f(familia);
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        l->setFont(f);
    }
    l->setAlignment(alineacion | Qt::AlignVCenter);
    l->resize(Twips::APixeles(anchoTwips), l->sizeHint().height());
    return l;
}

} // namespace

DisplayFrm::DisplayFrm(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DisplayFrm"));
    setWindowTitle(QStringLiteral("Total del Ticket"));
    const QString grande = QStringLiteral("99,999,999.00");
    LblTitulo0 = etiqueta(this, "LblTitulo", 0, QStringLiteral("Total del Ticket:"), QStringLiteral("Tahoma"), 36, true,
                          Qt::AlignLeft, kAnchoBloque);
    LblTotal = etiqueta(this, "LblTotal", -1, grande, QStringLiteral("Verdana"), 36, false, Qt::AlignHCenter, kAnchoBloque);
    LblTotal->setStyleSheet(kAzulOscuro);
    LblTitulo1 = etiqueta(this, "LblTitulo", 1, QStringLiteral("Importe a devolver"), QStringLiteral("Tahoma"), 26.4, true,
                          Qt::AlignHCenter, kAnchoBloque);
    LblCambio = etiqueta(this, "LblCambio", -1, grande, QStringLiteral("Verdana"), 27.6, false, Qt::AlignHCenter, kAnchoBloque);
    LblCambio->setStyleSheet(kAzulOscuro);
    LblTecla = etiqueta(this, "LblTecla", -1, QStringLiteral("Presione cualquier tecla para continuar"), QString(), 0, false,
                        Qt::AlignLeft, 2760);
    setWindowState(Qt::WindowMaximized);
}

// Laid out from the window's own size, so the block stays centred on any screen.
void DisplayFrm::Coloca()
{
    const int alto = Twips::DesdePixeles(height());
    const int ancho = Twips::DesdePixeles(width());
    const auto pon = [](QLabel* l, int arriba, int izquierda) { l->move(Twips::APixeles(izquierda), Twips::APixeles(arriba)); };
    pon(LblTitulo0, alto / 2 - 2000, ancho / 2 - 2900);
    pon(LblTotal, alto / 2 - 1100, Twips::DesdePixeles(LblTitulo0->x()));
    pon(LblTitulo1, alto / 2 + 200, ancho / 2 - 2900);
    pon(LblCambio, alto / 2 + 1000, Twips::DesdePixeles(LblTitulo1->x()));
    pon(LblTecla, alto - 700, ancho / 2 - 1400);
}

bool DisplayFrm::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Resize)
        Coloca();
    return QDialog::event(evento);
}

// A key that types a character (Enter, Esc, Space, Backspace, a letter, a
// digit) closes the window; function keys and arrows do nothing.
void DisplayFrm::keyPressEvent(QKeyEvent* evento)
{
    if (!evento->text().isEmpty()) {
        accept();
        return;
    }
    evento->accept();
}
