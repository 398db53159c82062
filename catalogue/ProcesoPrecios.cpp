#include "catalogue/ProcesoPrecios.h"

#include "core/Caracteres.h"
#include "core/GeneralMod.h"
#include "platform/Conexion.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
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
const QString kActualiza = QStringLiteral("update ARTICULOS set PRECIO_VENTA = %1 where (%2) and PRECIO_VENTA is not null");
// A new price from here up is refused: no amount the program takes reaches it
// (Importe::Lee), and the server's money column ends not far above.
const QString kPrecioTope = QStringLiteral("100000000000000");
// How many articles a write tried in search of refusals takes at most: its
// rows are held, and the file on SQLite, for a fraction of a second.
constexpr int kTramo = 5000;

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
// by another till past the wait.
bool esDelProceso(const Conexion& c, const ErrorBD& e)
{
    return !c.EnTransaccion() || e.Number == 3704 || Conexion::EsOcupada(e);
}

// An article's refusal, told to the user once nothing is held: the article,
// its place in the selection's code order, and the error.
struct Rechazo {
    QString codigo;
    int procesado;
    int total;
    ErrorBD error;
};

// What the run would meet, found before anything is written.
struct Busqueda {
    QString sinPrecioFinal; // an article the run would leave at zero or below
    std::vector<Rechazo> rechazos; // in code order
};

// What the columns refuse, read with the run's own expression for the new
// price: an article above zero that would end at zero or below (which
// refuses the whole run), one without a price where the change needs one,
// a new price past the largest amount. Places are counted in `condicion`,
// the run's whole selection.
void leeRechazos(Conexion& c, const QString& condicion, const QSet<QString>& omitir, const QString& nuevo, bool sinPrecioEsError,
                 int total, Busqueda& b)
{
    c.Recorre(QStringLiteral("select COD_ARTICULO, LUGAR, MOTIVO from (select COD_ARTICULO, "
                             "row_number() over (order by COD_ARTICULO) as LUGAR, "
                             "case when PRECIO_VENTA is null then %1 when PRECIO_VENTA > 0 and %2 <= 0 then 2 "
                             "when abs(%2) >= %3 then 3 else 0 end as MOTIVO "
                             "from ARTICULOS where %4) S where MOTIVO <> 0 and %5 order by COD_ARTICULO")
                  .arg(sinPrecioEsError ? QStringLiteral("1") : QStringLiteral("0"), nuevo, kPrecioTope, condicion,
                       sinOmitidos(QStringLiteral("1 = 1"), omitir)),
              [&](std::vector<QVariant>& fila) {
                  const QString codigo = fila[0].toString();
                  switch (fila[2].toInt()) {
                  case 1:
                      b.rechazos.push_back({codigo, fila[1].toInt(), total, ErrorBD(94, kNulo)});
                      return true;
                  case 2:
                      b.sinPrecioFinal = codigo;
                      return false;
                  default:
                      b.rechazos.push_back({codigo, fila[1].toInt(), total,
                                            ErrorBD(6, QStringLiteral("El precio nuevo del artículo %1 sería demasiado grande "
                                                                      "para guardarlo.")
                                                           .arg(codigo))});
                      return true;
                  }
              });
}

// The articles a rule of the engine's own refuses (a trigger, a check),
// found by trying the run's statement range by range of codes, each in a
// transaction of its own that is rolled back: neither the tills' key nor a
// range's rows are held longer than one short write, and the tills go on
// selling meanwhile. A refused range is halved down to the articles that
// refuse, so that a large catalogue is not tried article by article.
class PruebaPorTramos {
public:
    // `condicion`: the run's selection, in which the places are counted;
    // `condicionPase`: the articles to try.
    PruebaPorTramos(Conexion& c, const QString& condicion, const QString& condicionPase, const QString& nuevo,
                    const std::function<void(int, int)>& progreso, std::vector<Rechazo>& rechazos)
        : c(c)
        , condicion(condicion)
        , condicionPase(condicionPase)
        , nuevo(nuevo)
        , progreso(progreso)
        , rechazos(rechazos)
    {
    }

