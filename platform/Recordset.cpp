#include "Recordset.h"
#include "CuentaAparte.h"
#include "LiteralesSQL.h"

#include <QObject>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <climits>

namespace {

// The statement with its quoted texts, names, comments and parenthesised
// parts blanked out, so that what is left are its own top-level words at
// their own places.
QString nivelSuperior(const QString& sql)
{
    QString r = sql;
    int profundidad = 0;
    for (int i = 0; i < r.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < sql.size() && !(sql[j] == c && !(j + 1 < sql.size() && sql[j + 1] == c)))
                j += sql[j] == c ? 2 : 1;
            for (int k = i; k <= std::min<int>(j, int(r.size()) - 1); ++k)
                r[k] = QLatin1Char(' ');
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            while (i < sql.size() && sql[i] != QLatin1Char('\n'))
                r[i++] = QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('('))
            ++profundidad;
        const bool dentro = profundidad > 0;
        if (c == QLatin1Char(')') && profundidad > 0)
            --profundidad;
        if (dentro)
            r[i] = QLatin1Char(' ');
    }
    return r;
}

struct Forma {
    bool seleccion = false;   // a SELECT (or WITH ... SELECT)
    bool limitada = false;    // it has its own LIMIT or OFFSET
    QString sinOrden;         // the statement without its final ORDER BY, for the count
    QString orden;            // the terms of that ORDER BY
    QString filas;            // the same with its select list as "1", when one row stays one row; else empty
};

