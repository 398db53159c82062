#include "catalogue/ProcesoPrecios.h"

#include "core/Caracteres.h"
#include "core/GeneralMod.h"
#include "platform/Conexion.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <vector>

std::optional<QString> CondicionSeleccion(const Dialecto& d, const SeleccionArticulos& s, const QString& mensajeLongitud)
{
    if (s.todos)
        return QStringLiteral("1 = 1");
    if (s.desde.isEmpty() || s.hasta.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione Desde-Hasta."), vbExclamation, QStringLiteral("Faltan datos"));
        return std::nullopt;
    }
    if (Caracteres(s.desde) != Caracteres(s.hasta)) { // as the engines count them
        MsgBox(mensajeLongitud, vbInformation);
        return std::nullopt;
    }
    return d.PrefijoEntre(QStringLiteral("COD_ARTICULO"), s.desde, s.hasta);
}

namespace {

const QString kNulo = QStringLiteral("Uso no válido de Null");

// The first article, in code order, whose price is above zero and would end
// at zero or below; empty when there is none.
QString articuloQueQuedaSinPrecio(Conexion& c, const QString& condicion, const QString& nuevo)
{
    Recordset rs(QStringLiteral("select COD_ARTICULO from ARTICULOS where (%1) and PRECIO_VENTA > 0 and %2 <= 0"
                                " order by COD_ARTICULO limit 1")
                     .arg(condicion, nuevo),
                 c);
    return rs.Eof() ? QString() : rs.Campo(0).toString();
}

// Whether an article of the pass is left without a price, which the VAT
// change cannot work out and must ask about.
bool hayArticuloSinPrecio(Conexion& c, const QString& condicion)
{
    Recordset rs(QStringLiteral("select 1 from ARTICULOS where (%1) and PRECIO_VENTA is null limit 1").arg(condicion), c);
    return !rs.Eof();
}

// The run's condition without the articles the user let go.
QString sinOmitidos(const QString& condicion, const QSet<QString>& omitir)
{
    if (omitir.isEmpty())
        return condicion;
    QStringList codigos;
    for (const QString& codigo : omitir)
        codigos << LiteralSQL(codigo);
    codigos.sort();
    return QStringLiteral("(%1) and COD_ARTICULO not in (%2)").arg(condicion, codigos.join(QStringLiteral(", ")));
}

// Whether an error is the run's rather than one article's refusal: the
// session lost (and its transaction with it), or rows or the database held
// by another till past the wait. Going on article by article would then
// write outside the run's transaction, or fail again on every article.
bool esDelProceso(const Conexion& c, const ErrorBD& e)
{
    return !c.EnTransaccion() || e.Number == 3704 || Conexion::EsOcupada(e);
}

} // namespace

