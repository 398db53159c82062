#include "catalogue/ArticulosPreciosFrm.h"

#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGISTRA_PANTALLA(ArticulosPreciosFrm, [] { return new ArticulosPreciosFrm; });

ArticulosPreciosFrm::ArticulosPreciosFrm(QWidget* parent)
    : PantallaProcesoPrecios(QStringLiteral("Modificación General de Precios"), parent)
{
    setObjectName(QStringLiteral("ArticulosPreciosFrm"));
    auto* lbl = new QLabel(QStringLiteral(
        "Escriba aquí el % a aplicar al precio de venta actual de los artículos seleccionados. Tenga en cuenta que esta "
        "operación no puede deshacerse, así que debe asegurarse de hacer la operación correctamente. Es aconsejable que "
        "efectue una copia de seguridad de la base de datos (consulte el archivo Leame.txt para esta operación) antes de "
        "cambiar los precios con esta opción, por si se equivoca."));
    lbl->setObjectName(QStringLiteral("Lbls"));
    lbl->setProperty("Index", 2);
    ponExplicacion({lbl});

    BtnDismin = new QPushButton(QStringLiteral("Aplicar una &Disminución"));
    BtnDismin->setObjectName(QStringLiteral("BtnDismin"));
    TxtCtd = creaCajaCifra(QStringLiteral("0"));
    TxtCtd->setObjectName(QStringLiteral("TxtCtd"));
    BtnAumen = new QPushButton(QStringLiteral("Aplicar un &Aumento"));
    BtnAumen->setObjectName(QStringLiteral("BtnAumen"));
    zonaPropia()->addWidget(BtnDismin);
    zonaPropia()->addWidget(TxtCtd);
    zonaPropia()->addWidget(BtnAumen);
    ponSiguienteTrasGrupo(TxtCtd);

    setTabOrder(TxtOb[1], TxtOb[2]);
    setTabOrder(TxtOb[2], TxtCtd);
    setTabOrder(TxtCtd, BtnAumen);
    setTabOrder(BtnAumen, BtnDismin);
    setTabOrder(BtnDismin, BtnSalir);

    connect(BtnAumen, &QPushButton::clicked, this, [this] { ModificaPrecios(true); });
    connect(BtnDismin, &QPushButton::clicked, this, [this] { ModificaPrecios(false); });
    instalaTeclaPrevia(this);
}

void ArticulosPreciosFrm::ModificaPrecios(bool aumento)
{
    if (EnMarcha())
        return;
    // The box holds the regional decimal separator (the key filter puts it
    // there), so it is read regionally: "2,5" is two and a half, "0,5" a half.
    double porcentaje = 0;
    if (TxtCtd->text().isEmpty() || !LeeNumero(TxtCtd->text(), &porcentaje)) {
        MsgBox(QStringLiteral("Introduzca un tanto por ciento a aplicar"), vbInformation);
        return;
    }
    if (porcentaje == 0) {
        MsgBox(QStringLiteral("Aplicar un 0% no modificará nada."), vbInformation);
        return;
    }
    // Taking off more than the whole price would store prices below zero.
    if (!aumento && porcentaje > 100) {
        MsgBox(QStringLiteral("No se puede aplicar una disminución de más del 100%."), vbInformation);
        return;
    }
    lanza(QStringLiteral("¿Seguro que desea empezar el proceso?"), CambioPorcentaje(porcentaje, aumento));
}
