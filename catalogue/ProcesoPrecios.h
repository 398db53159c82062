#pragma once
// The price run that the bulk price change and the VAT-type change share: the
// selected articles written in one transaction. A failed article
// is reported and the caller decides whether the run goes on without it (its
// price stays) or everything is rolled back.
#include "platform/Conexion.h"
#include "platform/ErrorBD.h"

#include <QString>
#include <functional>
#include <optional>

class Dialecto;

// Which articles a run takes: those whose code begins with a text between
// `desde` and `hasta` (both of one length, compared as text), or all.
struct SeleccionArticulos {
    bool todos = false;
    QString desde;
    QString hasta;
};

// The SQL condition of a selection, or nothing after telling the user why
// it is refused ("Seleccione Desde-Hasta." / texts of different length,
// with `mensajeLongitud`). Typed texts go through LiteralSQL.
std::optional<QString> CondicionSeleccion(const Dialecto& d, const SeleccionArticulos& s, const QString& mensajeLongitud);

// A change of the sale price: the new price as an SQL expression over the
// article's PRECIO_VENTA, so that each article is changed from the price it
// holds when it is written (a price another till changed after the selection
// was read is changed all the same), rounded to cents as the program rounds.
struct CambioPrecio {
    std::function<QString(const Dialecto&)> nuevoPrecio;
    // An article without a price is an error of that article (the VAT change
    // cannot work one out); otherwise it is passed over and keeps its Null.
    bool sinPrecioEsError = false;
};

struct ResultadoProceso {
    int seleccionados = 0;
    int actualizados = 0;  // rows changed and committed
    int omitidos = 0;      // failed and passed over
    bool cancelado = false; // rolled back: nothing of the run was kept
    // Cancelled by no one's choice: the session was lost, the database or an
    // article was held by another till, or the commit failed. `motivo` says
    // what happened, in the database error's words.
    bool perdido = false;
    // The COMMIT was sent and its answer lost: the server may have stored
    // the run or not (Conexion::EsIncierta). The counts are what it wrote
    // if it was stored; `motivo` holds the database error's words.
    bool incierto = false;
    QString motivo;
};

class ProcesoPrecios {
public:
    // Told with the first article once the selection has been counted, before
    // anything is written; after each range of codes tried in search of
    // refusals (nothing held then); before each question, with the article
    // it is about; and with the last one when every article has been
    // written, before the commit. The screen repaints there.
    std::function<void(int procesado, int total)> Progreso;
    // An error: true goes on without that article, false rolls back.
    std::function<bool(const ErrorBD& error)> SiError;

    // Changes the price of the articles matching `condicion` in one
    // transaction, with one statement for all of them; while it writes, the
    // tills' stock moves wait for it (ClaveCambioPrecios). What would refuse
    // is found first, with nothing held: what the columns refuse is read
    // with the new price's own expression, and where the engine keeps rules
    // of its own on the table (triggers, checks) the statement is tried range
    // by range of codes and rolled back. Each refusal is told to SiError with
    // nothing held, and the write leaves out the articles let go. A run that
    // would leave a price that is above zero at zero or below is refused,
    // naming the article, with nothing written. A lost session, a busy
    // database, a refusal no article explains or any other error ends the
    // run with nothing written (`perdido`), without a question; a commit
    // whose outcome could not be told ends it `incierto`.
    ResultadoProceso Ejecuta(Conexion& c, const QString& condicion, const CambioPrecio& cambio);
};

// The bulk change: the price plus or minus `porcentaje` percent, to cents.
CambioPrecio CambioPorcentaje(double porcentaje, bool aumento);
// The VAT change: the final price with `ivaActual`, to cents, freed of
// `ivaNuevo`, to cents; an article without a price is an error.
CambioPrecio CambioIVA(double ivaActual, double ivaNuevo);

// A run that ended `incierto`, once the server has told what became of it
// (Conexion::AveriguaIncierta): stored, it is a run done; not stored, a run
// lost; still unknown, it stays as it was.
ResultadoProceso ConDesenlace(ResultadoProceso r, Conexion::Desenlace d);

// The end message of a run; for a run that was lost, what happened and that
// no price was changed; for one whose outcome is not known, that it is not.
QString MensajeFinProceso(const ResultadoProceso& r);
