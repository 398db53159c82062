#include "core/TextoImpresion.h"

#include "core/DesgloseIVA.h"
#include "core/GeneralDatos.h"
#include "platform/Formato.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"

#include <QRegularExpression>
#include <QStringEncoder>

namespace {

const QString Guiones = QString(40, QLatin1Char('-'));

QString espacios(int n) { return QString(n, QLatin1Char(' ')); }

// A field that does not fit stops the document where it stands.
struct Desborde {
    QString descripcion;
};

QString importe(const Importe& valor, int ancho)
{
    const QString r = AjustaDerecha(valor.Formatea(), false, ancho);
    if (r.size() > ancho)
        throw Desborde{QStringLiteral("El importe %1 no cabe en las %2 posiciones de su campo.").arg(r.trimmed(), QString::number(ancho))};
    return r;
}

QString derecha(const QString& texto, int ancho)
{
    const QString r = AjustaDerecha(texto, false, ancho);
    if (r.size() > ancho)
        throw Desborde{QStringLiteral("El valor %1 no cabe en las %2 posiciones de su campo.").arg(texto, QString::number(ancho))};
    return r;
}

// Blanks that must fit before a text of fixed width.
QString relleno(int n)
{
    if (n < 0)
        throw Desborde{QStringLiteral("El nombre del impuesto y su porcentaje no caben en la línea del total.")};
    return espacios(n);
}

// A plain number as the regional text with no grouping and only the decimals it has: 21, 10,5.
QString numeroSimple(double v)
{
    return Formato::Numero(v, QString());
}

QString lineaLocalidad(const DatosEmpresa& e)
{
    return (e.localidad + QStringLiteral(" - ") + e.codPostal + QStringLiteral(" - ") + e.provincia).left(40);
}

QString lineaCif(const DatosEmpresa& e, const AjustesTicket& a)
{
    return a.opcionCIF + QStringLiteral("  : ") + e.cif + QStringLiteral("     TLFN : ") + e.tlfn;
}

QString cabeceraColumnas(bool conDto)
{
    return QStringLiteral("Articulo/Descripcion  ") + (conDto ? QStringLiteral("Dto") : espacios(3))
        + QStringLiteral("  Ctd   Importe");
}

QString lineaArticulo(const LineaImpresa& l, bool conDto, bool regalo)
{
    QString r = conDto ? l.codArticulo.leftJustified(22, QLatin1Char(' ')) + derecha(numeroSimple(l.dto), 2) + QStringLiteral("% ")
                       : QStringLiteral("ART. ") + l.codArticulo.leftJustified(21, QLatin1Char(' '));
    r += derecha(QString::number(l.cantidad), 4) + espacios(2);
    if (!regalo)
        r += importe(l.importeTotal, 8);
    return r;
}

QString lineaTotalArticulo(const LineaImpresa& l)
{
    return espacios(20) + QStringLiteral("Total art. ") + importe(l.importeTotal * l.cantidad, 9);
}

// One rate of a ticket whose lines are at several: its base, the rate and
// its tax, the tax in the column of the totals and the bases in a column of
// their own while the tax word leaves room for it.
QString lineaTramo(const TramoIVA& t, const QString& w)
{
    const QString p = TextoTasa(t.tasa);
    const int libre = 12 - int(p.size()) - int(w.size());
    const int margen = qMin(4, libre);
    return relleno(margen) + QStringLiteral("Base ") + importe(t.base, 9) + relleno(1 + libre - margen) + p
        + QStringLiteral("% ") + w + QStringLiteral(": ") + importe(t.iva, 9);
}

// "5,2% RE: ", or "RE: " when the lines keep no one percentage.
QString rotuloRecargo(const std::optional<Importe>& tasa)
{
    return (tasa ? TextoTasa(*tasa) + QStringLiteral("% ") : QString()) + QStringLiteral("RE: ");
}

// A surcharge in the column of the totals, under the tax it goes with.
QString lineaRecargo(const QString& rotulo, const Importe& re)
{
    return relleno(31 - int(rotulo.size())) + rotulo + importe(re, 9);
}

// The rates of the ticket's lines.
std::vector<TramoIVA> tramosTicket(const DatosTicket& d)
{
    std::vector<LineaIVA> lineas;
    for (const LineaImpresa& l : d.lineas)
        lineas.push_back({l.cantidad, l.importe, l.importeIva, l.importeRe, l.tasaIva, l.tasaRe});
    return DesgloseIVA(lineas, d.tasasIVA);
}

// The totals, line by line as each is made, so that a failure leaves the ones
// before it. Lines at one rate state it in the total; lines at several get a
// line per rate, and the total then names none. Where the lines carry a
// surcharge it has its line under its tax, so that the lines add up to the
// total.
template <class Salida>
void lineasTotales(const CabeceraTicket& c, const Importe& neto, const Importe& iva, const std::vector<TramoIVA>& tramos, bool regalo,
                   const AjustesTicket& a, Salida salida)
{
    salida(espacios(31) + QString(9, QLatin1Char('-')));
    if (regalo) {
        salida(espacios(24) + QStringLiteral("Total:    REGALO"));
        return;
    }
    const QString& w = a.opcionIVA;
    // Made when written: a figure that does not fit stops the ticket there.
    const auto lineaNeto = [&] {
        return relleno(19 - int(w.size())) + QStringLiteral("Total sin ") + w + QStringLiteral(": ") + importe(neto, 9);
    };
    const auto lineaFactura = [&] { return espacios(16) + QStringLiteral("Total factura: ") + importe(c.totalTicket, 9); };
    if (tramos.size() > 1) {
        if (a.ivaDesglosado)
            salida(lineaNeto());
        for (const TramoIVA& t : tramos) {
            salida(lineaTramo(t, w));
            if (!t.re.esCero())
                salida(lineaRecargo(rotuloRecargo(t.tasaRE), t.re));
        }
        salida(a.ivaDesglosado ? lineaFactura()
                               : relleno(12 - int(w.size())) + QStringLiteral("Total (") + w + QStringLiteral(" incluido): ")
                                     + importe(c.totalTicket, 9));
        return;
    }
    // A ticket with no priced line (an expense, lines priced 0) has no rate: 0.
    const QString p = tramos.empty() ? QStringLiteral("0") : TextoTasa(tramos.front().tasa);
    if (a.ivaDesglosado) {
        salida(lineaNeto());
        salida(relleno(21 - int(w.size()) - int(p.size())) + QStringLiteral("Total ") + p + QStringLiteral("% ") + w
               + QStringLiteral(": ") + importe(iva, 9));
        if (!tramos.empty() && !tramos.front().re.esCero())
            salida(lineaRecargo(QStringLiteral("Total ") + rotuloRecargo(tramos.front().tasaRE), tramos.front().re));
        salida(lineaFactura());
    } else {
        salida(relleno(10 - int(w.size()) - int(p.size())) + QStringLiteral("Total (") + p + QStringLiteral("% ") + w
               + QStringLiteral(" incluido): ") + importe(c.totalTicket, 9));
    }
}

QString lineaEntregado(const CabeceraTicket& c)
{
    const Importe entregado = c.valeDto.Redondea(2) + c.pagado;
    const Importe cambio = entregado.Redondea(2) - c.totalTicket.Redondea(2);
    return QStringLiteral("Entregado: ") + entregado.Formatea() + QStringLiteral("  --  Cambio: ") + cambio.Formatea();
}

QString noEncontrado(qint64 numTicket)
{
    return QStringLiteral("No se encontró el ticket %1 de la caja.").arg(numTicket);
}

QString tituloCierre(const QString& fecha)
{
    return QStringLiteral(" Cierre de Caja -- ") + fecha;
}

// The seven lines of one payment method in the closing report, line by line.
template <class Salida>
void bloqueCierre(const FilaCierre& f, Salida salida)
{
    salida(f.descripcion.left(40));
    salida(QStringLiteral("   COBROS ----- PAGOS -----  APERTURA"));
    salida(importe(f.cobros, 9) + espacios(3) + importe(f.pagos, 9) + espacios(7) + importe(f.apertura, 9));
    salida(QString());
    salida(QStringLiteral("    TOTAL -----  CAJA ----- DESCUADRE"));
    salida(importe(f.total, 9) + espacios(3) + importe(f.caja, 9) + espacios(7)
           + importe((f.total - f.caja).Redondea(2), 9));
    salida(Guiones);
}

constexpr int LineasBloqueCierre = 7;

// A text as the printer may get it: every control character (a stored ESC p
// would open the drawer, others change the printer's mode) becomes a space,
// so the columns keep their place.
QString sinControles(QString t)
{
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return t;
}

// Collects lines until a field overflows.
class Redactor {
public:
    void linea(const QString& t) { m_doc.lineas.push_back({sinControles(t), false}); }
    void lineaCorta(const QString& t) { m_doc.lineas.push_back({sinControles(t), true}); }
    void vacia() { linea(QString()); }
    void blanco() { linea(QStringLiteral(" ")); }
    DocumentoTexto fin(const QString& error)
    {
        m_doc.error = error;
        return std::move(m_doc);
    }

private:
    DocumentoTexto m_doc;
};

class RedactorPagina {
public:
    void fila(int n, const QString& t, bool cabecera = false) { m_doc.filas.push_back({n, sinControles(t), cabecera}); }
    DocumentoPagina fin(const QString& error)
    {
        m_doc.error = error;
        return std::move(m_doc);
    }

private:
    DocumentoPagina m_doc;
};

} // namespace

