/*
 * Lets the user search the issued invoices by dates, series, article and customer, and open the
 * one selected in the list. The constructor builds the filter boxes and ties keys, focus checks
 * and buttons to the methods below. A search goes from BtnAceptar_Click to CargaFacturas, which
 * fills mRecDatos and then notes the series searched in m_serieBuscada. BtnFactura_Click hands
 * both to VerFacturaActual, so the two must change together.
 */
#include "invoices/FacturasFrm.h"

#include "core/ControlesPantalla.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/Pantallas.h"
#include "invoices/FacturasDatos.h"
#include "invoices/ListaFacturas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Sistema.h"
#include "sales/ArticulosBuscarFrm.h"
#include "core/ControlesAjustes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_PANTALLA(FacturasFrm, [] { return new FacturasFrm; });

namespace {
// Positions in TxtOb, also stored as the "Index" property of the boxes; the creation loop, the
// lengths table and TxtOb_Validate rely on this order.
enum { Desde = 0, Hasta = 1, Articulo = 2, Cliente = 3 };
}

FacturasFrm::FacturasFrm(QWidget* parent)
    : PantallaLista(QStringLiteral("FacturasFrm"), QStringLiteral("Facturas emitidas"), 12, parent)
{
    // Longest text per box, in the order of the enum: 10 characters for a date such as 31/12/2024,
    // 20 for the article, 12 for the customer code.
    const int longitudes[] = {10, 10, 20, 12};
    for (int i = 0; i < 4; ++i) {
        auto* caja = new QLineEdit(this);
        // The four boxes share one object name, so "Index" is what tells them apart.
        caja->setObjectName(QStringLiteral("TxtOb"));
        caja->setProperty("Index", i);
        caja->setMaxLength(longitudes[i]);
        InstalaSeleccionaTexto(caja);
        TxtOb << caja;
    }
    for (int i : {Desde, Hasta}) {
        FondoColor(TxtOb[i], QColor(255, 255, 230));
        InstalaFiltro(TxtOb[i], Filtro::Fecha);
        TxtOb[i]->setFixedWidth(TxtOb[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 10);
    }
    InstalaFiltro(TxtOb[Cliente], Filtro::Numero);
    TxtOb[Cliente]->setFixedWidth(TxtOb[Cliente]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 10);
    CmbCli = new QComboBox(this);
    CmbCli->setObjectName(QStringLiteral("CmbCli"));
    CmbCli->setMinimumContentsLength(24);
    // Stays hidden: it goes with CmbCli and the code box to BuscaClientes and ListaConCodigo,
    // which work on the three together.
    CmbCodCli = new QComboBox(this);
    CmbCodCli->setObjectName(QStringLiteral("CmbCodCli"));
    CmbCodCli->hide();
    CmbSerie = CreaSerieFacturas(this);

    auto* marco = new QGroupBox(QStringLiteral("Datos Existentes"), this);
    // Has to come before the layout code, which places DBGridDatos and BtnCerrar without creating
    // them here.
    creaGridYCerrar();
    PreparaGridFacturas(DBGridDatos, mModelo);
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);

    // Enter on a focused button presses it: Enter in the to date goes to
    // "&Buscar", and a second Enter searches.
    BtnAceptar = CreaBoton("BtnAceptar", "&Buscar");
    BtnFactura = CreaBoton("BtnFactura", "&Ver Factura");

    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new QLabel(QStringLiteral("Ver facturas desde fecha"), this));
    fechas->addWidget(TxtOb[Desde]);
    fechas->addWidget(new QLabel(QStringLiteral("hasta fecha"), this));
    fechas->addWidget(TxtOb[Hasta]);
    fechas->addWidget(new QLabel(QStringLiteral("que contengan (opcional):"), this));
    fechas->addStretch();
    auto* lblSerie = new QLabel(QStringLiteral("Serie"), this);
    lblSerie->setBuddy(CmbSerie);
    fechas->addWidget(lblSerie);
    fechas->addWidget(CmbSerie);
    auto* filtros = new QHBoxLayout;
    auto* lblArt = new QLabel(QStringLiteral("el Artículo"), this);
    lblArt->setBuddy(TxtOb[Articulo]);
    filtros->addWidget(lblArt);
    filtros->addWidget(TxtOb[Articulo]);
    filtros->addWidget(new QLabel(QStringLiteral("(F3 buscar)"), this));
    auto* lblCli = new QLabel(QStringLiteral("el Cliente"), this);
    lblCli->setBuddy(TxtOb[Cliente]);
    filtros->addWidget(lblCli);
    filtros->addWidget(TxtOb[Cliente]);
    filtros->addWidget(CmbCli, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnFactura);
    botones->addWidget(BtnCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(fechas);
    capa->addLayout(filtros);
    capa->addWidget(marco, 1);
    capa->addLayout(botones);
    resize(Twips::APixeles(10200), Twips::APixeles(6000));

    setTabOrder(TxtOb[Desde], TxtOb[Hasta]);
    setTabOrder(TxtOb[Hasta], TxtOb[Articulo]);
    setTabOrder(TxtOb[Articulo], TxtOb[Cliente]);
    setTabOrder(TxtOb[Cliente], CmbCli);
    setTabOrder(CmbCli, CmbSerie);
    setTabOrder(CmbSerie, DBGridDatos);
    setTabOrder(DBGridDatos, BtnAceptar);
    setTabOrder(BtnAceptar, BtnFactura);
    setTabOrder(BtnFactura, BtnCerrar);

    connect(BtnAceptar, &QPushButton::clicked, this, &FacturasFrm::BtnAceptar_Click);
    connect(BtnFactura, &QPushButton::clicked, this, &FacturasFrm::BtnFactura_Click);
    accionFila([this] { BtnFactura_Click(); });
    atajo(Qt::Key_F3, [this] { BuscaArticuloF3(); });
    // The two date boxes are checked through TxtOb_Validate by index, so a wrong date is handled
    // the same way here and when the method is invoked directly.
    rangoFechas(TxtOb[Desde], TxtOb[Hasta], BtnAceptar, [this](int indice) { return TxtOb_Validate(indice); });
    compruebaAlSalir(TxtOb[Cliente], [this] { return TxtOb_Validate(Cliente); });

    // The customer lists are filled before mCliente is built on them and connected.
    BuscaClientes(CmbCli, CmbCodCli, TxtOb[Cliente]);
    mCliente = ListaConCodigo(TxtOb[Cliente], CmbCodCli, CmbCli);
    mCliente.Conecta(this);
    termina();
}

