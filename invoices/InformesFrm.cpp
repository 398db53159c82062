/*
 * Each screen's constructor lays out its order buttons, tick boxes and text boxes on the shared
 * frame, and from then on the frame drives it. A press of refresh checks the filters, asks the
 * screen for its query text and for a new report, starts the query, and lets the screen adjust the
 * report before it is shown. Order buttons are known by position alone, so the sequence in which a
 * constructor adds them must match the numbering the query functions expect. Exceptions thrown
 * while a query is built are left to the frame, which shows them and keeps the previous report.
 */
#include "invoices/InformesFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/Caracteres.h"
#include "core/GeneralMod.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantallas.h"
#include "invoices/InformesDatos.h"
#include "invoices/reports/ClientesRpt.h"
#include "invoices/reports/InventarioRpt.h"
#include "invoices/reports/StatsRpt.h"
#include "invoices/reports/VentasRpt.h"
#include "libs/zelk2/ClsCombos.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

REGISTRA_PANTALLA(InfVentasFrm, [] { return new InfVentasFrm; });
REGISTRA_PANTALLA(InfVentasComercialFrm, [] { return new InfVentasComercialFrm; });
REGISTRA_PANTALLA(InfStatsFrm, [] { return new InfStatsFrm; });
REGISTRA_PANTALLA(InfInventarioFrm, [] { return new InfInventarioFrm; });
REGISTRA_PANTALLA(InfClientesFrm, [] { return new InfClientesFrm; });
REGISTRA_PANTALLA(InfProveedoresFrm, [] { return new InfProveedoresFrm; });

namespace {
// Handed to the frame as the help page that F1 opens; the statistics screen passes page 1 instead.
constexpr int kPaginaListados = 13;
}

// ---- Sales -----------------------------------------------------------------------

InfVentasFrm::InfVentasFrm(QWidget* parent)
    : PantallaInforme(QStringLiteral("InfVentasFrm"), QStringLiteral("Listado de Ventas"), kPaginaListados, true, parent)
{
    // The position in this list is what orden() returns and OrdenVentas receives: "Nº Ticket" is 0
    // and "Dependiente" is 3. Moving a caption without changing OrdenVentas would sort by the
    // wrong column.
    for (const char* t : {"Nº Ticket", "Cliente", "Forma Pago", "Dependiente"})
        AnadeOrden(QString::fromUtf8(t));
    ChkCorto = AnadeOpcion(QStringLiteral("No mostrar los artículos en los tickets"),
                           QStringLiteral("No muestra los artículos en los tickets"));
    ChkCorto->setObjectName(QStringLiteral("ChkCorto"));
}

// The refresh has already parsed and stored both dates when it calls this. The empty condition
// leaves the sales of the range unrestricted.
QString InfVentasFrm::consulta()
{
    return ConsultaVentas(desde(), hasta(), QString(), OrdenVentas(orden()));
}

std::shared_ptr<Informe> InfVentasFrm::creaInforme() { return std::make_shared<VentasRpt>(); }

// Hiding the articles is a matter of layout only: the query still returns every ticket line, and
// the section that would print them is suppressed. A new report is made at each refresh, so
// clearing the tick needs no step to show the section again.
void InfVentasFrm::ajustaInforme(Informe& rpt)
{
    if (ChkCorto->isChecked())
        rpt.Seccion(QStringLiteral("Section3"))->setSuppressed(true);
}

// ---- Sales per clerk -------------------------------------------------------------