QStringList DocumentoTexto::textos() const
{
    QStringList r;
    for (const LineaTexto& l : lineas)
        r << l.texto;
    return r;
}

// ---- Text ticket ------------------------------------------------------------------

DocumentoTexto TextoTicket(const DatosTicket& d, qint64 numTicket, bool regalo, const AjustesTicket& a)
{
    Redactor r;
    if (d.leido == DatosTicket::Nada)
        return r.fin(d.errorLectura);
    try {
        if (d.empresa) {
            const DatosEmpresa& e = *d.empresa;
            r.linea(e.nombre.left(40));
            r.linea(e.direccion.left(40));
            r.linea(lineaLocalidad(e));
            r.linea(lineaCif(e, a));
            if (e.email)
                r.linea(QStringLiteral("e-mail: ") + *e.email);
            if (e.web)
                r.linea(QStringLiteral("Web: ") + *e.web);
            r.linea(Guiones);
            r.blanco();
        }
        if (d.leido == DatosTicket::Empresa)
            return r.fin(d.errorLectura);
        if (!d.cabecera)
            return r.fin(noEncontrado(numTicket));
        const CabeceraTicket& c = *d.cabecera;

        r.linea(a.opcionTicket + QLatin1Char(' ') + QString::number(numTicket));
        r.blanco();
        r.linea(TextoFechaHora(c.fecha) + QStringLiteral(" - Albaran: ") + QString::number(a.numCaja)
                + QString::number(numTicket));
        r.linea(QStringLiteral("Caja: ") + Formato::Numero(a.numCaja, QStringLiteral("00")));
        r.blanco();
        r.linea(cabeceraColumnas(a.dtoTicket));
        if (d.leido == DatosTicket::Cabecera)
            return r.fin(d.errorLectura);

        Importe neto;
        Importe iva;
        for (const LineaImpresa& l : d.lineas) {
            neto += l.importe * l.cantidad;
            iva += l.importeIva * l.cantidad;
            r.linea(lineaArticulo(l, a.dtoTicket, regalo));
            if (l.cantidad != 1 && !regalo)
                r.linea(lineaTotalArticulo(l));
            r.linea((a.dtoTicket ? QString() : espacios(5)) + l.descripcion);
            if (a.separacionArt)
                r.vacia();
        }
        lineasTotales(c, neto, iva, tramosTicket(d), regalo, a, [&r](const QString& t) { r.linea(t); });

        r.vacia();
        if (!regalo)
            r.linea(lineaEntregado(c));
        r.lineaCorta(QStringLiteral("Forma de Pago: ") + c.formaPago);
        r.vacia();
        r.linea(QStringLiteral("Le atendio: ") + c.dependiente);
        if (!a.fraseFinal.isEmpty()) {
            r.vacia();
            r.linea(a.fraseFinal);
        }
        if (!a.fraseFinal2.isEmpty())
            r.linea(a.fraseFinal2);
    } catch (const Desborde& e) {
        return r.fin(e.descripcion);
    }
    return r.fin(QString());
}

