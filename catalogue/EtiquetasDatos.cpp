/*
 * Keeps the queue of barcode labels waiting to be printed and reads the sheet layout they are
 * printed on. Two functions only build the text of a query for others to run; the rest run one
 * statement each on the caller's connection and open no transaction. Since the queue has no key,
 * rows are found by article code, or by code and quantity together.
 */
#include "catalogue/EtiquetasDatos.h"

#include "core/GeneralDatos.h"
#include "platform/Conexion.h"
#include "platform/Importe.h"
#include "platform/Recordset.h"

std::optional<DisenoHoja> LeeDisenoHoja(Conexion& c)
{
    Recordset rs(QStringLiteral("select PAPEL_FILAS, PAPEL_COL, PAPEL_ANCHO, PAPEL_ALTO  from PARAMETROS"), c);
    if (rs.Eof())
        return std::nullopt;
    // One Null makes the whole layout count as absent. A zero passes, and ImprimeHojaEtiquetas
    // refuses it later.
    for (int i = 0; i < 4; ++i)
        if (rs.Campo(i).isNull())
            return std::nullopt;
    DisenoHoja d;
    d.filas = rs.Campo(0).toInt();
    d.columnas = rs.Campo(1).toInt();
    d.ancho = Importe::DeColumna(rs.Campo(2)).aDouble();
    d.alto = Importe::DeColumna(rs.Campo(3)).aDouble();
    return d;
}

QString SqlColaEtiquetas()
{
    return QStringLiteral("select I.COD_ARTICULO, I.CANTIDAD, A.DESCRIPCION, A.PRECIO_VENTA As PRECIO, A.COD_IVA"
                          "  from IMPRESION_COD_BARRA I, ARTICULOS A where A.COD_ARTICULO = I.COD_ARTICULO"
                          " order by I.COD_ARTICULO");
}

QString SqlArticulosEtiquetas()
{
    return QStringLiteral("select A.COD_ARTICULO, A.DESCRIPCION, A.PRECIO_VENTA As PRECIO, A.STOCK  from ARTICULOS A"
                          " order by A.COD_ARTICULO");
}

// The condition goes in as SQL text, so the caller must have quoted its values already.
int AnadeEtiquetas(Conexion& c, const QString& condicion, int cantidad)
{
    // One statement: every article is queued or, when it fails, none is, so
    // that a failure told as "nothing written" is so and a second try does
    // not queue twice what the first left.
    return c.Execute(QStringLiteral("insert into IMPRESION_COD_BARRA       (COD_ARTICULO, CANTIDAD) "
                                    "select COD_ARTICULO, %1  from ARTICULOS where %2 order by COD_ARTICULO")
                         .arg(QString::number(cantidad), condicion));
}

void AnadeEtiqueta(Conexion& c, const QString& codigo, int cantidad)
{
    // Every value in one substitution: a code holding "%2" is not rewritten.
    c.Execute(QStringLiteral("insert into IMPRESION_COD_BARRA       (COD_ARTICULO, CANTIDAD) values (%1,%2)")
                  .arg(LiteralSQL(codigo), QString::number(cantidad)));
}

// An article queued twice, with 5 and 3, ends with two rows of 4 when 4 is given: 8 labels.
void CambiaCantidadEtiquetas(Conexion& c, const QString& codigo, int cantidad)
{
    c.Execute(QStringLiteral("update IMPRESION_COD_BARRA   set CANTIDAD = %1 where COD_ARTICULO = %2")
                  .arg(QString::number(cantidad), LiteralSQL(codigo)));
}

// The quantity tells an article's rows apart: of rows with 5 and 3, removing 5 leaves the 3, but
// two rows of 5 both go.
void QuitaEtiquetas(Conexion& c, const QString& codigo, int cantidad)
{
    c.Execute(QStringLiteral("delete from IMPRESION_COD_BARRA where COD_ARTICULO = %1   and CANTIDAD = %2")
                  .arg(LiteralSQL(codigo), QString::number(cantidad)));
}

void VaciaEtiquetas(Conexion& c)
{
    c.Execute(QStringLiteral("delete from IMPRESION_COD_BARRA"));
}

qint64 TotalEtiquetas(Conexion& c)
{
    Recordset rs(QStringLiteral("select Sum(CANTIDAD) As TOTAL  from IMPRESION_COD_BARRA"), c);
    // Sum over an empty queue gives one row holding Null, which counts as 0.
    return rs.Eof() || rs.Campo(0).isNull() ? 0 : rs.Campo(0).toLongLong();
}

double PaginasEtiquetas(qint64 total, int porHoja)
{
    // Dividing as double keeps the fraction: 30 labels on sheets of 24 give 1.25, not 1.
    return porHoja > 0 ? Redondea(double(total) / porHoja, 2) : 0;
}
