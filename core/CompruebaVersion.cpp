#include "core/CompruebaVersion.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/EsquemaVersion.h"
#include "core/GeneralDatos.h"
#include "platform/Ajustes.h"
#include "platform/AvisoEspera.h"
#include "platform/LiteralesSQL.h"
#include "platform/Mensajes.h"
#include "platform/Transaccion.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const QString kSeccion = QStringLiteral("Config");
const QString kClave = QStringLiteral("Version");

// A column added while another session holds its table: each try waits this
// long for it, then lets the tills through as long again, telling the user,
// up to the bound of a notice (half a minute).
constexpr int kEsperaBloqueoCambioMs = 500;
const QString kTextoEsperaCambio = QStringLiteral(
    "Esperando a que otro puesto deje libres las líneas de los tickets para actualizar la base de datos…");
const QString kTextoIndices = QStringLiteral(
    "Actualizando la base de datos: creando los índices que necesita esta versión del programa. Puede tardar unos "
    "minutos; los demás puestos pueden seguir vendiendo.");
// Where building an index holds the whole database, the other tills cannot
// store a sale meanwhile, and the notice says so.
const QString kTextoIndicesRetienen = QStringLiteral(
    "Actualizando la base de datos: creando los índices que necesita esta versión del programa. Puede tardar unos "
    "minutos, y mientras tanto los demás puestos no podrán grabar ventas.");
const QString kTextoTasas = QStringLiteral(
    "Actualizando la base de datos: guardando en las líneas de los tickets anteriores sus tipos de IVA y recargo. "
    "Sólo se hace una vez y puede tardar unos minutos; los demás puestos pueden seguir vendiendo.");

// Per till and year, the last ticket whose lines without rates a start has
// walked: a later start goes on from there.
const char* const TablaLineasRevisadas = "LINEAS_SIN_TASA_REVISADAS";
// A walk of more tickets than this is told to the user (some tens of
// thousands of lines: seconds on a large history).
constexpr qint64 kTicketsSinAviso = 12500;
// A batch of the walk holds the lines it writes (on the file, the whole
// database) for about this long: it takes twice the tickets after a batch
// that took less than half of it, and half after one that took more.
constexpr qint64 kLoteMs = 400;
// Where a write holds the whole database, the start leaves it free this long
// between two of its writes: longer than a till waiting for the file lets go
// by between its tries (100 ms), so that a waiting till gets its turn.
constexpr int kTurnoMs = 120;

using Valores = QList<QPair<QString, QString>>;

// Runs the statements of the steps, each one only when the database still
// needs it, and reports every failure without stopping.
class Actualizador {
public:
    explicit Actualizador(Conexion& c) : m_c(c), m_d(c.dialecto()) {}

    void NuevoPaso() { m_anadidas.clear(); }
    // Whether the database records each step it has finished (VERSION_ESQUEMA):
    // a step then runs again only when an earlier start did not finish it.
    void PasosEnBase(bool registrados) { m_pasosEnBase = registrados; }

    void AnadeColumna(const QString& tabla, const QString& columna, const QString& tipo)
    {
        AnadeColumnas(tabla, {columna}, tipo);
    }
    // Several columns of one type, the table's columns read once. True when
    // all of them are there afterwards; one that could not be added stops
    // the rest, which would wait and fail the same way. Its failure is told
    // in the updater's boxes or, given `porQue`, written there instead for
    // the caller to tell.
    bool AnadeColumnas(const QString& tabla, const QStringList& nuevas, const QString& tipo, QString* porQue = nullptr)
    {
        const QStringList hay = columnas(tabla);
        for (const QString& columna : nuevas) {
            if (hay.contains(columna))
                continue;
            if (AnadeSiFalta(tabla, columna, tipo, porQue))
                m_anadidas << tabla + QLatin1Char('.') + columna;
            else if (!columnas(tabla).contains(columna)) // else another till's
                return false;
        }
        return true;
    }

