#include "invoices/FacturasFrm.h"

#include "core/AyudaFrm.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "invoices/FacturasDatos.h"
#include "invoices/ListaFacturas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "sales/ArticulosBuscarFrm.h"
#include "core/ControlesAjustes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

REGISTRA_PANTALLA(FacturasFrm, [] { return new FacturasFrm; });

namespace {
enum { Desde = 0, Hasta = 1, Articulo = 2, Cliente = 3 };
}

FacturasFrm::FacturasFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FacturasFrm"));
    setWindowTitle(QStringLiteral("Facturas emitidas"));
    const int longitudes[] = {10, 10, 20, 12};
    for (int i = 0; i < 4; ++i) {
        auto* caja = new QLineEdit(this);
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
    CmbCodCli = new QComboBox(this);
    CmbCodCli->setObjectName(QStringLiteral("CmbCodCli"));
    CmbCodCli->hide();
    CmbSerie = CreaSerieFacturas(this);

    auto* marco = new QGroupBox(QStringLiteral("Datos Existentes"), this);
    DBGridDatos = GridFacturas(marco, &m_rs, &m_modelo, 1920, 2340);
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);

    BtnAceptar = new QPushButton(QStringLiteral("&Buscar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnFactura = new QPushButton(QStringLiteral("&Ver Factura"), this);
    BtnFactura->setObjectName(QStringLiteral("BtnFactura"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    // Enter on a focused button presses it: Enter in the to date goes to
    // "&Buscar", and a second Enter searches.
    for (QPushButton* b : {BtnAceptar, BtnFactura, BtnCerrar})
        b->setAutoDefault(true);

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
    connect(BtnCerrar, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    connect(DBGridDatos, &QTableView::doubleClicked, this, &FacturasFrm::BtnFactura_Click);
    connect(CmbCli, &QComboBox::activated, this, &FacturasFrm::CmbCli_Click);
    mClientes = BuscaClientes(CmbCli, CmbCodCli, TxtOb[Cliente]);

    TxtOb[Desde]->setText(Formato::Fecha(Reloj::Hoy().addDays(-1)));
    TxtOb[Hasta]->setText(Formato::Fecha(Reloj::Hoy()));
    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { CentraFormArriba(this, VentanaPrincipal()); }, false);
}

void FacturasFrm::BtnAceptar_Click()
{
    if (TxtOb[Desde]->text().isEmpty() || TxtOb[Hasta]->text().isEmpty()) {
        MsgBox(QStringLiteral("Seleccione al menos las fechas."), vbInformation);
        return;
    }
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()))
        lista->Resuelve();
    CargaFacturas();
    DBGridDatos->setFocus();
}

void FacturasFrm::CargaFacturas()
{
    const std::optional<QDate> desde = LeeFechaTecleada(TxtOb[Desde]->text());
    const std::optional<QDate> hasta = LeeFechaTecleada(TxtOb[Hasta]->text());
    if (!desde || !hasta) {
        MsgBox(QStringLiteral("Esa fecha no es válida."), vbInformation);
        return;
    }
    CursorEspera reloj;
    try {
        const QString serie = CmbSerie->currentText();
        const QString sql = ConsultaRegistroFacturas(*desde, *hasta, serie, TxtOb[Articulo]->text(), TxtOb[Cliente]->text());
        m_rs.ClaveFilas = ClaveListaFacturas();
        m_rs.Open(sql, *gConexion); // a failed query leaves the previous result
        m_serieBuscada = serie;
        AjustaGridFacturas(DBGridDatos, m_modelo);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("No se pudieron buscar las facturas: "), e); // the previous result stays
    }
}

void FacturasFrm::BtnFactura_Click()
{
    VerFacturaActual(m_rs, m_serieBuscada);
}

bool FacturasFrm::TxtOb_Validate(int indice)
{
    QLineEdit* caja = TxtOb[indice];
    const QString texto = caja->text().trimmed();
    if (indice == Desde || indice == Hasta) {
        if (CompruebaCajaFecha(caja))
            return true;
        caja->setFocus();
        return false;
    }
    if (indice == Cliente) {
        if (texto.isEmpty()) {
            CmbCli->setCurrentIndex(-1);
            CmbCodCli->setCurrentIndex(-1);
            return true;
        }
        mClientes->MuestraCodigo(texto);
        const int i = CmbCodCli->findText(texto);
        if (i < 0) {
            MsgBox(QStringLiteral("No se encontró el código."), vbInformation);
            CmbCli->setCurrentIndex(-1);
            CmbCodCli->setCurrentIndex(-1);
            caja->clear();
            caja->setFocus();
            return false;
        }
        CmbCodCli->setCurrentIndex(i);
        CmbCli->setCurrentIndex(i);
    }
    return true;
}

void FacturasFrm::CmbCli_Click(int indice)
{
    CmbCodCli->setCurrentIndex(indice);
    TxtOb[Cliente]->setText(indice >= 0 && !CmbCli->itemText(indice).trimmed().isEmpty() ? CmbCodCli->itemText(indice) : QString());
}

void FacturasFrm::BuscaArticuloF3()
{
    if (!mBuscar)
        mBuscar = new ArticulosBuscarFrm(this);
    mBuscar->exec();
    TxtOb[Articulo]->setText(mBuscar->mstrArt);
    if (TxtOb[Articulo]->isVisible() && TxtOb[Articulo]->isEnabled())
        TxtOb[Articulo]->setFocus();
}

bool FacturasFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving a box checks it, once, whatever takes the focus.
    if (evento->type() == QEvent::FocusOut && !m_validando) {
        const int i = TxtOb.indexOf(qobject_cast<QLineEdit*>(objeto));
        if (i >= 0 && i != Articulo) {
            m_validando = true;
            TxtOb_Validate(i);
            m_validando = false;
        }
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    switch (tecla->key()) {
    case Qt::Key_F1:
        MuestraAyuda(12);
        return true;
    case Qt::Key_F3:
        BuscaArticuloF3();
        return true;
    case Qt::Key_Escape:
        CierraPantalla(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (objeto == TxtOb[Desde] || objeto == TxtOb[Hasta]) {
            const int i = objeto == TxtOb[Desde] ? Desde : Hasta;
            m_validando = true;
            const bool bien = TxtOb_Validate(i);
            m_validando = false;
            if (bien)
                (i == Desde ? static_cast<QWidget*>(TxtOb[Hasta]) : BtnAceptar)->setFocus();
            return true;
        }
        if (objeto == DBGridDatos) {
            BtnFactura_Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}
