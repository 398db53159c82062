/*
 * Runs one ticket screen in two modes, fixed at construction by mPorArticulo. construye() makes
 * and wires the boxes, grid and buttons; carga() then fills in the starting date and calls
 * CargaLista(), which turns the boxes into a FiltroTickets, has SqlTickets write the query and
 * reads it into the grid. Loads and row changes lead to AplicaReglas(), and the button handlers
 * take their ticket from the current row of mRecDatos. Leaving the filter box passes through
 * validaFiltro() and back to CargaLista().
 */
#include "till/TicketsFrm.h"

#include "core/AyudaFrm.h"
#include "core/CajaFecha.h"
#include "core/AccesoFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/ControlesPantalla.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "platform/Reloj.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BDFacturas.h"
#include "sales/MuestraFactura.h"
#include "core/ImpresionMod.h"
#include "core/ListaVer.h"
#include "till/TicketsVerDatos.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

REGISTRA_PANTALLA(TicketsFrm, [] { return new TicketsFrm; });

namespace {

constexpr int PaginaAyuda = 12;
const QString kSinTicket = QStringLiteral("No ha seleccionado ningún Ticket.");

// The date browser's and the article browser's columns.
const QList<ColumnaLista> kColumnas{
    {"Ticket", nullptr}, {"Descripción", nullptr}, {"Fecha", nullptr},
    {"Forma de Pago", nullptr}, {"Ctd", nullptr}, {"Importe", "#,##0.00"},
};

QLineEdit* caja(int indice, int largo)
{
    QLineEdit* c = CreaCajaObligatoria(indice, largo);
    InstalaSeleccionaTexto(c);
    return c;
}

} // namespace

TicketsFrm::TicketsFrm(QWidget* parent)
    : TicketsFrm(false, parent)
{
}

TicketsFrm::TicketsFrm(bool porArticulo, QWidget* parent)
    : PantallaLista(porArticulo ? QStringLiteral("TicketsPorArticuloFrm") : QStringLiteral("TicketsFrm"),
                    QStringLiteral("Tickets expedidos"), PaginaAyuda, parent)
    , mPorArticulo(porArticulo)
{
    // The controls must exist before the load runs, since carga() writes to TxtOb[0] and
    // CargaLista() uses the grid and buttons.
    construye();
    termina([this] { carga(); });
}

void TicketsFrm::construye()
{
    auto* filtro = new QHBoxLayout;
    // TxtOb[0] holds the main filter in both modes, article or date, so the shared code can rely
    // on it. TxtOb[1], the count, exists in the article browser alone and must not be touched
    // without testing mPorArticulo.
    if (mPorArticulo) {
        TxtOb << caja(0, 20) << caja(1, 3);
        TxtOb[1]->setAlignment(Qt::AlignRight);
        TxtOb[1]->setText(QStringLiteral("10"));
        InstalaFiltro(TxtOb[1], Filtro::Numero);
        filtro->addWidget(CreaEtiqueta("Lbls", -1, "Ver"));
        filtro->addWidget(TxtOb[1]);
        filtro->addWidget(CreaEtiqueta("Lbls", -1, "últimos Tickets que contengan el artículo"));
        filtro->addWidget(TxtOb[0]);
        filtro->addWidget(CreaEtiqueta("Lbls", -1, "(F3 buscar)"));
    } else {
        TxtOb << caja(0, 10);
        InstalaFiltro(TxtOb[0], Filtro::Fecha);
        filtro->addWidget(CreaEtiqueta("Lbls", -1, "Ver Tickets desde Fecha"));
        filtro->addWidget(TxtOb[0]);
        filtro->addWidget(CreaEtiqueta("Lbls", -1, "(para el año de la fecha seleccionada)"));
    }
    filtro->addStretch(1);

    auto* marco = new QGroupBox(QStringLiteral("Datos Existentes"));
    creaGridYCerrar();
    // The buttons depend on the ticket under the cursor, so the rules run again whenever the row
    // changes.
    alCambiarFila([this] { AplicaReglas(); });
    auto* capaMarco = new QVBoxLayout(marco);
    capaMarco->addWidget(DBGridDatos);

    auto* Picture1 = new QWidget;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    BtnAceptar = CreaBoton("BtnAceptar", "&Imprimir");
    ChkRegalo = CreaCasilla("ChkRegalo", "Ticket &regalo", "No se imprimirá el precio de los artículos ni el total en el ticket.");
    BtnFactura = CreaBoton("BtnFactura", "Generar &Factura");
    ChkAbono = CreaCasilla("ChkAbono", "Factura de &abono",
                       "Las facturas normales son serie A, los abonos o facturas de rectificación deben ser serie B");
    BtnModificar = CreaBoton("BtnModificar", "&Modificar");
    auto* barra = new QHBoxLayout(Picture1);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAceptar, ChkRegalo, BtnFactura, ChkAbono, BtnModificar})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(BtnCerrar);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(filtro);
    capa->addWidget(marco, 1);
    capa->addWidget(Picture1);

    // The count comes first in the tab order because it stands first in the row, although its
    // index is 1.
    QList<QWidget*> orden;
    if (mPorArticulo)
        orden << TxtOb[1];
    orden << TxtOb[0] << DBGridDatos << BtnAceptar << ChkRegalo << BtnFactura << ChkAbono << BtnModificar << BtnCerrar;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    connect(BtnAceptar, &QPushButton::clicked, this, &TicketsFrm::BtnAceptar_Click);
    connect(BtnFactura, &QPushButton::clicked, this, &TicketsFrm::BtnFactura_Click);
    connect(BtnModificar, &QPushButton::clicked, this, &TicketsFrm::BtnModificar_Click);
    accionFila([this] { BtnAceptar_Click(); });
    compruebaAlSalir(TxtOb[0], [this] { return validaFiltro(); }, DBGridDatos);
    if (mPorArticulo)
        atajo(Qt::Key_F3, [this] { BuscaArticuloEnCaja(mBuscar, this, TxtOb[0]); });

    resize(Twips::APixeles(8600), Twips::APixeles(6200));
}

