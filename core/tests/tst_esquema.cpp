/*
 * Builds the shop's database schema in an empty database and checks its tables, columns, built-in
 * rows, constraints and value limits. Each test run starts with a database of its own for the
 * engine named in its data row, calls CreaEsquema on it and then reads or writes through the same
 * connection. The tests that need related rows fill a small shop first, which relies on the rows
 * CreaEsquema puts in. Statements that must be accepted are executed bare, so an ErrorBD fails the
 * test, while those that must be refused go through a helper that turns the error into text to be
 * searched.
 */
#include "core/Esquema.h"
#include "core/EsquemaVersion.h"
#include "platform/Recordset.h"
#include "testsupport/Entorno.h"

#include <QTest>
#include <map>

namespace {

// Every table of the shop's database with its columns, as the program uses them.
const std::map<QString, QString>& columnasEsperadas()
{
    // Each value is one string of column names parted by single spaces, later split at every
    // space. A piece of a literal continued on the next line therefore has to end in one space:
    // without it two names run together, and a doubled one yields an empty name that matches no
    // column. The order of the names is free, as both sides are sorted before they are compared.
    static const std::map<QString, QString> m{
        {"TICKETS", "ANHO NUM_CAJA NUM_TICKET FECHA DESCRIPCION COD_DEPENDIENTE COD_FORMA_PAGO COD_CLIENTE "
                    "TOTAL_TICKET PAGADO VALE_DTO TIPO ESTADO"},
        {"TICKETS_B", "ANHO NUM_CAJA NUM_TICKET FECHA DESCRIPCION COD_DEPENDIENTE COD_FORMA_PAGO COD_CLIENTE "
                      "TOTAL_TICKET PAGADO VALE_DTO TIPO ESTADO"},
        // A sale line also keeps the percentages it was sold at; its twin of billing mode B does not.
        {"TICKETS_ARTICULOS", "ANHO NUM_CAJA NUM_TICKET COD_ARTICULO DESCRIPCION CANTIDAD IMPORTE IMPORTE_IVA "
                              "IMPORTE_RE DTO IMPORTE_TOTAL ORDEN PORCENTAJE_IVA PORCENTAJE_RE"},
        {"TICKETS_ARTICULOS_B", "ANHO NUM_CAJA NUM_TICKET COD_ARTICULO DESCRIPCION CANTIDAD IMPORTE IMPORTE_IVA "
                                "IMPORTE_RE DTO IMPORTE_TOTAL ORDEN"},
        {"FACTURAS", "ANHO NUM_FACTURA SERIE FECHA_FACTURA NUM_CAJA NUM_TICKET"},
        {"ARTICULOS", "COD_ARTICULO DESCRIPCION PRECIO_COMPRA PRECIO_VENTA DTO STOCK STOCK_MIN COD_IVA COD_PROVEEDOR "
                      "BAJA FECHA_ALTA FECHA_BAJA FECHA_ULTIMA_COMPRA FECHA_ULTIMA_VENTA FECHA_ULTIMO_STOCK_MIN "
                      "FECHA_ULTIMO_STOCK_0"},
        {"CLIENTES", "COD_CLIENTE APELLIDOS NOMBRE CIF DIRECCION COD_POSTAL LOCALIDAD PROVINCIA TLFN1 TLFN2 FAX MAIL "
                     "COMENTARIOS FECHA_ALTA FECHA_BAJA BAJA"},
        {"PROVEEDORES", "COD_PROVEEDOR RAZON_SOCIAL CIF DIRECCION COD_POSTAL LOCALIDAD PROVINCIA TLFN1 TLFN2 FAX MAIL "
                        "COMENTARIOS FECHA_ALTA FECHA_BAJA BAJA"},
        {"DEPENDIENTES", "COD_DEPENDIENTE NOMBRE CIF DIRECCION COD_POSTAL LOCALIDAD PROVINCIA TLFN1 TLFN2 MAIL "
                         "FECHA_ALTA FECHA_BAJA BAJA"},
        {"FORMAS_PAGO", "COD_FORMA_PAGO DESCRIPCION"},
        {"TIPOS_IVA", "COD_IVA DESCRIPCION IVA RE"},
        {"LOCALIDADES", "LOCALIDAD"},
        {"PROVINCIAS", "PROVINCIA"},
        {"DATOS_EMPRESA", "NOMBRE DESCRIPCION CIF DIRECCION LOCALIDAD COD_POSTAL PROVINCIA TLFN FAX EMAIL WEB"},
        {"APERTURA", "NUM_CAJA APERTURA"},
        {"CIERRE_CAJA", "NUM_CAJA FECHA COD_FORMA_PAGO DESCRIPCION APERTURA COBROS PAGOS TOTAL CAJA"},
        {"IMPRESION_COD_BARRA", "COD_ARTICULO CANTIDAD"},
        {"PARAMETROS", "PALABRA_CLAVE MAXROWS CANTIDAD_VENTA_DEFECTO DEPENDIENTE_DEFECTO FORMA_PAGO_DEFECTO "
                       "CLIENTE_DEFECTO IMPRIMIR_TICKETS MOSTRAR_TOTAL IMPRIMIR_COPIA_TICKET PREGUNTA_IMPRIMIR_TICKET "
                       "PRECIO_MODIFICABLE ARQUEO_CIEGO ANULAR_TICKETS AVISAR_STOCK PRECIO_COD_BARRAS COD_ART_AUTO "
                       "FORMATO_ART PAPEL_FILAS PAPEL_COL PAPEL_ANCHO PAPEL_ALTO LINEAS_PARA_CORTE FRASE_FINAL "
                       "FRASE_FINAL_2 OPCION_IVA OPCION_CIF OPCION_TICKET IVA_DESGLOSADO FRASE_PIE_FACTURA PIE_FACTURA "
                       "LOGO_FACTURA OPCION_IMPRIMIR ACCESO_ARTICULOS ACCESO_CLIENTES ACCESO_EXPORTAR ACCESO_INFORMES "
                       "ACCESO_VER_TICKETS ACCESO_ENTRADA_MERCANCIA ACCESO_VENTAS ACCESO_CAJA ACCESO_VER_CAJAS "
                       "ACCESO_PROVEEDORES ACCESO_SOLOVENTAS ACCESO_ANULAR_FACTURAS"},
        {"PARAMETROS_HARD", "NUM_CAJA PUERTO_IMPRESION PARAMETROS_PUERTO_IMPRESION PUERTO_CAJON PARAMETROS_PUERTO_CAJON "
                            "PUERTO_DISPLAY PARAMETROS_PUERTO_DISPLAY CAJON_1 CAJON_2 CAJON_3 CAJON_4 CAJON_5 "
                            "DISPLAY_1 DISPLAY_2 DISPLAY_3 DISPLAY_4 DISPLAY_5"},
    };
    return m;
}

// Takes the list by value, so sorting leaves the caller's list as it was. It makes comparisons
// independent of the order in which an engine reports its tables or columns.
QStringList ordenadas(QStringList l)
{
    l.sort();
    return l;
}

// Runs a statement that is expected to be refused and returns the error's text. An accepted
// statement gives "(sin error)", which contains no constraint name, so the caller's search fails
// and shows that text. Only ErrorBD is caught; an accepted statement keeps its effect on the data.
QString descripcionError(Conexion& c, const QString& sql)
{
    try {
        c.Execute(sql);
    } catch (const ErrorBD& e) {
        return e.Description;
    }
    return QStringLiteral("(sin error)");
}

// Reads the first column of the first row as an integer. The query has to return at least one row,
// which count(*) and sum() without grouping do even over an empty table; a plain select needs its
// row to exist.
int cuenta(Conexion& c, const QString& sql)
{
    return c.Consulta(sql).filas.at(0).at(0).toInt();
}

// A small shop: a VAT type, a supplier, an article, a ticket with one line,
// its invoice and a till closing, all referring to the built-in rows.
void llenaTienda(Conexion& c)
{
    // Needs the schema already created: the ticket uses the built-in clerk 0, payment form 1 and
    // client 1, and the closing uses payment form 2. Rows go in parents first, because the foreign
    // keys refuse an article before its VAT type and supplier, or a line or invoice before its
    // ticket.
    const Dialecto& d = c.dialecto();
    const QString hoy = d.Fecha(QDate(2026, 3, 7));
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
    c.Execute(QStringLiteral("INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA) "
                             "VALUES (1, 'Distribuciones Sur', 'B1', %1)").arg(hoy));
    c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, COD_PROVEEDOR, FECHA_ALTA) VALUES ('A1', 'Tornillo', 1.15, 0, 10, 2, 1, 1, %1)")
                  .arg(hoy));
    c.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                             "VALUES (2026, 1, 1, %1, 'Ticket Nº: 1', 0, 1, 1, 1.39, 2, 0, 'C', 'P')").arg(hoy));
    // The amounts agree with each other: 21 % of 1.15 is 0.2415, kept as 0.24, and 1.15 + 0.24
    // gives the 1.39 that is also the ticket's total. The two percentage columns are left out, so
    // the table has to accept a line without them.
    c.Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                             "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                             "VALUES (2026, 1, 1, 'A1', 'Tornillo', 1, 1.15, 0.24, 0, 0, 1.39, 1)"));
    c.Execute(QStringLiteral("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                             "VALUES (2026, 1, 'A', %1, 1, 1)").arg(hoy));
    // Payment form 2 is used here and not by the ticket, which has form 1. Deleting form 2 can
    // then be stopped only by the till closing's reference, which one of the refused statements
    // depends on.
    c.Execute(QStringLiteral("INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                             "PAGOS, TOTAL, CAJA) VALUES (1, %1, 2, 'Vale de Compra', 0, 0, 0, 0, 0)").arg(hoy));
}

QString insertaTicket(const QString& tabla, int numero, const QString& fecha)
{
    // The date arrives already written in the engine's own syntax and goes in without added
    // quotes. Year, till and codes are fixed, so within one table two calls differ by ticket
    // number and date, and repeating a number repeats the key.
    return QStringLiteral("INSERT INTO %1 (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                          "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                          "VALUES (2026, 1, %2, %3, 'EN GENERACION', 0, 1, 1, 0, 0, 0, 'C', 'P')")
        .arg(tabla).arg(numero).arg(fecha);
}

} // namespace

// Holds the environment and the database of the current data row. Both are replaced for every row,
// so no test sees tables or rows left by another test or another engine.
class TestEsquema : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    // Declared after the environment whose folder it receives, so that it would also be destroyed
    // first if the object went away with both still set.
    std::unique_ptr<BaseDatosPrueba> bd;

private slots:
    void init()
    {
        // Qt Test calls init once per data row, with that row already selected. Every test here
        // therefore needs a data function with a "motor" column, even if its body never reads it.
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
    }
    void cleanup()
    {
        // The database goes before the environment, since it was created with that environment's
        // folder. Qt Test runs this after a failed test too, so the next row still starts clean.
        bd.reset();
        entorno.reset();
    }

    void tablasYColumnas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void tablasYColumnas()
    {
        Conexion& c = bd->conexion();
        // Checked on both sides of the creation, so that an answer that is the same for empty and
        // filled databases cannot pass.
        QVERIFY(BaseDatosVacia(c));
        CreaEsquema(c);
        QVERIFY(!BaseDatosVacia(c));

        QStringList esperadas;
        for (const auto& [tabla, columnas] : columnasEsperadas()) {
            esperadas << tabla;
            QCOMPARE(ordenadas(c.Columnas(tabla)), ordenadas(columnas.split(QLatin1Char(' '))));
        }
        // Pins the number of business tables in the expected map itself. Without it, dropping a
        // table from both the map and TablasNegocio could go unnoticed here; a new table means
        // changing this number as well.
        QCOMPARE(esperadas.size(), 19);
        // Has to come before the next comparison, whose << appends the version table to esperadas
        // itself and not to a copy.
        QCOMPARE(ordenadas(TablasNegocio()), ordenadas(esperadas));
        // The version record is the only table besides the business ones.
        QCOMPARE(ordenadas(c.Tablas()), ordenadas(esperadas << QLatin1String(TablaVersionEsquema)));
        // The version is written out instead of taken from a constant, so changing the schema's
        // version requires a deliberate change here.
        QCOMPARE(LeeVersionEsquema(c), QStringLiteral("1.9.4"));
    }

    void filasIncorporadas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void filasIncorporadas()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        // These are the codes that the placeholder ticket and the small shop refer to. The client
        // is also checked to be active, with BAJA at 'N'.
        QCOMPARE(cuenta(c, "select count(*) from CLIENTES where COD_CLIENTE = 1 and BAJA = 'N'"), 1);
        QCOMPARE(cuenta(c, "select count(*) from DEPENDIENTES where COD_DEPENDIENTE = 0"), 1);
        QCOMPARE(cuenta(c, "select count(*) from FORMAS_PAGO where COD_FORMA_PAGO in (1, 2)"), 2);
        // A new installation has no settings row: the first start asks for them.
        QCOMPARE(cuenta(c, "select count(*) from PARAMETROS"), 0);
        QCOMPARE(cuenta(c, "select count(*) from PARAMETROS_HARD"), 0);
        // A new ticket's placeholder can be stored with the built-in codes only.
        c.Execute(insertaTicket("TICKETS", 1, c.dialecto().Fecha(QDate(2026, 1, 2))));
    }

    void erroresDeRestricciones_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void erroresDeRestricciones()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        llenaTienda(c);
        const QString hoy = c.dialecto().Fecha(QDate(2026, 3, 7));

        struct Caso {
            QString sql;
            QStringList contiene;
        };
        // Each statement breaks one rule and must be refused, so the shop's data stays the same
        // for the cases after it. The updates need no WHERE, as each table they touch holds a row
        // for them to fail on. The closing parenthesis after a foreign key's name makes the match
        // end where the name ends. "padre" is expected when the row referred to does not exist, as
        // with client 99, and "hijo" when a row still refers to the one being deleted.
        const QList<Caso> casos{
            {"INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) VALUES (1, 'X', 'X', " + hoy + ")",
             {"PK_CLIENTES"}},
            {"INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
             "FECHA_ALTA) VALUES ('A1', 'Otro', 1, 0, 0, 0, 1, " + hoy + ")",
             {"PK_ARTICULOS"}},
            {insertaTicket("TICKETS", 1, hoy), {"PK_TICKETS"}},
            // A second invoice for a ticket that already has one, in the other series.
            {"INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
             "VALUES (2026, 1, 'B', " + hoy + ", 1, 1)",
             {"PK_FACTURAS"}},
            {"UPDATE TICKETS SET COD_CLIENTE = 99", {"FK_TICKETS__CLIENTES)", "padre"}},
            {"UPDATE TICKETS SET COD_DEPENDIENTE = 99", {"FK_TICKETS__DEPENDIENTES)", "padre"}},
            {"UPDATE TICKETS SET COD_FORMA_PAGO = 99", {"FK_TICKETS__FORMAS_PAGO)", "padre"}},
            {"UPDATE TICKETS_ARTICULOS SET COD_ARTICULO = 'NO'", {"FK_TICKETS_ARTICULOS__ARTICULOS)", "padre"}},
            {"UPDATE TICKETS_ARTICULOS SET NUM_TICKET = 99", {"FK_TICKETS_ARTICULOS__TICKETS)", "padre"}},
            {"UPDATE FACTURAS SET NUM_TICKET = 99", {"FK_FACTURAS__TICKETS)", "padre"}},
            {"UPDATE ARTICULOS SET COD_IVA = 99", {"FK_ARTICULOS__TIPOS_IVA)", "padre"}},
            {"UPDATE ARTICULOS SET COD_PROVEEDOR = 99", {"FK_ARTICULOS__PROVEEDORES)", "padre"}},
            {"UPDATE CIERRE_CAJA SET COD_FORMA_PAGO = 99", {"FK_CIERRE_CAJA__FORMAS_PAGO)", "padre"}},
            {"DELETE FROM CLIENTES WHERE COD_CLIENTE = 1", {"FK_TICKETS__CLIENTES)", "hijo"}},
            {"DELETE FROM ARTICULOS WHERE COD_ARTICULO = 'A1'", {"FK_TICKETS_ARTICULOS__ARTICULOS)", "hijo"}},
            {"DELETE FROM PROVEEDORES WHERE COD_PROVEEDOR = 1", {"FK_ARTICULOS__PROVEEDORES)", "hijo"}},
            {"DELETE FROM FORMAS_PAGO WHERE COD_FORMA_PAGO = 2", {"FK_CIERRE_CAJA__FORMAS_PAGO)", "hijo"}},
        };
        for (const Caso& caso : casos) {
            const QString d = descripcionError(c, caso.sql);
            for (const QString& parte : caso.contiene)
                QVERIFY2(d.contains(parte), qPrintable(caso.sql + QStringLiteral(" -> ") + d));
            // A broken reference must not be reported as a duplicate key as well, or a reader of
            // the text could not tell the two apart.
            if (caso.contiene.first().startsWith(QLatin1String("FK_")))
                QVERIFY2(!d.contains(QLatin1String("PK_")), qPrintable(d));
        }

        // Not declared as references: the label queue and the default codes.
        c.Execute(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('NO_EXISTE', 1)"));
        // No client, clerk or payment form 99 exists, so this row goes in only if the defaults are
        // not foreign keys.
        c.Execute(QStringLiteral("INSERT INTO PARAMETROS (CLIENTE_DEFECTO, DEPENDIENTE_DEFECTO, FORMA_PAGO_DEFECTO) "
                                 "VALUES (99, 99, 99)"));
        // Nothing of the refused statements stayed behind.
        QCOMPARE(cuenta(c, "select count(*) from TICKETS where COD_CLIENTE = 1 and COD_FORMA_PAGO = 1"), 1);
        // The shop began with one invoice, so the refused one in series B has left no row.
        QCOMPARE(cuenta(c, "select count(*) from FACTURAS"), 1);
    }

    void valoresQueCaben_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void valoresQueCaben()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        llenaTienda(c);
        const QString hoy = c.dialecto().Fecha(QDate(2026, 3, 7));

        // BAJA left out means an active row, in every table that has it.
        c.Execute("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, COMENTARIOS) VALUES (2, 'Ruiz', '1', "
                  + hoy + ", '" + QString(2000, QLatin1Char('x')) + "')");
        c.Execute("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA) VALUES (2, 'Ana', " + hoy + ")");
        const QString codigo20 = QString(20, QLatin1Char('9'));
        // 49 letters and one "ñ" are 50 characters but 51 bytes in UTF-8. A column limited to 50
        // bytes would refuse or cut this text, so the limit has to count characters.
        const QString descripcion50 = QString(49, QLatin1Char('d')) + QStringLiteral("ñ");
        c.Execute("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
                  "FECHA_ALTA) VALUES ('" + codigo20 + "', '" + descripcion50 + "', 9999.99, 12.5, -3, 0, 1, " + hoy + ")");
        // The null test is needed because in SQL a null compared with <> is not true, and such a
        // row would escape the count. The built-in client and clerk are covered along with the
        // rows added here.
        for (const char* t : {"ARTICULOS", "CLIENTES", "PROVEEDORES", "DEPENDIENTES"})
            QCOMPARE(cuenta(c, QStringLiteral("select count(*) from %1 where BAJA is null or BAJA <> 'N'").arg(t)), 0);
        QCOMPARE(cuenta(c, "select STOCK from ARTICULOS where COD_ARTICULO = '" + codigo20 + "'"), -3);

        // The whole code and description stand in a ticket line; a ticket
        // holds each article once.
        const QString linea = "INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                              "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) VALUES "
                              "(2026, 1, 1, '" + codigo20 + "', '" + descripcion50 + "', 1, 1, 0, 0, 0, 1, 2)";
        c.Execute(linea);
        QVERIFY(descripcionError(c, linea).contains(QLatin1String("PK_TICKETS_ARTICULOS")));
        // The shop's own line has ORDEN 1, so this filter finds just the new one. Reading the text
        // back shows that nothing was cut and that the "ñ" survived the round trip.
        Recordset rs("select COD_ARTICULO, DESCRIPCION from TICKETS_ARTICULOS where ORDEN = 2", c);
        QCOMPARE(rs.Campo("COD_ARTICULO").toString(), codigo20);
        QCOMPARE(rs.Campo("DESCRIPCION").toString(), descripcion50);
        QCOMPARE(cuenta(c, "select length(COMENTARIOS) from CLIENTES where COD_CLIENTE = 2"), 2000);

        // The twin tables take the same statement with only the name changed.
        c.Execute(insertaTicket("TICKETS", 2, hoy));
        c.Execute(insertaTicket("TICKETS_B", 2, hoy));
        // Works on a copy, since replace changes the string in place. The line still names ticket
        // 1 while TICKETS_B holds only ticket 2, so it is accepted only if the twin line table
        // does not require its ticket in TICKETS_B.
        c.Execute(QString(linea).replace("TICKETS_ARTICULOS", "TICKETS_ARTICULOS_B"));

        // Invoice 1 of series A and of series B coexist in one year.
        c.Execute("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                  "VALUES (2026, 1, 'B', " + hoy + ", 1, 2)");
        // The new invoice has the same year and number as the shop's but belongs to ticket 2. The
        // same values for ticket 1 are refused through PK_FACTURAS in the constraint test.
        QCOMPARE(cuenta(c, "select count(*) from FACTURAS where NUM_FACTURA = 1"), 2);

        // The label queue takes one article twice.
        c.Execute("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A1', 2)");
        c.Execute("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A1', 3)");
        // 2 + 3 = 5 shows that both rows were kept, where replacing the first would give 3.
        QCOMPARE(cuenta(c, "select sum(CANTIDAD) from IMPRESION_COD_BARRA"), 5);
    }

    void fallaSinDejarNadaAMedias_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void fallaSinDejarNadaAMedias()
    {
        Conexion& c = bd->conexion();
        // A table already there makes the creation fail part way.
        c.Execute(QStringLiteral("CREATE TABLE FACTURAS (X %1)").arg(c.dialecto().TipoEntero()));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreaEsquema(c));
        // The failed creation must also close its transaction, or later work on this connection
        // would still run inside it.
        QVERIFY(!c.EnTransaccion());
        // The comparison is with the complete list of tables, so any table created before the
        // failure, the version record included, has to be gone, while the one that was there
        // beforehand stays.
        QCOMPARE(c.Tablas(), QStringList{QStringLiteral("FACTURAS")});
    }
};

QTEST_MAIN(TestEsquema)
#include "tst_esquema.moc"
