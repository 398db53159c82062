#include "sales/DisplayFrm.h"

#include "core/Escaneo.h"
#include "platform/Formato.h"

#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kAzulOscuro = QStringLiteral("color: rgb(0, 0, 128);");
const char* const kPuntos = "puntos"; // the label's own type size, before any shrinking

QLabel* etiqueta(QWidget* padre, const char* nombre, int indice, const QString& texto, const QString& familia,
                 double puntos, bool negrita, Qt::Alignment alineacion)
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
        l->setProperty(kPuntos, puntos);
    }
    l->setAlignment(alineacion | Qt::AlignVCenter);
    return l;
}

} // namespace

DisplayFrm::DisplayFrm(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DisplayFrm"));
    setWindowTitle(QStringLiteral("Total del Ticket"));
    const QString grande = Formato::Numero(99999999, QStringLiteral("#,##0.00"));
    LblTitulo0 = etiqueta(this, "LblTitulo", 0, QStringLiteral("Total del Ticket:"), QStringLiteral("Tahoma"), 36, true,
                          Qt::AlignLeft);
    LblTotal = etiqueta(this, "LblTotal", -1, grande, QStringLiteral("Verdana"), 36, false, Qt::AlignHCenter);
    LblTotal->setStyleSheet(kAzulOscuro);
    LblTitulo1 = etiqueta(this, "LblTitulo", 1, QStringLiteral("Importe a devolver"), QStringLiteral("Tahoma"), 26.4, true,
                          Qt::AlignHCenter);
    LblCambio = etiqueta(this, "LblCambio", -1, grande, QStringLiteral("Verdana"), 27.6, false, Qt::AlignHCenter);
    LblCambio->setStyleSheet(kAzulOscuro);
    LblTecla = etiqueta(this, "LblTecla", -1, QStringLiteral("Presione cualquier tecla para continuar"), QString(), 0, false,
                        Qt::AlignHCenter);

    // One block in the middle of the window, its four lines as wide as the
    // widest, so the total starts where its heading does; the key hint at the foot.
    auto* bloque = new QVBoxLayout;
    for (QLabel* l : {LblTitulo0, LblTotal, LblTitulo1, LblCambio})
        bloque->addWidget(l);
    bloque->insertSpacing(2, fontMetrics().height());
    auto* centro = new QHBoxLayout;
    centro->addStretch(1);
    centro->addLayout(bloque);
    centro->addStretch(1);
    auto* capa = new QVBoxLayout(this);
    capa->setSizeConstraint(QLayout::SetNoConstraint); // a small screen shrinks the type (Coloca), not the window's reach
    capa->addStretch(1);
    capa->addLayout(centro);
    capa->addStretch(1);
    capa->addWidget(LblTecla);
    setWindowState(Qt::WindowMaximized);
    // A scan is the next sale's article: the window waits for a person's key.
    NadieTecleaCodigos(this);
}

// The type keeps its own sizes while the block fits the window and shrinks
// evenly where it would not, so the heading, the total and the change are
// read whole on any screen and the total is never smaller than its heading.
void DisplayFrm::Coloca()
{
    const QList<QLabel*> bloque{LblTitulo0, LblTotal, LblTitulo1, LblCambio};
    int ancho = 0;
    int alto = 0;
    for (QLabel* l : bloque) {
        QFont f = l->font();
        f.setPointSizeF(l->property(kPuntos).toDouble());
        const QFontMetrics medidas(f);
        ancho = qMax(ancho, medidas.horizontalAdvance(l->text()));
        alto += medidas.height();
    }
    const QMargins margenes = layout()->contentsMargins();
    // Room for the block: the window less its margins, the key hint and the gaps between lines.
    const int anchoLibre = width() - margenes.left() - margenes.right() - 8;
    const int altoLibre = height() - margenes.top() - margenes.bottom() - 2 * LblTecla->sizeHint().height()
                          - 6 * layout()->spacing() - fontMetrics().height();
    const double factor = qMin(1.0, qMin(double(anchoLibre) / qMax(ancho, 1), double(altoLibre) / qMax(alto, 1)));
    for (QLabel* l : bloque) {
        QFont f = l->font();
        f.setPointSizeF(qMax(1.0, l->property(kPuntos).toDouble() * factor));
        l->setFont(f);
    }
}

bool DisplayFrm::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
        Coloca();
    return QDialog::event(evento);
}

// A key that types a character (Enter, Esc, Space, Backspace, a letter, a
// digit) closes the window; function keys and arrows do nothing. A scan
// never reaches it: it stands in front of the sale screen, which holds it.
void DisplayFrm::keyPressEvent(QKeyEvent* evento)
{
    if (!evento->text().isEmpty()) {
        accept();
        return;
    }
    evento->accept();
}
