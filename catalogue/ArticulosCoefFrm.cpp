#include "catalogue/ArticulosCoefFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantallas.h"
#include "platform/Ajustes.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_PANTALLA(ArticulosCoefFrm, [] { return new ArticulosCoefFrm; });

ArticulosCoefFrm::ArticulosCoefFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArticulosCoefFrm"));
    setWindowTitle(QStringLiteral("Coeficiente"));

    auto* lblOb = new QLabel(QStringLiteral("Coeficiente (en %)"));
    lblOb->setObjectName(QStringLiteral("LblOb"));
    TxtOb = new QLineEdit;
    TxtOb->setObjectName(QStringLiteral("TxtOb"));
    TxtOb->setProperty("Index", 0);
    TxtOb->setMaxLength(6);
    TxtOb->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 230); }"));
    InstalaFiltro(TxtOb, Filtro::Decimal);
    InstalaSeleccionaTexto(TxtOb);
    lblOb->setBuddy(TxtOb);
    ChkRedondeo = new QCheckBox(QStringLiteral("Redondear a Unidad sin céntimos"));
    ChkRedondeo->setObjectName(QStringLiteral("ChkRedondeo"));
    auto* label1 = new QLabel(QStringLiteral(
        "Establezca un coeficiente por el que se multiplicará el precio de compra para obtener el precio de venta. Por "
        "ejemplo, si establece el 10% y el precio de compra es de 50, el precio de venta se calculará automáticamente a 55."));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);

    auto* fila = new QHBoxLayout;
    fila->addWidget(lblOb);
    fila->addWidget(TxtOb);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(fila);
    capa->addWidget(ChkRedondeo);
    capa->addWidget(label1);
    capa->addLayout(botones);

    connect(BtnAceptar, &QPushButton::clicked, this, &ArticulosCoefFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    TxtOb->setText(Formato::Numero(gsngCoefVenta, QString()));
    ChkRedondeo->setChecked(gblnCoefVentaRedondeo);
    adjustSize();
    CentraForm(this, VentanaPrincipal());
}

void ArticulosCoefFrm::BtnAceptar_Click()
{
    if (TxtOb->text().isEmpty())
        TxtOb->setText(QStringLiteral("0"));
    double coef = 0;
    if (!LeeNumero(TxtOb->text(), &coef) || coef < 0) {
        MsgBox(QStringLiteral("El coeficiente introducido no es válido."), vbInformation);
        TxtOb->setFocus();
        SeleccionaTexto(TxtOb);
        return;
    }
    // Kept as typed; a pasted text with thousands marks is kept as the plain
    // number instead, since start-up reads only a decimal mark.
    const QString texto = TxtOb->text().contains(QLatin1Char('.')) || TxtOb->text().contains(QLatin1Char(' '))
                              ? Formato::Numero(coef, QString())
                              : TxtOb->text();
    SaveSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta"), texto);
    SaveSetting(QStringLiteral("Config"), QStringLiteral("CoefVentaRedondeo"),
                ChkRedondeo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    gsngCoefVenta = coef;
    gblnCoefVentaRedondeo = ChkRedondeo->isChecked();
    accept();
}
