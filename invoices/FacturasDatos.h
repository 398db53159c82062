#pragma once
// The invoice lists (the register and the last invoices) and the cancelling
// of the last invoice. Data code on gConexion; no widget.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Both lists give one row per invoice of this till and series: NUM_FACTURA,
// NUM_TICKET, DESCRIPCION, FECHA, CLIENTE, CANTIDAD (the sum of the ticket's
// lines counted, Null without lines), IMPORTE, then ANHO; the highest number
// first.

// The register's search: invoice dates from `desde` to `hasta` (both
// included), and, when given, only tickets with that article (its quantity
// alone is summed) or of that customer code. Throws ErrorBD for a customer
// code that is no number.
// The columns that tell one row of those lists from another.
inline QStringList ClaveListaFacturas() { return {QStringLiteral("NUM_FACTURA"), QStringLiteral("ANHO")}; }
QString ConsultaRegistroFacturas(const QDate& desde, const QDate& hasta, const QString& serie, const QString& articulo,
                                 const QString& cliente);

// The five newest invoices of this till, year and series.
QString ConsultaUltimasFacturas(int anho, const QString& serie);

// Cancels invoice `numero` of year and series, in one transaction under the
// lock of its numbering, only when it still numbers ticket `ticket` of till
// `caja` and is still the highest number of its year and series.
enum class ResultadoAnulacion { Anulada, YaNoEsLaUltima, Error };
// Errors are told ("Se produjo un error intentando anular una factura: ...");
// the other outcomes are for the caller to tell.
ResultadoAnulacion AnulaUltimaFactura(int anho, qint64 numero, const QString& serie, int caja, qint64 ticket);