    // The first value of the columns this step adds. A column and its first
    // value are two statements, and a start cut off between them leaves the
    // column Null: where the database records the steps it finished, the
    // step runs again and gives the Nulls of its columns their value. A
    // column found there otherwise keeps what the shop set in it, Null
    // included.
    void Inicializa(const QString& tabla, const Valores& valores)
    {
        QStringList asignaciones, nulas;
        const QStringList hay = m_pasosEnBase ? columnas(tabla) : QStringList();
        for (const auto& [columna, valor] : valores) {
            if (m_anadidas.contains(tabla + QLatin1Char('.') + columna) || hay.contains(columna)) {
                asignaciones << QStringLiteral("%1 = coalesce(%1, %2)").arg(columna, valor);
                nulas << columna + QStringLiteral(" is null");
            }
        }
        if (!asignaciones.isEmpty())
            Ejecuta(QStringLiteral("update %1   set %2 where %3")
                        .arg(tabla, asignaciones.join(QStringLiteral("     , ")), nulas.join(QStringLiteral(" or "))));
    }

    void CreaTabla(const QString& tabla, const QString& definicion)
    {
        if (tablas().contains(tabla))
            return;
        const QString sql = m_ultima = QStringLiteral("create table %1 (%2)").arg(tabla, definicion);
        try {
            m_c.Execute(sql);
        } catch (const ErrorBD& e) {
            if (!tablas().contains(tabla)) // else another till starting at the same time made it
                Informa(e, sql);
        }
    }

    void AmpliaColumna(const QString& tabla, const QString& columna, const QString& tipo)
    {
        const QString sql = m_d.AlterColumnaTipo(tabla, columna, tipo);
        if (!sql.isEmpty())
            Ejecuta(sql);
    }

    // Invoices are numbered per year and series, so FACTURAS is keyed by
    // (ANHO, NUM_FACTURA, SERIE) whatever key an earlier version left on it.
    void AseguraClaveFacturas()
    {
        const QString tabla = QStringLiteral("FACTURAS");
        if (m_claveFacturasVista)
            return;
        m_claveFacturasVista = true;
        if (!tablas().contains(tabla) || !columnas(tabla).contains(QLatin1String("SERIE")))
            return;
        QStringList clave;
        QString restriccion;
        try {
            for (const auto& fila : m_c.Consulta(m_d.ConsultaClavePrimaria(tabla)).filas) {
                clave << fila[0].toString().toUpper();
                restriccion = fila[1].toString();
            }
        } catch (const ErrorBD& e) {
            Informa(e, m_d.ConsultaClavePrimaria(tabla));
            return;
        }
        if (clave == QStringList{QStringLiteral("ANHO"), QStringLiteral("NUM_FACTURA"), QStringLiteral("SERIE")})
            return;
        QStringList sentencias{QStringLiteral("update FACTURAS set SERIE = 'A' where SERIE is null")};
        sentencias << m_d.CambiaClavePrimaria(
            tabla, restriccion, QStringLiteral("PK_FACTURAS"), QStringLiteral("ANHO, NUM_FACTURA, SERIE"),
            QStringLiteral("ANHO %1 NOT NULL, NUM_FACTURA %1 NOT NULL, FECHA_FACTURA %2 NOT NULL, "
                           "NUM_CAJA %1 NOT NULL, NUM_TICKET %1 NOT NULL, SERIE %3 NOT NULL")
                .arg(m_d.TipoEntero(), m_d.TipoFecha(), m_d.TipoTexto(1)),
            QStringLiteral("ANHO, NUM_FACTURA, FECHA_FACTURA, NUM_CAJA, NUM_TICKET, SERIE"));
        EjecutaJuntas(sentencias);
    }

