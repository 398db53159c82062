/*
 * Shows or prints a stored invoice, on a full or half page and titled as an invoice or a delivery
 * note. BtnRefrescar_Click takes the number, year and series from the boxes and calls muestra,
 * which finds the invoice, then its ticket, and builds a report from the ticket's lines and
 * totals. After a document has been shown, muestra remembers which one it was, and redibuja uses
 * that to rebuild it when a check box changes. The half-page choice is kept in the settings
 * between windows: carga reads it and closeEvent writes it.
 */
#include "invoices/InfFacturaFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "invoices/DocumentoFactura.h"
#include "invoices/PantallaDocumento.h"
#include "platform/Ajustes.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "platform/VisorInforme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_PANTALLA(InfFacturaFrm, [] { return new InfFacturaFrm; });

InfFacturaFrm::InfFacturaFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InfFacturaFrm"));
    setWindowTitle(QStringLiteral("Impresión de Factura"));

    TxtNumFac = CajaNumeroDocumento(this, "TxtNumFac", 9);
    TxtAnho = CajaNumeroDocumento(this, "TxtAnho", 4);
    CmbSerie = new QComboBox(this);
    CmbSerie->setObjectName(QStringLiteral("CmbSerie"));
    // Series A must stay first, because carga selects index 0 as the default.
    CmbSerie->addItems({QStringLiteral("A"), QStringLiteral("B")});
    CmbSerie->setToolTip(QStringLiteral("Las facturas normales son serie A, los abonos o facturas de rectificación son serie B"));
    ChkCorto = new QCheckBox(QStringLiteral("Media página"), this);
    ChkCorto->setObjectName(QStringLiteral("ChkCorto"));
    ChkCorto->setToolTip(QStringLiteral("Si se marca esta opción, la factura se imprime sólo en tamaño de medio folio y más pequeña "
                                        "(15x15 cms)"));
    ChkAlbaran = new QCheckBox(QStringLiteral("Mostrar Albarán"), this);
    ChkAlbaran->setObjectName(QStringLiteral("ChkAlbaran"));
    ChkAlbaran->setToolTip(QStringLiteral("Si se marca esta opción, en lugar de FACTURA se muestra la palabra ALBARÁN"));
    BtnRefrescar = BotonDocumento(this, "BtnRefrescar", QStringLiteral("&Refrescar Datos"));
    BtnSalir = BotonDocumento(this, "BtnSalir", QStringLiteral("&Cerrar"));

    // Two lines, so the window fits a 1024-pixel display: what to print, then how.
    auto* documento = new QHBoxLayout;
    documento->addWidget(new QLabel(QStringLiteral("Escriba el nº de la factura que desea imprimir y el año"), this));
    documento->addWidget(TxtNumFac);
    documento->addWidget(new QLabel(QStringLiteral("/"), this));
    documento->addWidget(TxtAnho);
    documento->addSpacing(12);
    documento->addWidget(new QLabel(QStringLiteral("Serie"), this));
    documento->addWidget(CmbSerie);
    documento->addStretch();
    documento->addWidget(BtnRefrescar);
    auto* forma = new QHBoxLayout;
    forma->addWidget(ChkCorto);
    forma->addWidget(ChkAlbaran);
    forma->addStretch();
    forma->addWidget(BtnSalir);
    auto* banda = new QVBoxLayout;
    banda->setContentsMargins(6, 0, 6, 0);
    banda->addLayout(documento);
    banda->addLayout(forma);
    CRViewer1 = VisorDocumento(this, banda);

    setTabOrder(TxtNumFac, TxtAnho);
    setTabOrder(TxtAnho, CmbSerie);
    setTabOrder(CmbSerie, ChkCorto);
    setTabOrder(ChkCorto, ChkAlbaran);
    setTabOrder(ChkAlbaran, BtnRefrescar);
    setTabOrder(BtnRefrescar, BtnSalir);

    connect(BtnRefrescar, &QPushButton::clicked, this, &InfFacturaFrm::BtnRefrescar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    resize(Twips::APixeles(11000), Twips::APixeles(8000));
    // Runs before the check boxes are connected, so restoring their state does not call redibuja.
    carga();
    connect(ChkCorto, &QCheckBox::toggled, this, &InfFacturaFrm::redibuja);
    connect(ChkAlbaran, &QCheckBox::toggled, this, &InfFacturaFrm::redibuja);
    instalaTeclaPrevia(this);
    // The height is set before centring, so that the position is worked out from the final size.
    alMostrarPorPrimeraVez(this,
                           [this] {
                               AltoDocumento(this);
                               CentraFormArriba(this, VentanaPrincipal());
                           },
                           false);
}

// Starting state of the window: showing and not printing, series A, the current year and the
// remembered page size.
void InfFacturaFrm::carga()
{
    mblnImprimir = false;
    CmbSerie->setCurrentIndex(0);
    TxtAnho->setText(QString::number(Reloj::Hoy().year()));
    // Any number other than 0 ticks the box; an empty or non-numeric setting converts to 0 and
    // leaves it clear.
    ChkCorto->setChecked(GetSetting(QStringLiteral("Config"), QStringLiteral("FacturasCortas"), QStringLiteral("0")).trimmed().toInt() != 0);
    // Unlike the page size, the delivery note title is not remembered, so a new window starts with
    // the invoice title.
    ChkAlbaran->setChecked(false);
}

bool InfFacturaFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    return TeclaDocumento(this, objeto, evento, BtnRefrescar) || QWidget::eventFilter(objeto, evento);
}