// ---- Text closing report ----------------------------------------------------------

DocumentoTexto TextoCierreCaja(const std::optional<DatosEmpresa>& empresa, const QString& fecha,
                               const std::vector<FilaCierre>& filas, const AjustesTicket& a)
{
    Redactor r;
    try {
        if (empresa) {
            r.linea(empresa->nombre.left(40));
            r.linea(empresa->direccion.left(40));
            r.linea(lineaLocalidad(*empresa));
            r.linea(lineaCif(*empresa, a));
            r.linea(Guiones);
            r.blanco();
        }
        r.linea(tituloCierre(fecha));
        r.linea(Guiones);
        for (const FilaCierre& f : filas)
            bloqueCierre(f, [&r](const QString& t) { r.linea(t); });
    } catch (const Desborde& e) {
        return r.fin(e.descripcion);
    }
    return r.fin(QString());
}

QByteArray BytesImpresora(const DocumentoTexto& documento, int lineasParaCorte)
{
    QString texto;
    for (const LineaTexto& l : documento.lineas)
        texto += l.texto + (l.finCorto ? QStringLiteral("\r\n") : QStringLiteral("\r\r\n"));
    if (documento.error.isEmpty())
        for (int i = 0; i < lineasParaCorte; ++i)
            texto += QStringLiteral("\r\r\n");
    QStringEncoder cp1252("Windows-1252");
    return cp1252(texto);
}

