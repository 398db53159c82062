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

#include <algorithm>
#include <cmath>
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

// An article's refusal, told to the user once its pass has been rolled back:
// the article, its place in the selection's code order, and the error.
struct Rechazo {
    QString codigo;
    int procesado;
    int total;
    ErrorBD error;
};

// A pass whose one statement was refused, written range by range of codes
// (the key) to find the articles that refuse without writing each on its own,
// which on a large catalogue would hold the tills past their wait: a range
// refused is split in two and each half tried again, down to single
// articles, which are the refusals. A refused statement changes nothing and
// leaves the transaction usable, so every article not refused is written
// once. The ranges are taken in one forward pass over the codes, keeping
// one code in so many; a range of those that is refused is read in full.
class PasePorTramos {
public:
    // `condicion`: the run's selection, in which the places are counted;
    // `escribe`: the pass's update over a condition, returning the rows it
    // changed; `rechazos` takes the refusals.
    PasePorTramos(Conexion& c, const QString& condicion, std::function<int(const QString&)> escribe, const QSet<QString>& omitir,
                  bool sinPrecioEsError, const std::function<void(int, int)>& progreso, std::vector<Rechazo>& rechazos)
        : c(c)
        , condicion(condicion)
        , escribe(std::move(escribe))
        , omitir(omitir)
        , sinPrecioEsError(sinPrecioEsError)
        , progreso(progreso)
        , rechazos(rechazos)
    {
    }

    // Writes the articles of `condicionPase` and returns the rows changed;
    // `fallaEntera`: its one statement is known to be refused. The refusals
    // are noted in code order.
    int Escribe(const QString& condicionPase, int seleccionados, bool fallaEntera)
    {
        m_condicionPase = condicionPase;
        m_reloj.start();
        const int paso = std::max(1, int(std::sqrt(double(seleccionados))));
        Lista marcas;
        marcas.sueltos = paso == 1;
        std::vector<Rechazo> sinPrecio;
        m_total = 0;
        c.Recorre(QStringLiteral("select COD_ARTICULO, case when PRECIO_VENTA is null then 1 else 0 end from ARTICULOS "
                                 "where %1 order by COD_ARTICULO")
                      .arg(condicion),
                  [&](std::vector<QVariant>& fila) {
                      const int lugar = ++m_total;
                      QString codigo = fila[0].toString();
                      if (sinPrecioEsError && fila[1].toInt() == 1 && !omitir.contains(codigo))
                          sinPrecio.push_back({codigo, lugar, 0, ErrorBD(94, kNulo)});
                      if ((lugar - 1) % paso == 0)
                          marcas.m.push_back({std::move(codigo), lugar});
                      return true;
                  });
        marcas.fin = m_total + 1;
        for (Rechazo& x : sinPrecio) {
            x.total = m_total;
            rechazos.push_back(std::move(x));
        }
        m_actualizados = 0;
        if (!marcas.m.empty())
            prueba(marcas, 0, marcas.m.size(), fallaEntera);
        std::stable_sort(rechazos.begin(), rechazos.end(), [](const Rechazo& a, const Rechazo& b) { return a.procesado < b.procesado; });
        return m_actualizados;
    }

private:
    // Codes in order with their places; a range [i, j) takes the articles
    // from the code of i up to the one of j, or up to `tope` (none: to the
    // end). `sueltos`: every article of the range has its own code here.
    struct Marca {
        QString codigo;
        int lugar;
    };
    struct Lista {
        std::vector<Marca> m;
        QString tope;
        int fin = 0; // the place after the last article
        bool sueltos = false;
    };

    static QString tramo(const Lista& l, size_t i, size_t j)
    {
        if (l.sueltos && j == i + 1)
            return QStringLiteral("COD_ARTICULO = %1").arg(LiteralSQL(l.m[i].codigo));
        QString t = QStringLiteral("COD_ARTICULO >= %1").arg(LiteralSQL(l.m[i].codigo));
        const QString& hasta = j < l.m.size() ? l.m[j].codigo : l.tope; // never empty but for the end
        if (!hasta.isEmpty())
            t += QStringLiteral(" and COD_ARTICULO < %1").arg(LiteralSQL(hasta));
        return t;
    }

    // Writes the range [i, j) of `l`, halving it while it is refused;
    // `falla`: its statement is known to be refused. Returns whether an
    // article of it refused.
    bool prueba(const Lista& l, size_t i, size_t j, bool falla)
    {
        const QString donde = tramo(l, i, j);
        const bool suelto = l.sueltos && j == i + 1;
        if (!falla || suelto) {
            try {
                m_actualizados += escribe(QStringLiteral("(%1) and %2").arg(m_condicionPase, donde));
                avisa(j < l.m.size() ? l.m[j].lugar - 1 : l.fin - 1);
                return false;
            } catch (const ErrorBD& e) {
                if (esDelProceso(c, e))
                    throw;
                if (suelto) {
                    rechazos.push_back({l.m[i].codigo, l.m[i].lugar, m_total, e});
                    return true;
                }
            }
        }
        if (j == i + 1) { // a range between two codes kept: its articles are read
            Lista bloque;
            bloque.sueltos = true;
            bloque.tope = j < l.m.size() ? l.m[j].codigo : l.tope;
            bloque.fin = j < l.m.size() ? l.m[j].lugar : l.fin;
            int lugar = l.m[i].lugar;
            c.Recorre(QStringLiteral("select COD_ARTICULO from ARTICULOS where (%1) and %2 order by COD_ARTICULO").arg(condicion, donde),
                      [&](std::vector<QVariant>& fila) {
                          bloque.m.push_back({fila[0].toString(), lugar++});
                          return true;
                      });
            return !bloque.m.empty() && prueba(bloque, 0, bloque.m.size(), true);
        }
        // When the first half is written whole, the refusal is in the second.
        const size_t medio = i + (j - i) / 2;
        const bool antes = prueba(l, i, medio, false);
        return prueba(l, medio, j, !antes) || antes;
    }

    void avisa(int procesado)
    {
        if (progreso && m_reloj.elapsed() >= 100) {
            progreso(procesado, m_total);
            m_reloj.restart();
        }
    }

    Conexion& c;
    const QString& condicion;
    std::function<int(const QString&)> escribe;
    const QSet<QString>& omitir;
    bool sinPrecioEsError;
    const std::function<void(int, int)>& progreso;
    std::vector<Rechazo>& rechazos;
    QString m_condicionPase;
    QElapsedTimer m_reloj;
    int m_total = 0;
    int m_actualizados = 0;
};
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
                        // changed nothing. The pass is then written by ranges
                        // of codes to find which ones, so that the user hears
                        // of each and decides. A lost session or a busy
                        // database is no article's: the run ends there.
                        if (esDelProceso(c, e))
                            throw;
                    }
                }
                if (!hecho) {
                    PasePorTramos pase(c, condicion, [&](const QString& donde) { return c.Execute(actualiza.arg(nuevo, donde)); },
                                       omitir, cambio.sinPrecioEsError, Progreso, rechazos);
                    r.actualizados = pase.Escribe(condicionPase, r.seleccionados, !sinPrecioPorPreguntar);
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