void TicketsFrm::carga()
{
    // The date browser opens on today's tickets. The article browser has no starting value to fill
    // in here; its count was set to 10 in construye().
    if (!mPorArticulo)
        TxtOb[0]->setText(Formato::Fecha(Reloj::Hoy()));
    CargaLista();
}

// ---- The list ------------------------------------------------------------------

void TicketsFrm::CargaLista()
{
    FiltroTickets f;
    f.numCaja = gbytNumCaja;
    f.porArticulo = mPorArticulo;
    if (mPorArticulo) {
        f.articulo = TxtOb[0]->text();
        bool ok = false;
        // A count that is not a number leaves f.cuantos as FiltroTickets sets it. SqlTickets adds
        // a LIMIT just when it holds a value: "10" gives LIMIT 10.
        const int cuantos = TxtOb[1]->text().toInt(&ok);
        if (ok)
            f.cuantos = cuantos;
    } else {
        // An emptied box lists again from the last date listed.
        if (const auto desde = LeeFechaTecleada(TxtOb[0]->text()))
            mFechaLista = *desde;
        // With no valid date so far there is nothing to list from, and the grid and buttons stay
        // as they are.
        if (!mFechaLista.isValid())
            return;
        // The date also fixes the year: 15/03/2026 lists the tickets with ANHO 2026 dated from
        // that day on, and none of 2027.
        f.desde = mFechaLista;
    }
    mRecDatos.ClaveFilas = ClaveTickets();
    // Captions and widths are applied after a successful read, when the model has its columns. The
    // rules below run either way, so the buttons do not keep the state of the previous list.
    if (leeLista(SqlTickets(gConexion->dialecto(), f)))
        PreparaColumnas(DBGridDatos, mModelo, kColumnas);
    AplicaReglas();
}

