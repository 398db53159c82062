/*
 * Asks for two VAT rates and starts the run that changes net sale prices so that the final prices
 * stay as they are. The constructor adds the explanation, two rate boxes and a button to a base
 * screen that supplies the article group boxes, the exit button and the run itself.
 * BtnAplicar_Click reads and checks both rates, then hands them to lanza with a question; no price
 * is touched before that call.
 */
#include "catalogue/ArticulosPreciosIVAFrm.h"

#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGISTRA_PANTALLA(ArticulosPreciosIVAFrm, [] { return new ArticulosPreciosIVAFrm; });

ArticulosPreciosIVAFrm::ArticulosPreciosIVAFrm(QWidget* parent)
    : PantallaProcesoPrecios(QStringLiteral("Cambio de IVA manteniendo precios"), parent)
{
    setObjectName(QStringLiteral("ArticulosPreciosIVAFrm"));
    auto* lbl2 = new QLabel(QStringLiteral(
        "Este proceso automático Y NO REVERSIBLE le permite cambiar el precio de venta SIN IVA de todos sus artículos (o "
        "los que haya seleccionado) de forma que el precio final de venta con el nuevo IVA aplicado permanezca igual que el "
        "que hay actualmente. Se recomienda hacer una copia de seguridad antes de empezar. Recuerde que también debe "
        "cambiar el valor de IVA en el menú Datos-> Tipos de IVA (puede hacerlo antes o después de este proceso, es "
        "independiente)"));
    auto* lbl3 = new QLabel(QStringLiteral(
        "Ejemplo: Tiene un artículo que con el IVA del 18% tiene un PVP Final de 20 euros (el resultado de un PVP 16.95 + "
        "3.05 del 18% de IVA). El Gobierno cambia el IVA al 21% y usted no desea cambiar el PVP Final (no quiere repercutir "
        "el IVA sobre el cliente). Este proceso automático hará que el PVP de su artículo pase a ser de 16.53, que sumado a "
        "3.47 del nuevo 21% de IVA da un total de 20 euros, el mismo precio que tenía antes el artículo."));
    lbl2->setObjectName(QStringLiteral("Lbls"));
    lbl2->setProperty("Index", 2);
    lbl3->setObjectName(QStringLiteral("Lbls"));
    lbl3->setProperty("Index", 3);
    ponExplicacion({lbl2, lbl3});

    const QStringList etiquetas{QStringLiteral("Valor actual del IVA"), QStringLiteral("Nuevo valor del IVA")};
    // The loop index fixes the meaning of each box: TxtValor[0] is the current rate and
    // TxtValor[1] the new one. BtnAplicar_Click and the tab order rely on that position.
    for (int i = 0; i < 2; ++i) {
        auto* t = creaCajaCifra();
        t->setObjectName(QStringLiteral("TxtValor"));
        t->setProperty("Index", i);
        auto* l = new QLabel(etiquetas[i]);
        l->setBuddy(t);
        zonaPropia()->addWidget(l);
        zonaPropia()->addWidget(t);
        TxtValor << t;
    }
    BtnAplicar = new QPushButton(QStringLiteral("Aplicar el cambio de &IVA"));
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    zonaPropia()->addWidget(BtnAplicar);
    ponSiguienteTrasGrupo(TxtValor[0]);

    // Each call places its second widget right after its first, so the order of the calls matters.
    setTabOrder(TxtOb[1], TxtOb[2]);
    setTabOrder(TxtOb[2], TxtValor[0]);
    setTabOrder(TxtValor[0], TxtValor[1]);
    setTabOrder(TxtValor[1], BtnAplicar);
    setTabOrder(BtnAplicar, BtnSalir);

    connect(BtnAplicar, &QPushButton::clicked, this, &ArticulosPreciosIVAFrm::BtnAplicar_Click);
    instalaTeclaPrevia(this);
}

void ArticulosPreciosIVAFrm::BtnAplicar_Click()
{
    // A press while a run is going is ignored.
    if (EnMarcha())
        return;
    if (TxtValor[0]->text().isEmpty() || TxtValor[1]->text().isEmpty()) {
        MsgBox(QStringLiteral("Introduzca ambos valores del IVA"), vbInformation);
        return;
    }
    // A rate that does not read as a number (a lone separator) is refused
    // here, before any article is touched.
    double actual = 0, nuevo = 0;
    if (!LeeNumero(TxtValor[0]->text(), &actual) || !LeeNumero(TxtValor[1]->text(), &nuevo)) {
        MsgBox(QStringLiteral("Introduzca ambos valores del IVA"), vbInformation);
        return;
    }
    // The key filter takes no sign, but a pasted one reaches the box, and a
    // negative rate would leave prices negative.
    const QStringList nombres{QStringLiteral("Valor actual del IVA"), QStringLiteral("Nuevo valor del IVA")};
    // Zero is accepted for either rate. The loop stops at the first negative one, whose text is
    // selected for retyping.
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 ? actual : nuevo) < 0) {
            MsgBox(QStringLiteral("El campo '%1' debe ser un número positivo o cero, escrito solo con cifras (no \"%2\").")
                       .arg(nombres[i], TxtValor[i]->text()),
                   vbInformation);
            TxtValor[i]->setFocus();
            TxtValor[i]->selectAll();
            return;
        }
    }
    // The current rate goes first, then the new one. With the figures of the explanation, 16.95 x
    // 1.18 gives 20.00, and 20.00 / 1.21 gives 16.53, the net price that keeps the final one.
    lanza(QStringLiteral("¿Seguro que desea empezar el proceso? No es reversible."), CambioIVA(actual, nuevo));
}
