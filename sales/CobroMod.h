#pragma once
// Storing a checkout: the ticket's placeholder row becomes the sale and, in a
// discount-voucher sale, the two rows of the voucher set are written beside
// it, all in one transaction on gConexion. Data code; no widgets.
#include "platform/Importe.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// What the cashier chose, as the checkout dialog holds it: the codes of the
// entries selected in its lists and the amounts it shows, read as amounts.
struct DatosCobro {
    QString anho;           // ANHO of the ticket
    qint32 numTicket = 0;   // n: the sale; n+1 and n+2 for a voucher set
    QString codFormaPago;
    QString codDependiente;
    QString codCliente;
    Importe total;          // ticket total
    Importe entregado;      // amount tendered
    Importe vale;           // voucher amount (0 in an ordinary sale)
    bool valeDto = false;   // write the voucher set
};

// The three statements, built at `momento` (FECHA takes its date and time).
// Amounts are stored to the cent. The correction takes the voucher negated
// as a number, so that a negative voucher never makes "--", a comment.
QString SqlVentaCobro(const DatosCobro& d, const QDateTime& momento);
QString SqlCorreccionVale(const DatosCobro& d, const QDateTime& momento);
QString SqlValeCompra(const DatosCobro& d, const QDateTime& momento);

// Where a checkout stands, for an observer that must act at that moment:
// every row written but not yet committed, and committed.
enum class FaseCobro { Escrito, Confirmado };
using ObservadorCobro = std::function<void(FaseCobro)>;

// Reads the amounts of a checkout as the screen holds them (the voucher only
// in a voucher sale; 0 otherwise) into `d`. Why they cannot be, in words for
// the cashier, or empty when they could: each must read as a regional number
// within what the columns hold. A paste bypasses the boxes' key filters.
QString LeeImportesCobro(const QString& total, const QString& entregado, const QString& vale, DatosCobro& d);

// The most change a checkout gives: far beyond what any till holds.
inline const Importe CambioMaximoCobro = Importe::DeCentimos(10000LL * 100);

// Why the amounts of a checkout cannot be stored, in words for the cashier,
// or empty when they can: each within what the columns hold, the amount
// tendered and the voucher not negative, in a voucher sale the voucher not
// above the total, and the change no more than CambioMaximoCobro.
QString RechazoImportesCobro(const DatosCobro& d);

// Refuses amounts RechazoImportesCobro refuses (told, nothing written), then
// writes the checkout in one transaction: the sale row n and, for a voucher
// sale, the correction n+1 and the voucher n+2 (each created by CreaTicket).
// Each statement must change exactly one row. On any failure everything is
// rolled back, the cashier sees the database error box (after CreaTicket's
// own message when that was the failure) and the answer is false.
bool GrabaCobro(const DatosCobro& d, const ObservadorCobro& observador = {});

// The change as checkout shows it, to the cent: the amount tendered less what
// is to pay (the total less the voucher). No value when a text does not read
// as a regional number. An empty amount tendered in a voucher sale gives
// what is to pay; in an ordinary sale the caller shows the total instead.
std::optional<Importe> ImporteAPagar(const QString& total, const QString& vale);
std::optional<Importe> CambioCobro(const QString& entregado, const QString& total, const QString& vale);
