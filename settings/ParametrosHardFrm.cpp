/*
 * Lets the user view and change the hardware settings: ports, their parameters, drawer codes and
 * till number. The constructor builds the controls, then carga reads the PARAMETROS_HARD row, or
 * the defaults when there is none, and hands the values to muestra. Choosing a list entry, by hand
 * or from muestra, runs CmbPuerto_Click, which shows, hides or refills the parameter boxes. On
 * saving, valores gathers the controls, CompruebaParametrosHard checks them and
 * GrabaParametrosHard writes them. Controls and columns are matched by index throughout, so their
 * order must agree with ColumnasTxtsHard and ColumnasPuertosHard.
 */
#include "settings/ParametrosHardFrm.h"

#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Ajustes.h"
#include "platform/ErrorBD.h"
#include "platform/Mensajes.h"
#include "core/ControlesAjustes.h"
#include "core/FilaUnica.h"
#include "settings/ParametrosHardDatos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGISTRA_PANTALLA(ParametrosHardFrm, [] { return new ParametrosHardFrm; });

namespace {
// NumCaja must stay 13, because CompruebaParametrosHard reports a bad till number with that index.
// Impresora, Cajon and Display are positions in CmbPuerto and in ValoresParametrosHard::puertos
// alike.
enum { PaginaAyuda = 16, NumCaja = 13, Impresora = 0, Cajon = 1, Display = 2 };
const QString kSerie = QStringLiteral("9600,N,8,1");
const QString kParametrosCom = QStringLiteral("Parámetros del puerto COM");
// Used for reading only. GrabaParametrosHard spells the same table name itself, so the two must
// change together.
const QString kTabla = QStringLiteral("PARAMETROS_HARD");
}