void InfFacturaFrm::closeEvent(QCloseEvent* evento)
{
    // Written as "1" or "0", the form carga reads back; it is saved on closing and not at each
    // click.
    SaveSetting(QStringLiteral("Config"), QStringLiteral("FacturasCortas"), ChkCorto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QWidget::closeEvent(evento);
}

void InfFacturaFrm::BtnRefrescar_Click()
{
    muestra(TxtNumFac->text().trimmed(), TxtAnho->text().trimmed(), CmbSerie->currentText());
}

// Works from the remembered invoice and not from the boxes. With 120 on show and 121 just typed,
// ticking a box redraws 120; 121 waits for the refresh button. Before a first document there is
// nothing to redraw.
void InfFacturaFrm::redibuja()
{
    if (!m_numeroMostrado.isEmpty())
        muestra(m_numeroMostrado, m_anhoMostrado, m_serieMostrada, false); // its warning was given
}

// Each step depends on the one before: the invoice gives the till and ticket number, these give
// the ticket, and these again select the lines and totals. A failed step tells the user and
// returns before the remembered invoice is changed.
void InfFacturaFrm::muestra(const QString& numeroTexto, const QString& anhoTexto, const QString& serie, bool avisar)
{
    if (numeroTexto.isEmpty() || anhoTexto.isEmpty()) {
        MsgBox(QStringLiteral("Escriba un nº de factura y un año."), vbInformation);
        return;
    }
    bool numeroBien = false, anhoBien = false;
    // 64 bits for the invoice number, as in AnulaUltimaFactura; text that does not convert clears
    // the flag.
    const qint64 numero = numeroTexto.toLongLong(&numeroBien);
    const int anho = anhoTexto.toInt(&anhoBien);
    try {
        // A text that is no number (a caller's slip) finds no invoice.
        const std::optional<FacturaGuardada> factura =
            numeroBien && anhoBien ? LeeFacturaGuardada(anho, numero, serie) : std::nullopt;
        if (!factura) {
            MsgBox(QStringLiteral("No se encontró el número de Factura ") + numeroTexto + QStringLiteral(" serie ") + serie
                       + QStringLiteral(" para el año ") + anhoTexto + QLatin1Char('.'),
                   vbInformation);
            return;
        }
        // A notice and no refusal: the invoice of another till is still shown, and the reads below
        // use factura->caja in place of this till's number.
        if (avisar && factura->caja != gbytNumCaja)
            MsgBox(QStringLiteral("Mensaje de aviso:\nLa factura existe, pero fue creada desde la caja nº ")
                       + QString::number(factura->caja) + QStringLiteral(" y este puesto tiene el nº de caja ")
                       + QString::number(gbytNumCaja),
                   vbInformation);
        // The ticket is looked up in the invoice's own year, so a ticket stored under another year
        // would not be found.
        const std::optional<TicketDocumento> ticket = LeeTicketDocumento(anho, factura->caja, factura->ticket);
        if (!ticket) {
            MsgBox(QStringLiteral("No se encontró el número de Ticket ") + QString::number(factura->ticket) + QStringLiteral(" para el año ")
                       + anhoTexto + QStringLiteral(" y la caja nº ") + QString::number(factura->caja)
                       + QStringLiteral(" correspondiente a la factura seleccionada."),
                   vbInformation);
            return;
        }
        CursorEspera reloj;
        // A reference to the member for the chosen layout, so the assignment below fills
        // m_rptCorta when the box is ticked and m_rptFactura otherwise; the other member keeps its
        // last report.
        std::shared_ptr<FacturaRpt>& rpt = ChkCorto->isChecked() ? m_rptCorta : m_rptFactura;
        rpt = ChkCorto->isChecked() ? std::make_shared<FacturaCortaRpt>() : std::make_shared<FacturaRpt>();
        Recordset lineas;
        AbreLineasDocumento(lineas, anho, factura->caja, factura->ticket);
        // Loads the lines into the report; on false nothing is passed to the viewer and the
        // remembered invoice stays as it was.
        if (!rpt->Datos(lineas)) {
            MuestraFallo(rpt->Error());
            return;
        }
        lineas.Close();
        RellenaDocumento(*rpt, *ticket, LeeTotalesDocumento(anho, factura->caja, factura->ticket), true);
        // Series B is marked on the number itself: 57 prints as "57B" in series B and as "57" in
        // series A. The text is used as typed, so leading zeros stay.
        rpt->Objeto(QStringLiteral("TxtNumFac"))->setText(numeroTexto + (serie == QLatin1String("B") ? QStringLiteral("B") : QString()));
        // The date of the invoice, which may differ from the ticket's.
        rpt->Objeto(QStringLiteral("TxtFechaFac"))->setText(Formato::Formatea(factura->fecha, QStringLiteral("dd/mm/yyyy")));
        // Needs no else branch: the report is new each time, so without the tick its own title
        // stands.
        if (ChkAlbaran->isChecked())
            rpt->Objeto(QStringLiteral("TxtTitulo"))->setText(QStringLiteral("Albarán"));
        MuestraDocumento(CRViewer1, rpt, mblnImprimir);
        // Recorded after the document was handed over, so an error above leaves the earlier
        // invoice for redibuja. When called from there, the arguments are these same members and
        // the assignments change nothing.
        m_numeroMostrado = numeroTexto;
        m_anhoMostrado = anhoTexto;
        m_serieMostrada = serie;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // the viewer keeps what it showed
    }
}
