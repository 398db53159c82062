/*
 * Describes the shop assistants screen as data: which table and rows it covers, its boxes, its
 * grid columns and its special rules. MantenimientoFrm receives the finished design and does the
 * work.
 */
#include "masterdata/DependientesFrm.h"

#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(DependientesFrm, [] { return new DependientesFrm; });

namespace {
DisenoMantenimiento disenoDependientes()
{
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("DependientesFrm");
    d.tabla = QStringLiteral("DEPENDIENTES");
    // Leaves code 0 out of the rows handled here; claveReservada below keeps the same code from
    // being used as a key.
    d.restriccion = QStringLiteral("COD_DEPENDIENTE > 0");
    // The number counts within its own class: the optional boxes run from 0 to 6 and the required
    // ones from 0 to 2, so CIF and the code can both be 0. It does not set the Tab order, which is
    // the order of the list.
    CampoMantenimiento postal = Opcional(2, QStringLiteral("COD_POSTAL"), QStringLiteral("Cód.Postal"), 5);
    // Built apart because Opcional has no argument for this. The box stays of type Texto and is
    // only limited to digits, rather than being made an Entero.
    postal.soloDigitos = true;
    // In the order the Tab key walks them; the dates and the withdrawal last.
    d.campos = {
        Obligatorio(0, QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("Código"), 6, TipoCampo::Entero),
        Obligatorio(1, QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 30),
        ConAviso(Opcional(0, QStringLiteral("CIF"), QStringLiteral("CIF"), 15), QStringLiteral("Ese CIF ya existe.")),
        Opcional(1, QStringLiteral("DIRECCION"), QStringLiteral("Dirección"), 80),
        ListaNombres(QStringLiteral("CmbLocalidad"), QStringLiteral("LOCALIDAD"), QStringLiteral("Localidad"), QStringLiteral("LOCALIDADES"), 40),
        postal,
        ListaNombres(QStringLiteral("CmbProvincia"), QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), QStringLiteral("PROVINCIAS"), 30),
        Opcional(4, QStringLiteral("TLFN1"), QStringLiteral("Teléfonos") + QString(45, QLatin1Char(' ')) + QStringLiteral("------"), 15),
        Opcional(5, QStringLiteral("TLFN2"), QString(), 15),
        ConAviso(Opcional(6, QStringLiteral("MAIL"), QStringLiteral("e-Mail"), 40), QStringLiteral("Ese e-mail ya existe."), true),
        Obligatorio(2, QStringLiteral("FECHA_ALTA"), QStringLiteral("Fecha Alta"), 10, TipoCampo::Fecha),
        Opcional(3, QStringLiteral("FECHA_BAJA"), QStringLiteral("Fecha Baja"), 10, TipoCampo::Fecha),
        CasillaBaja(),
    };
    // Pairs of heading and column for the grid. A heading may differ from the box's caption, as
    // "N.I.F." does for CIF. The postcode, second telephone, dates and withdrawal have boxes but
    // no column here.
    d.columnas = {{QStringLiteral("Código"), QStringLiteral("COD_DEPENDIENTE")}, {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")},
                  {QStringLiteral("N.I.F."), QStringLiteral("CIF")},              {QStringLiteral("Dirección"), QStringLiteral("DIRECCION")},
                  {QStringLiteral("Localidad"), QStringLiteral("LOCALIDAD")},    {QStringLiteral("Provincia"), QStringLiteral("PROVINCIA")},
                  {QStringLiteral("e-mail"), QStringLiteral("MAIL")},            {QStringLiteral("Tlfn 1"), QStringLiteral("TLFN1")}};
    d.claveReservada = QStringLiteral("0");
    d.mensajeClaveReservada = QStringLiteral("No se puede emplear la clave 0.");
    d.anadeLocalidad = true;
    d.columnaHoy = QStringLiteral("FECHA_ALTA");
    d.fechaBajaConCasilla = true;
    return d;
}
}

// The design is built before the base class exists, so disenoDependientes is a free function and
// cannot use members of the form.
DependientesFrm::DependientesFrm(QWidget* parent) : MantenimientoFrm(disenoDependientes(), parent) {}
