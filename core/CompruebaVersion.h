#pragma once
// The schema updater: at start-up, right after gConexion has opened, it
// brings a database made by an earlier version of the program up to this
// version's schema.
#include <QString>
#include <QStringList>

// The program's version, major.minor.revision: "1.9.4".
QString VersionPrograma();

// Runs the steps of the versions after the one the database has reached.
// The version lives in the database itself (VERSION_ESQUEMA), so every till
// sharing it sees the same; a database without that record is taken to be
// at the version this machine's settings value Config/Version names ("1.0"
// when missing). Every step is safe to run again: a column is added only
// when missing, and given its first value when just added or, where the
// database records its steps (so that a step runs again only when it was
// cut off), in the rows it left Null; a table is created only when missing.
// Each statement that fails is reported in three message boxes and the run
// goes on. Config/Version follows the database's version. When
// the program runs from a network share (gstrRuta "//...") it only makes
// sure of the columns every sale line writes (the percentages it is sold at).
//
// False when those columns could not be added (another session held the
// sale lines past the wait, told meanwhile): every line this till wrote would
// fail, so it must not sell until a later start adds them. The rest of the
// update is then left to that start too. Nothing is shown then: the caller
// tells the user what the till will do, with `porQue` (the engine's answer
// and the statement) under the box's details.
bool CompruebaVersion(QString* porQue = nullptr);

class Conexion;
// Creates the indexes of the schema the database lacks, as every start does,
// with a wait notice while any is built (saying, where a build holds the
// whole database, that the other tills cannot store a sale meanwhile, and
// leaving them their turn between two builds); one that cannot be made is
// left for the next start.
void AseguraIndices(Conexion& c);

// Gives the sale lines stored without their rates (by the version before
// lines kept them, or by a till still running it) the VAT and surcharge
// percentages of their article's VAT type where their stored tax and
// surcharge are what those give: the rates their ticket was printed at.
// The others keep none (their rate is told from their amounts). In batches
// of tickets, each a short transaction of its own, so that no till waits
// behind one long write: the first of `lote` / 4 tickets (some `lote`
// lines), the next ones doubled or halved to hold the lines under half a
// second; where a write holds the whole database, the other tills get their
// turn between two batches. A failure leaves the rest for the next start. Each batch also records, per
// till and year, the last ticket walked (LINEAS_SIN_TASA_REVISADAS): a later
// start walks on from there, never again through the lines no rate fits.
// A walk of many tickets is told to the user while it runs.
void CompletaTasasLineas(Conexion& c, int lote = 5000);
