/*
 * Asks for the program password and tells the caller whether the user may go on. PideClave copies
 * gstrPalabraClave into gstrClaveComparar, and the dialog compares the typed text with that copy.
 * The answer travels through the global gblnClaveCorrecta, not through the result of exec():
 * accepting sets it to true, refusing sets it to false, and PideClave reads it and then clears it.
 */
#include "core/AccesoFrm.h"

#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccesoFrm::AccesoFrm(QWidget* parent) : QDialog(parent)
{
    // A dialog with a parent opens centred over it: the main window.
    setObjectName(QStringLiteral("AccesoFrm"));
    setWindowTitle(QStringLiteral("Introducir la CLAVE de ACCESO"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Contraseña"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtClave = new QLineEdit(this);
    TxtClave->setObjectName(QStringLiteral("TxtClave"));
    TxtClave->setEchoMode(QLineEdit::Password);
    TxtClave->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    TxtClave->setMaxLength(20);
    Label1->setBuddy(TxtClave);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Push buttons in a dialog are auto-default, so without this Cancelar would take over the
    // Enter key whenever it had the focus.
    BtnCancel->setAutoDefault(false);

    auto* linea = new QHBoxLayout;
    linea->addWidget(Label1);
    linea->addWidget(TxtClave, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancel);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(linea);
    todo->addLayout(botones);

    connect(BtnAceptar, &QPushButton::clicked, this, &AccesoFrm::BtnAceptar_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &AccesoFrm::BtnCancel_Click);
}

// Empties the field at each showing, so text typed earlier never reappears when the same instance
// is shown again.
void AccesoFrm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    TxtClave->clear();
    TxtClave->setFocus();
}

void AccesoFrm::BtnAceptar_Click()
{
    if (TxtClave->text() == gstrClaveComparar) {
        gblnClaveCorrecta = true;
        accept();
        return;
    }
    MsgBox(QStringLiteral("Contraseña no válida, vuelva a intentarlo."), vbOKOnly);
    // The dialog stays open with the rejected text selected, so the next key typed replaces it.
    TxtClave->setFocus();
    TxtClave->setSelection(0, int(TxtClave->text().size()));
}

void AccesoFrm::BtnCancel_Click()
{
    reject();
}

// Qt also calls reject() for Esc and the close box, so clearing the flag here covers those as well
// as the button.
void AccesoFrm::reject()
{
    gblnClaveCorrecta = false;
    QDialog::reject();
}

bool PideClave()
{
    // Tested first, so that this case refuses entry before the empty-password branch below could
    // let the user through.
    if (ClaveIlegible()) {
        MsgBox(QString::fromUtf8(MensajeClaveIlegible), vbExclamation);
        return false;
    }
    gstrClaveComparar = gstrPalabraClave;
    if (gstrClaveComparar.isEmpty()) {
        gblnClaveCorrecta = true;
    } else {
        AccesoFrm acceso(QApplication::activeWindow());
        acceso.exec();
    }
    // Read before the reset: the flag is global, and clearing it keeps one granted request from
    // counting for the next.
    const bool correcta = gblnClaveCorrecta;
    gblnClaveCorrecta = false;
    return correcta;
}
