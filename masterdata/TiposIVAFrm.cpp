/*
 * Describes the VAT-type screen as data, a table with its boxes and grid columns, and hands that
 * layout to the MantenimientoFrm constructor, with no behaviour of its own added here.
 */
#include "masterdata/TiposIVAFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(TiposIVAFrm, [] { return new TiposIVAFrm; });

namespace {
// Runs as each screen is constructed, so a change of gstrOpcionIVA reaches only the screens opened
// after it. With "IGIC" there the first box reads "Código IGIC" and the rate "% IGIC"; with an
// empty option both say IVA.
DisenoMantenimiento disenoTiposIVA()
{
    // The boxes name the tax as the shop's settings call it.
    const QString impuesto = gstrOpcionIVA.isEmpty() ? QStringLiteral("IVA") : gstrOpcionIVA;
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("TiposIVAFrm");
    d.tabla = QStringLiteral("TIPOS_IVA");
    d.campos = {Obligatorio(0, QStringLiteral("COD_IVA"), QStringLiteral("Código ") + impuesto, 2, TipoCampo::Entero),
                Obligatorio(1, QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción"), 50),
                Obligatorio(2, QStringLiteral("IVA"), QStringLiteral("% ") + impuesto, 30, TipoCampo::Numero),
                Obligatorio(3, QStringLiteral("RE"), QStringLiteral("% Recargo de Equivalencia"), 30, TipoCampo::Numero)};
    d.columnas = {{QStringLiteral("Cód."), QStringLiteral("COD_IVA")},
                  {QStringLiteral("Descripcion"), QStringLiteral("DESCRIPCION")},
                  {QStringLiteral("% IVA"), QStringLiteral("IVA"), QStringLiteral("#,##0.00"), Qt::AlignRight | Qt::AlignVCenter},
                  {QStringLiteral("% RE"), QStringLiteral("RE"), QStringLiteral("#,##0.00"), Qt::AlignRight | Qt::AlignVCenter}};
    return d;
}
}

TiposIVAFrm::TiposIVAFrm(QWidget* parent) : MantenimientoFrm(disenoTiposIVA(), parent) {}
