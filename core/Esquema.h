#pragma once
// The shop's database: its nineteen business tables, their keys, declared
// references, indexes and built-in rows, and the one-row record of the
// schema version that the database has reached.
#include "platform/Conexion.h"

#include <QString>
#include <QStringList>

// The version of the schema that CreaEsquema builds and the updater reaches.
inline const char* const VersionEsquemaActual = "1.9.4";

// The VAT and surcharge percentages a line of TICKETS_ARTICULOS was sold at;
// Null on lines stored before lines kept them.
inline const char* const ColumnaPorcentajeIVA = "PORCENTAJE_IVA";
inline const char* const ColumnaPorcentajeRE = "PORCENTAJE_RE";

// The nineteen business tables, each after the tables it refers to.
QStringList TablasNegocio();

// Creates every table, index and built-in row in an empty database, and
// records the schema version. All or nothing: on failure the transaction is
// rolled back and the ErrorBD is thrown again.
void CreaEsquema(Conexion& c);

// The index of a till's invoices of a series by number: the invoice
// register's order, which a statement may name to be read through it.
inline const char* const IndiceFacturasPorNumero = "IX_FACTURAS_CAJA_SERIE_NUMERO";
// The sale lines that keep no VAT percentage, in key order.
inline const char* const IndiceLineasSinTasa = "IX_TICKETS_ARTICULOS_SIN_TASA";
// A till's tickets of a year in number order, the date at hand.
inline const char* const IndiceTicketsPorNumero = "IX_TICKETS_CAJA_ANHO_NUMERO";

// The CREATE INDEX statements of the indexes beyond the keys, each safe to
// run again on a database that has it ("IF NOT EXISTS").
QStringList IndicesEsquema(const Dialecto& d);
// Indexes earlier versions made that one of those replaced, to be dropped.
QStringList IndicesSustituidos();

// True when the database holds no table at all (a new PostgreSQL database,
// or an SQLite file just created).
bool BaseDatosVacia(Conexion& c);

// The column definitions and constraints of one business table, as they
// stand between the parentheses of its CREATE TABLE.
QString DefinicionTabla(const QString& tabla, const Dialecto& d);

// What the schema says of one column, for code that checks values before they
// reach the database (SQLite enforces neither types nor widths) or that names
// a column's kind: its kind, the most characters a text column takes (0 for
// any other kind) and whether it may be Null. A column the schema does not
// know is Desconocida.
enum class ClaseColumna { Desconocida, Entera, Decimal, Texto, Fecha };
struct DescripcionColumna {
    ClaseColumna clase = ClaseColumna::Desconocida;
    int ancho = 0;
    bool nula = true;
    bool conDefecto = false; // the database fills it when an insert leaves it out
    bool importe = false;    // a Decimal that is an amount, kept to four decimals
};
DescripcionColumna DescribeColumna(const QString& tabla, const QString& columna);
// The columns of a business table, in their order; none for another name.
QStringList ColumnasDeTabla(const QString& tabla);