    // Records the version reached, in the database and in this machine's settings.
    void Registra(const QString& version)
    {
        if (!m_sinRegistroBD) {
            try {
                GrabaVersionEsquema(m_c, version);
            } catch (const ErrorBD& e) {
                // Once is enough to tell; the settings value still follows.
                m_sinRegistroBD = true;
                Informa(e, QStringLiteral("update %1 set VERSION = '%2'").arg(QLatin1String(TablaVersionEsquema), version));
            }
        }
        if (!m_sinRegistroAjustes && !SaveSetting(kSeccion, kClave, version)) {
            m_sinRegistroAjustes = true;
            Informa(ErrorBD(-1, QStringLiteral("No se pudo guardar el valor Version de la configuración.")), m_ultima);
        }
    }

private:
    // Adds the column unless another till starting at the same time has
    // just added it (then it is there and nothing is said). The change
    // waits only briefly for the table another session holds, so that the
    // tills writing to it are not queued behind it for long; it is tried
    // again while the table stays held, since a till cannot sell without
    // the columns its sale lines write, and the user is told of the wait
    // (between tries, with no transaction open) until its bound.
    bool AnadeSiFalta(const QString& tabla, const QString& columna, const QString& tipo, QString* porQue)
    {
        const QString sql = m_ultima = m_d.AnadeColumna(tabla, columna, tipo);
        const QString espera = m_d.EsperaBloqueoBreve(kEsperaBloqueoCambioMs);
        std::optional<AvisoEspera> aviso;
        for (;;) {
            try {
                Transaccion t(m_c);
                if (!espera.isEmpty())
                    m_c.Consulta(espera);
                m_c.Execute(sql);
                t.Confirma();
                return true;
            } catch (const ErrorBD& e) {
                if (columnas(tabla).contains(columna))
                    return false; // added by another till: done
                const bool ocupada = Conexion::EsOcupada(e);
                if (ocupada && !aviso)
                    aviso.emplace(kTextoEsperaCambio);
                if (!ocupada || aviso->Vencida()) {
                    aviso.reset();
                    if (porQue)
                        *porQue = e.Description + (e.Detalle.isEmpty() ? QString() : QLatin1Char('\n') + e.Detalle)
                            + QStringLiteral("\nLa última consulta ejecutada fue: ") + sql;
                    else
                        Informa(e, sql);
                    return false;
                }
                aviso->Espera(kEsperaBloqueoCambioMs);
            }
        }
    }

    bool Ejecuta(const QString& sql)
    {
        m_ultima = sql;
        try {
            m_c.Execute(sql);
            return true;
        } catch (const ErrorBD& e) {
            Informa(e, sql);
            return false;
        }
    }

    // Statements that must all happen or none: a table rebuilt half way
    // would lose its rows.
    bool EjecutaJuntas(const QStringList& sentencias)
    {
        QString actual;
        try {
            Transaccion t(m_c);
            for (const QString& s : sentencias) {
                actual = m_ultima = s;
                m_c.Execute(s);
            }
            t.Confirma();
            return true;
        } catch (const ErrorBD& e) {
            Informa(e, actual);
            return false;
        }
    }

    void Informa(const ErrorBD& e, const QString& sql)
    {
        Err::Set(e);
        QString mensaje = QStringLiteral("Se produjo un error intentando actualizar la Base de Datos a una versión más "
                                         "reciente. El error fue: ")
            + e.Description;
        MuestraErrorBD(true, mensaje);
        MsgBox(QStringLiteral("Guarde la siguiente información para comunicársela a su distribuidor: "
                              "La última consulta ejecutada fue: ")
                   + sql,
               vbOKOnly);
        MsgBox(QStringLiteral("No se ha podido actualizar la base de datos del programa y por ello es posible que "
                              "alguna de las nuevas opciones no estén disponibles."),
               vbOKOnly);
        Err::Clear();
    }

    QStringList tablas()
    {
        try {
            return m_c.Tablas();
        } catch (const ErrorBD&) {
            return {};
        }
    }

    // A table that cannot be read counts as having no columns, so the
    // statement that needs it runs and reports why it failed.
    QStringList columnas(const QString& tabla)
    {
        try {
            return m_c.Columnas(tabla);
        } catch (const ErrorBD&) {
            return {};
        }
    }

    Conexion& m_c;
    const Dialecto& m_d;
    QStringList m_anadidas; // "TABLE.COLUMN" added by the current step
    bool m_pasosEnBase = false;
    QString m_ultima;
    bool m_claveFacturasVista = false; // checked (and mended) once a run
    bool m_sinRegistroBD = false;
    bool m_sinRegistroAjustes = false;
};

struct Paso {
    QString version;
    std::function<void(Actualizador&, const Dialecto&)> cambios;
};

