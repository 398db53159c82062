/*
 * Makes single controls with their lookup name already set and their texts decoded as UTF-8. They
 * are returned without a parent: the caller must place them in a layout or window, or delete them.
 */
#include "core/ControlesPantalla.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* CreaEtiqueta(const char* nombre, int indice, const char* texto)
{
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setObjectName(QLatin1String(nombre));
    // A negative index leaves "Index" unset, while 0 is a real array member.
    if (indice >= 0)
        l->setProperty("Index", indice);
    return l;
}

QLineEdit* CreaCajaObligatoria(int indice, int largo)
{
    auto* c = new QLineEdit;
    c->setObjectName(QStringLiteral("TxtOb"));
    c->setProperty("Index", indice);
    c->setMaxLength(largo);
    c->setStyleSheet(QStringLiteral("background-color: #FFFFE6;"));
    return c;
}

QPushButton* CreaBoton(const char* nombre, const char* texto)
{
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(QLatin1String(nombre));
    // Qt turns this on by itself only for buttons with a dialog as parent, and this one has none
    // yet.
    b->setAutoDefault(true);
    return b;
}

QCheckBox* CreaCasilla(const char* nombre, const char* texto, const char* consejo)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto));
    c->setObjectName(QLatin1String(nombre));
    c->setToolTip(QString::fromUtf8(consejo));
    return c;
}