void FacturasFrm::BtnAceptar_Click()
{
    // Tests for missing dates alone; whether the text is a real date is found out in
    // CargaFacturas.
    if (TxtOb[Desde]->text().isEmpty() || TxtOb[Hasta]->text().isEmpty()) {
        MsgBox(QStringLiteral("Seleccione al menos las fechas."), vbInformation);
        return;
    }
    // A name other than the one typed is shown before it is searched for.
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
        return;
    CargaFacturas();
    DBGridDatos->setFocus();
}

// Reads the filters, runs the query and refreshes the grid. Failures are told here and not
// returned, so BtnAceptar_Click moves the focus to the grid in either case.
void FacturasFrm::CargaFacturas()
{
    const std::optional<QDate> desde = LeeFechaTecleada(TxtOb[Desde]->text());
    const std::optional<QDate> hasta = LeeFechaTecleada(TxtOb[Hasta]->text());
    // Both dates must have been read before they are dereferenced for the query below.
    if (!desde || !hasta) {
        MsgBox(QStringLiteral("Esa fecha no es válida."), vbInformation);
        return;
    }
    CursorEspera reloj;
    try {
        // Read once, so the series in the query and the one remembered afterwards cannot differ.
        const QString serie = CmbSerie->currentText();
        // Stays inside the try because a customer code that is no number throws ErrorBD while the
        // text is being built.
        const QString sql = ConsultaRegistroFacturas(*desde, *hasta, serie, TxtOb[Articulo]->text(), TxtOb[Cliente]->text());
        // The year is part of the row key because a date range may span two years: invoice 15 of
        // 2023 and invoice 15 of 2024 are different rows.
        mRecDatos.ClaveFilas = ClaveListaFacturas();
        mRecDatos.Open(sql, *gConexion); // a failed query leaves the previous result
        // Set after Open, so a query that throws leaves the old series beside the old rows.
        m_serieBuscada = serie;
        AjustaGridFacturas(DBGridDatos, mModelo);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("No se pudieron buscar las facturas: "), e); // the previous result stays
    }
}

void FacturasFrm::BtnFactura_Click()
{
    // The rows carry no series column, and CmbSerie may have changed since the search: after
    // searching A and then picking B, the listed invoices must still be opened as A.
    VerFacturaActual(mRecDatos, m_serieBuscada);
}

// Date boxes go through CompruebaCajaFecha and the customer through mCliente; the article has no
// check and passes.
bool FacturasFrm::TxtOb_Validate(int indice)
{
    QLineEdit* caja = TxtOb[indice];
    bool valida = true;
    if (indice == Desde || indice == Hasta)
        valida = CompruebaCajaFecha(caja);
    else if (indice == Cliente)
        valida = mCliente.Valida();
    if (!valida)
        caja->setFocus();
    return valida;
}

void FacturasFrm::CmbCli_Click(int indice)
{
    CmbCli->setCurrentIndex(indice);
}

void FacturasFrm::BuscaArticuloF3()
{
    // Created on the first F3 and reused later. It is a child of this window, and the QPointer
    // turns null if the dialog is destroyed, which makes the next F3 create another.
    if (!mBuscar)
        mBuscar = new ArticulosBuscarFrm(this);
    mBuscar->exec();
    // The result of exec plays no part: the box takes whatever mstrArt holds when the dialog
    // returns.
    TxtOb[Articulo]->setText(mBuscar->mstrArt);
    if (TxtOb[Articulo]->isVisible() && TxtOb[Articulo]->isEnabled())
        TxtOb[Articulo]->setFocus();
}