InfVentasComercialFrm::InfVentasComercialFrm(QWidget* parent)
    : PantallaInforme(QStringLiteral("InfVentasComercialFrm"), QStringLiteral("Listado de Ventas por Dependiente"), kPaginaListados,
                      true, parent)
{
    // Only two orders here, 0 and 1, passed on unchanged as `boton`.
    AnadeOrden(QStringLiteral("Nº Ticket"));
    AnadeOrden(QStringLiteral("Cliente"));
    ChkCorto = AnadeOpcion(QStringLiteral("Sin Art."), QStringLiteral("No muestra los artículos en los tickets"));
    ChkCorto->setObjectName(QStringLiteral("ChkCorto"));
    ChkCorto2 = AnadeOpcion(QStringLiteral("Sin Tickets"), QStringLiteral("No muestra los tickets"));
    ChkCorto2->setObjectName(QStringLiteral("ChkCorto2"));
    const QString ayudaDep = QStringLiteral("Seleccionar un dependiente o nada para verlos todos");
    // TxtPres[0] is the minimum amount and TxtPres[1] the clerk code, and the rest of the class
    // relies on those positions. The amount goes to grid row 2 and the code to row 0, which leaves
    // row 1 for the list of names.
    TxtPres << AnadeCaja(QStringLiteral("Importe mínimo venta"), QStringLiteral("TxtPres"), 0, 12, 2, 0, false);
    TxtPres << AnadeCaja(QStringLiteral("Dep"), QStringLiteral("TxtPres"), 1, 12, 0, 0, false);
    TxtPres[0]->setToolTip(QStringLiteral("Si se escribe una cantidad, sólo saldrán los tickets con importe igual o superior"));
    TxtPres[1]->setToolTip(ayudaDep);
    for (QLineEdit* c : TxtPres)
        InstalaFiltro(c, Filtro::Numero);
    CmbDep = new QComboBox(this);
    CmbDep->setObjectName(QStringLiteral("CmbDep"));
    CmbDep->setToolTip(ayudaDep);
    CmbDep->setMinimumContentsLength(14);
    // Never shown: it holds the codes that go with the names in CmbDep, both filled by the same
    // call below.
    CmbCodDep = new QComboBox(this);
    CmbCodDep->setObjectName(QStringLiteral("CmbCodDep"));
    CmbCodDep->hide();
    // The clerk's name under the code, not beside it: the screen fits a
    // display of 1024×768 in a larger type.
    filtros()->addWidget(CmbDep, 1, 1, 1, 3);
    // With no combo helper, or when the reading fails, the lists are left as they are and the
    // screen still opens; the code can be typed by hand. The condition leaves out clerks whose
    // code is zero or negative.
    if (ClsCombos* combos = Combos()) {
        try {
            combos->LlenaCombos(*gConexion, CmbCodDep, CmbDep, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                QStringLiteral("NOMBRE"), QString(), QStringLiteral("COD_DEPENDIENTE > 0"));
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
    }
    // Tied last, because it needs the code box and both lists to exist already.
    mDependiente = ListaConCodigo(TxtPres[1], CmbCodDep, CmbDep);
    mDependiente.Conecta(this);
}

// Only index 1, the clerk code, is checked; any other index passes at once. When the code is
// refused the focus goes back to its box and the result is false.
bool InfVentasComercialFrm::TxtPres_Validate(int indice)
{
    if (indice != 1 || mDependiente.Valida())
        return true;
    TxtPres[1]->setFocus();
    return false;
}

// Selects a name by its row from code. Qt signals the change just as for a choice by the user, but
// only if the row differs from the current one.
void InfVentasComercialFrm::CmbDep_Click(int indice)
{
    CmbDep->setCurrentIndex(indice);
}

// The result of the check is dropped on purpose: the event still goes to the frame, which
// validates its date boxes and handles the keys, and the box must receive its own focus event.
bool InfVentasComercialFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && objeto == TxtPres[1])
        TxtPres_Validate(1);
    return PantallaInforme::eventFilter(objeto, evento);
}

// Both texts go as typed, an empty one meaning no restriction. A text that is no number makes this
// throw ErrorBD, which BtnRefrescar_Click catches and shows.
QString InfVentasComercialFrm::consulta()
{
    return ConsultaVentasDependiente(desde(), hasta(), TxtPres[0]->text(), TxtPres[1]->text(), orden());
}

