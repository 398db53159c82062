/*
 * Shows or prints one ticket of this till as a delivery note, using the invoice report with its
 * texts changed. The constructor builds the band of boxes and the viewer, and BtnRefrescar_Click
 * does the work: it reads the ticket, loads its lines into a new FacturaRpt, alters the title and
 * number fields, fills in the rest and passes the report to the viewer. The till is taken from
 * gbytNumCaja, so tickets of other tills are not found.
 */
#include "invoices/InfAlbaranFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "invoices/DocumentoFactura.h"
#include "invoices/PantallaDocumento.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "platform/VisorInforme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InfAlbaranFrm::InfAlbaranFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InfAlbaranFrm"));
    setWindowTitle(QStringLiteral("Impresión de Ticket como Albarán"));
    TxtNumFac = CajaNumeroDocumento(this, "TxtNumFac", 9);
    TxtAnho = CajaNumeroDocumento(this, "TxtAnho", 4);
    BtnRefrescar = BotonDocumento(this, "BtnRefrescar", QStringLiteral("&Refrescar Datos"));
    BtnSalir = BotonDocumento(this, "BtnSalir", QStringLiteral("&Cerrar"));
    auto* banda = new QHBoxLayout;
    banda->setContentsMargins(6, 0, 6, 0);
    banda->addWidget(new QLabel(QStringLiteral("Escriba el nº del ticket que desea imprimir y el año"), this));
    banda->addWidget(TxtNumFac);
    banda->addWidget(new QLabel(QStringLiteral("/"), this));
    banda->addWidget(TxtAnho);
    banda->addStretch();
    banda->addWidget(BtnRefrescar);
    banda->addWidget(BtnSalir);
    CRViewer1 = VisorDocumento(this, banda);
    setTabOrder(TxtNumFac, TxtAnho);
    setTabOrder(TxtAnho, BtnRefrescar);
    setTabOrder(BtnRefrescar, BtnSalir);
    connect(BtnRefrescar, &QPushButton::clicked, this, &InfAlbaranFrm::BtnRefrescar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    resize(Twips::APixeles(11000), Twips::APixeles(8000));
    // The current year is a starting value that the user or a calling window may overwrite.
    TxtAnho->setText(QString::number(Reloj::Hoy().year()));
    // Comes after the buttons exist, since eventFilter passes BtnRefrescar on to TeclaDocumento.
    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { CentraFormArriba(this, VentanaPrincipal()); }, false);
}

bool InfAlbaranFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key that TeclaDocumento reports as handled stops here; the others go on to QWidget.
    return TeclaDocumento(this, objeto, evento, BtnRefrescar) || QWidget::eventFilter(objeto, evento);
}

void InfAlbaranFrm::BtnRefrescar_Click()
{
    const QString numeroTexto = TxtNumFac->text().trimmed();
    const QString anhoTexto = TxtAnho->text().trimmed();
    if (numeroTexto.isEmpty() || anhoTexto.isEmpty()) {
        MsgBox(QStringLiteral("Escriba un nº de ticket y un año."), vbInformation);
        return;
    }
    bool numeroBien = false, anhoBien = false;
    // toInt reports failure for text that is no number and for values beyond 32 bits, such as
    // 99999999999, and returns 0; the flag is what tells that 0 from a typed one.
    const qint32 numero = numeroTexto.toInt(&numeroBien);
    const int anho = anhoTexto.toInt(&anhoBien);
    try {
        // Without two good numbers the database is not asked, and the empty result leads to the
        // same message as a ticket that does not exist.
        const std::optional<TicketDocumento> ticket =
            numeroBien && anhoBien ? LeeTicketDocumento(anho, gbytNumCaja, numero) : std::nullopt;
        // The message quotes the typed text, because numero is 0 after a failed conversion.
        if (!ticket) {
            MsgBox(QStringLiteral("No se encontró el número de Ticket ") + numeroTexto + QStringLiteral(" para el año ") + anhoTexto
                       + QStringLiteral(" y la caja nº ") + QString::number(gbytNumCaja) + QLatin1Char('.'),
                   vbInformation);
            return;
        }
        CursorEspera reloj;
        // A new report for each refresh, so texts and hidden fields set for an earlier ticket do
        // not carry over.
        m_rpt = std::make_shared<FacturaRpt>();
        Recordset lineas;
        AbreLineasDocumento(lineas, anho, gbytNumCaja, numero);
        // Must succeed before the report's fields are touched; on false, Error() holds the reason
        // to show.
        if (!m_rpt->Datos(lineas)) {
            MuestraFallo(m_rpt->Error());
            return;
        }
        lineas.Close();
        m_rpt->Objeto(QStringLiteral("TxtTitulo"))->setText(QStringLiteral("Albarán"));
        // The invoice number and its label are hidden because the ticket may have no invoice; the
        // invoice date fields are reused below for the date of the ticket.
        m_rpt->Objeto(QStringLiteral("LblNumFac"))->setSuppressed(true);
        m_rpt->Objeto(QStringLiteral("TxtNumFac"))->setSuppressed(true);
        m_rpt->Objeto(QStringLiteral("LblFechaFac"))->setText(QStringLiteral("Fecha Albarán"));
        m_rpt->Objeto(QStringLiteral("TxtFechaFac"))->setText(Formato::Formatea(ticket->fecha, QStringLiteral("dd/mm/yyyy")));
        RellenaDocumento(*m_rpt, *ticket, LeeTotalesDocumento(anho, gbytNumCaja, numero), false);
        MuestraDocumento(CRViewer1, m_rpt, mblnImprimir);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
}
