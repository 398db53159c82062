/*
 * Dialog that shows the opening float of the till gbytNumCaja and stores the amount typed over it.
 * The constructor builds the widgets and then runs carga, which reads the float or creates the
 * till's row. Accepting checks the text, writes it with GrabaApertura and closes the dialog only
 * once the write has succeeded. If loading fails, accepting stays disabled and the user can only
 * cancel.
 */
#include "till/AperturaCajaFrm.h"

#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "core/ControlesAjustes.h"
#include "till/AperturaDatos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_PANTALLA(AperturaCajaFrm, [] { return new AperturaCajaFrm; });

namespace {
constexpr int PaginaAyuda = 17;
}

AperturaCajaFrm::AperturaCajaFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AperturaCajaFrm"));
    setWindowTitle(QStringLiteral("Apertura de Caja"));

    LblOb = new QLabel(QStringLiteral("Introduzca la cantidad con la que se apertura la caja"));
    LblOb->setObjectName(QStringLiteral("LblOb"));
    TxtOb = new QLineEdit;
    TxtOb->setObjectName(QStringLiteral("TxtOb"));
    TxtOb->setProperty("Index", 0);
    TxtOb->setAlignment(Qt::AlignCenter);
    TxtOb->setMaxLength(9);
    TxtOb->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 230); }"));
    InstalaFiltro(TxtOb, Filtro::Decimal);
    InstalaSeleccionaTexto(TxtOb);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // cancel instead of accept.
    BtnCancel->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancel);
    // The widgets were made without a parent; this layout hands them to the dialog, which then
    // deletes them.
    auto* capa = new QVBoxLayout(this);
    LblOb->setBuddy(TxtOb);
    capa->addWidget(LblOb);
    capa->addWidget(TxtOb);
    capa->addLayout(botones);

    connect(BtnAceptar, &QPushButton::clicked, this, &AperturaCajaFrm::BtnAceptar_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    instalaTeclaPrevia(this);

    // Must come last: carga fills TxtOb, may disable BtnAceptar and sizes the dialog to its
    // finished layout.
    carga();
}

// The till's row is created as soon as the screen opens, so that the closing
// always finds one.
void AperturaCajaFrm::carga()
{
    CursorEspera espera;
    adjustSize();
    CentraForm(this, VentanaPrincipal());
    try {
        // Thrown inside the try so that a missing connection ends in the same catch as a failed
        // query.
        if (!gConexion)
            throw ErrorBD(3704, QStringLiteral("La conexión con la base de datos está cerrada."));
        const std::optional<Importe> apertura = LeeApertura(*gConexion, gbytNumCaja);
        // With no row yet, one is created and the box stays empty; a stored float is shown
        // instead.
        if (!apertura)
            CreaApertura(*gConexion, gbytNumCaja);
        else
            TxtOb->setText(apertura->Formatea(QString()));
    } catch (const ErrorBD& e) {
        BtnAceptar->setEnabled(false);
        MuestraErrorCapturado(e);
    }
}

void AperturaCajaFrm::BtnAceptar_Click()
{
    // The method can also be invoked without the button, so the state carga left is checked again
    // before gConexion is used.
    if (!BtnAceptar->isEnabled())
        return;
    int vacio = 0;
    if (HayCampoVacio(this, QStringLiteral("TxtOb"), vacio)) {
        MsgBox(QStringLiteral("No puede quedar ningún campo vacío."), vbInformation);
        TxtOb->setFocus();
        return;
    }
    // The box's keys take no sign, but a pasted one gets in: a float is money
    // put in the drawer and is never below 0.
    const std::optional<Importe> apertura = Importe::Lee(TxtOb->text());
    // Text that cannot be read gives no value and is tested first, before the dereference. An
    // amount of 0 is accepted.
    if (!apertura || *apertura < Importe()) {
        MsgBox(QStringLiteral("La cantidad introducida no es válida."), vbInformation);
        TxtOb->setFocus();
        SeleccionaTexto(TxtOb);
        return;
    }
    try {
        // Declared inside the try, so it is destroyed before the catch shows its message.
        CursorEspera espera;
        GrabaApertura(*gConexion, gbytNumCaja, *apertura);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    accept();
}

bool AperturaCajaFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // F1 is consumed here after opening the help page; other events go on to QDialog.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        MuestraAyuda(PaginaAyuda);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
