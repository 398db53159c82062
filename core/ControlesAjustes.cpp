/*
 * Gives controls the identity the screens look them up by and recolours them through their
 * palettes. Both makers go through PonEnArray: all members of an array share one objectName, so
 * only "Index" tells them apart.
 */
#include "core/ControlesAjustes.h"


#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

void PonEnArray(QWidget* control, const char* nombre, int indice)
{
    control->setObjectName(QLatin1String(nombre));
    control->setProperty("Index", indice);
}

QLineEdit* CreaCajaArray(const char* nombre, int indice, const QString& tag, int maxLongitud, QWidget* padre)
{
    auto* caja = new QLineEdit(padre);
    PonEnArray(caja, nombre, indice);
    caja->setProperty("Tag", tag);
    caja->setMaxLength(maxLongitud);
    return caja;
}

QLabel* CreaEtiquetaArray(const char* nombre, int indice, const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    PonEnArray(etiqueta, nombre, indice);
    return etiqueta;
}

void FondoColor(QWidget* control, const QColor& color)
{
    // A copy of the control's own palette, so its other colour roles survive.
    QPalette p = control->palette();
    // Base lies behind the text of edit boxes and Button behind push buttons, so one call serves
    // both.
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    control->setPalette(p);
}

void FondoInformacion(QWidget* control)
{
    FondoColor(control, QApplication::palette().color(QPalette::ToolTipBase));
}