ParametrosHardFrm::ParametrosHardFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ParametrosHardFrm"));
    setWindowTitle(QStringLiteral("Configuración del Hardware de la Aplicación"));

    const QStringList columnas = ColumnasTxtsHard();
    for (int i = 0; i < 13; ++i)
        Txts << CreaCajaArray("Txts", i, columnas.at(i), i < 3 ? 20 : 3, this);
    // The till number follows the 13 column boxes and is not in ColumnasTxtsHard, since its value
    // goes to this machine's settings store and not to the shared row.
    Txts << CreaCajaArray("Txts", NumCaja, QStringLiteral("NUM_CAJA"), 2, this);
    // Boxes 0 to 2 stay out of the filter because they take text such as 9600,N,8,1 or a file
    // name. CompruebaParametrosHard still tests the till number and the drawer codes on saving.
    for (int i = 3; i <= NumCaja; ++i)
        InstalaFiltro(Txts[i], Filtro::Numero);
    for (QLineEdit* caja : Txts) {
        FondoInformacion(caja);
        InstalaSeleccionaTexto(caja);
    }

    // These texts are what the row stores and what muestra looks up, and CmbPuerto_Click searches
    // them for COM, LPT and USB. Rewording an entry would leave rows already stored without a
    // match.
    const QStringList listas[] = {
        {"LPT1", "COM1", "COM2", "COM3", "COM4", "USB", "Archivo Texto"},
        {QStringLiteral("Sin Cajón"), "Impresora", "COM1", "COM2", "COM3", "COM4"},
        {"Sin Display", "COM1", "COM2", "COM3", "COM4"},
    };
    const char* titulos[] = {"Impresora de Tickets en", "Cajón en", "Display en"};
    for (int i = 0; i < 3; ++i) {
        auto* lista = new QComboBox(this); // pick-only: no free text
        PonEnArray(lista, "CmbPuerto", i);
        lista->setProperty("Tag", ColumnasPuertosHard().at(i));
        lista->addItems(listas[i]);
        // Adding items to an empty list selects the first one, so the selection is cleared to tell
        // "nothing chosen" from a real choice. The signal is connected after this, so filling the
        // list does not run the port rule.
        lista->setCurrentIndex(-1);
        FondoInformacion(lista);
        CmbPuerto << lista;
        Lbl << CreaEtiquetaArray("Lbl", i, QString::fromUtf8(titulos[i]), this);
        connect(lista, &QComboBox::currentIndexChanged, this, [this, i] { CmbPuerto_Click(i); });
    }
    // Caption 0 starts empty because its wording depends on the printer port; CmbPuerto_Click
    // fills it in.
    Lbls << CreaEtiquetaArray("Lbls", 0, QString(), this) << CreaEtiquetaArray("Lbls", 1, kParametrosCom, this)
         << CreaEtiquetaArray("Lbls", 2, kParametrosCom, this)
         << CreaEtiquetaArray("Lbls", 3, QStringLiteral("Parámetros apertura cajón"), this)
         << CreaEtiquetaArray("Lbls", 4, QStringLiteral("Parámetros del display"), this);

    Txts[NumCaja]->setToolTip(QStringLiteral("Número asigando a la caja en la que está instalado el programa. No debe coincidir con ninguna otra caja si a realizado una instalación en RED."));
    CmbPuerto[Impresora]->setToolTip(QStringLiteral("Puerto en el que va instalada la impresora de tickets"));
    CmbPuerto[Display]->setToolTip(QStringLiteral("Puerto en el que va instalado el display"));
    Txts[0]->setToolTip(QStringLiteral("Son los parámetros necesarios para el puerto de comunicaciones o el tipo de impresora elegido"));
    for (int i : {1, 2, 8, 9, 10, 11, 12})
        Txts[i]->setToolTip(QStringLiteral("Son los parámetros necesarios para el puerto de comunicaciones"));
    for (int i = 3; i <= 7; ++i)
        Txts[i]->setToolTip(QStringLiteral("Son los parámetros necesarios para la apertura del cajón"));

    BtnGrabar = new QPushButton(QStringLiteral("&Grabar"), this);
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setDefault(true);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    // Without this, the button would take over Enter when it has the focus; Enter is kept for
    // BtnGrabar.
    BtnSalir->setAutoDefault(false);

    auto* rejilla = new QGridLayout;
    auto* numCaja = new QLabel(QStringLiteral("Número de Caja"), this);
    numCaja->setBuddy(Txts[NumCaja]);
    rejilla->addWidget(numCaja, 0, 0);
    rejilla->addWidget(Txts[NumCaja], 0, 1);
    for (int i = 0; i < 3; ++i) {
        Lbl[i]->setBuddy(CmbPuerto[i]);
        Lbls[i]->setBuddy(Txts[i]);
        rejilla->addWidget(Lbl[i], i + 1, 0);
        rejilla->addWidget(CmbPuerto[i], i + 1, 1);
        rejilla->addWidget(Lbls[i], i + 1, 2);
        rejilla->addWidget(Txts[i], i + 1, 3);
    }
    // Two rows of five code boxes: fila 0 takes Txts 3 to 7 and fila 1 takes Txts 8 to 12, under
    // captions 3 and 4.
    for (int fila = 0; fila < 2; ++fila) {
        auto* codigos = new QHBoxLayout;
        for (int i = 3 + 5 * fila; i < 8 + 5 * fila; ++i)
            codigos->addWidget(Txts[i]);
        Lbls[3 + fila]->setBuddy(Txts[3 + 5 * fila]);
        rejilla->addWidget(Lbls[3 + fila], 4 + fila, 0);
        rejilla->addLayout(codigos, 4 + fila, 1, 1, 3);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnGrabar);
    botones->addWidget(BtnSalir);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addLayout(botones);

    // The display is kept but never offered: its list and caption stay hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl[Display], CmbPuerto[Display], Lbls[2], Txts[2], Lbls[4]})
        w->setVisible(false);
    for (int i = 8; i <= 12; ++i)
        Txts[i]->setVisible(false);

    // Hidden boxes stay in the chain and Qt skips them while tabbing, so one order serves every
    // choice of port.
    QList<QWidget*> orden{Txts[NumCaja], CmbPuerto[0], Txts[0], CmbPuerto[1], Txts[1], CmbPuerto[2], Txts[2]};
    for (int i = 3; i <= 12; ++i)
        orden << Txts[i];
    orden << BtnGrabar << BtnSalir;
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    connect(BtnGrabar, &QPushButton::clicked, this, &ParametrosHardFrm::BtnGrabar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);

    // F1 wherever the focus is.
    instalaTeclaPrevia(this);

    // Loading must wait until all captions and boxes exist, because selecting a port runs
    // CmbPuerto_Click, which uses them. The size is adjusted afterwards, when it is settled which
    // controls are visible.
    carga();
    adjustSize();
    CentraForm(this, nullptr);
    Txts[NumCaja]->setFocus();
}

bool ParametrosHardFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        MuestraAyuda(PaginaAyuda);
        // Returning true stops the key here, so the focused control does not handle F1 as well.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void ParametrosHardFrm::muestra(const ValoresParametrosHard& v)
{
    for (int i = 0; i < 3; ++i) {
        const int pos = CmbPuerto[i]->findText(v.puertos[size_t(i)], Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The match is exact and case-sensitive, so "com1" is not found. No list has an empty
        // entry, so an empty or Null column also gives -1 and gets the second message.
        if (pos < 0 && !v.puertos[size_t(i)].isEmpty())
            MuestraFallo(QStringLiteral("El valor \"%1\" de %2 no está en la lista.").arg(v.puertos[size_t(i)], ColumnasPuertosHard().at(i)));
        else if (pos < 0)
            MuestraFallo(QStringLiteral("Uso no válido de Null (%1)").arg(ColumnasPuertosHard().at(i)));
        // With -1 the list shows no choice and CmbPuerto_Click returns at once. The list's text is
        // then empty, which CompruebaParametrosHard refuses for the printer and the drawer.
        CmbPuerto[i]->setCurrentIndex(pos);
    }
    // The stored parameters replace the defaults the port rule put there.
    for (int i = 0; i < 13; ++i)
        Txts[i]->setText(v.txts[size_t(i)]);
    Txts[NumCaja]->setText(v.numCaja);
}

// If reading the row throws ErrorBD, the error is shown and the dialog still opens, with no port
// selected.
void ParametrosHardFrm::carga()
{
    try {
        const std::optional<QVariantMap> fila = LeeFilaUnica(*gConexion, kTabla);
        if (!fila) {
            muestra(ParametrosHardPorDefecto()); // the settings store is not read for a new row
            return;
        }
        ValoresParametrosHard v;
        for (int i = 0; i < 3; ++i)
            v.puertos[size_t(i)] = fila->value(ColumnasPuertosHard().at(i)).toString();
        for (int i = 0; i < 13; ++i)
            v.txts[size_t(i)] = fila->value(ColumnasTxtsHard().at(i)).toString();
        // The row's own NUM_CAJA is not used: it is written as 1 for every till, while the real
        // number belongs to this machine.
        v.numCaja = GetSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), QStringLiteral("1"));
        muestra(v);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
}

