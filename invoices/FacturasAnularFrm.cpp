/*
 * Lists the latest invoices of the chosen series and lets the user cancel the newest or view one.
 * Changing the series reloads the list, and the buttons act on the recordset behind the grid.
 * Cancelling sends the first row's identity to AnulaUltimaFactura, which checks it against the
 * database again before deleting, because the list may be out of date by then.
 */
#include "invoices/FacturasAnularFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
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
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_PANTALLA(FacturasAnularFrm, [] { return new FacturasAnularFrm; });

FacturasAnularFrm::FacturasAnularFrm(QWidget* parent)
    : PantallaLista(QStringLiteral("FacturasAnularFrm"), QStringLiteral("Anular Última Factura Realizada"), 0, parent)
{
    auto* titulo = new QLabel(QStringLiteral("Aquí puede anular la última factura realizada por si fue un error"), this);
    CmbSerie = CreaSerieFacturas(this);
    auto* marco = new QGroupBox(QStringLiteral("Datos de las 5 últimas facturas realizadas"), this);
    // Must come before the lines that use DBGridDatos and BtnCerrar, which this class does not
    // create itself.
    creaGridYCerrar();
    PreparaGridFacturas(DBGridDatos, mModelo);
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);
    BtnAceptar = CreaBoton("BtnAceptar", "&Anular Última");
    BtnFactura = CreaBoton("BtnFactura", "&Ver Factura");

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

    // Connected once the combo exists and the grid is prepared, as the slot uses both; the first
    // load is the explicit call at the end of the constructor.
    connect(CmbSerie, &QComboBox::currentIndexChanged, this, &FacturasAnularFrm::CargaUltimasFacturas);
    connect(BtnAceptar, &QPushButton::clicked, this, &FacturasAnularFrm::BtnAceptar_Click);
    connect(BtnFactura, &QPushButton::clicked, this, &FacturasAnularFrm::BtnFactura_Click);
    accionFila([this] { BtnFactura_Click(); }, false);
    termina();
    CargaUltimasFacturas();
}

// The year is taken from the clock at each load, so a screen left open over New Year lists the new
// year's invoices at its next reload. The columns are adjusted only if the read succeeded.
void FacturasAnularFrm::CargaUltimasFacturas()
{
    if (leeLista(ConsultaUltimasFacturas(Reloj::Hoy().year(), CmbSerie->currentText()),
                 QStringLiteral("No se pudo leer la lista de facturas: ")))
        AjustaGridFacturas(DBGridDatos, mModelo);
}

void FacturasAnularFrm::BtnAceptar_Click()
{
    if (!mRecDatos.IsOpen() || mRecDatos.RecordCount() == 0) {
        MsgBox(QStringLiteral("No hay datos."), vbInformation);
        return;
    }
    // The second button, No, is the default, so pressing Enter by reflex cancels nothing.
    if (MsgBox(QStringLiteral("¿Seguro que desea anular la última factura de esta lista?"), vbYesNo | vbQuestion | vbDefaultButton2)
        != vbYes)
        return;
    // The first row is the highest number, the one the caption names.
    const auto& fila = mRecDatos.Fila(0);
    // Positions follow the select list of ConsultaFacturas: 0 is NUM_FACTURA, 1 NUM_TICKET and 7
    // ANHO. Reordering those columns would break this. The values are copied out before any reload
    // replaces the rows.
    const qint64 numero = fila[0].toLongLong();
    const qint64 ticket = fila[1].toLongLong();
    const int anho = fila[7].toInt();
    const QString serie = CmbSerie->currentText();
    // The list shows this till only, but the check covers the whole year and series: if 41 heads
    // the list and another till has since made 42, the answer is YaNoEsLaUltima and 41 stays.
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

// Also run by the grid's row action. The series is passed separately because the list's query does
// not return it.
void FacturasAnularFrm::BtnFactura_Click()
{
    VerFacturaActual(mRecDatos, CmbSerie->currentText());
}
