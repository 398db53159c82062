// The program's own SQL functions and the names' collation on SQLite, and a
// row read straight from the C library as every query of the program reads it.
#include "FuncionesSQLite.h"
#include "Importe.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <sqlite3.h>
#include <string>

namespace {

// Capitals of a text, accented letters included, for comparisons that ignore case.
void funcionMayus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int largo = sqlite3_value_bytes(argv[0]);
    // Most texts are plain ASCII: capitals byte by byte, with no trip through
    // UTF-16, which is most of a search's time over a large table.
    bool ascii = true;
    for (int i = 0; i < largo && ascii; ++i)
        ascii = static_cast<unsigned char>(texto[i]) < 0x80;
    if (ascii) {
        char* mayus = static_cast<char*>(sqlite3_malloc(largo + 1));
        if (!mayus) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (int i = 0; i < largo; ++i)
            mayus[i] = (texto[i] >= 'a' && texto[i] <= 'z') ? char(texto[i] - 'a' + 'A') : texto[i];
        mayus[largo] = '\0';
        sqlite3_result_text(ctx, mayus, largo, sqlite3_free);
        return;
    }
    const QByteArray mayus = QString::fromUtf8(texto, largo).toUpper().toUtf8();
    sqlite3_result_text(ctx, mayus.constData(), int(mayus.size()), SQLITE_TRANSIENT);
}

// Letters, digits and spaces only: where the Spanish order ignoring case is
// the order of the capitals' codes (space, then digits, then letters).
bool alfanumericoAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            return false;
    }
    return true;
}

// Capitals without the accents of vowels (the Ñ is a letter of its own),
// for comparisons that ignore case and accents.
void funcionPliega(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Plain ASCII, the usual case, is folded in place without a QString.
    if (std::all_of(texto, texto + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string r(texto, size_t(n));
        for (char& c : r)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        sqlite3_result_text(ctx, r.data(), n, SQLITE_TRANSIENT);
        return;
    }
    static const QString con = QStringLiteral("ÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜ");
    static const QString sin = QStringLiteral("AAAAEEEEIIIIOOOOUUUU");
    QString t = QString::fromUtf8(texto, n).toUpper();
    for (QChar& c : t)
        if (const int i = con.indexOf(c); i >= 0)
            c = sin[i];
    const QByteArray r = t.toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// A number rounded half away from zero to n decimals as the program rounds
// (RedondeaImporte): a price computed by a statement ends where the same
// price computed in the program, or on the server, would.
void funcionRedondea(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, RedondeaImporte(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// REDONDEA(importe, numerador, denominador, decimales): an amount of four
// decimals times a fraction, worked out in integers (Importe::Por), not
// through the binary double an expression would give.
void funcionRedondeaPor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 4; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const Factor f{sqlite3_value_int64(argv[1]), sqlite3_value_int64(argv[2])};
    if (f.denominador <= 0) {
        sqlite3_result_error(ctx, "REDONDEA: divisor no positivo", -1);
        return;
    }
    const Importe importe = Importe::DeDouble(sqlite3_value_double(argv[0]));
    sqlite3_result_double(ctx, importe.Por(f, sqlite3_value_int(argv[3])).aDouble());
}

int colacionEs(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto* a1 = static_cast<const char*>(s1);
    const auto* a2 = static_cast<const char*>(s2);
    // Most names need no trip through the collator, the bulk of an ordered
    // search's time over a large table.
    if (alfanumericoAscii(a1, n1) && alfanumericoAscii(a2, n2)) {
        const auto mayus = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        for (int i = 0; i < n1 && i < n2; ++i) {
            const char c1 = mayus(a1[i]);
            const char c2 = mayus(a2[i]);
            if (c1 != c2)
                return c1 < c2 ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    // One a thread: a list's rows may be counted on a connection of its own
    // in a worker thread while this thread sorts.
    thread_local QCollator colador = [] {
        QCollator c{QLocale(QLocale::Spanish, QLocale::Spain)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    const int r = colador.compare(a, b);
    if (r != 0)
        return r;
    return QString::compare(a.toUpper(), b.toUpper());
}

} // namespace

void RegistraFuncionesSQLite(sqlite3* handle)
{
    sqlite3_create_function_v2(handle, "MAYUS", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionMayus,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "PLIEGA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionPliega,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "REDONDEA", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionRedondea,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "REDONDEA", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionRedondeaPor,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(handle, "ES", SQLITE_UTF8, nullptr, colacionEs, nullptr);
}

void LeeFilaSQLite(sqlite3_stmt* st, std::vector<QVariant>& fila)
{
    const int n = sqlite3_column_count(st);
    fila.resize(size_t(n)); // the reader may have taken the last one
    for (int i = 0; i < n; ++i) {
        QVariant& v = fila[size_t(i)];
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
        case SQLITE_TEXT:
            // As UTF-8, the way it is stored: Qt decodes it faster than SQLite.
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
            break;
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            break;
        default: v = QVariant(); break;
        }
    }
}