Forma formaDe(const QString& sql)
{
    Forma f;
    const QString arriba = nivelSuperior(sql);
    static const QRegularExpression inicio(QStringLiteral("^\\s*(select|with)\\b"), QRegularExpression::CaseInsensitiveOption);
    f.seleccion = inicio.match(arriba).hasMatch();
    static const QRegularExpression limite(QStringLiteral("\\b(limit|offset|fetch|for\\s+update)\\b"), QRegularExpression::CaseInsensitiveOption);
    f.limitada = limite.match(arriba).hasMatch();
    f.sinOrden = sql;
    static const QRegularExpression orden(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    int ultimo = -1;
    for (auto it = orden.globalMatch(arriba); it.hasNext();)
        ultimo = int(it.next().capturedStart());
    if (ultimo >= 0 && !f.limitada) {
        f.sinOrden = sql.left(ultimo);
        f.orden = sql.mid(ultimo + int(orden.match(arriba, ultimo).capturedLength()));
    }
    static const QRegularExpression lista(QStringLiteral("^\\s*select\\s+(?!distinct\\b|all\\b).*?\\bfrom\\b"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression agrupa(QStringLiteral("\\b(group\\s+by|having|union|intersect|except|window)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString arribaSinOrden = arriba.left(f.sinOrden.size());
    if (const auto m = lista.match(arribaSinOrden); m.hasMatch() && !agrupa.match(arribaSinOrden).hasMatch())
        f.filas = QStringLiteral("select 1 from") + f.sinOrden.mid(int(m.capturedEnd()));
    return f;
}

// A value as an SQL literal, to compare a column with.
QString literal(const QVariant& v, const Dialecto& d)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return d.Fecha(v.toDate());
    case QMetaType::QDateTime: {
        // To the millisecond: a key of whole seconds would read the row again.
        const QDateTime m = v.toDateTime();
        QString t = d.FechaHora(m);
        if (m.time().msec() != 0)
            t.insert(t.size() - 1, m.toString(QStringLiteral(".zzz")));
        return t;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: // the shortest text that reads back as the same number
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    default:
        // Texts, and numbers beyond a double's digits, which the server hands
        // over as their exact text and compares with the column's own type.
        return LiteralSQL(v.toString());
    }
}

// The terms of an ORDER BY made of plain columns ("C.APELLIDOS COLLATE ES
// DESC"), each as the column named in the outer statement; empty when a term
// is anything else (an expression, a position).
struct TerminoLeido {
    QString nombre, intercalacion;
    bool ascendente = true;
    int nulos = 0; // 1 first, -1 last, 0 the engine's way
};
std::vector<TerminoLeido> terminosDe(const QString& orden)
{
    const QString arriba = nivelSuperior(orden);
    static const QRegularExpression termino(
        QStringLiteral("^\\s*(?:(?:\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*)?(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)"
                       "(?:\\s+collate\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*))?(?:\\s+(asc|desc))?"
                       "(?:\\s+nulls\\s+(first|last))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<TerminoLeido> r;
    int desde = 0;
    for (int i = 0; i <= orden.size(); ++i) {
        if (i < orden.size() && arriba[i] != QLatin1Char(','))
            continue;
        const auto m = termino.match(orden.mid(desde, i - desde));
        if (!m.hasMatch())
            return {};
        TerminoLeido t;
        t.nombre = m.captured(1);
        t.intercalacion = m.captured(2);
        t.ascendente = m.captured(3).compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0;
        t.nulos = m.captured(4).isEmpty() ? 0 : m.captured(4).compare(QLatin1String("first"), Qt::CaseInsensitive) == 0 ? 1 : -1;
        r.push_back(t);
        desde = i + 1;
    }
    return r;
}

// Every open gets a number of its own, so that a count taken for one open is
// never taken for another, even of a recordset assigned over this one.
std::atomic<quint64> g_aperturas{0};

QString sinComillas(const QString& nombre)
{
    return nombre.startsWith(QLatin1Char('"')) ? nombre.mid(1, nombre.size() - 2) : nombre;
}

} // namespace

void Recordset::Open(const QString& sql, Conexion& conexion)
{
    // What is added to the statement starts on a line of its own, so that a
    // comment ending the statement cannot swallow it.
    QString texto = sql.trimmed();
    while (texto.endsWith(QLatin1Char(';')))
        texto.chop(1);
    const Forma forma = formaDe(texto);

    // A failed open leaves the recordset as it was.
    struct Restaura {
        Recordset& rs;
        Conexion* conexion;
        std::vector<Termino> orden;
        QString base, cuenta;
        std::vector<int> clave;
        bool hecho = false;
        ~Restaura()
        {
            if (!hecho) {
                rs.m_conexion = conexion;
                rs.m_orden = std::move(orden);
                rs.m_columnasClave = std::move(clave);
                rs.m_sqlBase = std::move(base);
                rs.m_sqlCuenta = std::move(cuenta);
            }
        }
    } restaura{*this, m_conexion, m_orden, m_sqlBase, m_sqlCuenta, m_columnasClave};
    std::list<Bloque> bloques;
    std::vector<std::vector<QVariant>> todas;
    std::vector<Termino> orden;
    QStringList campos;
    int total = 0;
    QString sqlBloques;
    m_conexion = &conexion;
    if (!forma.seleccion) {
        auto r = conexion.Consulta(sql, MaxRecords);
        campos = std::move(r.campos);
        todas = std::move(r.filas);
        total = int(todas.size());
    } else {
        sqlBloques = forma.limitada ? QStringLiteral("select * from (%1\n) q_bloque").arg(texto) : texto;
        const int primeras = MaxRecords > 0 ? std::min(MaxRecords, FilasPorBloque) : FilasPorBloque;
        // The order read by key: the statement's own terms, closed by the key.
        if (!ClaveFilas.isEmpty() && !forma.orden.isEmpty()) {
            const Dialecto& d = conexion.dialecto();
            for (const TerminoLeido& t : terminosDe(forma.orden)) {
                Termino o;
                o.nombre = sinComillas(t.nombre);
                o.expr = t.intercalacion.isEmpty() ? t.nombre : t.nombre + QStringLiteral(" COLLATE ") + t.intercalacion;
                o.ascendente = t.ascendente;
                o.nulosPrimero = t.nulos == 0 ? d.NulosPrimero(t.ascendente) : t.nulos > 0;
                o.columnaSQL = t.nombre;
                orden.push_back(o);
            }
            if (!orden.empty())
                for (const QString& c : ClaveFilas)
                    if (std::none_of(orden.begin(), orden.end(), [&](const Termino& o) { return o.nombre.compare(c, Qt::CaseInsensitive) == 0; }))
                        orden.push_back(Termino{c, c, -1, true, d.NulosPrimero(true), c});
        }
        Conexion::Resultado r;
        m_orden = std::move(orden);
        m_sqlBase = forma.sinOrden;
        m_sqlCuenta = forma.filas;
        bool leida = false;
        m_columnasClave.clear();
        if (!m_orden.empty()) {
            // A term whose column the statement does not hand back (or a
            // statement the outer order does not fit, which the engine
            // refuses) is read by position. Any other failure is the open's.
            const auto columnaDe = [&r](const QString& nombre) {
                const int c = int(std::find_if(r.campos.begin(), r.campos.end(), [&](const QString& campo) {
                                      return campo.compare(nombre, Qt::CaseInsensitive) == 0; }) - r.campos.begin());
                return c >= r.campos.size() || r.campos.count(r.campos[c]) > 1 ? -1 : c;
            };
            if (auto leidas = conexion.ConsultaSiValida(sentencia(QString(), false, primeras, 0))) {
                r = std::move(*leidas);
                leida = true;
                for (Termino& o : m_orden)
                    leida = leida && (o.columna = columnaDe(o.nombre)) >= 0;
                for (const QString& c : ClaveFilas)
                    m_columnasClave.push_back(columnaDe(c));
                // Nulls of the first term would come first: a first row
                // without one tells there are none.
                const Termino& primero = m_orden.front();
                m_primeroSinNulos = leida && primero.nulosPrimero && !r.filas.empty() && !r.filas.front()[size_t(primero.columna)].isNull();
            }
            if (!leida) {
                m_orden.clear();
                m_columnasClave.clear();
            }
        }
        if (!leida) {
            // Built by joining: the statement's own text may hold "%1"-like
            // pieces (a LIKE pattern) that arg() would take for its markers.
            r = conexion.Consulta(sqlBloques + QStringLiteral("\nlimit ") + QString::number(primeras));
        }
        campos = std::move(r.campos);
        total = int(r.filas.size());
        // More rows than one block: counted when first asked.
        if (total >= primeras && (MaxRecords <= 0 || MaxRecords > primeras))
            total = -1;
        m_conocidas = int(r.filas.size());
        bloques.push_back(Bloque{0, std::move(r.filas)});
    }

    restaura.hecho = true;
    m_sql = sql;
    m_sqlBloques = sqlBloques;
    if (!forma.seleccion) {
        m_orden.clear();
        m_columnasClave.clear();
        m_conocidas = total;
    }
    m_campos = std::move(campos);
    m_todas = std::move(todas);
    m_bloques = std::move(bloques);
    m_vacia.assign(size_t(m_campos.size()), QVariant());
    m_total = total;
    m_maxRetenidas = 0;
    m_ultimoLeido = m_orden.empty() ? 0 : m_conocidas;
    m_racha = 1;
    m_primeroLeido = -2;
    m_rachaAtras = 1;
    m_masAlla = false;
    m_provisional = -1;
    m_ultimoSinNulos = -1;
    m_lugarPendiente = false;
    m_lugarEnEspera = -1;
    m_totalEnEspera = -1;
    cuentaRetenidas();
    m_pos = m_total == 0 ? -1 : 0;
    m_abierto = true;
    m_apertura = ++g_aperturas;
    avisa(true);
}

// The order changes nothing of the count; the columns of a list over a
// table's rows (one read by key) change nothing of it either.
QString Recordset::sentenciaCuenta() const
{
    const QString filas = !m_orden.empty() && !m_sqlCuenta.isEmpty() ? m_sqlCuenta : m_sqlBase;
    return QStringLiteral("select count(*) from (") + filas + QStringLiteral("\n) q_cuenta");
}

int Recordset::RecordCount() const
{
    // Asked for now, a row's place still being counted is counted here first.
    if (m_lugarPendiente && m_conexion)
        ubicaPendiente(m_lugarEnEspera >= 0 ? m_lugarEnEspera : cuentaAntes(m_filaPendiente));
    if (!CuentaConocida()) {
        if (!m_conexion)
            throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
        const auto n = m_conexion->Consulta(sentenciaCuenta());
        int total = n.filas.empty() ? 0 : n.filas[0][0].toInt();
        if (MaxRecords > 0)
            total = std::min(total, MaxRecords);
        sabeTotal(total);
    }
    return m_total;
}

Recordset::CuentaPendiente Recordset::PorContar() const
{
    if (!m_abierto || CuentaConocida() || !m_conexion || m_conexion->EnTransaccion())
        return {};
    return {sentenciaCuenta(), m_conexion->origen(), m_apertura};
}

bool Recordset::TomaCuenta(quint64 apertura, int total)
{
    if (!m_abierto || apertura != m_apertura || CuentaConocida())
        return false;
    if (MaxRecords > 0)
        total = std::min(total, MaxRecords);
    if (m_lugarPendiente) {
        // Taken with the place of the row placed at a guess, once both are in.
        m_totalEnEspera = total;
        if (m_lugarEnEspera >= 0)
            ubicaPendiente(m_lugarEnEspera);
        return true;
    }
    sabeTotal(total);
    return true;
}

void Recordset::sabeTotal(int total) const
{
    const bool nuevo = !CuentaConocida();
    if (m_provisional >= 0) {
        // The rows read from the end go where the count puts them.
        const int desde = m_provisional;
        m_provisional = -1;
        desplaza(desde, total - m_total);
        m_masAlla = false;
        return;
    }
    m_total = total;
    m_masAlla = false;
    if (nuevo)
        avisaCuenta();
}

void Recordset::avisaCuenta() const
{
    if (AlContar && !m_callado)
        AlContar();
}

void Recordset::cuentaRetenidas() const
{
    int n = int(m_todas.size());
    for (const Bloque& b : m_bloques)
        n += int(b.filas.size());
    m_maxRetenidas = std::max(m_maxRetenidas, n);
}

// The statement over the rows after (or before) a row in the order: the
// terms before a term equal, that term past the row's value. The first term's
// own range leads, so that an index on it serves the read.
QString Recordset::condicionClave(const std::vector<QVariant>& fila, bool despues) const
{
    const Dialecto& d = m_conexion->dialecto();
    QStringList alternativas;
    QStringList iguales;
    QString rango;
    for (size_t i = 0; i < m_orden.size(); ++i) {
        const Termino& t = m_orden[i];
        const QVariant& v = fila[size_t(t.columna)];
        // Past the value in the way read: after it forward, before it backward.
        const bool haciaArriba = t.ascendente == despues;
        const bool nulosDelante = t.nulosPrimero == despues; // Nulls lie past any value
        QString pasado;
        if (v.isNull()) {
            pasado = nulosDelante ? t.expr + QStringLiteral(" IS NOT NULL") : QString();
        } else {
            pasado = t.expr + (haciaArriba ? QStringLiteral(" > ") : QStringLiteral(" < ")) + literal(v, d);
            // A first term that holds no Null (one of a key, or a name that
            // must be given) leads with its own range both ways, so that the
            // rows next to a row far down the list are read from it through
            // an index, not from the end or the start.
            const bool sinNulos = i == 0 && !nulosDelante && primeroSinNulos();
            if (!nulosDelante && !sinNulos)
                pasado = QStringLiteral("(%1 OR %2 IS NULL)").arg(pasado, t.expr);
            else if (i == 0)
                rango = t.expr + (haciaArriba ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + literal(v, d);
        }
        if (!pasado.isEmpty())
            alternativas << (iguales.isEmpty() ? pasado : QStringLiteral("(%1 AND %2)").arg(iguales.join(QStringLiteral(" AND ")), pasado));
        iguales << (v.isNull() ? t.expr + QStringLiteral(" IS NULL") : t.expr + QStringLiteral(" = ") + literal(v, d));
    }
    const QString pasados = alternativas.isEmpty() ? QStringLiteral("1 = 0") : QLatin1Char('(') + alternativas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return rango.isEmpty() ? pasados : rango + QStringLiteral(" AND ") + pasados;
}

// Whether the first term of the order holds no Null. With Nulls first, the
// first row read at open told; with Nulls last, the last row tells, read
// once when first needed (the end of the order's index).
bool Recordset::primeroSinNulos() const
{
    const Termino& t = m_orden.front();
    if (t.nulosPrimero)
        return m_primeroSinNulos;
    if (m_ultimoSinNulos < 0) {
        const auto r = m_conexion->Consulta(sentencia(QString(), true, 1, 0, t.columnaSQL));
        m_ultimoSinNulos = r.filas.empty() || !r.filas[0][0].isNull() ? 1 : 0;
    }
    return m_ultimoSinNulos > 0;
}

QString Recordset::sentencia(const QString& condicion, bool alReves, int cuantas, int salto, const QString& columnas) const
{
    QString sql;
    if (m_orden.empty()) {
        sql = m_sqlBloques;
    } else {
        const Dialecto& d = m_conexion->dialecto();
        QStringList terminos;
        for (const Termino& t : m_orden) {
            const bool ascendente = t.ascendente != alReves;
            const bool nulosPrimero = t.nulosPrimero != alReves;
            QString termino = t.expr + (ascendente ? QString() : QStringLiteral(" DESC"));
            if (nulosPrimero != d.NulosPrimero(ascendente))
                termino += nulosPrimero ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
            terminos << termino;
        }
        sql = QStringLiteral("select ") + (columnas.isEmpty() ? QStringLiteral("*") : columnas) + QStringLiteral(" from (") + m_sqlBase
            + QStringLiteral("\n) q_bloque")
            + (condicion.isEmpty() ? QString() : QStringLiteral("\nwhere ") + condicion)
            + QStringLiteral("\norder by ") + terminos.join(QStringLiteral(", "));
    }
    sql += QStringLiteral("\nlimit ") + QString::number(cuantas);
    if (salto > 0)
        sql += QStringLiteral(" offset ") + QString::number(salto);
    return sql;
}

// The rows at positions [desde, hasta) of a recordset read by position.
Recordset::Filas Recordset::leeTramo(int desde, int hasta) const
{
    if (!m_conexion)
        throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
    if (MaxRecords > 0)
        hasta = std::min(hasta, MaxRecords);
    if (m_total >= 0)
        hasta = std::min(hasta, m_total);
    if (hasta <= desde)
        return {};
    auto filas = m_conexion->Consulta(sentencia(QString(), false, hasta - desde, desde)).filas;
    if (m_total < 0 && int(filas.size()) < hasta - desde)
        sabeTotal(desde + int(filas.size())); // the rows ended here
    m_conocidas = std::max(m_conocidas, desde + int(filas.size()));
    return filas;
}

const Recordset::Bloque& Recordset::bloque(int numero) const
{
    const int inicio = numero * FilasPorBloque;
    for (auto it = m_bloques.begin(); it != m_bloques.end(); ++it)
        if (it->inicio == inicio) {
            m_bloques.splice(m_bloques.begin(), m_bloques, it);
            return m_bloques.front();
        }
    // In sequence: this block and the next ones, more at each step. A jump
    // (to the end, or back up the list): this block with the ones on either
    // side, which a grid shows around it, in one statement.
    const bool seguido = numero == m_ultimoLeido + 1;
    m_racha = seguido ? std::min(m_racha * 2, LecturaMaxima) : 1;
    const int primero = seguido ? numero : std::max(0, numero - 1);
    const int cuantos = seguido ? m_racha : numero - primero + 2;
    auto filas = leeTramo(primero * FilasPorBloque, (primero + cuantos) * FilasPorBloque);
    const int leidos = std::max(numero - primero + 1, int((filas.size() + FilasPorBloque - 1) / FilasPorBloque));
    const auto guarda = [&](int b) {
        const size_t desde = size_t(b - primero) * FilasPorBloque;
        const size_t hasta = std::min(filas.size(), desde + FilasPorBloque);
        Bloque nuevo{b * FilasPorBloque, {}};
        if (desde < hasta)
            nuevo.filas.assign(std::make_move_iterator(filas.begin() + long(desde)), std::make_move_iterator(filas.begin() + long(hasta)));
        for (auto it = m_bloques.begin(); it != m_bloques.end(); ++it)
            if (it->inicio == nuevo.inicio) {
                m_bloques.erase(it);
                break;
            }
        m_bloques.push_front(std::move(nuevo));
    };
    // The block asked for goes in last: it is the most recently used.
    for (int b = primero; b < primero + leidos; ++b)
        if (b != numero)
            guarda(b);
    guarda(numero);
    m_ultimoLeido = primero + leidos - 1;
    while (int(m_bloques.size()) > BloquesRetenidos)
        m_bloques.pop_back();
    cuentaRetenidas();
    return m_bloques.front();
}

// Whether there is a row at the 0-based position, read when not known.
bool Recordset::existe(int i) const
{
    if (i < 0)
        return false;
    if (!m_orden.empty()) {
        // Read by key: the row is read to know it is still there, and rows
        // beyond the count are read on.
        if (!retenida(i) && (i < FilasConocidas() || !CuentaConocida() || m_masAlla))
            leeCerca(i);
        return i < FilasConocidas();
    }
    if (i < m_conocidas && (m_total < 0 || i < m_total))
        return true;
    if (m_total >= 0 || m_sqlBloques.isEmpty())
        return i < m_total;
    bloque(i / FilasPorBloque);
    return i < m_conocidas && (m_total < 0 || i < m_total);
}

const std::vector<QVariant>* Recordset::retenida(int i) const
{
    for (auto it = m_bloques.begin(); it != m_bloques.end(); ++it)
        if (it->inicio <= i && i < it->fin()) {
            if (it != m_bloques.begin())
                m_bloques.splice(m_bloques.begin(), m_bloques, it);
            return &m_bloques.front().filas[size_t(i - m_bloques.front().inicio)];
        }
    return nullptr;
}

const std::vector<QVariant>& Recordset::Fila(int i) const
{
    m_filaPedida = i;
    if (!existe(i))
        throw ErrorBD(3021, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    if (m_sqlBloques.isEmpty())
        return m_todas[size_t(i)];
    if (m_orden.empty()) {
        const Bloque& b = bloque(i / FilasPorBloque);
        const size_t k = size_t(i - b.inicio);
        // The table may have lost rows since it was counted.
        return k < b.filas.size() ? b.filas[k] : m_vacia;
    }
    // Near the end of rows found beyond the count: what follows is read now,
    // so that the grid has rows to go on to.
    if (m_masAlla && i >= FilasConocidas() - FilasPorBloque / 4 && retenida(FilasConocidas() - 1))
        leeAdelante(FilasConocidas(), FilasPorBloque);
    // The reads may have moved the row asked for (rows stored or deleted
    // before it): it is handed over from its new place.
    i = std::exchange(m_filaPedida, -1);
    if (const Fila_* f = retenida(i))
        return *f;
    return m_vacia;
}

// --- Reading by key -------------------------------------------------------

// How many more rows a read that should meet rows held asks for, to find
// them still when other tills stored rows between meanwhile.
constexpr int kHolgura = 20;

bool Recordset::mismaClave(const Fila_& a, const Fila_& b) const
{
    for (const Termino& t : m_orden)
        if (a[size_t(t.columna)] != b[size_t(t.columna)])
            return false;
    return true;
}

// The rows, in order (backward: as read, nearest first), kept from `inicio`
// in blocks; the least used blocks go.
void Recordset::guarda(int inicio, Filas filas, bool alReves) const
{
    if (alReves)
        std::reverse(filas.begin(), filas.end());
    const int fin = inicio + int(filas.size());
    // What was held at those places is replaced.
    for (auto it = m_bloques.begin(); it != m_bloques.end();) {
        if (it->fin() <= inicio || it->inicio >= fin) {
            ++it;
        } else if (it->inicio >= inicio && it->fin() <= fin) {
            it = m_bloques.erase(it);
        } else if (it->inicio < inicio) {
            Bloque resto{fin, {}};
            if (it->fin() > fin)
                resto.filas.assign(it->filas.begin() + (fin - it->inicio), it->filas.end());
            it->filas.resize(size_t(inicio - it->inicio));
            ++it;
            if (!resto.filas.empty())
                m_bloques.insert(it, std::move(resto));
        } else {
            it->filas.erase(it->filas.begin(), it->filas.begin() + (fin - it->inicio));
            it->inicio = fin;
            ++it;
        }
    }
    for (int desde = 0; desde < int(filas.size()); desde += FilasPorBloque) {
        const int hasta = std::min(int(filas.size()), desde + FilasPorBloque);
        Bloque b{inicio + desde, {}};
        b.filas.assign(std::make_move_iterator(filas.begin() + desde), std::make_move_iterator(filas.begin() + hasta));
        m_bloques.push_front(std::move(b));
    }
    while (int(m_bloques.size()) > BloquesRetenidos)
        m_bloques.pop_back();
    m_conocidas = std::max(m_conocidas, fin);
    cuentaRetenidas();
}

void Recordset::quitaDesde(int posicion) const
{
    for (auto it = m_bloques.begin(); it != m_bloques.end();) {
        if (it->inicio >= posicion) {
            it = m_bloques.erase(it);
            continue;
        }
        if (it->fin() > posicion)
            it->filas.resize(size_t(posicion - it->inicio));
        ++it;
    }
}

void Recordset::quitaAntes(int posicion) const
{
    for (auto it = m_bloques.begin(); it != m_bloques.end();)
        it = it->fin() <= posicion ? m_bloques.erase(it) : std::next(it);
}

// Rows stored or deleted before `desde` since its rows were placed: they and
// everything after them move by `delta` places, the current row with them.
void Recordset::desplaza(int desde, int delta) const
{
    if (delta == 0)
        return;
    if (m_filaPedida >= desde)
        m_filaPedida = std::max(0, m_filaPedida + delta);
    int primeraMovida = INT_MAX;
    for (Bloque& b : m_bloques)
        if (b.inicio >= desde) {
            b.inicio += delta;
            primeraMovida = std::min(primeraMovida, b.inicio);
        }
    for (auto it = m_bloques.begin(); it != m_bloques.end();) {
        if (it->inicio < 0) { // moved before the start: those rows are not there
            it->filas.erase(it->filas.begin(), it->filas.begin() + std::min<int>(-it->inicio, int(it->filas.size())));
            it->inicio = 0;
        } else if (it->inicio < primeraMovida && it->fin() > primeraMovida) {
            // Rows held before, now under the rows moved back: the moved ones are the newer.
            it->filas.resize(size_t(primeraMovida - it->inicio));
        }
        it = it->filas.empty() ? m_bloques.erase(it) : std::next(it);
    }
    if (m_pos >= desde)
        m_pos = std::max(0, m_pos + delta);
    if (m_provisional >= desde)
        m_provisional += delta;
    if (m_ultimoLeido >= desde)
        m_ultimoLeido += delta;
    if (m_primeroLeido >= desde)
        m_primeroLeido += delta;
    if (m_total >= 0)
        m_total = std::max(0, m_total + delta);
    m_conocidas = std::max(0, m_conocidas + delta);
    if (AlDesplazar && !m_callado)
        AlDesplazar(desde, delta);
    avisaCuenta();
}

// The rows end at `fin`, as read.
void Recordset::fijaFin(int fin) const
{
    if (MaxRecords > 0)
        fin = std::min(fin, MaxRecords);
    quitaDesde(fin);
    m_conocidas = fin;
    m_masAlla = false;
    if (m_provisional >= 0 && fin <= m_provisional)
        m_provisional = -1;
    if (!CuentaConocida() && m_provisional < 0) {
        sabeTotal(fin);
        return;
    }
    if (m_total != fin) {
        m_total = fin;
        avisaCuenta();
    }
}

// Rows read as far as `fin`, and perhaps more after them.
void Recordset::creceHasta(int fin) const
{
    if (MaxRecords > 0 && fin >= MaxRecords) {
        fijaFin(MaxRecords);
        return;
    }
    m_conocidas = std::max(m_conocidas, fin);
    if (m_total >= 0 && fin > m_total) {
        m_total = fin;
        m_masAlla = true;
        avisaCuenta();
    }
}

// The row at `i` (not held) and the rows around it, read next to the rows
// held nearest, or by position when none is near.
void Recordset::leeCerca(int i) const
{
    if (!m_conexion)
        throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
    const Bloque* antes = nullptr;
    const Bloque* despues = nullptr;
    for (const Bloque& b : m_bloques) {
        if (b.fin() <= i && (!antes || b.fin() > antes->fin()))
            antes = &b;
        if (b.inicio > i && (!despues || b.inicio < despues->inicio))
            despues = &b;
    }
    constexpr int alcance = FilasPorBloque * LecturaMaxima;
    const int hastaAntes = antes ? i - antes->fin() : (i < alcance ? i : INT_MAX);
    const int hastaDespues = despues ? despues->inicio - 1 - i : INT_MAX;
    // Held rows within reach on both sides: the read goes on by key from the
    // rows used last, those a grid or a walk comes from, so that every row
    // between them and the place asked for is read, whatever was stored or
    // deleted there since. Read from the far side (rows held since long ago,
    // the first page of a grid scrolled up from the end), rows pushed past
    // the edge of the rows just shown would never be read.
    bool adelante = hastaAntes < alcance;
    if (adelante && hastaDespues < alcance) {
        const auto usado = std::find_if(m_bloques.begin(), m_bloques.end(), [&](const Bloque& b) { return &b == antes || &b == despues; });
        adelante = &*usado == antes;
    }
    if (adelante) {
        // Forward; in sequence, more at each step.
        const int desde = antes ? antes->fin() : 0;
        m_racha = desde == m_ultimoLeido ? std::min(m_racha * 2, LecturaMaxima) : 1;
        leeAdelante(desde, hastaAntes + FilasPorBloque * m_racha);
    } else if (hastaDespues < alcance) {
        const int hasta = despues->inicio;
        m_rachaAtras = hasta == m_primeroLeido ? std::min(m_rachaAtras * 2, LecturaMaxima) : 1;
        leeAtras(hasta, hastaDespues + FilasPorBloque * m_rachaAtras);
    } else {
        leeSalto(i);
    }
}

// The place among `filas` of the row with `fila`'s key; their count when
// none has it.
int Recordset::dondeEsta(const Filas& filas, const Fila_& fila) const
{
    return int(std::find_if(filas.begin(), filas.end(), [&](const Fila_& f) { return mismaClave(f, fila); }) - filas.begin());
}

// `cuantas` rows from `desde`, after the row held before it (from the start
// at 0).
void Recordset::leeAdelante(int desde, int cuantas) const
{
    Fila_ ancla;
    if (desde > 0) {
        const Fila_* f = retenida(desde - 1);
        if (!f)
            return;
        ancla = *f;
    }
    const Bloque* siguiente = nullptr;
    for (const Bloque& b : m_bloques)
        if (b.inicio >= desde && (!siguiente || b.inicio < siguiente->inicio))
            siguiente = &b;
    const bool junta = siguiente && siguiente->inicio - desde <= cuantas;
    const int hueco = junta ? siguiente->inicio - desde : 0;
    const Fila_ lejana = junta ? siguiente->filas.front() : Fila_();
    int pedir = junta ? hueco + 1 + kHolgura : cuantas + 1;
    if (MaxRecords > 0)
        pedir = std::min(pedir, MaxRecords - desde + 1);
    if (pedir <= 0)
        return;
    Filas filas = m_conexion->Consulta(sentencia(ancla.empty() ? QString() : condicionClave(ancla, true), false, pedir, 0)).filas;
    const int n = int(filas.size());
    m_ultimoLeido = desde + n;
    if (junta) {
        const int j = dondeEsta(filas, lejana);
        if (j < n) {
            // Where the rows held further on begin now.
            filas.resize(size_t(j));
            const int inicio = siguiente->inicio;
            desplaza(inicio, j - hueco);
            guarda(desde, std::move(filas));
            m_ultimoLeido = desde + j;
            return;
        }
        // Not among them: the rows held further on are read again from here.
        quitaDesde(desde);
        guarda(desde, std::move(filas));
        if (n < pedir)
            fijaFin(desde + n);
        else
            creceHasta(desde + n);
        return;
    }
    if (n < pedir || (MaxRecords > 0 && desde + n >= MaxRecords)) {
        guarda(desde, std::move(filas));
        fijaFin(desde + n);
        return;
    }
    // The row past those asked for only tells that rows go on.
    filas.resize(size_t(cuantas));
    guarda(desde, std::move(filas));
    m_ultimoLeido = desde + cuantas;
    creceHasta(desde + cuantas + 1);
}

// `cuantas` rows before `hasta`, backward from the row held there.
void Recordset::leeAtras(int hasta, int cuantas) const
{
    const Fila_* f = retenida(hasta);
    if (!f)
        return;
    const Fila_ ancla = *f;
    const Bloque* anterior = nullptr;
    for (const Bloque& b : m_bloques)
        if (b.fin() <= hasta && (!anterior || b.fin() > anterior->fin()))
            anterior = &b;
    const bool junta = anterior && hasta - anterior->fin() <= cuantas;
    const int desde = junta ? anterior->fin() : std::max(0, hasta - cuantas);
    const Fila_ lejana = junta ? anterior->filas.back() : Fila_();
    const int hueco = hasta - desde;
    // Reaching the start, one more row tells whether rows came before it.
    const int pedir = junta ? hueco + 1 + kHolgura : desde == 0 ? hueco + 1 : hueco;
    Filas filas = m_conexion->Consulta(sentencia(condicionClave(ancla, false), true, pedir, 0)).filas;
    const int n = int(filas.size());
    if (junta) {
        const int j = dondeEsta(filas, lejana);
        if (j < n) {
            filas.resize(size_t(j));
            desplaza(desde, j - hueco); // the rows asked for go with the row they come before
            guarda(desde, std::move(filas), true);
            m_primeroLeido = desde;
            return;
        }
        quitaAntes(hasta);
    }
    if (n < pedir) {
        // The start: these are all the rows before the one held.
        desplaza(desde, n - hasta);
        guarda(0, std::move(filas), true);
        m_primeroLeido = 0;
        return;
    }
    if (desde == 0 || hasta - n < 0) {
        // Rows came before the start since: the row held is placed by
        // counting those before it.
        const int lugar = cuentaAntes(ancla);
        desplaza(desde, lugar - hasta);
        hasta = lugar;
    }
    guarda(hasta - n, std::move(filas), true);
    m_primeroLeido = hasta - n;
}

// The row `salto` places from the start (from the end, `alReves`), found
// by skipping through the order's columns and the key alone, which the
// order's index holds: the engine walks the index, not the rows. Only those
// columns of the row are filled. False when the rows end before it.
bool Recordset::saltaA(int salto, bool alReves, Fila_& fila) const
{
    QStringList columnas;
    for (const Termino& t : m_orden)
        columnas << t.columnaSQL;
    const auto r = m_conexion->Consulta(sentencia(QString(), alReves, 1, salto, columnas.join(QStringLiteral(", "))));
    if (r.filas.empty())
        return false;
    fila = m_vacia;
    for (size_t k = 0; k < m_orden.size(); ++k)
        fila[size_t(m_orden[k].columna)] = r.filas[0][k];
    return true;
}

// Rows around `i`, far from any row held: from the start, or from the end
// when it is nearer and counted. The row next to them is found by skipping
// through the index (saltaA) and the rows are read by key from it, so that
// the engine never reads and throws away the whole rows before them.
void Recordset::leeSalto(int i) const
{
    int desde = std::max(0, i - FilasPorBloque);
    int hasta = i + FilasPorBloque;
    if (MaxRecords > 0)
        hasta = std::min(hasta, MaxRecords);
    Fila_ ancla;
    if (CuentaConocida() && !m_masAlla && (MaxRecords <= 0 || m_total < MaxRecords) && m_total - hasta < desde) {
        hasta = std::min(hasta, m_total);
        desde = std::min(desde, hasta);
        // Before the row at `hasta`; the last rows, when they are the ones asked for.
        const int salto = m_total - hasta - 1;
        const bool anclada = salto >= 0 && saltaA(salto, true, ancla);
        Filas filas = m_conexion->Consulta(anclada ? sentencia(condicionClave(ancla, false), true, hasta - desde, 0)
                                                   : sentencia(QString(), true, hasta - desde, std::max(0, m_total - hasta))).filas;
        const int n = int(filas.size());
        guarda(hasta - n, std::move(filas), true);
        m_primeroLeido = hasta - n;
        m_ultimoLeido = hasta;
        return;
    }
    // After the row before `desde`; the first rows, when they are the ones asked for.
    const bool anclada = desde > 0 && saltaA(desde - 1, false, ancla);
    Filas filas = m_conexion->Consulta(anclada ? sentencia(condicionClave(ancla, true), false, hasta - desde, 0)
                                               : sentencia(QString(), false, hasta - desde, desde)).filas;
    const int n = int(filas.size());
    guarda(desde, std::move(filas));
    m_ultimoLeido = desde + n;
    m_primeroLeido = desde;
    if (n < hasta - desde)
        fijaFin(desde + n);
    else
        creceHasta(desde + n);
}

// The rows before a row in the order, counted by the engine; with `hasta`,
// no more than that many.
QString Recordset::sentenciaAntes(const Fila_& fila, int hasta) const
{
    const QString antes = QStringLiteral("(") + m_sqlBase + QStringLiteral("\n) q_bloque\nwhere ") + condicionClave(fila, false);
    if (hasta <= 0)
        return QStringLiteral("select count(*) from ") + antes;
    return QStringLiteral("select count(*) from (select 1 from ") + antes + QStringLiteral("\nlimit ") + QString::number(hasta)
        + QStringLiteral(") q_cerca");
}

int Recordset::cuentaAntes(const Fila_& fila, int hasta) const
{
    const auto r = m_conexion->Consulta(sentenciaAntes(fila, hasta));
    return r.filas.empty() ? 0 : r.filas[0][0].toInt();
}

// A row this far from the start or nearer is placed exactly at once: its
// rows before are counted in no more time than a read takes.
constexpr int kLugarCercano = Recordset::FilasPorBloque * Recordset::LecturaMaxima;

// The place of the row with this key: among the rows held, or found by its
// key and placed by counting the rows before it. -1 when there is none.
int Recordset::posicionPorClave(const Marca& clave) const
{
    const auto esta = [&](const Fila_& f) {
        for (size_t k = 0; k < m_columnasClave.size(); ++k)
            if (f[size_t(m_columnasClave[k])] != clave[k])
                return false;
        return true;
    };
    for (const Bloque& b : m_bloques)
        for (size_t k = 0; k < b.filas.size(); ++k)
            if (esta(b.filas[k]))
                return b.inicio + int(k);
    QStringList iguales;
    for (size_t k = 0; k < m_columnasClave.size(); ++k) {
        const QString columna = ClaveFilas[int(k)];
        iguales << (clave[k].isNull() ? columna + QStringLiteral(" IS NULL") : columna + QStringLiteral(" = ") + literal(clave[k], m_conexion->dialecto()));
    }
    auto r = m_conexion->Consulta(QStringLiteral("select * from (") + m_sqlBase + QStringLiteral("\n) q_bloque\nwhere ")
                                  + iguales.join(QStringLiteral(" AND ")) + QStringLiteral("\nlimit 1"));
    if (r.filas.empty())
        return -1;
    // A row placed at a guess before is given up: its rows are read again.
    if (m_lugarPendiente) {
        m_buzon.suelta();
        m_lugarPendiente = false;
        m_lugarEnEspera = -1;
        quitaDesde(kLugarCercano);
        if (const int total = std::exchange(m_totalEnEspera, -1); total >= 0)
            sabeTotal(total);
    }
    int lugar = cuentaAntes(r.filas[0], kLugarCercano);
    bool supuesto = false;
    if (lugar >= kLugarCercano) {
        // Far down a list not counted yet, and followed by one told when
        // places change (a grid): where the current row was, its place
        // counted meanwhile on a connection of its own.
        supuesto = m_total < 0 && MaxRecords <= 0 && AlContar && cuentaLugarAparte(r.filas[0]);
        lugar = supuesto ? std::max(m_pos, kLugarCercano) : cuentaAntes(r.filas[0]);
    }
    if (MaxRecords > 0 && lugar >= MaxRecords)
        return -1;
    if (supuesto) {
        m_lugarPendiente = true;
        m_filaPendiente = r.filas[0];
    }
    guarda(lugar, std::move(r.filas));
    if (m_total >= 0 && lugar >= m_total) {
        m_total = lugar + 1;
        m_masAlla = true;
        avisaCuenta();
    }
    return lugar;
}

// Counts the rows before the row on a connection of its own; false when
// none can (a transaction in course, a database no other connection sees).
bool Recordset::cuentaLugarAparte(const Fila_& fila) const
{
    if (!m_conexion || m_conexion->EnTransaccion())
        return false;
    m_buzon.suelta();
    m_buzon.objeto = std::make_shared<QObject>();
    m_buzon.vigente = std::make_shared<std::atomic<bool>>(true);
    const quint64 apertura = m_apertura;
    if (CuentaAparte(m_conexion->origen(), sentenciaAntes(fila), m_buzon.objeto.get(),
                     [this, apertura](int lugar) { tomaLugar(apertura, lugar); }, m_buzon.vigente))
        return true;
    m_buzon.suelta();
    return false;
}

void Recordset::tomaLugar(quint64 apertura, int lugar) const
{
    if (!m_abierto || apertura != m_apertura || !m_lugarPendiente)
        return;
    // The rows move once the count is in too, so that the place and the
    // count are told together.
    m_lugarEnEspera = lugar;
    if (m_totalEnEspera >= 0)
        ubicaPendiente(lugar);
}

// The row placed at a guess is at `lugar`: it moves there with the rows read
// next to it (those held with no gap on either side, and any after them).
void Recordset::ubicaPendiente(int lugar) const
{
    m_lugarPendiente = false;
    m_lugarEnEspera = -1;
    m_buzon.suelta();
    int donde = -1;
    for (const Bloque& b : m_bloques)
        for (size_t k = 0; donde < 0 && k < b.filas.size(); ++k)
            if (mismaClave(b.filas[k], m_filaPendiente))
                donde = b.inicio + int(k);
    if (donde >= 0) {
        int desde = donde;
        for (bool junto = true; junto;) {
            junto = false;
            for (const Bloque& b : m_bloques)
                if (b.inicio < desde && b.fin() >= desde) {
                    desde = b.inicio;
                    junto = true;
                }
        }
        desplaza(desde, lugar - donde);
    }
    if (const int total = std::exchange(m_totalEnEspera, -1); total >= 0)
        sabeTotal(total);
    avisaCuenta();
}

// The last rows, read from the end at once before the count: placed a
// block after the rows seen, the place a guess until the count comes.
void Recordset::ultimaSinCuenta()
{
    Filas filas = m_conexion->Consulta(sentencia(QString(), true, FilasPorBloque, 0)).filas;
    std::reverse(filas.begin(), filas.end());
    // Rows already seen among them: the end is right after those.
    const Fila_* ultima = retenida(m_conocidas - 1);
    int j = -1;
    for (int k = 0; ultima && k < int(filas.size()); ++k)
        if (mismaClave(filas[size_t(k)], *ultima))
            j = k;
    if (j >= 0 || filas.size() < size_t(FilasPorBloque)) {
        const int desde = m_conocidas;
        filas.erase(filas.begin(), filas.begin() + (j + 1));
        const int n = int(filas.size());
        if (j >= 0) {
            guarda(desde, std::move(filas));
            fijaFin(desde + n);
        } else {
            RecordCount();
        }
        m_pos = FilasConocidas() - 1;
        return;
    }
    const int inicio = m_conocidas + FilasPorBloque;
    const int n = int(filas.size());
    guarda(inicio, std::move(filas));
    m_provisional = inicio;
    m_total = inicio + n;
    m_primeroLeido = inicio;
    m_pos = m_total - 1;
    avisaCuenta();
}

void Recordset::avisa(bool filasNuevas) const
{
    if (AlCambiar && !m_callado)
        AlCambiar(filasNuevas);
}

void Recordset::Requery()
{
    if (!m_abierto || !m_conexion)
        throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
    const Marca marca = Bookmark();
    m_callado = true;
    const int antes = m_pos;
    try {
        Open(m_sql, *m_conexion);
    } catch (...) {
        m_callado = false;
        throw;
    }
    if (!marca.empty()) {
        // The search starts where the row was.
        if (antes >= 0 && m_total != 0)
            m_pos = antes;
        if (!SetBookmark(marca))
            m_pos = m_total == 0 ? -1 : 0;
    }
    m_callado = false;
    avisa(true);
}

void Recordset::Close()
{
    m_abierto = false;
    m_apertura = 0;
    m_bloques.clear();
    m_todas.clear();
    m_campos.clear();
    m_total = 0;
    m_conocidas = 0;
    m_masAlla = false;
    m_provisional = -1;
    m_lugarPendiente = false;
    m_pos = -1;
    avisa(true);
}

bool Recordset::Bof() const { return m_total == 0 || m_pos < 0; }
bool Recordset::Eof() const { return m_total == 0 || (m_pos >= 0 && !existe(m_pos)); }

void Recordset::MoveFirst()
{
    m_pos = m_total == 0 ? -1 : 0;
    avisa(false);
}
void Recordset::MoveLast()
{
    if (!m_orden.empty() && !CuentaConocida() && MaxRecords <= 0 && m_conexion) {
        ultimaSinCuenta();
    } else {
        // Rows found beyond the count: counted again to find the end.
        if (m_masAlla && m_conexion) {
            m_masAlla = false;
            m_total = -1; // counted again by RecordCount, which tells the grid
        }
        m_pos = RecordCount() - 1;
        // Read by key, the last row is where the rows end when read.
        for (int vuelta = 0; !m_orden.empty() && vuelta < 3 && m_pos >= 0; ++vuelta) {
            existe(m_pos);
            if (m_pos == FilasConocidas() - 1)
                break;
            m_pos = FilasConocidas() - 1;
        }
    }
    avisa(false);
}
void Recordset::MoveNext()
{
    if (!Eof())
        ++m_pos;
    avisa(false);
}
void Recordset::MovePrevious()
{
    if (m_pos >= 0)
        --m_pos;
    avisa(false);
}
void Recordset::Move(int posicion)
{
    // Beyond the rows seen: the count tells where the rows end (read by
    // key: where they end when read).
    if (posicion < 0)
        m_pos = -1;
    else if (!m_orden.empty()) {
        // The rows read may move the row asked for (rows stored or deleted
        // before it since): the current row is where it went.
        m_filaPedida = posicion;
        existe(posicion);
        posicion = std::exchange(m_filaPedida, -1);
        m_pos = posicion < FilasConocidas() ? posicion : FilasConocidas();
    }
    else if (posicion < m_conocidas && (m_total < 0 || posicion < m_total))
        m_pos = posicion;
    else
        m_pos = std::min(posicion, RecordCount());
    avisa(false);
}

Recordset::Marca Recordset::Bookmark() const
{
    if (Bof() || Eof())
        return {};
    const Fila_& fila = Fila(m_pos);
    if (m_columnasClave.empty())
        return fila;
    Marca clave;
    for (int c : m_columnasClave)
        clave.push_back(fila[size_t(c)]);
    return clave;
}

int Recordset::buscaPosicion(const std::function<bool(const std::vector<QVariant>&)>& coincide) const
{
    if (m_total == 0)
        return -1;
    if (m_sqlBloques.isEmpty()) {
        for (size_t i = 0; i < m_todas.size(); ++i)
            if (coincide(m_todas[i]))
                return int(i);
        return -1;
    }
    if (!m_orden.empty()) {
        for (int i = 0; existe(i); ++i)
            if (coincide(Fila(i)))
                return i;
        return -1;
    }
    // First the blocks around the current row (a requeried or edited row
    // stays near where it was), then the rest from the start, in sequence.
    const int centro = std::max(0, m_pos) / FilasPorBloque;
    constexpr int vecinos = 2;
    const auto miraBloque = [&](int numero) {
        if (numero < 0 || !existe(numero * FilasPorBloque))
            return -1;
        const Bloque& b = bloque(numero);
        for (size_t k = 0; k < b.filas.size(); ++k)
            if (coincide(b.filas[k]))
                return b.inicio + int(k);
        return -1;
    };
    for (int d = 0; d <= vecinos; ++d)
        for (int numero : {centro - d, centro + d}) {
            if (d > 0 || numero == centro - d)
                if (const int p = miraBloque(numero); p >= 0)
                    return p;
            if (d == 0)
                break;
        }
    for (int numero = 0; existe(numero * FilasPorBloque); ++numero) {
        if (std::abs(numero - centro) <= vecinos)
            continue;
        if (const int p = miraBloque(numero); p >= 0)
            return p;
    }
    return -1;
}

bool Recordset::SetBookmark(const Marca& marca)
{
    if (!m_abierto || m_total == 0)
        return false;
    const int p = !m_columnasClave.empty() ? (marca.size() == m_columnasClave.size() ? posicionPorClave(marca) : -1)
                                           : buscaPosicion([&](const std::vector<QVariant>& fila) { return fila == marca; });
    if (p < 0)
        return false;
    m_pos = p;
    avisa(false);
    return true;
}

int Recordset::BuscaFila(int columna, const QVariant& valor) const
{
    if (columna < 0 || columna >= FieldCount())
        return -1;
    if (m_columnasClave.size() == 1 && m_columnasClave[0] == columna)
        return m_total == 0 ? -1 : posicionPorClave(Marca{valor});
    return buscaPosicion([&](const std::vector<QVariant>& fila) { return fila[size_t(columna)] == valor; });
}

int Recordset::IndiceCampo(const QString& nombre) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::TieneCampo(const QString& nombre) const { return IndiceCampo(nombre) >= 0; }

QVariant Recordset::Campo(const QString& nombre) const
{
    const int i = IndiceCampo(nombre);
    if (i < 0)
        throw ErrorBD(3265, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(nombre));
    return Campo(i);
}

QVariant Recordset::Campo(int indice) const
{
    if (Bof() || Eof())
        throw ErrorBD(3021, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    if (indice < 0 || indice >= m_campos.size())
        throw ErrorBD(3265, QStringLiteral("No se encontró el elemento en la colección."));
    return Fila(m_pos)[size_t(indice)];
}
