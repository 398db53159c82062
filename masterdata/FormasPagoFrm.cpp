/*
 * Describes the payment methods table as a numeric code and a required description, and hands that
 * design to MantenimientoFrm, which supplies all the behaviour; the registration lets the screen
 * be created with no parent.
 */
#include "masterdata/FormasPagoFrm.h"

#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(FormasPagoFrm, [] { return new FormasPagoFrm; });

namespace {
DisenoMantenimiento disenoFormasPago()
{
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("FormasPagoFrm");
    d.tabla = QStringLiteral("FORMAS_PAGO");
    d.campos = {Obligatorio(0, QStringLiteral("COD_FORMA_PAGO"), QStringLiteral("Código"), 2, TipoCampo::Entero),
                Obligatorio(1, QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción"), 50)};
    d.columnas = {{QStringLiteral("Cód."), QStringLiteral("COD_FORMA_PAGO")},
                  {QStringLiteral("Descripcion"), QStringLiteral("DESCRIPCION")}};
    // The default method (the float is counted under it) and the vouchers'.
    d.protegidasHasta = 2;
    // puedeCambiar compares the key of the current row with the limit: on row 2 this text is shown
    // and Editar stops, while row 3 opens for editing.
    d.noSePuedeEditar = QStringLiteral("Esta forma de pago no se puede cambiar ya que es necesaria para el funcionamiento del programa.");
    d.noSePuedeBorrar = QStringLiteral("Esta forma de pago no se puede borrar ya que es necesaria para el funcionamiento del programa.");
    return d;
}
}

FormasPagoFrm::FormasPagoFrm(QWidget* parent) : MantenimientoFrm(disenoFormasPago(), parent) {}
