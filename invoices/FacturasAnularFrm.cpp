#include "invoices/FacturasAnularFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "invoices/FacturasDatos.h"
#include "invoices/ListaFacturas.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_PANTALLA(FacturasAnularFrm, [] { return new FacturasAnularFrm; });

FacturasAnularFrm::FacturasAnularFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FacturasAnularFrm"));
    setWindowTitle(QStringLiteral("Anular Última Factura Realizada"));
    auto* titulo = new QLabel(QStringLiteral("Aquí puede anular la última factura realizada por si fue un error"), this);
    CmbSerie = CreaSerieFacturas(this);
    auto* marco = new QGroupBox(QStringLiteral("Datos de las 5 últimas facturas realizadas"), this);
    DBGridDatos = GridFacturas(marco, &m_rs, &m_modelo, 1345, 2890);
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);
    BtnAceptar = new QPushButton(QStringLiteral("&Anular Última"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnFactura = new QPushButton(QStringLiteral("&Ver Factura"), this);
    BtnFactura->setObjectName(QStringLiteral("BtnFactura"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    for (QPushButton* b : {BtnAceptar, BtnFactura, BtnCerrar})
        b->setAutoDefault(true); // Enter on a focused button presses it

    auto* serie = new QHBoxLayout;
    auto* lblSerie = new QLabel(QStringLiteral("Serie"), this);
    lblSerie->setBuddy(CmbSerie);
    serie->addWidget(titulo);
    serie->addStretch();
    serie->addWidget(lblSerie);
    serie->addWidget(CmbSerie);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnFactura);
    botones->addWidget(BtnCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(serie);
    capa->addWidget(marco, 1);
    capa->addLayout(botones);
    resize(Twips::APixeles(8400), Twips::APixeles(3900));

    connect(CmbSerie, &QComboBox::currentIndexChanged, this, &FacturasAnularFrm::CargaUltimasFacturas);
    connect(BtnAceptar, &QPushButton::clicked, this, &FacturasAnularFrm::BtnAceptar_Click);
    connect(BtnFactura, &QPushButton::clicked, this, &FacturasAnularFrm::BtnFactura_Click);
    connect(BtnCerrar, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    connect(DBGridDatos, &QTableView::doubleClicked, this, &FacturasAnularFrm::BtnFactura_Click);
    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { CentraFormArriba(this, VentanaPrincipal()); }, false);
    CargaUltimasFacturas();
}

void FacturasAnularFrm::CargaUltimasFacturas()
{
    CursorEspera reloj;
    try {
        m_rs.Open(ConsultaUltimasFacturas(Reloj::Hoy().year(), CmbSerie->currentText()), *gConexion);
        AjustaGridFacturas(DBGridDatos, m_modelo);
    } catch (const ErrorBD& e) {
        m_rs.Close();
        MuestraErrorCapturado(QStringLiteral("No se pudo leer la lista de facturas: "), e);
    }
}

void FacturasAnularFrm::BtnAceptar_Click()
{
    if (!m_rs.IsOpen() || m_rs.RecordCount() == 0) {
        MsgBox(QStringLiteral("No hay datos."), vbInformation);
        return;
    }
    if (MsgBox(QStringLiteral("¿Seguro que desea anular la última factura de esta lista?"), vbYesNo | vbQuestion | vbDefaultButton2)
        != vbYes)
        return;
    // The first row is the highest number, the one the caption names.
    const auto& fila = m_rs.Fila(0);
    const qint64 numero = fila[0].toLongLong();
    const qint64 ticket = fila[1].toLongLong();
    const int anho = fila[7].toInt();
    const QString serie = CmbSerie->currentText();
    switch (AnulaUltimaFactura(anho, numero, serie, gbytNumCaja, ticket)) {
    case ResultadoAnulacion::Anulada:
        CargaUltimasFacturas();
        break;
    case ResultadoAnulacion::YaNoEsLaUltima:
        MsgBox(QStringLiteral("La factura nº %1 serie %2 ya no es la última factura: se ha hecho otra después o ya se anuló. "
                              "No se ha anulado nada.")
                   .arg(numero)
                   .arg(serie),
               vbExclamation);
        CargaUltimasFacturas();
        break;
    case ResultadoAnulacion::Error:
        break; // told; the list stays as it was
    }
}

void FacturasAnularFrm::BtnFactura_Click()
{
    VerFacturaActual(m_rs, CmbSerie->currentText());
}

bool FacturasAnularFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (tecla && tecla->key() == Qt::Key_Escape) {
        CierraPantalla(this);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