std::shared_ptr<Informe> InfVentasComercialFrm::creaInforme() { return std::make_shared<VentaComercialRpt>(); }

void InfVentasComercialFrm::ajustaInforme(Informe& rpt)
{
    // The two ticks work independently: one suppresses the section of the articles, the other that
    // of the tickets.
    if (ChkCorto->isChecked())
        rpt.Seccion(QStringLiteral("Section3"))->setSuppressed(true);
    if (ChkCorto2->isChecked())
        rpt.Seccion(QStringLiteral("Section6"))->setSuppressed(true);
}

// ---- Article statistics ----------------------------------------------------------

InfStatsFrm::InfStatsFrm(QWidget* parent)
    : PantallaInforme(QStringLiteral("InfStatsFrm"), QStringLiteral("Listado de estadísticas de Venta y Rentabilidad"), 1, true, parent)
{
    // Position 0 orders by description and 1 by units, as ConsultaEstadisticas numbers them.
    AnadeOrden(QStringLiteral("Artículo"));
    AnadeOrden(QStringLiteral("Cantidad"));
    ChkCompra = new QCheckBox(QStringLiteral("Excluir artículos sin precio de compra"), this);
    ChkCompra->setObjectName(QStringLiteral("ChkCompra"));
    // Row 2 lies under the two date boxes, which the frame puts in rows 0 and 1 from column 4; the
    // box spans their label and text columns.
    filtros()->addWidget(ChkCompra, 2, 4, 1, 2);
}

QString InfStatsFrm::consulta()
{
    return ConsultaEstadisticas(desde(), hasta(), ChkCompra->isChecked(), orden());
}

std::shared_ptr<Informe> InfStatsFrm::creaInforme() { return std::make_shared<StatsRpt>(); }

// ---- Inventory ---------------------------------------------------------------------

InfInventarioFrm::InfInventarioFrm(QWidget* parent)
    : PantallaInforme(QStringLiteral("InfInventarioFrm"), QStringLiteral("Listado para Inventario (Stock)"), kPaginaListados, false,
                      parent)
{
    // Positions 0 to 3 stand for code, description, stock and supplier in ConsultaInventario.
    for (const char* t : {"Cód.", "Desc.", "Stock", "Prov."})
        AnadeOrden(QString::fromUtf8(t));
    // AnadeOrden ticks the first button, so the description is chosen here afterwards. The buttons
    // share a name and are found in the order they were created, and ticking one clears the others
    // because they have the same parent.
    findChildren<QRadioButton*>(QStringLiteral("OptOrden")).at(1)->setChecked(true);
    TxtAnho = AnadeCaja(QStringLiteral("Año a Mostrar"), QStringLiteral("TxtAnho"), 0, 4, 0, 0, true);
    InstalaFiltro(TxtAnho, Filtro::Numero);
    TxtAnho->setText(QString::number(Reloj::Hoy().year()));
    TxtGrupo << AnadeCaja(QStringLiteral("Desde Art."), QStringLiteral("TxtGrupo"), 0, 20, 0, 2, false);
    TxtGrupo << AnadeCaja(QStringLiteral("Hasta Art."), QStringLiteral("TxtGrupo"), 1, 20, 1, 2, false);
    // With automatic article codes the range accepts digits only; otherwise a code may hold other
    // characters, so no filter is set.
    if (gblnCodArtAuto)
        for (QLineEdit* c : TxtGrupo)
            InstalaFiltro(c, Filtro::Numero);
}

