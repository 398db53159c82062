/*
 * Builds a small modal dialog with two parallel lists kept on the same position, so a customer can
 * be found by either one. LlenaListas has to run before the dialog is shown, with lists of equal
 * length and order, since the position is all that links them. Accepting stores that position in
 * mSintIndex and rejecting stores -1.
 */
#include "sales/BuscarDNIFrm.h"

#include "core/GeneralMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString kFondoRequerido = QStringLiteral("QComboBox { background-color: #FFFFE6; }");

QLabel* etiqueta(const char* texto, int indice)
{
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setObjectName(QStringLiteral("LblOb"));
    // The labels share one object name; this property tells them apart.
    l->setProperty("Index", indice);
    return l;
}
}

BuscarDNIFrm::BuscarDNIFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BuscarDNIFrm"));
    setWindowTitle(QStringLiteral("Buscar Cliente por DNI"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    CmbDNI = new QComboBox;
    CmbDNI->setObjectName(QStringLiteral("CmbDNI"));
    CmbCli = new QComboBox;
    CmbCli->setObjectName(QStringLiteral("CmbCli"));
    for (QComboBox* c : {CmbDNI, CmbCli}) {
        c->setStyleSheet(kFondoRequerido);
        c->setMinimumContentsLength(30);
    }
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Keeps Cancelar from becoming the default button when it gets the focus.
    BtnCancelar->setAutoDefault(false);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(etiqueta("DNI", 2), 0, 0);
    rejilla->addWidget(CmbDNI, 0, 1);
    rejilla->addWidget(etiqueta("Cliente", 3), 1, 0);
    rejilla->addWidget(CmbCli, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addLayout(botones);
    setTabOrder(CmbDNI, CmbCli);
    setTabOrder(CmbCli, BtnAceptar);
    setTabOrder(BtnAceptar, BtnCancelar);

    // Either list chooses the same position in the other.
    connect(CmbDNI, &QComboBox::currentIndexChanged, CmbCli, &QComboBox::setCurrentIndex);
    // The pair does not loop, because the signal comes only on a real change: choosing 3 in one
    // list sets 3 in the other, whose signal then finds 3 already set.
    connect(CmbCli, &QComboBox::currentIndexChanged, CmbDNI, &QComboBox::setCurrentIndex);
    connect(BtnAceptar, &QPushButton::clicked, this, &BuscarDNIFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &BuscarDNIFrm::reject);
    CentraForm(this, VentanaPrincipal());
}

void BuscarDNIFrm::LlenaListas(const QStringList& dnis, const QStringList& nombres)
{
    // Both lists stay silent while they are refilled; otherwise a half-filled list would move the
    // other.
    const QSignalBlocker b1(CmbDNI);
    const QSignalBlocker b2(CmbCli);
    CmbDNI->clear();
    CmbCli->clear();
    CmbDNI->addItems(dnis);
    CmbCli->addItems(nombres);
    // Adding items to an empty combo box selects the first one, so the choice is cleared
    // explicitly.
    CmbDNI->setCurrentIndex(-1);
    CmbCli->setCurrentIndex(-1);
}

void BuscarDNIFrm::BtnAceptar_Click()
{
    // With nothing chosen this is -1 although the dialog is accepted, so callers must test
    // mSintIndex and not just the dialog's result.
    mSintIndex = CmbDNI->currentIndex();
    accept();
}

void BuscarDNIFrm::reject()
{
    // Clears a position left by an earlier accept when the same dialog is shown again.
    mSintIndex = -1;
    QDialog::reject();
}