// ---- Page ticket ------------------------------------------------------------------

DocumentoPagina PaginaTicket(const DatosTicket& d, qint64 numTicket, bool regalo, const AjustesTicket& a,
                             int lineasParaCorte)
{
    RedactorPagina p;
    if (d.leido == DatosTicket::Nada)
        return p.fin(d.errorLectura);
    try {
        if (d.empresa) {
            const DatosEmpresa& e = *d.empresa;
            p.fila(0, e.nombre.left(40), true);
            p.fila(1, e.direccion.left(40), true);
            p.fila(2, lineaLocalidad(e), true);
            p.fila(3, lineaCif(e, a), true);
            if (e.email)
                p.fila(4, QStringLiteral("e-mail: ") + *e.email, true);
            if (e.web)
                p.fila(5, QStringLiteral("Web: ") + *e.web, true);
        }
        p.fila(6, Guiones);
        if (d.leido == DatosTicket::Empresa)
            return p.fin(d.errorLectura);
        if (!d.cabecera)
            return p.fin(noEncontrado(numTicket));
        const CabeceraTicket& c = *d.cabecera;

        p.fila(8, a.opcionTicket + QLatin1Char(' ') + QString::number(numTicket));
        p.fila(10, TextoFechaHora(c.fecha) + QStringLiteral(" - Albaran: ") + QString::number(a.numCaja)
                       + QString::number(numTicket));
        p.fila(11, QStringLiteral("Caja: ") + Formato::Numero(a.numCaja, QStringLiteral("00")));
        p.fila(13, cabeceraColumnas(false));
        if (d.leido == DatosTicket::Cabecera)
            return p.fin(d.errorLectura);

        Importe neto;
        Importe iva;
        int fila = 14;
        int s = 14; // the row after the last description
        for (const LineaImpresa& l : d.lineas) {
            neto += l.importe * l.cantidad;
            iva += l.importeIva * l.cantidad;
            p.fila(fila++, lineaArticulo(l, false, regalo));
            if (l.cantidad != 1 && !regalo)
                p.fila(fila++, lineaTotalArticulo(l));
            p.fila(fila++, espacios(5) + l.descripcion);
            s = fila;
            if (a.separacionArt)
                ++fila;
        }
        int filaTotal = s;
        lineasTotales(c, neto, iva, tramosTicket(d), regalo, a, [&](const QString& t) { p.fila(filaTotal++, t); });
        // The rows below move down by the totals' rows beyond the first.
        const int dd = filaTotal - (s + 2);
        if (!regalo)
            p.fila(s + 3 + dd, lineaEntregado(c));
        p.fila(s + 4 + dd, QStringLiteral("Forma de Pago: ") + c.formaPago);
        p.fila(s + 6 + dd, QStringLiteral("Le atendio: ") + c.dependiente);
        if (!a.fraseFinal.isEmpty())
            p.fila(s + 8 + dd, a.fraseFinal);
        if (!a.fraseFinal2.isEmpty())
            p.fila(s + 9 + dd, a.fraseFinal2);
        for (int i = 0; i < lineasParaCorte; ++i)
            p.fila(s + 10 + dd + i, QStringLiteral(" "));
    } catch (const Desborde& e) {
        return p.fin(e.descripcion);
    }
    return p.fin(QString());
}

