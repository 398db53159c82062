#pragma once
// The text files that carry master data in and out of the program: one
// record per line, fields split by a separator of one or more characters, no
// quoting. Nothing here touches the database or a widget.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a file's bytes: UTF-8, with or without a byte-order mark; when
// the bytes are not valid UTF-8 the whole file is taken as Windows-1252, the
// code page the files of older programs were written in.
QString DecodificaTraspaso(const QByteArray& bytes);

// The lines of a text: CR LF, LF and a lone CR each end a line, and the last
// line counts with or without an end. A line with nothing on it is still a
// line; a text with nothing at all has no lines.
QStringList LineasTraspaso(const QString& texto);

// The separator as it stands in the file: a tab character when the box reads
// exactly "Tab", otherwise the box's text as it is.
QString SeparadorTraspaso(const QString& caja);

// The transfer file of a table in a folder ending in "/": the table's name
// followed by ".txt".
QString FicheroTraspaso(const QString& carpeta, const QString& tabla);

// The separators the screens offer, in their order.
QStringList SeparadoresOfrecidos();

// The tables whose master data moves in and out, in the order offered.
QStringList TablasTraspaso();

// The key column of one of those tables, which names a row to the user;
// empty for another table.
QString ClaveTraspaso(const QString& tabla);