// Runs before the query is built, and a false result leaves the report on view untouched. The
// lengths matter only when both codes are given: "001" to "099" passes and compares three
// characters, while "001" to "0100" is refused. One code alone passes, but then the range does not
// restrict the query.
bool InfInventarioFrm::compruebaFiltros()
{
    if (TxtAnho->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Introduzca el año de realización del Inventario."), vbInformation);
        return false;
    }
    // Lengths in characters, as the range compares them.
    if (!TxtGrupo[0]->text().isEmpty() && !TxtGrupo[1]->text().isEmpty()
        && Caracteres(TxtGrupo[0]->text()) != Caracteres(TxtGrupo[1]->text())) {
        MsgBox(QStringLiteral("El código de los artículos debe tener la misma longitud."), vbInformation);
        return false;
    }
    return true;
}

QString InfInventarioFrm::consulta()
{
    return ConsultaInventario(TxtGrupo[0]->text(), TxtGrupo[1]->text(), orden());
}

std::shared_ptr<Informe> InfInventarioFrm::creaInforme() { return std::make_shared<InventarioRpt>(); }

// The year is used only as this heading, not in the query. The screen has no date boxes, so the
// frame has not written a date range into the same object.
void InfInventarioFrm::ajustaInforme(Informe& rpt)
{
    rpt.Objeto(QStringLiteral("TxtFecha"))->setText(QStringLiteral("para el Año ") + TxtAnho->text());
}

// ---- Customers and suppliers -------------------------------------------------------

InfTercerosFrm::InfTercerosFrm(bool proveedores, QWidget* parent)
    : PantallaInforme(proveedores ? QStringLiteral("InfProveedoresFrm") : QStringLiteral("InfClientesFrm"),
                      proveedores ? QStringLiteral("Listado de Proveedores") : QStringLiteral("Listado de Clientes"), kPaginaListados,
                      false, parent)
    , m_proveedores(proveedores)
{
    // The positions 0, 1 and 2 mean code, surnames or trade name, and town; only the caption of
    // the second depends on the kind.
    AnadeOrden(QStringLiteral("Código"));
    AnadeOrden(proveedores ? QStringLiteral("Razón S.") : QStringLiteral("Apellidos"));
    AnadeOrden(QStringLiteral("Localidad"));
    const QString quien = proveedores ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    TxtGrupo << AnadeCaja(QStringLiteral("Desde ") + quien, QStringLiteral("TxtGrupo"), 0, 5, 0, 0, false);
    TxtGrupo << AnadeCaja(QStringLiteral("Hasta ") + quien, QStringLiteral("TxtGrupo"), 1, 5, 1, 0, false);
    // Codes have up to five digits, and the query uses the range only when both boxes are filled.
    for (QLineEdit* c : TxtGrupo)
        InstalaFiltro(c, Filtro::Numero);
}

QString InfTercerosFrm::consulta()
{
    return ConsultaTerceros(m_proveedores, TxtGrupo[0]->text(), TxtGrupo[1]->text(), orden());
}

std::shared_ptr<Informe> InfTercerosFrm::creaInforme() { return std::make_shared<ClientesRpt>(); }

void InfTercerosFrm::ajustaInforme(Informe& rpt)
{
    // Suppliers have no separate first name, the query giving a blank for it, so that column and
    // its heading are hidden and the trade name is widened. Customers use the report as it is
    // built; being new at each refresh, it carries over no supplier changes.
    if (m_proveedores) {
        rpt.Objeto(QStringLiteral("TxtTitulo"))->setText(QStringLiteral("Listado de Proveedores"));
        rpt.Objeto(QStringLiteral("FldNombre"))->setSuppressed(true);
        rpt.Objeto(QStringLiteral("TxtNombre"))->setSuppressed(true);
        rpt.Objeto(QStringLiteral("TxtApellidos"))->setText(QStringLiteral("RAZÓN SOCIAL"));
        rpt.Objeto(QStringLiteral("FldApellidos"))->setWidth(4674);
    }
    // The tax id is headed with the word the shop uses for it.
    rpt.Objeto(QStringLiteral("TxtCIF"))->setText(gstrOpcionCIF.isEmpty() ? QStringLiteral("CIF") : gstrOpcionCIF);
}