const std::vector<Paso>& pasos()
{
    static const std::vector<Paso> lista = [] {
        const QString P = QStringLiteral("PARAMETROS");
        const QString N = QStringLiteral("'N'");
        auto marcas = [P, N](Actualizador& a, const Dialecto& d, const QStringList& columnas) {
            Valores valores;
            for (const QString& c : columnas) {
                a.AnadeColumna(P, c, d.TipoTexto(1));
                valores << qMakePair(c, N);
            }
            a.Inicializa(P, valores);
        };
        auto sinCambios = [](Actualizador&, const Dialecto&) {};
        std::vector<Paso> p;
        p.push_back({QStringLiteral("1.0"), sinCambios});
        p.push_back({QStringLiteral("1.1"), [P, N](Actualizador& a, const Dialecto& d) {
                         a.AnadeColumna(P, QStringLiteral("PRECIO_COD_BARRAS"), d.TipoTexto(1));
                         a.AnadeColumna(P, QStringLiteral("OPCION_IVA"), d.TipoTexto(8));
                         a.Inicializa(P, {{QStringLiteral("PRECIO_COD_BARRAS"), N},
                                          {QStringLiteral("OPCION_IVA"), QStringLiteral("'IVA'")}});
                     }});
        p.push_back({QStringLiteral("1.2"), [marcas](Actualizador& a, const Dialecto& d) {
                         marcas(a, d, {QStringLiteral("ACCESO_ARTICULOS"), QStringLiteral("ACCESO_CLIENTES"),
                                       QStringLiteral("ACCESO_EXPORTAR"), QStringLiteral("ACCESO_INFORMES"),
                                       QStringLiteral("ACCESO_VER_TICKETS"), QStringLiteral("ACCESO_ENTRADA_MERCANCIA"),
                                       QStringLiteral("ACCESO_VENTAS"), QStringLiteral("ACCESO_CAJA"),
                                       QStringLiteral("ACCESO_VER_CAJAS")});
                     }});
        p.push_back({QStringLiteral("1.3"), [P, N](Actualizador& a, const Dialecto& d) {
                         a.AnadeColumna(P, QStringLiteral("FRASE_PIE_FACTURA"), d.TipoTexto(255));
                         a.AnadeColumna(P, QStringLiteral("PIE_FACTURA"), d.TipoTexto(1));
                         a.Inicializa(P, {{QStringLiteral("PIE_FACTURA"), N}});
                         a.CreaTabla(QStringLiteral("FACTURAS"),
                                     QStringLiteral("ANHO %1 not null, NUM_FACTURA %1 not null, FECHA_FACTURA %2 not null, "
                                                    "NUM_CAJA %1 not null, NUM_TICKET %1 not null, "
                                                    "constraint \"PK_FACTURAS\" primary key (ANHO,NUM_FACTURA)")
                                         .arg(d.TipoEntero(), d.TipoFecha()));
                     }});
        p.push_back({QStringLiteral("1.4"), [marcas](Actualizador& a, const Dialecto& d) {
                         marcas(a, d, {QStringLiteral("LOGO_FACTURA")});
                     }});
        p.push_back({QStringLiteral("1.5"), [marcas](Actualizador& a, const Dialecto& d) {
                         marcas(a, d, {QStringLiteral("ACCESO_PROVEEDORES"), QStringLiteral("ACCESO_SOLOVENTAS"),
                                       QStringLiteral("MOSTRAR_TOTAL")});
                     }});
        p.push_back({QStringLiteral("1.6"), [](Actualizador& a, const Dialecto& d) {
                         for (const QString& t : {QStringLiteral("TICKETS_B"), QStringLiteral("TICKETS_ARTICULOS_B")})
                             a.CreaTabla(t, DefinicionTabla(t, d));
                     }});
        p.push_back({QStringLiteral("1.7"), [marcas](Actualizador& a, const Dialecto& d) {
                         const QString F = QStringLiteral("FACTURAS");
                         marcas(a, d, {QStringLiteral("ACCESO_ANULAR_FACTURAS")});
                         a.AnadeColumna(F, QStringLiteral("SERIE"), d.TipoTexto(1));
                         a.Inicializa(F, {{QStringLiteral("SERIE"), QStringLiteral("'A'")}});
                         a.AseguraClaveFacturas();
                     }});
        for (const char* v : {"1.8", "1.8.1", "1.8.2", "1.8.3"})
            p.push_back({QLatin1String(v), sinCambios});
        p.push_back({QStringLiteral("1.9"), [P](Actualizador& a, const Dialecto& d) {
                         a.AnadeColumna(P, QStringLiteral("OPCION_TICKET"), d.TipoTexto(40));
                         a.Inicializa(P, {{QStringLiteral("OPCION_TICKET"), QStringLiteral("'Factura Simplificada'")}});
                     }});
        p.push_back({QStringLiteral("1.9.1"), [P, N](Actualizador& a, const Dialecto& d) {
                         a.AnadeColumna(P, QStringLiteral("IMPRIMIR_COPIA_TICKET"), d.TipoTexto(1));
                         a.AnadeColumna(P, QStringLiteral("OPCION_CIF"), d.TipoTexto(8));
                         a.AnadeColumna(P, QStringLiteral("FRASE_FINAL_2"), d.TipoTexto(255));
                         for (const char* t : {"DATOS_EMPRESA", "CLIENTES", "PROVEEDORES", "DEPENDIENTES"})
                             a.AmpliaColumna(QLatin1String(t), QStringLiteral("CIF"), d.TipoTexto(15));
                         a.Inicializa(P, {{QStringLiteral("IMPRIMIR_COPIA_TICKET"), N}});
                         a.Inicializa(P, {{QStringLiteral("OPCION_CIF"), QStringLiteral("'CIF'")}});
                     }});
        p.push_back({QStringLiteral("1.9.2"), sinCambios});
        p.push_back({QStringLiteral("1.9.3"), [marcas](Actualizador& a, const Dialecto& d) {
                         marcas(a, d, {QStringLiteral("IVA_DESGLOSADO")});
                     }});
        p.push_back({QStringLiteral("1.9.4"), sinCambios});
        return p;
    }();
    return lista;
}

