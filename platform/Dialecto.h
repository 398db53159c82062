#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct Factor;

// Everything that differs between the embedded SQLite file and a shared
// PostgreSQL server. No other code may ask which engine is in use.
enum class Motor { SQLite, PostgreSQL };

class Dialecto {
public:
    explicit Dialecto(Motor motor = Motor::SQLite) : m_motor(motor) {}
    Motor motor() const { return m_motor; }

    // Literals.
    QString Fecha(const QDate& fecha) const;          // a date
    QString FechaHora(const QDateTime& momento) const; // a date and time

    // Expressions over a column or expression.
    QString Anho(const QString& expr) const;       // the year of a date, as an integer
    QString SoloFecha(const QString& expr) const;  // the date part of a date and time
    // The moments of the days from `desde` to `hasta`, both included, as a
    // range on the expression itself, so that an index on the column serves.
    QString EntreDias(const QString& expr, const QDate& desde, const QDate& hasta) const;
    // The expression in capitals, accented letters included, for comparisons
    // that ignore case: Mayusculas(col) + " = " + Mayusculas(literal).
    QString Mayusculas(const QString& expr) const;
    // A comparison that ignores case: expr LIKE pattern.
    QString ComoSinMayusculas(const QString& expr, const QString& patronLiteral) const;
    // expr equal to the literal ignoring case (accents count), served by an
    // index on Pliega(expr) where the column has one.
    QString IgualSinMayusculas(const QString& expr, const QString& literal) const;
    // The expression in capitals with the accents of vowels taken away (the
    // Ñ stays): Pliega(col) + " = " + Pliega(literal) finds "Álvarez" with
    // "ALVAREZ" and "Muñoz" with "MUÑOZ".
    QString Pliega(const QString& expr) const;
    // Whether expr holds the typed text anywhere, ignoring case and accents;
    // a "%" or "_" in the text matches itself. The text is quoted here.
    QString ContieneSinMayusculas(const QString& expr, const QString& texto) const;
    // Whether expr begins with the typed text, ignoring case and accents, as
    // ContieneSinMayusculas compares.
    QString EmpiezaSinMayusculas(const QString& expr, const QString& texto) const;
    // Whether an ORDER BY term without NULLS FIRST/LAST puts Nulls first.
    bool NulosPrimero(bool ascendente) const { return m_motor == Motor::SQLite ? ascendente : !ascendente; }
    // An ORDER BY term that ignores case.
    QString OrdenSinMayusculas(const QString& expr) const;
    // An ORDER BY term over a key that may be empty (Null): ascending, the
    // empty keys come first on every engine, descending last, as stored data
    // has always been read. `termino` may carry a collation
    // (OrdenSinMayusculas); the direction is added here.
    QString OrdenNulosPrimero(const QString& termino, bool descendente = false) const;
    // The first `largo` characters of a text, compared and ordered character
    // by character (as SQLite does), never by the server's language rules:
    // code prefixes compare as plain text on both engines.
    QString PrefijoTexto(const QString& expr, int largo) const;
    // Whether the code's first characters, as many as `desde` has, lie
    // between `desde` and `hasta` compared as PrefijoTexto does. Lengths are
    // counted in characters, as both engines count them (an emoji is one),
    // and both texts are quoted here.
    QString PrefijoEntre(const QString& expr, const QString& desde, const QString& hasta) const;
    // The number rounded half away from zero to `decimales` decimals, as the
    // program's own rounding gives it (Null stays Null).
    QString Redondea(const QString& expr, int decimales) const;
    // An amount of at most four decimals (a money column, or a RedondeaPor
    // of one) times `f`, worked out exactly and rounded once half away from
    // zero to `decimales`, as Importe::Por gives it (Null stays Null).
    QString RedondeaPor(const QString& expr, const Factor& f, int decimales) const;
    // True for a text made only of the digits 0 to 9 (at least one).
    QString SoloDigitos(const QString& expr) const;

    // What follows a table in FROM so that its rows are walked through the
    // named index, whose columns give the list's order: without statistics,
    // SQLite takes the index of a range in the filter and reads and sorts
    // the whole range before a list's first row. Empty on the server, which
    // plans from statistics of its own.
    QString PorIndice(const QString& indice) const;