    void Busca()
    {
        std::vector<Marca> marcas; // the first code of each range
        c.Recorre(QStringLiteral("select COD_ARTICULO from ARTICULOS where %1 order by COD_ARTICULO").arg(condicion),
                  [&](std::vector<QVariant>& fila) {
                      if (m_total++ % kTramo == 0)
                          marcas.push_back({fila[0].toString(), m_total});
                      return true;
                  });
        for (size_t k = 0; k < marcas.size(); ++k) {
            QString donde = QStringLiteral("COD_ARTICULO >= %1").arg(LiteralSQL(marcas[k].codigo));
            if (k + 1 < marcas.size())
                donde += QStringLiteral(" and COD_ARTICULO < %1").arg(LiteralSQL(marcas[k + 1].codigo));
            if (!prueba(donde, nullptr)) {
                std::vector<Marca> bloque;
                int lugar = marcas[k].lugar;
                c.Recorre(QStringLiteral("select COD_ARTICULO from ARTICULOS where (%1) and %2 order by COD_ARTICULO").arg(condicion, donde),
                          [&](std::vector<QVariant>& fila) {
                              bloque.push_back({fila[0].toString(), lugar++});
                              return true;
                          });
                parte(bloque, 0, bloque.size(), true);
            }
            if (progreso)
                progreso(k + 1 < marcas.size() ? marcas[k + 1].lugar - 1 : m_total, m_total);
        }
    }

private:
    struct Marca {
        QString codigo;
        int lugar;
    };

    // Whether the articles of `donde` take their new price; the write is
    // rolled back either way. The run's own errors are thrown.
    bool prueba(const QString& donde, std::optional<ErrorBD>* error)
    {
        Transaccion t(c);
        try {
            c.Execute(kActualiza.arg(nuevo, QStringLiteral("(%1) and %2").arg(condicionPase, donde)));
            return true;
        } catch (const ErrorBD& e) {
            if (esDelProceso(c, e))
                throw;
            if (error)
                error->emplace(e);
            return false;
        }
    }

    // Tries the articles [i, j) of `v` (consecutive codes of the selection),
    // halving while refused; `falla`: they are known to be refused. Returns
    // whether one of them refused.
    bool parte(const std::vector<Marca>& v, size_t i, size_t j, bool falla)
    {
        if (j == i + 1) {
            std::optional<ErrorBD> e;
            if (prueba(QStringLiteral("COD_ARTICULO = %1").arg(LiteralSQL(v[i].codigo)), &e))
                return false;
            rechazos.push_back({v[i].codigo, v[i].lugar, m_total, *e});
            return true;
        }
        if (!falla && prueba(QStringLiteral("COD_ARTICULO >= %1 and COD_ARTICULO <= %2")
                                 .arg(LiteralSQL(v[i].codigo), LiteralSQL(v[j - 1].codigo)),
                             nullptr))
            return false;
        // When the first half takes its prices, the refusal is in the second.
        const size_t medio = i + (j - i) / 2;
        const bool antes = parte(v, i, medio, false);
        return parte(v, medio, j, !antes) || antes;
    }

    Conexion& c;
    const QString& condicion;
    const QString& condicionPase;
    const QString& nuevo;
    const std::function<void(int, int)>& progreso;
    std::vector<Rechazo>& rechazos;
    int m_total = 0;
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

    // Whether the engine keeps rules of its own that may refuse a price: only
    // writes tried, and rolled back, find what they refuse.
    bool probar = false;
    try {
        Recordset rs(QStringLiteral("select count(*) from ARTICULOS where %1").arg(condicion), c);
        r.seleccionados = rs.Campo(0).toInt();
        probar = !Recordset(c.dialecto().ConsultaReglasEscritura(QStringLiteral("ARTICULOS")), c).Eof();
    } catch (const ErrorBD& e) {
        return perdido(e);
    }
    if (r.seleccionados == 0) {
        MsgBox(QStringLiteral("No se ha seleccionado ningún dato."), vbInformation);
        return r;
    }
    if (Progreso)
        Progreso(1, r.seleccionados);