// Lines keep the VAT and surcharge percentages they were sold at. Databases
// that already record this version were made before they did, so the columns
// are looked for at every start, whatever the record says; the lines such a
// database holds keep no percentage (Null). False when they are not there,
// why in `porQue`.
bool AseguraTasasLineas(Actualizador& a, const Dialecto& d, QString* porQue)
{
    return a.AnadeColumnas(QStringLiteral("TICKETS_ARTICULOS"),
                           {QLatin1String(ColumnaPorcentajeIVA), QLatin1String(ColumnaPorcentajeRE)}, d.TipoMoneda(), porQue);
}

// Runs the steps of every version after versionAnterior, recording each
// version as its step ends (also when a statement of it failed), so that an
// interrupted run resumes with the next step.
void ActualizaBD(Actualizador& a, const Dialecto& d, const QString& versionAnterior)
{
    bool encontrada = false;
    for (const Paso& paso : pasos()) {
        if (encontrada) {
            a.NuevoPaso();
            paso.cambios(a, d);
            a.Registra(paso.version);
        }
        if (paso.version == versionAnterior)
            encontrada = true;
    }
    // Earlier versions of the updater could leave FACTURAS keyed without its
    // series (when the table was made by version 1.3); mend it whatever the record says.
    a.AseguraClaveFacturas();
}

// Between two writes of the start, the other tills' turn (see kTurnoMs);
// the notice, when one is up, is repainted meanwhile.
void cedeTurno(Conexion& c, std::optional<AvisoEspera>& aviso)
{
    const int ms = c.dialecto().EscrituraRetieneLaBase() ? kTurnoMs : 0;
    if (aviso)
        aviso->Espera(ms);
    else if (ms > 0)
        QThread::msleep(ms);
}

// The names of the indexes the database has, upper case; none when they
// cannot be read.
std::optional<QSet<QString>> indicesExistentes(Conexion& c)
{
    QSet<QString> nombres;
    try {
        for (const auto& fila : c.Consulta(c.dialecto().ConsultaIndices()).filas)
            nombres.insert(fila[0].toString().toUpper());
    } catch (const ErrorBD&) {
        return std::nullopt;
    }
    return nombres;
}

// Each statement names its index in quotes.
QString nombreIndice(const QString& sql)
{
    return sql.section(QLatin1Char('"'), 1, 1);
}

