#include "invoices/ListaFacturas.h"

#include "core/GeneralMod.h"
#include "sales/MuestraFactura.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Recordset.h"
#include "core/DelegadoFormato.h"
#include "core/ControlesAjustes.h"

#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

namespace {
enum Columna { Descripcion = 2, Importe = 6, Anho = 7, Columnas = 8 };
}

void PreparaGridFacturas(QTableView* grid, ModeloRecordset* modelo)
{
    grid->verticalHeader()->show(); // the invoice lists keep their row marker
    AjustaGridFacturas(grid, modelo);
}

void AjustaGridFacturas(QTableView* grid, ModeloRecordset* modelo)
{
    // Once, when the first list brings its columns: the captions then
    // stop being the field names that the alignment reads. The grid keeps
    // its columns as they are set here through every later reading
    // (ConfiguraGrid).
    if (modelo->columnCount() < Columnas || grid->property("ajustado").toBool())
        return;
    grid->setProperty("ajustado", true);
    // Aligned while the captions are still the field names.
    ConfiguraGrid(grid, false);
    grid->setItemDelegateForColumn(Importe, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight | Qt::AlignVCenter, grid));
    const char* titulos[Columnas] = {"Factura", "Ticket", "", "Fecha", "Cliente", "Ctd", "Importe", ""};
    for (int c = 0; c < Columnas; ++c)
        modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    grid->setColumnHidden(Descripcion, true);
    grid->setColumnHidden(Anho, true);
}

QComboBox* CreaSerieFacturas(QWidget* pantalla)
{
    auto* serie = new QComboBox(pantalla);
    serie->setObjectName(QStringLiteral("CmbSerie"));
    serie->addItems({QStringLiteral("A"), QStringLiteral("B")});
    serie->setToolTip(QStringLiteral("Las facturas normales son serie A, los abonos o facturas de rectificación son serie B"));
    FondoColor(serie, QColor(255, 255, 230));
    return serie;
}

void VerFacturaActual(const Recordset& rs, const QString& serie)
{
    if (!rs.IsOpen() || rs.Bof() || rs.Eof()) {
        MsgBox(QStringLiteral("No ha seleccionado ninguna Factura."), vbInformation);
        return;
    }
    MuestraFactura(rs.Campo(QStringLiteral("NUM_FACTURA")).toString(),
                      Formato::Formatea(rs.Campo(QStringLiteral("FECHA")), QStringLiteral("yyyy")), serie);
}
