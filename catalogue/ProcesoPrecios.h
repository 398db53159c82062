#pragma once
// The price run that the bulk price change and the VAT-type change share: the
// selected articles, one update each, all in one transaction. A failed article
// is reported and the caller decides whether the run goes on without it (its
// price stays) or everything is rolled back.
#include "platform/ErrorBD.h"
#include "platform/Importe.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Conexion;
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

// The new sale price of one article from the price it has (Null when it has
// none); nothing leaves the article as it is. Throws ErrorBD to report a
// failure of that article.
using CalculaPrecio = std::function<std::optional<Importe>(const QVariant& precioVenta)>;

struct ResultadoProceso {
    int seleccionados = 0;
    int actualizados = 0;  // rows changed and committed
    int omitidos = 0;      // failed and passed over
    bool cancelado = false; // rolled back: nothing of the run was kept
};

class ProcesoPrecios {
public:
    // Told now and then (and always for the first and the last article), so
    // that the screen can repaint without slowing the run.
    std::function<void(int procesado, int total)> Progreso;
    // An error: true goes on without that article, false rolls back.
    std::function<bool(const ErrorBD& error)> SiError;

    // Reads COD_ARTICULO and PRECIO_VENTA of the articles matching
    // `condicion`, in code order, and writes each new price as a value.
    ResultadoProceso Ejecuta(Conexion& c, const QString& condicion, const CalculaPrecio& calcula);
};

// The bulk change: the price plus or minus `porcentaje` percent, to cents.
CalculaPrecio CambioPorcentaje(double porcentaje, bool aumento);
// The VAT change: the final price with `ivaActual`, freed of `ivaNuevo`; an
// article without a price is an error.
CalculaPrecio CambioIVA(double ivaActual, double ivaNuevo);

// The end message of a run.
QString MensajeFinProceso(const ResultadoProceso& r);
