/*
 * Turns a transfer file's bytes into text and then lines, and keeps the names both directions
 * share: separators, tables, their keys and the file name. The functions hold no state; an import
 * decodes first and splits afterwards.
 */
#include "settings/FicheroTraspaso.h"

#include <QStringDecoder>

QString DecodificaTraspaso(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (!utf8.hasError()) {
        if (texto.startsWith(QChar(0xFEFF)))
            texto.remove(0, 1);
        return texto;
    }
    // For example, "año" with ñ as the single byte F1 is not valid UTF-8 and lands here.
    QStringDecoder cp1252("Windows-1252");
    return cp1252(bytes);
}

QStringList LineasTraspaso(const QString& texto)
{
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lineas << texto.mid(inicio, i - inicio);
        // CR LF counts once: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        lineas << texto.mid(inicio);
    return lineas;
}

QString SeparadorTraspaso(const QString& caja)
{
    return caja == QLatin1String("Tab") ? QStringLiteral("\t") : caja;
}

QString FicheroTraspaso(const QString& carpeta, const QString& tabla)
{
    return carpeta + tabla + QStringLiteral(".txt");
}

QStringList SeparadoresOfrecidos()
{
    // "Tab" must match the word SeparadorTraspaso looks for.
    return {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("|"), QStringLiteral("Tab")};
}

QStringList TablasTraspaso()
{
    return {QStringLiteral("ARTICULOS"), QStringLiteral("PROVEEDORES"), QStringLiteral("CLIENTES")};
}

QString ClaveTraspaso(const QString& tabla)
{
    if (tabla == QLatin1String("ARTICULOS"))
        return QStringLiteral("COD_ARTICULO");
    if (tabla == QLatin1String("PROVEEDORES"))
        return QStringLiteral("COD_PROVEEDOR");
    return tabla == QLatin1String("CLIENTES") ? QStringLiteral("COD_CLIENTE") : QString();
}
