#pragma once
// Writing the rows of a table to a transfer file: the table's columns with
// their type names, the conditions the user adds, the query and the file.
// No widget here: the export screen and the tests drive it alike.
#include "platform/Conexion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// A column of the chosen table and its type name: "Numeric.Int",
// "Numeric.Dec", "Date", "String" or "Unknown".
struct ColumnaExportacion {
    QString nombre;
    QString tipo;
    bool operator==(const ColumnaExportacion&) const = default;
};

// The columns of a table, in the table's order, read from its first row: a
// table without rows offers none. The type name comes from the schema, or
// from the row's own field for a column the schema does not know.
QList<ColumnaExportacion> ColumnasExportables(Conexion& c, const QString& tabla);

// The operators a condition may use, in the order offered.
QStringList OperadoresCondicion();

// One condition: a column compared with a value typed by the user, already
// read by its column's type; it goes into the query as a literal (a text
// through the literal builder, a number in its shortest exact form, a date
// as the dialect writes it).
struct CondicionExportacion {
    QString columna;
    QString operador;
    QString tipo;
    QVariant valor;   // qlonglong, double, QDate or QString
    QString texto;    // as the list of conditions shows it
};

// Reads the typed value by the column's type: a whole number for
// "Numeric.Int", a number with the regional separators for "Numeric.Dec", a
// day-first date for "Date", any text otherwise. Nothing, with the reason in
// `error`, when the value does not read, lies beyond what its column holds
// or holds a NUL.
std::optional<CondicionExportacion> CreaCondicion(const ColumnaExportacion& columna, const QString& operador,
                                                  const QString& valor, QString* error);

struct PeticionExportacion {
    QString tabla;
    QStringList columnas;                    // in file order
    QList<CondicionExportacion> condiciones; // all must hold
    QString orden;                           // the sort column, or empty
    QString separador;                       // as written between values
    bool cabecera = false;                   // a first line with the column names
};

// The query of an export, each condition's value written in as a literal.
// An amount is read as the database's text, exact to its last digit, and a
// date on the server as its ISO text; the table's key follows the columns
// when they leave it out, to name a row.
QString ConsultaExportacion(const PeticionExportacion& p, const Dialecto& d);

// The decimal mark of the numbers in a file: the regional one, or the other
// of comma and point when the separator holds the regional one, so that no
// number is split in two.
QChar MarcaDecimalExportada(const QString& separador);

// A value as the file holds it: Null empty; a whole number as its digits; an
// amount (`importe`) to four decimals at most and any other decimal number
// with every digit the database holds, both with `marca` for decimals, no
// grouping and no zeros after the last digit; a date as dd/mm/yyyy, followed
// by a blank and the time when it is not midnight; a text as stored.
QString ValorExportado(const QVariant& valor, const QString& tipo, bool importe, QChar marca);

// The error number of an export refused for a value that would not read
// back (one holding the separator or a line break).
inline constexpr long ErrorValorNoExportable = 0x80040202L;

// Runs the query and writes the file at `ruta` (UTF-8, every line ended by
// CR LF). The file is replaced only once it is whole: a failure, a write the
// disk takes only in part or a value that would not read back
// (ErrorValorNoExportable, naming the table, the row's key and the field)
// leaves any earlier file as it was. Returns the rows written; throws ErrorBD.
int Exporta(Conexion& c, const PeticionExportacion& p, const QString& ruta);