// ---- Page closing report ----------------------------------------------------------

DocumentoPagina PaginaCierreCaja(const QString& fecha, const std::vector<FilaCierre>& filas, int lineasParaCorte)
{
    RedactorPagina p;
    try {
        p.fila(0, tituloCierre(fecha), true);
        p.fila(1, Guiones);
        int fila = 2;
        for (const FilaCierre& f : filas) {
            int i = 0;
            bloqueCierre(f, [&](const QString& t) {
                if (!t.isEmpty()) // the blank line of the block is an empty row
                    p.fila(fila + i, t);
                ++i;
            });
            fila += LineasBloqueCierre;
        }
        for (int i = 0; i < lineasParaCorte; ++i)
            p.fila(fila + 1 + i, QStringLiteral(" "));
    } catch (const Desborde& e) {
        return p.fin(e.descripcion);
    }
    return p.fin(QString());
}

// ---- Dates ----------------------------------------------------------------------

QString TextoFechaHora(const QDateTime& momento)
{
    if (!momento.isValid())
        return QString();
    const QString fecha = momento.date().toString(Regional::FormatoFechaCorta());
    if (momento.time() == QTime(0, 0))
        return fecha;
    return fecha + QLatin1Char(' ') + momento.time().toString(QStringLiteral("HH:mm:ss"));
}

QString TextoFechaCierre(const QDateTime& momento)
{
    return momento.date().toString(Regional::FormatoFechaCorta()) + QLatin1Char(' ')
        + momento.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

namespace {

// The date of a closing's text in one format. A two-digit year reads as 19yy;
// a closing is never in the future nor a century old, so the year is taken in
// the century that puts it at most 20 years ahead of today (26 is 2026, 99 is
// 1999).
QDate leeDia(const QString& texto, const QString& formato)
{
    QDate fecha = QDate::fromString(texto, formato);
    if (!fecha.isValid() || formato.contains(QLatin1String("yyyy")) || !formato.contains(QLatin1String("yy")))
        return fecha;
    const int limite = Reloj::Hoy().year() + 20;
    while (fecha.year() + 100 <= limite)
        fecha = fecha.addYears(100);
    return fecha;
}

} // namespace

// The date and the time are read apart: read together they would be a local
// moment of the year as first parsed (19yy for a two-digit year), whose
// daylight-saving gaps are not this year's.
QDateTime LeeFechaCierre(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression conHora(QStringLiteral("^(.*\\S)[ T](\\d{1,2}:\\d{2}(?::\\d{2})?)$"));
    const QRegularExpressionMatch m = conHora.match(t);
    const QString dia = m.hasMatch() ? m.captured(1) : t;
    QTime hora(0, 0);
    if (m.hasMatch()) {
        QString h = m.captured(2);
        if (h.indexOf(QLatin1Char(':')) == 1) // "9:05" as "09:05"
            h.prepend(QLatin1Char('0'));
        hora = QTime::fromString(h, h.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        if (!hora.isValid())
            return QDateTime();
    }
    for (const QString& formato : {Regional::FormatoFechaCorta(), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = leeDia(dia, formato);
        if (d.isValid())
            return QDateTime(d, hora);
    }
    return QDateTime();
}
