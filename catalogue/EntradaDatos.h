#pragma once
// The data side of the goods receipt: the article a receipt is for, the
// receipt itself in one transaction, its undo and the price on its labels.
#include "platform/Importe.h"

#include <QString>
#include <QVariant>
#include <optional>

class Conexion;

struct ArticuloEntrada {
    QString descripcion;
    QVariant precioCompra; // Null when the article has none
    Importe precioVenta;
    qint64 stock = 0;
    QString codIva;
};

// The article of that code (the code as stored, apostrophes and all), or
// nothing when there is none. Throws ErrorBD.
std::optional<ArticuloEntrada> LeeArticuloEntrada(Conexion& c, const QString& codigo);

// The quantity box: a whole number of -32768 to 32767, as a receipt accepts.
std::optional<qint32> LeeCantidadEntrada(const QString& texto);

// Books a receipt on the program's connection, in one transaction: the stock
// plus `cantidad` (ActualizaStock), FECHA_ULTIMA_COMPRA today, BAJA 'N' and
// the new prices given. False when the stock move failed (it has told the
// user) and nothing was kept; throws ErrorBD for any other failure, after
// which nothing was kept either.
bool GrabaEntrada(const QString& codigo, qint32 cantidad, const std::optional<Importe>& precioCompra,
                  const std::optional<Importe>& precioVenta);

// Takes a receipt's quantity off the stock again, in its own transaction and
// relative to the stock as it stands now (sales made since stay counted).
// True only when it was committed; a failure has been told to the user.
bool AnulaEntrada(const QString& codigo, qint32 cantidad);

// The price printed on a label: the sale price with the VAT and surcharge of
// the article's stored VAT type (PrecioFinal). Throws ErrorBD.
Importe PrecioEtiquetaArticulo(Conexion& c, const QString& codigo, const Importe& precioVenta);

// The count of labels from the answer to "how many": nothing for an empty
// answer; -1 for an answer that is not a number; otherwise the number its
// first three characters make (leading zeros left out), within 0 (print
// nothing) and 999, so that no answer ("1e9", "99999") can make an endless
// run.
std::optional<int> LeeNumeroEtiquetas(const QString& respuesta);