void ParametrosHardFrm::CmbPuerto_Click(int indice)
{
    // Clearing a selection also emits the signal, with index -1, and there is no port to apply
    // then.
    if (indice < 0 || indice >= CmbPuerto.size() || CmbPuerto[indice]->currentIndex() < 0)
        return;
    const QString puerto = CmbPuerto[indice]->currentText();
    const bool com = puerto.contains(QLatin1String("COM"));
    switch (indice) {
    case Impresora:
        if (puerto.contains(QLatin1String("LPT"))) {
            Lbls[0]->setVisible(false);
            Txts[0]->setVisible(false);
            // An LPT printer has no parameter, so the old one is emptied and not just hidden;
            // valores reads hidden boxes too.
            Txts[0]->clear();
            return;
        }
        if (com) {
            Lbls[0]->setText(kParametrosCom);
            // Each change of printer port overwrites the parameter, even one typed by hand,
            // because a serial setting, a font size and a file name cannot stand in for one
            // another.
            Txts[0]->setText(kSerie);
        } else if (puerto.contains(QLatin1String("USB"))) {
            Lbls[0]->setText(QStringLiteral("Tamaño de la fuente de letra"));
            Txts[0]->setText(QStringLiteral("7"));
        } else {
            Lbls[0]->setText(QStringLiteral("Nombre del archivo de Texto"));
            Txts[0]->setText(QStringLiteral("Impresion.txt"));
        }
        Lbls[0]->setVisible(true);
        Txts[0]->setVisible(true);
        break;
    case Cajon: {
        // A drawer on a COM port needs port parameters and opening codes; one on "Impresora" needs
        // only the codes; "Sin Cajón" hides both. Their texts are left alone, so switching back
        // brings them up again.
        const bool codigos = com || puerto == QLatin1String("Impresora");
        Lbls[1]->setVisible(com);
        Txts[1]->setVisible(com);
        Lbls[3]->setVisible(codigos);
        for (int i = 3; i <= 7; ++i)
            Txts[i]->setVisible(codigos);
        break;
    }
    case Display:
        Lbls[2]->setVisible(com);
        Txts[2]->setVisible(com);
        Lbls[4]->setVisible(com);
        for (int i = 8; i <= 12; ++i)
            Txts[i]->setVisible(com);
        break;
    }
}

// Hidden boxes are included, so the codes of a drawer set to "Sin Cajón" are still checked and
// stored.
ValoresParametrosHard ParametrosHardFrm::valores() const
{
    ValoresParametrosHard v;
    v.numCaja = Txts[NumCaja]->text();
    for (int i = 0; i < 3; ++i)
        v.puertos[size_t(i)] = CmbPuerto[i]->currentText();
    for (int i = 0; i < 13; ++i)
        v.txts[size_t(i)] = Txts[i]->text();
    return v;
}

void ParametrosHardFrm::BtnGrabar_Click()
{
    const ValoresParametrosHard v = valores();
    int indice = NumCaja;
    const QString fallo = CompruebaParametrosHard(v, &indice);
    if (!fallo.isEmpty()) {
        MsgBox(fallo, vbInformation);
        // Indices from 14 up mean a port list and lower ones a box: 15 gives CmbPuerto[1], the
        // drawer, while 5 gives Txts[5].
        QWidget* culpable = indice >= IndiceListaPuerto(0) ? static_cast<QWidget*>(CmbPuerto[indice - IndiceListaPuerto(0)])
                                                           : Txts[indice];
        // A drawer code is checked even while its box is hidden, and a hidden box cannot usefully
        // take the focus.
        if (culpable->isVisible())
            culpable->setFocus();
        return;
    }
    try {
        GrabaParametrosHard(*gConexion, v);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return; // nothing stored; the screen keeps what was typed
    }
    MsgBox(QStringLiteral("Datos actualizados. Reinicie la aplicación para que los cambios surtan efecto."), vbInformation,
           QStringLiteral("Configuración de la Aplicación"));
    accept();
}
