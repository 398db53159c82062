#pragma once
// Loading a transfer file into ARTICULOS, PROVEEDORES or CLIENTES: the fields
// each table offers, the check of each line before its insert and the run
// itself. No widget here: the import screen and the tests drive it alike.
#include "platform/Conexion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// One field a file may hold: the column it goes to, the name the lists show
// (the tax id goes under the shop's own word for it) and its kind, "Text",
// "Number" or "Date".
struct CampoImportacion {
    QString columna;
    QString nombre;
    QString tipo;
    bool operator==(const CampoImportacion&) const = default;
};

// The fields a table offers, in their fixed order; `palabraCIF` is the word
// shown for the CIF column ("CIF" when empty). An unknown table offers none.
QList<CampoImportacion> CamposImportables(const QString& tabla, const QString& palabraCIF);

// What to do when a line fails, as the screen's three options.
enum class ModoErrorImportacion {
    Cancelar = 0,        // nothing of the file is kept
    DejarHastaError = 1, // the lines before the failing one are kept
    Descartar = 2,       // each failing line is skipped, the rest is kept
};

// A line checked against its table: the values to bind, in field order, or
// the field at fault (empty when the line as a whole is) and why.
struct LineaComprobada {
    QVariantList valores;
    QString campo;
    QString error;
    bool valida() const { return error.isEmpty(); }
};

// Splits the line at the separator (exact, empty pieces included) and checks
// each piece as the database would: the field count, a Number with a point
// or a comma for decimals, as an export writes it, and no grouping (whole for
// a whole-number column), a day-first date, a text no
// longer than its column, a required column not left empty, no NUL anywhere,
// and a customer's or supplier's code no longer than its screen's box.
// Blanks around a Number or Date piece are dropped. An empty piece is Null
// where its column takes Null; every Text piece is kept exactly as written.
LineaComprobada CompruebaLinea(const QString& tabla, const QList<CampoImportacion>& campos, const QString& linea,
                               const QString& separador);

// One line that did not go in: its number (from 1), its text and the error,
// whose description the error readers understand ("PK_" for a repeated key).
struct FalloImportacion {
    int linea = 0;
    QString texto;
    ErrorBD error{0, QString()};
};

// The message the user reads for a failed line: its number and text, then the
// description. The key-clash reading is added by the error reader.
QString MensajeFalloImportacion(const FalloImportacion& fallo);

struct ResultadoImportacion {
    int insertadas = 0;              // rows kept in the database
    QList<FalloImportacion> fallos;  // in line order
    // The commit's answer was lost and what became of it was not known
    // (Conexion::EsIncierta): that error, to be asked about again once the
    // transaction is over. The rest is what was kept if it was stored.
    std::optional<ErrorBD> sinRespuesta;
};

// Inserts the lines into the table, all in one transaction on `c`, with bound
// values. The first failure rolls everything back (Cancelar) or keeps the
// lines before it (DejarHastaError); Descartar skips each failing line. The
// failures come back in the result, to be shown once the transaction is over
// so that no message waits with the database locked. Throws ErrorBD when the
// transaction itself cannot begin or commit (then nothing is kept), but for a
// commit whose outcome is not known (`sinRespuesta`).
ResultadoImportacion ImportaLineas(Conexion& c, const QString& tabla, const QList<CampoImportacion>& campos,
                                   const QStringList& lineas, const QString& separador, ModoErrorImportacion modo);

// The error numbers of a file that does not open and of a file without data.
inline constexpr long ErrorFicheroNoEncontrado = 53;
inline constexpr long ErrorFicheroVacio = 0x80040201L;

// Reads the transfer file at `ruta` and imports it. Throws ErrorBD for a file
// that does not open (ErrorFicheroNoEncontrado) or holds no data at all
// (ErrorFicheroVacio, "El archivo no contiene ningún dato."); nothing is
// stored then.
ResultadoImportacion ImportaFichero(Conexion& c, const QString& ruta, const QString& tabla,
                                    const QList<CampoImportacion>& campos, const QString& separador,
                                    ModoErrorImportacion modo);
