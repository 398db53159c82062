#pragma once
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <functional>

// The mouse on a list's vertical scroll bar as the user meets it: the bar
// is the widget on top at the list's right edge (whatever lies under it),
// and it is pressed, dragged and released with mouse events.
namespace RatonBarra {

// The widget on top at the middle of the list's right edge, when a bar.
inline QScrollBar* BarraArriba(QAbstractScrollArea& lista)
{
    const QPoint borde(lista.width() - 1 - lista.frameWidth() - 2, lista.height() / 2);
    return qobject_cast<QScrollBar*>(lista.childAt(borde));
}

inline QRect Parte(const QScrollBar& barra, QStyle::SubControl parte)
{
    QStyleOptionSlider o;
    o.initFrom(&barra);
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    o.orientation = barra.orientation();
    o.minimum = barra.minimum();
    o.maximum = barra.maximum();
    o.sliderPosition = barra.sliderPosition();
    o.sliderValue = barra.value();
    o.singleStep = barra.singleStep();
    o.pageStep = barra.pageStep();
    o.upsideDown = barra.invertedAppearance();
    if (barra.orientation() == Qt::Horizontal)
        o.state |= QStyle::State_Horizontal;
    return barra.style()->subControlRect(QStyle::CC_ScrollBar, &o, parte, &barra);
}

inline void envia(QScrollBar& barra, QEvent::Type tipo, QPoint donde, Qt::MouseButtons botones)
{
    QMouseEvent e(tipo, QPointF(donde), QPointF(barra.mapToGlobal(donde)), Qt::LeftButton, botones, Qt::NoModifier);
    QCoreApplication::sendEvent(&barra, &e);
}

// The thumb dragged until its top lies at `fraccion` of the way down the
// groove it moves in (0: the top, 1: the bottom); `sostenido`, when given,
// runs while the mouse still holds it there.
inline void ArrastraPulgar(QScrollBar& barra, double fraccion, const std::function<void()>& sostenido = {})
{
    const QRect pulgar = Parte(barra, QStyle::SC_ScrollBarSlider);
    const QRect surco = Parte(barra, QStyle::SC_ScrollBarGroove);
    const QPoint desde = pulgar.center();
    const int arriba = surco.top() + int(fraccion * (surco.height() - pulgar.height()) + 0.5);
    const QPoint hasta(desde.x(), arriba + (desde.y() - pulgar.top()));
    envia(barra, QEvent::MouseButtonPress, desde, Qt::LeftButton);
    envia(barra, QEvent::MouseMove, (desde + hasta) / 2, Qt::LeftButton);
    envia(barra, QEvent::MouseMove, hasta, Qt::LeftButton);
    if (sostenido)
        sostenido();
    envia(barra, QEvent::MouseButtonRelease, hasta, Qt::NoButton);
}

// One click in the groove just above (or below) the thumb: a page up (down).
inline void ClickJuntoAlPulgar(QScrollBar& barra, bool encima)
{
    const QRect pulgar = Parte(barra, QStyle::SC_ScrollBarSlider);
    const QRect pagina = Parte(barra, encima ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarAddPage);
    const QPoint donde(pulgar.center().x(), encima ? std::max(pagina.top(), pulgar.top() - 2) : std::min(pagina.bottom(), pulgar.bottom() + 2));
    envia(barra, QEvent::MouseButtonPress, donde, Qt::LeftButton);
    envia(barra, QEvent::MouseButtonRelease, donde, Qt::NoButton);
}

} // namespace RatonBarra
