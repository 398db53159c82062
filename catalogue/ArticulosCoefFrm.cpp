/*
 * Asks for the percentage by which a purchase price is raised to propose a sale price, and whether
 * that proposal is rounded. The boxes are filled from the globals gsngCoefVenta and
 * gblnCoefVentaRedondeo when the dialog is first shown, and accepting writes the values to the
 * settings store and back to the same globals. The article screen reads those globals when a
 * purchase price is validated, so a new coefficient counts from the next one. Cancelling changes
 * neither place.
 */
#include "catalogue/ArticulosCoefFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "platform/Ajustes.h"
#include "platform/Formato.h"
#include "platform/Regional.h"
#include "settings/ControlesAjustes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ArticulosCoefFrm::ArticulosCoefFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArticulosCoefFrm"));
    setWindowTitle(QStringLiteral("Coeficiente"));
    auto* capas = new QVBoxLayout(this);
    auto* explicacion = new QLabel(QStringLiteral(
        "Establezca un coeficiente por el que se multiplicará el precio de compra para obtener el precio de venta. "
        "Por ejemplo, si establece el 10% y el precio de compra es de 50, el precio de venta se calculará "
        "automáticamente a 55."), this);
    explicacion->setObjectName(QStringLiteral("Label1"));
    explicacion->setWordWrap(true);
    capas->addWidget(explicacion);

    auto* fila = new QHBoxLayout;
    TxtOb = CreaCajaArray("TxtOb", 0, QString(), 6, this);
    FondoColor(TxtOb, QColor(255, 255, 230));
    InstalaFiltro(TxtOb, Filtro::Decimal);
    InstalaSeleccionaTexto(TxtOb);
    QLabel* etiqueta = CreaEtiquetaArray("LblOb", 0, QStringLiteral("Coeficiente (en %)"), this);
    etiqueta->setBuddy(TxtOb);
    fila->addWidget(etiqueta);
    fila->addWidget(TxtOb);
    capas->addLayout(fila);
    ChkRedondeo = new QCheckBox(QStringLiteral("Redondear a Unidad sin céntimos"), this);
    ChkRedondeo->setObjectName(QStringLiteral("ChkRedondeo"));
    capas->addWidget(ChkRedondeo);

    auto* botones = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Enter presses nothing here; Esc is Cancelar.
    for (QPushButton* b : {BtnAceptar, BtnCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        botones->addWidget(b);
    }
    capas->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, &ArticulosCoefFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void ArticulosCoefFrm::showEvent(QShowEvent* evento)
{
    // A dialog can be shown more than once: the flag keeps a later show from overwriting what the
    // user has typed and from centring the window again.
    if (!m_cargado) {
        m_cargado = true;
        CentraForm(this, VentanaPrincipal());
        // QString::number writes a point, so it is changed for the regional separator, the form in
        // which the user types the number.
        TxtOb->setText(QString::number(gsngCoefVenta, 'g', 15).replace(QLatin1Char('.'), Regional::SeparadorDecimal()));
        ChkRedondeo->setChecked(gblnCoefVentaRedondeo);
    }
    QDialog::showEvent(evento);
}

bool ArticulosCoefFrm::BtnAceptar_Click()
{
    // An empty box counts as 0, that is, no increase over the purchase price.
    if (TxtOb->text().isEmpty())
        TxtOb->setText(QStringLiteral("0"));
    double coeficiente = 0;
    // The check comes before both SaveSetting calls, so a refused text leaves the store and the
    // globals as they were. Zero passes; a negative number does not.
    if (!LeeNumero(TxtOb->text(), &coeficiente) || coeficiente < 0) {
        // A lone separator gets through the key filter: it is not stored.
        QApplication::beep();
        TxtOb->setFocus();
        SeleccionaTexto(TxtOb);
        return false;
    }
    // The store gets the text as it stands in the box, while the global below gets the number read
    // from it.
    SaveSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta"), TxtOb->text());
    SaveSetting(QStringLiteral("Config"), QStringLiteral("CoefVentaRedondeo"), ChkRedondeo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    gsngCoefVenta = coeficiente;
    gblnCoefVentaRedondeo = ChkRedondeo->isChecked();
    accept();
    return true;
}
