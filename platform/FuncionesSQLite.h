#pragma once
// The program's own SQL functions and the names' collation, registered on
// every SQLite connection the program opens; for code that opens the file
// through the C library by itself and must read and write it alike.
struct sqlite3;
void RegistraFuncionesSQLite(sqlite3* manejador);
