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
    const QString texto = TxtCtd->text();
    if (texto.isEmpty() || !LeeNumero(texto, &porcentaje)) {
        MsgBox(QStringLiteral("Introduzca un tanto por ciento a aplicar"), vbInformation);
        return;
    }
    // The key filter takes no sign, but a pasted one reaches the box: a
    // negative increase would lower prices past zero and a negative decrease
    // raise them.
    if (porcentaje < 0) {
        MsgBox(QStringLiteral("El tanto por ciento a aplicar debe ser un número positivo, escrito solo con cifras (no \"%1\").")
                   .arg(texto),
               vbInformation);
        TxtCtd->setFocus();
        TxtCtd->selectAll();
        return;
    }
    if (porcentaje == 0) {
        MsgBox(QStringLiteral("Aplicar un 0% no modificará nada."), vbInformation);
        return;
    }
    // Taking off the whole price or more would leave prices at zero or below.
    if (!aumento && porcentaje >= 100) {
        MsgBox(QStringLiteral("No se puede aplicar una disminución del 100% o más: los precios quedarían a cero o en negativo."),
               vbInformation);
        return;
    }
    lanza(QStringLiteral("¿Seguro que desea empezar el proceso?"), CambioPorcentaje(porcentaje, aumento));
}