void TicketsFrm::AplicaReglas()
{
    BotonesTicket b;
    // With no current row the buttons get the values of a fresh BotonesTicket, and the database is
    // not asked about an invoice.
    if (filaActual()) {
        const FilaTicket fila = LeeFilaTicket(mRecDatos.Campo(QStringLiteral("ANHO")), mRecDatos.Campo(QStringLiteral("NUM_TICKET")),
                                              mRecDatos.Campo(QStringLiteral("ESTADO")), mRecDatos.Campo(QStringLiteral("CANTIDAD")));
        bool facturado = true; // an invoice test that fails offers no invoice
        try {
            facturado = TieneFactura(*gConexion, gbytNumCaja, fila.anho, fila.numTicket);
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
        // In 2026 a ticket of 2025, or one whose CANTIDAD is Null (no lines), is offered neither
        // action. One of 2026 in state "C" can still be invoiced if it has no invoice, but not
        // modified.
        b = ReglasFila(fila, facturado, Reloj::Hoy().year());
    }
    BtnFactura->setEnabled(b.factura);
    BtnModificar->setEnabled(b.modificar);
}

// ---- Actions --------------------------------------------------------------------

void TicketsFrm::BtnAceptar_Click()
{
    if (!filaActual()) {
        MsgBox(kSinTicket, vbInformation);
        return;
    }
    const QString anho = mRecDatos.Campo(QStringLiteral("ANHO")).toString();
    const long numero = mRecDatos.Campo(QStringLiteral("NUM_TICKET")).toInt();
    // The setting is compared exactly, capitals included; any other value is taken as a device for
    // the text ticket.
    if (gstrPuertoImpresion == QLatin1String("USB"))
        ImprimeTicketUSB(anho, numero, ChkRegalo->isChecked());
    else
        ImprimeTicket(anho, numero, ChkRegalo->isChecked());
}

// The invoice's own checks (another year, an invoice already made, by any
// till since the list was read) are CreaFactura's.
void TicketsFrm::BtnFactura_Click()
{
    if (!filaActual()) {
        MsgBox(kSinTicket, vbInformation);
        return;
    }
    const QString anho = mRecDatos.Campo(QStringLiteral("ANHO")).toString();
    const qint32 numero = mRecDatos.Campo(QStringLiteral("NUM_TICKET")).toInt();
    const QString serie = ChkAbono->isChecked() ? QStringLiteral("B") : QStringLiteral("A");
    MuestraFactura(CreaFactura(anho, serie, Reloj::Hoy(), numero), anho, serie);
    // Switched off directly, without asking the database again. The next row change or load
    // applies the rules afresh.
    BtnFactura->setEnabled(false);
}

void TicketsFrm::BtnModificar_Click()
{
    if (!filaActual()) {
        MsgBox(kSinTicket, vbInformation);
        return;
    }
    const int anho = mRecDatos.Campo(QStringLiteral("ANHO")).toInt();
    const qint32 numero = mRecDatos.Campo(QStringLiteral("NUM_TICKET")).toInt();
    // A refused password ends here, before the ticket is read again.
    if (!PideClave())
        return;
    // The list may be old: a closing, or another change, may have taken the
    // ticket since it was read.
    bool modificable = false;
    try {
        // True needs the current year, a stored ticket in state "P" and at least one line; a
        // ticket that no longer exists gives false. A failed read stops the action instead of
        // counting as an answer.
        modificable = TicketModificable(*gConexion, gbytNumCaja, anho, numero, Reloj::Hoy().year());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    if (!modificable) {
        MsgBox(QStringLiteral("Ese ticket ya no se puede modificar: sólo un ticket pendiente de cierre, con artículos y del año "
                              "actual."),
               vbInformation);
        // The refusal shows that the list is out of date, so it is read again.
        CargaLista();
        return;
    }
    std::unique_ptr<QWidget> venta(CreaPantalla(QStringLiteral("VentasFrm")));
    if (auto* dialogo = qobject_cast<QDialog*>(venta.get())) {
        // The sale screen is told its ticket through these properties, as text, and they must be
        // set before exec(), which does not return until the dialog closes.
        dialogo->setProperty("mEstrAnhoTicket", QString::number(anho));
        dialogo->setProperty("mEstrNumTicket", QString::number(numero));
        dialogo->exec();
    }
    // The sale screen is destroyed before the list is read again, so the reload shows the ticket
    // as the sale left it.
    venta.reset();
    CargaLista();
}

// ---- The filter box ------------------------------------------------------

// The filter box checked: a valid date (or, in the article browser, an
// article code) lists again. False keeps the focus in the box.
bool TicketsFrm::validaFiltro()
{
    QLineEdit* c = TxtOb[0];
    // An empty box lets the focus go and leaves the present list in place.
    if (c->text().isEmpty())
        return true;
    // Just the date is checked. An article code is searched as typed, and an unknown one gives an
    // empty list, not a refusal.
    if (!mPorArticulo && !CompruebaCajaFecha(c))
        return false;
    CargaLista();
    return true;
}
