/*
 * Setup, seeding and read-back for tests that share process-wide state: the constructor resets
 * configuration, error, date format and clock, and the destructor releases gConexion and passes
 * the clock a null time. The helpers all work through bd.conexion(), and sql() runs its text as
 * given, so quoting is up to the caller.
 */
#pragma once
// A shop for the catalogue tests: a fresh schema on one engine with the
// program's connection on it, two VAT types, a fixed date, and helpers that
// put articles in and read values back with plain SQL.
#include "core/ConfiguracionAplicacion.h"
#include "platform/Dialecto.h"
#include "platform/ErrorBD.h"
#include "platform/Importe.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/Entorno.h"

#include <QTest>

struct TiendaPrueba : BaseProgramaPrueba {
    explicit TiendaPrueba(const QString& motor)
        : BaseProgramaPrueba(motor)
    {
        ReiniciaConfiguracion();
        Err::Clear();
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        Reloj::Fija(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
        // Type 1 is what articulo() uses by default. A price of 10.00 carries 2.10 + 0.52 there,
        // and 1.00 under type 2.
        sql(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
        sql(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido', 10, 0)"));
    }
    ~TiendaPrueba()
    {
        // This body runs before the base destructor, so gConexion goes while bd still exists.
        gConexion.reset();
        Reloj::Fija(QDateTime());
    }

    Conexion& c() { return bd.conexion(); }
    const Dialecto& d() { return bd.conexion().dialecto(); }
    void sql(const QString& s) { bd.conexion().Execute(s); }
    // First column of the first row. No row gives an invalid QVariant, so precio() answers "Null"
    // and stock() 0 for a missing article as well as for a null column.
    QVariant valor(const QString& consulta)
    {
        Recordset rs(consulta, bd.conexion());
        return rs.Eof() ? QVariant() : rs.Campo(0);
    }
    QString precio(const QString& cod)
    {
        const QVariant v = valor(QStringLiteral("select PRECIO_VENTA from ARTICULOS where COD_ARTICULO = '%1'").arg(cod));
        return v.isNull() ? QStringLiteral("Null") : Importe::DeColumna(v).SQL();
    }
    int stock(const QString& cod)
    {
        return valor(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = '%1'").arg(cod)).toInt();
    }

    void articulo(const QString& cod, double precio = 1, int iva = 1, int stock = 0, const QString& baja = QStringLiteral("N"))
    {
        QString c = cod;
        c.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The multi-string arg() fills all places in one pass, so a code containing "%2" stays
        // intact; that is why the numbers become strings first.
        sql(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, PRECIO_COMPRA, DTO, STOCK, STOCK_MIN, "
                           "COD_IVA, BAJA, FECHA_ALTA) VALUES ('%1', 'ART %1', %2, 1, 0, %3, 0, %4, '%5', %6)")
                .arg(c, QString::number(precio, 'f', 2), QString::number(stock), QString::number(iva), baja,
                     d().Fecha(QDate(2026, 1, 1))));
    }

    // Makes every update of ARTICULOS that sets `columna` on the article
    // `cod` fail, as a database error would.
    void fallaAlActualizar(QString cod, const QString& columna)
    {
        cod.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (d().motor() == Motor::SQLite) {
            // Fires when the column is in the SET list, even if its value stays the same. ABORT
            // undoes the statement but leaves the transaction open.
            sql(QStringLiteral("CREATE TRIGGER FALLA_PRUEBA BEFORE UPDATE OF %1 ON ARTICULOS WHEN NEW.COD_ARTICULO = '%2' "
                               "BEGIN SELECT RAISE(ABORT, 'fallo de prueba'); END")
                    .arg(columna, cod));
        } else {
            // PostgreSQL triggers need a function. It has no RETURN because the exception always
            // leaves it, and the whole transaction then counts as failed until rolled back.
            sql(QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'fallo de prueba'; END $$ LANGUAGE plpgsql"));
            sql(QStringLiteral("CREATE TRIGGER FALLA_PRUEBA BEFORE UPDATE OF %1 ON ARTICULOS FOR EACH ROW "
                               "WHEN (NEW.COD_ARTICULO = '%2') EXECUTE FUNCTION falla_prueba()")
                    .arg(columna, cod));
        }
    }
};
