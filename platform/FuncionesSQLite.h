#pragma once
// The program's own SQL functions and the names' collation, registered on
// every SQLite connection the program opens; for code that opens the file
// through the C library by itself and must read and write it alike.
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
void RegistraFuncionesSQLite(sqlite3* manejador);
// The row a statement stands on, each value as every query of the program
// reads it (whole numbers as qlonglong, texts from their UTF-8, Null as an
// invalid QVariant).
void LeeFilaSQLite(sqlite3_stmt* sentencia, std::vector<QVariant>& fila);