ResultadoProceso ProcesoPrecios::Ejecuta(Conexion& c, const QString& condicion, const CambioPrecio& cambio)
{
    ResultadoProceso r;
    const auto sigue = [this](const ErrorBD& e) { return SiError ? SiError(e) : false; };
    // Nothing of the run was kept, whatever had been written: told as such.
    const auto perdido = [&r](const ErrorBD& e) {
        r.cancelado = true;
        r.perdido = true;
        r.motivo = e.Description;
        r.actualizados = 0;
        r.omitidos = 0;
        return r;
    };
    const QString nuevo = cambio.nuevoPrecio(c.dialecto());
    const QString actualiza = QStringLiteral("update ARTICULOS set PRECIO_VENTA = %1 where (%2) and PRECIO_VENTA is not null");

    int sinPrecio = 0;
    try {
        Recordset rs(QStringLiteral("select count(*), count(PRECIO_VENTA) from ARTICULOS where %1").arg(condicion), c);
        r.seleccionados = rs.Campo(0).toInt();
        sinPrecio = r.seleccionados - rs.Campo(1).toInt();
    } catch (const ErrorBD& e) {
        return perdido(e);
    }
    if (r.seleccionados == 0)
        MsgBox(QStringLiteral("No se ha seleccionado ningún dato."), vbInformation);
    else if (Progreso)
        Progreso(1, r.seleccionados);

    // No question is asked while the run holds its transaction, and with it
    // the key every till's stock move waits for: a pass that meets a refusal
    // notes it and goes on, is rolled back, the questions are asked, and the
    // run starts again without the articles the user let go.
    struct Rechazo {
        QString codigo;
        int procesado;
        int total;
        ErrorBD error;
    };
    QSet<QString> omitir;
    for (;;) {
        QString sinPrecioFinal; // an article the run would leave at zero or below
        std::vector<Rechazo> rechazos;
        try {
            Transaccion t(c);
            // The tills' stock moves wait for the run to end instead of meeting
            // its rows past the lock wait (ActualizaStock).
            if (const QString bloqueo = c.dialecto().BloqueoTransaccion(ClaveCambioPrecios); !bloqueo.isEmpty())
                c.Consulta(bloqueo);
            // Once the user has let articles go, the pass leaves them out of
            // its one statement: written article by article, a large
            // catalogue would hold the tills past their wait.
            const QString condicionPase = sinOmitidos(condicion, omitir);
            if (r.seleccionados > 0)
                sinPrecioFinal = articuloQueQuedaSinPrecio(c, condicionPase, nuevo);
            if (sinPrecioFinal.isEmpty()) {
                bool hecho = false;
                const bool sinPrecioPorPreguntar = cambio.sinPrecioEsError && sinPrecio > 0
                                                   && (omitir.isEmpty() || hayArticuloSinPrecio(c, condicionPase));
                if (!sinPrecioPorPreguntar) {
                    try {
                        r.actualizados = c.Execute(actualiza.arg(nuevo, condicionPase));
                        hecho = true;
                    } catch (const ErrorBD& e) {
                        // Some article refuses its new price; the statement
                        // changed nothing. Each is then written on its own,
                        // so that the user hears which one and decides. A
                        // lost session or a busy database is no article's:
                        // the run ends there.
                        if (esDelProceso(c, e))
                            throw;
                    }
                }
                if (!hecho) {
                    r.actualizados = 0;
                    Recordset rs(QStringLiteral("select COD_ARTICULO, PRECIO_VENTA from ARTICULOS where %1 order by COD_ARTICULO")
                                     .arg(condicion),
                                 c);
                    const int total = rs.RecordCount();
                    QElapsedTimer reloj;
                    reloj.start();
                    int procesado = 0;
                    for (; !rs.Eof(); rs.MoveNext()) {
                        ++procesado;
                        if (Progreso && (procesado == 1 || procesado == total || reloj.elapsed() >= 100)) {
                            Progreso(procesado, total);
                            reloj.restart();
                        }
                        const QString codigo = rs.Campo(0).toString();
                        if (omitir.contains(codigo))
                            continue;
                        try {
                            if (rs.Campo(1).isNull()) {
                                if (cambio.sinPrecioEsError)
                                    throw ErrorBD(94, kNulo);
                                continue; // a price that is not there stays not there
                            }
                            r.actualizados += c.Execute(actualiza.arg(nuevo, QStringLiteral("COD_ARTICULO = %1").arg(LiteralSQL(codigo))));
                        } catch (const ErrorBD& e) {
                            if (esDelProceso(c, e))
                                throw;
                            rechazos.push_back({codigo, procesado, total, e});
                        }
                    }
                }
                if (rechazos.empty()) {
                    if (Progreso && r.seleccionados > 0)
                        Progreso(r.seleccionados, r.seleccionados);
                    t.Confirma();
                    r.omitidos = int(omitir.size());
                    return r;
                }
            }
        } catch (const ErrorBD& e) {
            // The transaction could not begin or commit, the session was lost,
            // or another till held what the run had to write: nothing was kept.
            return perdido(e);
        }
        // The pass has been rolled back: the questions hold nothing.
        r.actualizados = 0;
        if (!sinPrecioFinal.isEmpty()) {
            MsgBox(QStringLiteral("El proceso no se ha hecho: dejaría a cero o por debajo de cero el precio de venta "
                                  "del artículo %1. No se ha modificado ningún precio.")
                       .arg(sinPrecioFinal),
                   vbExclamation);
            r.cancelado = true;
            return r;
        }
        for (const Rechazo& x : rechazos) {
            if (Progreso)
                Progreso(x.procesado, x.total); // the article the question is about
            if (!sigue(x.error)) {
                r.cancelado = true;
                return r;
            }
            omitir.insert(x.codigo);
        }
    }
}

CambioPrecio CambioPorcentaje(double porcentaje, bool aumento)
{
    const Factor f = Factor::MasPorcentaje(aumento ? porcentaje : -porcentaje);
    return {[f](const Dialecto& d) { return d.RedondeaPor(QStringLiteral("PRECIO_VENTA"), f, 2); }, false};
}

CambioPrecio CambioIVA(double ivaActual, double ivaNuevo)
{
    // The final price with the current rate, to cents, then the new rate
    // taken out of it, to cents (AplicaPorcentajeIncluido).
    const Factor mas = Factor::MasPorcentaje(ivaActual);
    const Factor sin = Factor::SinPorcentaje(ivaNuevo);
    return {[mas, sin](const Dialecto& d) { return d.RedondeaPor(d.RedondeaPor(QStringLiteral("PRECIO_VENTA"), mas, 2), sin, 2); },
            true};
}

QString MensajeFinProceso(const ResultadoProceso& r)
{
    if (r.perdido)
        return QStringLiteral("El proceso no se ha hecho: no se ha modificado ningún precio. Repítalo cuando se haya "
                              "resuelto el problema.\r\n\r\n%1")
            .arg(r.motivo);
    QString m = QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\nUn total de %1 artículos han sido modificados.")
                    .arg(r.actualizados);
    if (r.omitidos > 0)
        m += QStringLiteral("\r\n%1 artículos no se han modificado por errores.").arg(r.omitidos);
    return m;
}
