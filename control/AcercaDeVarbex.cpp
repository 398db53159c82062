/*
 * Builds a plain dialog of one label above an OK button; both are children of the dialog, so Qt
 * deletes them with it, and OK does no more than close it as accepted.
 */
#include "AcercaDeVarbex.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AcercaDeVarbex::AcercaDeVarbex(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AcercaDeVarbex"));
    setWindowTitle(QStringLiteral("About Varbex Control"));
    auto* texto = new QLabel(QStringLiteral("Varbex Control\nVersion 1.5.3\n\nDraws barcode symbols for labels."), this);
    texto->setObjectName(QStringLiteral("LblAcerca"));
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(texto);
    capa->addWidget(botones);
}
