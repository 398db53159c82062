/*
 * Turns the few traits that tell customers from suppliers into a complete DisenoMantenimiento. The
 * boxes that need extra flags are prepared first, then strung into campos in tab order; the grid
 * columns, sort order and date rules follow. MantenimientoFrm later walks the result to build,
 * check and save the boxes, finding controls by column name, so those names must agree across
 * campos, columnas and the date settings.
 */
#include "masterdata/DisenoTerceros.h"

#include "core/CifrasCodigo.h"
#include "core/ConfiguracionAplicacion.h"
#include "masterdata/CamposMantenimiento.h"

DisenoMantenimiento DisenoTercero(const Tercero& t)
{
    // The tax id is called as the shop's settings call it.
    const QString cif = gstrOpcionCIF.isEmpty() ? QStringLiteral("C.I.F.") : gstrOpcionCIF;
    DisenoMantenimiento d;
    d.pantalla = t.pantalla;
    d.tabla = t.tabla;
    CampoMantenimiento nombre = ConAviso(Obligatorio(1, t.columnaNombre, t.tituloNombre, t.anchoNombre), t.avisoNombre);
    // The repeat check runs on edits too, so otraFila makes it skip the row's own key; otherwise
    // an unchanged name would be reported against itself. The message only warns: Valida still
    // accepts the box.
    nombre.avisaEditando = true;
    nombre.otraFila = true;
    CampoMantenimiento campoCif = ConAviso(Obligatorio(2, QStringLiteral("CIF"), cif, 15),
                                           QStringLiteral("Ese ") + cif + QStringLiteral(" ya existe."));
    campoCif.otraFila = true;
    CampoMantenimiento comentarios = Opcional(0, QStringLiteral("COMENTARIOS"), QStringLiteral("Comentarios"), 2000);
    comentarios.variasLineas = true;
    CampoMantenimiento postal = Opcional(2, QStringLiteral("COD_POSTAL"), QStringLiteral("Cód.Postal"), 5);
    postal.soloDigitos = true;
    CampoMantenimiento mail = ConAviso(Opcional(7, QStringLiteral("MAIL"), QStringLiteral("e-Mail"), 40), QStringLiteral("Ese e-mail ya existe."), true);
    // In the order the Tab key walks them: who, where, how to reach them,
    // the comments, and last the dates and the delisting.
    d.campos = {Obligatorio(0, t.clave, QStringLiteral("Código"), CifrasCodigoTercero, TipoCampo::Entero), nombre};
    if (t.conNombrePila)
        d.campos << Opcional(8, QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 30);
    // TLFN2 has no caption, so construye splits one off the label of the single-line box before
    // it: keep it right after TLFN1. The boxes' numbers only name them; this order places them.
    d.campos << campoCif << Opcional(1, QStringLiteral("DIRECCION"), QStringLiteral("Dirección"), 80)
             << ListaNombres(QStringLiteral("CmbLocalidad"), QStringLiteral("LOCALIDAD"), QStringLiteral("Localidad"), QStringLiteral("LOCALIDADES"), 40)
             << postal
             << ListaNombres(QStringLiteral("CmbProvincia"), QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), QStringLiteral("PROVINCIAS"), 30)
             << Opcional(4, QStringLiteral("TLFN1"), QStringLiteral("Teléfonos") + QString(45, QLatin1Char(' ')) + QStringLiteral("------"), 15) << Opcional(5, QStringLiteral("TLFN2"), QString(), 15)
             << Opcional(6, QStringLiteral("FAX"), QStringLiteral("Fax"), 15) << mail << comentarios
             << Obligatorio(3, QStringLiteral("FECHA_ALTA"), QStringLiteral("Fecha Alta"), 10, TipoCampo::Fecha)
             << Opcional(3, QStringLiteral("FECHA_BAJA"), QStringLiteral("Fecha Baja"), 10, TipoCampo::Fecha) << CasillaBaja();

    d.columnas = {{QStringLiteral("Código"), t.clave}, {t.tituloNombre, t.columnaNombre}};
    if (t.conNombrePila) {
        // Index 1 is the name column set just above, so that order matters here.
        d.columnas[1].titulo = QStringLiteral("Apellidos");
        d.columnas << ColumnaGrid{QStringLiteral("Nombre"), QStringLiteral("NOMBRE")};
    }
    d.columnas << ColumnaGrid{QStringLiteral("CIF"), QStringLiteral("CIF")}
               << ColumnaGrid{QStringLiteral("Dirección"), QStringLiteral("DIRECCION")}
               << ColumnaGrid{QStringLiteral("Localidad"), QStringLiteral("LOCALIDAD")}
               << ColumnaGrid{QStringLiteral("Provincia"), QStringLiteral("PROVINCIA")}
               << ColumnaGrid{QStringLiteral("e-mail"), QStringLiteral("MAIL")}
               << ColumnaGrid{QStringLiteral("Tlfn 1"), QStringLiteral("TLFN1")};
    // ordenSQL splits this at the comma and builds a sort term for each column by its own kind.
    d.ordenFijo = t.conNombrePila ? t.columnaNombre + QStringLiteral(", NOMBRE") : t.columnaNombre;
    d.anadeLocalidad = true;
    d.columnaHoy = QStringLiteral("FECHA_ALTA");
    // The constructor uses the BAJA and FECHA_BAJA controls directly, so both must stay in campos.
    d.fechaBajaConCasilla = true;
    return d;
}