bool faltaAlgunIndice(Conexion& c, const std::optional<QSet<QString>>& existentes)
{
    if (!existentes)
        return false;
    const QStringList sentencias = IndicesEsquema(c.dialecto());
    return std::any_of(sentencias.begin(), sentencias.end(),
                       [&](const QString& sql) { return !existentes->contains(nombreIndice(sql).toUpper()); });
}

// An index only speeds look-ups up, so one that cannot be made (another till
// is making it, or old data breaks a unique one) is left for the next start
// rather than stopping this one. Those it has are not asked for again: on
// the server, creating an index that is already there still waits for its
// table's lock behind any till writing to it, and holds every till that
// writes next behind itself. A missing one is built without holding the
// tills that write to its table for as long as a large table takes.
void creaIndices(Conexion& c, const std::optional<QSet<QString>>& existentes, std::optional<AvisoEspera>& aviso)
{
    bool primero = true;
    for (const QString& sql : IndicesEsquema(c.dialecto())) {
        const QString nombre = nombreIndice(sql);
        if (existentes && existentes->contains(nombre.toUpper()))
            continue;
        if (!std::exchange(primero, false))
            cedeTurno(c, aviso);
        QStringList pasos = c.dialecto().CreaIndiceSinBloquear(sql, nombre);
        // With the list unread, what a name stands for is not known: nothing
        // is dropped, and an index that is there stays as it is.
        if (!existentes)
            pasos = QStringList{pasos.constLast()};
        try {
            for (const QString& paso : pasos)
                c.Execute(paso); // a step that fails stops this index's
        } catch (const ErrorBD&) {
        }
    }
    // Indexes the schema replaced by one that begins with their columns:
    // kept, they would only cost a write for every line sold.
    for (const QString& viejo : IndicesSustituidos())
        if (existentes && existentes->contains(viejo))
            c.EjecutaSinError(c.dialecto().BorraIndiceSinBloquear(viejo));
    Err::Clear();
}

// What is left to walk of one till's year: its tickets from `desde` to
// `hasta`, and the last one an earlier start walked, when one did.
struct TramoSinTasa {
    qint64 anho, caja, desde, hasta;
    std::optional<qint64> revisado;
};

// Each till's year that holds lines without a rate is found by seeks
// through their index (through the key at a first start, which makes that
// index after its walk), all in one statement: the years one after another,
// then the tills of each year (a seek past a pair of both, a row value, is
// served on the file by walking the year's lines from its first till).
// Within it only the tickets from the last one walked: the lines no rate
// fits, walked once, are never read again. The last ticket walked is walked
// again, as a till of the earlier version may have been adding lines to it.
// `revisados` says whether the table of the tickets walked is there.
std::vector<TramoSinTasa> tramosSinTasa(Conexion& c, bool& revisados)
{
    QMap<QPair<qint64, qint64>, qint64> vistos;
    revisados = c.Tablas().contains(QLatin1String(TablaLineasRevisadas));
    if (revisados)
        for (const auto& f : c.Consulta(QStringLiteral("select ANHO, NUM_CAJA, NUM_TICKET from %1").arg(QLatin1String(TablaLineasRevisadas))).filas)
            vistos.insert({f[0].toLongLong(), f[1].toLongLong()}, f[2].toLongLong());
    const QString sinTasa = QStringLiteral("from TICKETS_ARTICULOS where %1 is null").arg(QLatin1String(ColumnaPorcentajeIVA));
    const QString sql = QStringLiteral(
        "with recursive Y(ANHO) as (select min(ANHO) %1 "
        "union all select (select min(ANHO) %1 and ANHO > Y.ANHO) from Y where Y.ANHO is not null), "
        "C(ANHO, NUM_CAJA) as (select ANHO, (select min(NUM_CAJA) %1 and ANHO = Y.ANHO) from Y where Y.ANHO is not null "
        "union all select C.ANHO, (select min(NUM_CAJA) %1 and ANHO = C.ANHO and NUM_CAJA > C.NUM_CAJA) from C "
        "where C.NUM_CAJA is not null) "
        "select ANHO, NUM_CAJA, (select min(NUM_TICKET) %1 and ANHO = C.ANHO and NUM_CAJA = C.NUM_CAJA), "
        "(select max(NUM_TICKET) %1 and ANHO = C.ANHO and NUM_CAJA = C.NUM_CAJA) from C where NUM_CAJA is not null")
                            .arg(sinTasa);
    std::vector<TramoSinTasa> tramos;
    for (const auto& f : c.Consulta(sql).filas) {
        TramoSinTasa t{f[0].toLongLong(), f[1].toLongLong(), f[2].toLongLong(), f[3].toLongLong(), std::nullopt};
        if (const auto it = vistos.constFind({t.anho, t.caja}); it != vistos.constEnd()) {
            // From the last ticket walked, when any line from it on lacks a rate.
            if (t.hasta < *it)
                continue;
            t.revisado = *it;
            t.desde = *it;
        }
        tramos.push_back(t);
    }
    std::sort(tramos.begin(), tramos.end(), [](const TramoSinTasa& a, const TramoSinTasa& b) {
        return std::tie(a.anho, a.caja) < std::tie(b.anho, b.caja);
    });
    return tramos;
}

} // namespace

