#pragma once
// What a ticket and a till-closing report say, worked out from their data
// alone: the 40-column text lines of the ticket printer and the rows of the
// page printer. No database, no device, no global: the callers read the data
// (core/DatosImpresion) and send the result (core/ImpresionMod).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include "platform/Importe.h"

#include <optional>
#include <vector>

// The shop's own data (the row of DATOS_EMPRESA); a Null column is empty,
// but e-mail and web lines are left out only when the column is Null.
struct DatosEmpresa {
    QString nombre, direccion, localidad, codPostal, provincia, cif, tlfn;
    std::optional<QString> email, web;
};

struct CabeceraTicket {
    QDateTime fecha;
    Importe totalTicket;
    Importe pagado;
    Importe valeDto;
    QString dependiente; // the clerk's name
    QString formaPago;   // the payment method's name
};

// One sold line as the ticket prints it.
struct LineaImpresa {
    QString codArticulo;
    QString descripcion;
    qint64 cantidad = 0;
    double dto = 0;       // percentage
    Importe importe;      // unit price before tax
    Importe importeIva;   // unit tax
    Importe importeTotal; // unit price with taxes
    Importe importeRe;    // unit surcharge
    // The VAT and surcharge percentages the line was sold at; none on lines
    // stored before lines kept them.
    std::optional<Importe> tasaIva, tasaRe;
};

// A ticket as far as it could be read: a failed reading leaves the later
// parts unread, and the print stops there with errorLectura.
struct DatosTicket {
    enum Etapa { Nada, Empresa, Cabecera, Lineas };
    Etapa leido = Lineas;
    QString errorLectura;
    std::optional<DatosEmpresa> empresa;    // no row in DATOS_EMPRESA: none
    std::optional<CabeceraTicket> cabecera; // the ticket (with clerk and method) not found: none
    std::vector<LineaImpresa> lineas;        // in printing order
    // The shop's VAT rates, read when a line keeps no rate of its own.
    std::vector<Importe> tasasIVA;
};

// The settings a ticket is printed with.
struct AjustesTicket {
    int numCaja = 1;
    QString opcionTicket = QStringLiteral("Factura Simplificada");
    QString opcionCIF = QStringLiteral("CIF");
    QString opcionIVA = QStringLiteral("IVA");
    QString fraseFinal;
    QString fraseFinal2;
    bool dtoTicket = false;
    bool separacionArt = true;
    bool ivaDesglosado = false;
};

// One row of a till closing, one per payment method.
struct FilaCierre {
    int codFormaPago = 0;
    QString descripcion;
    Importe apertura;
    Importe cobros;
    Importe pagos;
    Importe total; // apertura + cobros - pagos
    Importe caja;  // counted
};

// ---- Text for the ticket printer --------------------------------------------

struct LineaTexto {
    QString texto;
    bool finCorto = false; // ends CR LF instead of CR CR LF
};

// The lines of a document, up to a failure when `error` is not empty (a value
// wider than its field, a ticket that is not there): the print stops there.
struct DocumentoTexto {
    std::vector<LineaTexto> lineas;
    QString error;
    QStringList textos() const;
};

DocumentoTexto TextoTicket(const DatosTicket& datos, qint64 numTicket, bool regalo, const AjustesTicket& ajustes);
DocumentoTexto TextoCierreCaja(const std::optional<DatosEmpresa>& empresa, const QString& fecha,
                               const std::vector<FilaCierre>& filas, const AjustesTicket& ajustes);

// The bytes the ticket printer gets: Windows-1252, each line ended CR CR LF
// (or CR LF), then `lineasParaCorte` empty lines when the document is whole.
QByteArray BytesImpresora(const DocumentoTexto& documento, int lineasParaCorte);

// ---- Rows for the page printer ------------------------------------------------
// Row n stands 0.4 cm * n from the top; `cabecera` rows take the heading font
// (Arial, one point larger, bold italic), the others the body font (Courier New).

struct FilaPagina {
    int fila = 0;
    QString texto;
    bool cabecera = false;
};

struct DocumentoPagina {
    std::vector<FilaPagina> filas;
    QString error;
};

constexpr double AltoFilaCm = 0.4;

DocumentoPagina PaginaTicket(const DatosTicket& datos, qint64 numTicket, bool regalo, const AjustesTicket& ajustes,
                             int lineasParaCorte);
DocumentoPagina PaginaCierreCaja(const QString& fecha, const std::vector<FilaCierre>& filas, int lineasParaCorte);

// ---- Dates ---------------------------------------------------------------------

// A ticket's moment as the regional date and time ("07/03/2026 14:05:09";
// the date alone at midnight).
QString TextoFechaHora(const QDateTime& momento);
// A closing's FECHA: the regional short date, the time "HH:MM" and ":00".
QString TextoFechaCierre(const QDateTime& momento);
// The moment of a closing's FECHA text (seconds optional); invalid when it
// does not read as one.
QDateTime LeeFechaCierre(const QString& texto);
