#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QObject;

// Counts rows on a connection of its own, in a worker thread, so that a grid
// over a large table keeps answering while its count is taken. The worker
// opens `origen` (the program's database, as Conexion::Open takes it), runs
// `sql` (a statement giving the count in its one row and column), closes the
// connection and hands the number to `alContar` in `contexto`'s thread, only
// while `contexto` lives. A failure (server gone, database busy) hands
// nothing: the caller counts when it needs the number.
//
// The worker runs in Qt's global thread pool, which the application waits
// for as it ends; nothing ever waits for it in the user-interface thread.
// Returns false, starting nothing, when there is no application or the
// origin is a database other connections cannot see (":memory:").
// `vigente`, when given, may be set to false from any thread once the count
// is no longer wanted: a worker that has not begun yet skips it.
bool CuentaAparte(const QString& origen, const QString& sql, QObject* contexto, std::function<void(int)> alContar,
                  std::shared_ptr<const std::atomic<bool>> vigente = nullptr);

// Run in the worker before each count, with the statement: lets a test hold
// a count in flight. Empty by default; set it from the user-interface thread.
void AntesDeContarAparte(std::function<void(const QString& sql)> espera);