void AseguraIndices(Conexion& c)
{
    const std::optional<QSet<QString>> existentes = indicesExistentes(c);
    std::optional<AvisoEspera> aviso;
    if (faltaAlgunIndice(c, existentes))
        aviso.emplace(c.dialecto().EscrituraRetieneLaBase() ? kTextoIndicesRetienen : kTextoIndices);
    creaIndices(c, existentes, aviso);
}

void CompletaTasasLineas(Conexion& c, int lote)
{
    const Dialecto& d = c.dialecto();
    // The rate of the line's article's type, and whether the line's
    // `impuesto` is its amount at the type's `columna` to the cent (a stored
    // amount may carry binary noise on the file).
    const auto tasa = [&d](const char* columna) { return d.Redondea(QStringLiteral("CAST(T.%1 AS NUMERIC)").arg(QLatin1String(columna)), 4); };
    const auto cabe = [&](const char* impuesto, const char* columna) {
        return QStringLiteral("abs(%1 - TICKETS_ARTICULOS.%2) < 0.005")
            .arg(d.Redondea(QStringLiteral("TICKETS_ARTICULOS.IMPORTE * %1 / 100.0").arg(tasa(columna)), 2), QLatin1String(impuesto));
    };
    const QString actualiza =
        QStringLiteral("update TICKETS_ARTICULOS set %1 = %3, %2 = case when %4 then %5 when TICKETS_ARTICULOS.IMPORTE_RE = 0 then 0 end "
                       "from ARTICULOS A join TIPOS_IVA T on T.COD_IVA = A.COD_IVA "
                       "where A.COD_ARTICULO = TICKETS_ARTICULOS.COD_ARTICULO and TICKETS_ARTICULOS.%1 is null and %6 "
                       "and TICKETS_ARTICULOS.ANHO = %7 and TICKETS_ARTICULOS.NUM_CAJA = %8 "
                       "and TICKETS_ARTICULOS.NUM_TICKET between %9 and %10")
            .arg(QLatin1String(ColumnaPorcentajeIVA), QLatin1String(ColumnaPorcentajeRE), tasa("IVA"), cabe("IMPORTE_RE", "RE"),
                 tasa("RE"), cabe("IMPORTE_IVA", "IVA"));
    // A batch is ranges of ticket numbers of a till and year: every engine
    // reads just those ranges of the key, whatever it knows (or does not) of
    // the table. It records how far the walk has gone in the same
    // transaction, never moving back what another till starting meanwhile
    // recorded past it. The short ranges of a later start (the last ticket
    // walked of each till's year) go in one batch.
    qint64 tickets = std::max(lote / 4, 1);
    const QString revisado = QStringLiteral("insert into %1 (ANHO, NUM_CAJA, NUM_TICKET) values (%2, %3, %4) "
                                            "on conflict (ANHO, NUM_CAJA) do update set NUM_TICKET = excluded.NUM_TICKET "
                                            "where %1.NUM_TICKET < excluded.NUM_TICKET")
                                 .arg(QLatin1String(TablaLineasRevisadas));
    struct Pieza {
        qint64 anho, caja, desde, hasta;
        bool registra; // past the last ticket recorded as walked
    };
    try {
        bool hayRevisados = false;
        const std::vector<TramoSinTasa> tramos = tramosSinTasa(c, hayRevisados);
        if (tramos.empty())
            return;
        if (!hayRevisados)
            c.Execute(QStringLiteral("create table if not exists %1 (ANHO %2 not null, NUM_CAJA %2 not null, NUM_TICKET %2 not null, "
                                     "constraint \"PK_%1\" primary key (ANHO, NUM_CAJA))")
                          .arg(QLatin1String(TablaLineasRevisadas), d.TipoEntero()));
        qint64 total = 0;
        for (const TramoSinTasa& t : tramos)
            total += t.hasta - t.desde + 1;
        // Shown between batches, never while one is open.
        std::optional<AvisoEspera> aviso;
        if (total > kTicketsSinAviso)
            aviso.emplace(kTextoTasas);
        std::vector<Pieza> piezas;
        qint64 enLote = 0;
        bool primero = true;
        const auto graba = [&] {
            if (!std::exchange(primero, false))
                cedeTurno(c, aviso);
            QElapsedTimer reloj;
            reloj.start();
            {
                Transaccion tx(c);
                for (const Pieza& t : piezas) {
                    c.Execute(actualiza.arg(t.anho).arg(t.caja).arg(t.desde).arg(t.hasta));
                    if (t.registra)
                        c.Execute(revisado.arg(t.anho).arg(t.caja).arg(t.hasta));
                }
                tx.Confirma();
            }
            if (reloj.elapsed() > kLoteMs)
                tickets = std::max<qint64>(tickets / 2, 1);
            else if (reloj.elapsed() < kLoteMs / 2 && enLote == tickets)
                tickets = std::min<qint64>(tickets * 2, qint64(1) << 24);
            piezas.clear();
            enLote = 0;
        };
        for (const TramoSinTasa& t : tramos) {
            for (qint64 n = t.desde; n <= t.hasta;) {
                const qint64 hasta = std::min(n + (tickets - enLote) - 1, t.hasta);
                piezas.push_back({t.anho, t.caja, n, hasta, !t.revisado || hasta > *t.revisado});
                enLote += hasta - n + 1;
                n = hasta + 1;
                if (enLote >= tickets)
                    graba();
            }
        }
        if (!piezas.empty())
            graba();
    } catch (const ErrorBD&) {
        // The lines left are given theirs at a later start; meanwhile their
        // rate is told from their amounts.
    }
    Err::Clear();
}