    // What refuses is found before the tills' key is taken, and the key is
    // taken for the one write of every other article. No question is asked
    // while anything is held.
    QSet<QString> omitir;
    for (;;) {
        Busqueda b;
        try {
            leeRechazos(c, condicion, omitir, nuevo, cambio.sinPrecioEsError, r.seleccionados, b);
            if (b.sinPrecioFinal.isEmpty() && probar) {
                QSet<QString> fuera = omitir;
                for (const Rechazo& x : b.rechazos)
                    fuera.insert(x.codigo);
                const QString condicionPrueba = sinOmitidos(condicion, fuera);
                PruebaPorTramos(c, condicion, condicionPrueba, nuevo, Progreso, b.rechazos).Busca();
                std::stable_sort(b.rechazos.begin(), b.rechazos.end(),
                                 [](const Rechazo& x, const Rechazo& y) { return x.procesado < y.procesado; });
            }
        } catch (const ErrorBD& e) {
            return perdido(e);
        }
        if (!b.sinPrecioFinal.isEmpty()) {
            MsgBox(QStringLiteral("El proceso no se ha hecho: dejaría a cero o por debajo de cero el precio de venta "
                                  "del artículo %1. No se ha modificado ningún precio.")
                       .arg(b.sinPrecioFinal),
                   vbExclamation);
            r.cancelado = true;
            return r;
        }
        for (const Rechazo& x : b.rechazos) {
            if (Progreso)
                Progreso(x.procesado, x.total); // the article the question is about
            if (!sigue(x.error)) {
                r.cancelado = true;
                return r;
            }
            omitir.insert(x.codigo);
        }

        std::optional<ErrorBD> rechazo;
        try {
            Transaccion t(c);
            // The tills' stock moves wait for the write instead of meeting
            // its rows past the lock wait (ActualizaStock).
            if (const QString bloqueo = c.dialecto().BloqueoTransaccion(ClaveCambioPrecios); !bloqueo.isEmpty())
                c.Consulta(bloqueo);
            try {
                r.actualizados = c.Execute(kActualiza.arg(nuevo, sinOmitidos(condicion, omitir)));
            } catch (const ErrorBD& e) {
                if (esDelProceso(c, e))
                    throw;
                rechazo = e;
            }
            if (!rechazo) {
                if (Progreso)
                    Progreso(r.seleccionados, r.seleccionados);
                r.omitidos = int(omitir.size());
                t.Confirma();
                return r;
            }
        } catch (const ErrorBD& e) {
            if (Conexion::EsIncierta(e)) { // the COMMIT was sent: it may have been stored
                r.incierto = true;
                r.motivo = e.Description;
                return r;
            }
            // The transaction could not begin or commit, the session was lost,
            // or another till held what the run had to write: nothing was kept.
            return perdido(e);
        }
        r.actualizados = 0;
        // Refused all the same (a price changed since it was read, a rule
        // not known to be there): the writes are tried to find the article.
        // A refusal no article explains ends the run.
        if (probar && b.rechazos.empty())
            return perdido(*rechazo);
        probar = true;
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

ResultadoProceso ConDesenlace(ResultadoProceso r, Conexion::Desenlace d)
{
    if (!r.incierto || d == Conexion::Desenlace::Incierta)
        return r;
    r.incierto = false;
    r.motivo.clear();
    if (d == Conexion::Desenlace::NoGrabada) {
        r.cancelado = true;
        r.perdido = true;
        r.motivo = QStringLiteral("Se perdió la conexión con el servidor de la base de datos al grabar, y el proceso no "
                                  "llegó a grabarse.");
        r.actualizados = 0;
        r.omitidos = 0;
    }
    return r;
}

QString MensajeFinProceso(const ResultadoProceso& r)
{
    if (r.incierto)
        return QStringLiteral("No se ha podido saber si el proceso se ha hecho: puede que los precios se hayan "
                              "modificado o no. Compruebe los precios antes de repetirlo.\r\n\r\n%1")
            .arg(r.motivo);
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