    // The statement, run inside a transaction, that makes every other
    // transaction asking for the same key wait until this one ends (empty
    // where the engine's transactions already take the write lock when they
    // begin). `clave` is a plain name: letters, digits, "/" and "_".
    QString BloqueoTransaccion(const QString& clave) const;
    // The query, run inside a transaction, that answers true and holds the
    // key shared until the transaction ends, so that one taking it with
    // BloqueoTransaccion waits for this one; or false at once, holding
    // nothing, while such a transaction holds the key or waits for it.
    // Empty where BloqueoTransaccion is.
    QString BloqueoCompartido(const QString& clave) const;
    // A query that gives a row when the engine keeps rules of its own on
    // writes to `tabla` (triggers, checks) that may refuse a row its
    // columns' types take: only a write tried tells what they refuse.
    QString ConsultaReglasEscritura(const QString& tabla) const;

    // DDL types.
    QString TipoEntero() const;          // 32-bit integer
    QString TipoMoneda() const;          // amount to the cent
    QString TipoNumero() const;          // decimal number (percentage, size)
    QString TipoTexto(int ancho) const;  // text(n)
    QString TipoTextoLargo() const;      // long text
    QString TipoFecha() const;           // date and time
    // ALTER TABLE pieces that differ.
    QString AlterColumnaTipo(const QString& tabla, const QString& columna, const QString& tipo) const;
    // Adds a column; on the server a column another session has just added
    // is taken as there (IF NOT EXISTS). SQLite has no such clause: there
    // the statement fails with "duplicate column name", and the caller
    // takes the column as there once it reads it.
    QString AnadeColumna(const QString& tabla, const QString& columna, const QString& tipo) const;
    // The statement, run first in a transaction, after which a statement of
    // it waits at most `ms` for a lock another session holds, so that a
    // table change queued behind a long reader does not keep every till
    // that writes to the table waiting behind itself; empty where a writer
    // holds the whole file anyway.
    QString EsperaBloqueoBreve(int ms) const;
    // Whether one session's write holds the whole database until it ends
    // (SQLite's file has one writer at a time), so that every other till's
    // write waits for it; on the server a write holds only what it writes.
    bool EscrituraRetieneLaBase() const { return m_motor == Motor::SQLite; }

    // A query giving, in key order, the columns of a table's primary key
    // (COLUMNA, upper case) and the name of its constraint (RESTRICCION,
    // empty where the engine keeps no name).
    QString ConsultaClavePrimaria(const QString& tabla) const;
    // A query giving the names of the indexes of the program's tables, one a
    // row (NOMBRE).
    // On the server, an index that a failed build left unfinished is not
    // among them; one being built by another session is.
    QString ConsultaIndices() const;
    // The statements that make a missing index, `crear` being its CREATE
    // [UNIQUE] INDEX IF NOT EXISTS "<nombre>", while the tills go on writing
    // to its table: on the server it is built concurrently (outside any
    // transaction), after dropping what a failed build of it left behind;
    // SQLite's file has one writer at a time anyway, and the statement runs
    // as it is.
    QStringList CreaIndiceSinBloquear(const QString& crear, const QString& nombre) const;
    // Drops an index the same way (outside any transaction on the server).
    QString BorraIndiceSinBloquear(const QString& nombre) const;
    // The statements that give a table the primary key CONSTRAINT "<nombre>"
    // PRIMARY KEY (<clave>) in place of `claveActual` (empty when it has none).
    // Where the engine cannot change a key in place, the table is rebuilt:
    // `columnas` are its column definitions and `copia` the list of columns
    // whose values are carried over. Run them in one transaction.
    QStringList CambiaClavePrimaria(const QString& tabla, const QString& claveActual, const QString& nombre,
                                    const QString& clave, const QString& columnas, const QString& copia) const;

    // Keeping one till number to one running program. On a server, the
    // statements that take (answering one row, true when taken) and give back
    // a lock of the session on `numCaja`, which dies with the session; empty
    // where there is no server session, and the lock is a file beside the
    // database instead.
    QString TomaCajaEnSesion(int numCaja) const;
    QString SueltaCajaEnSesion(int numCaja) const;

private:
    Motor m_motor;
};