QString VersionPrograma()
{
    return QLatin1String(VersionEsquemaActual);
}

bool CompruebaVersion(QString* porQue)
{
    if (!gConexion)
        return true;
    Conexion& c = *gConexion;
    // Every sale line writes its percentages, so a till cannot sell without
    // their columns: even one run from a network share makes sure of them.
    Actualizador a(c);
    QString motivo;
    if (!AseguraTasasLineas(a, c.dialecto(), &motivo)) {
        if (porQue)
            *porQue = motivo;
        return false;
    }
    // Otherwise a program run from a network share leaves the database to
    // the tills that run it locally.
    if (gstrRuta.startsWith(QLatin1String("//")))
        return true;
    const QString programa = VersionPrograma();

    QString enBase;
    try {
        enBase = LeeVersionEsquema(c);
    } catch (const ErrorBD&) {
        // Unreadable: run the steps, which check what is really there.
    }
    // The lines without rates are walked by their key before the indexes
    // are made: the index of those lines, built first, would cover every
    // old line, and where a build holds the whole database it would hold
    // every till for as long; built after, it covers the few no rate fits.
    CompletaTasasLineas(c);
    AseguraIndices(c);
    if (enBase == programa) {
        // A new database, or one another till has already brought up to date.
        if (GetSetting(kSeccion, kClave) != programa)
            SaveSetting(kSeccion, kClave, programa);
        return true;
    }

    const QString anterior = enBase.isEmpty() ? GetSetting(kSeccion, kClave, QStringLiteral("1.0")) : enBase;
    a.PasosEnBase(!enBase.isEmpty());
    ActualizaBD(a, c.dialecto(), anterior);
    a.Registra(programa);
    return true;
}
