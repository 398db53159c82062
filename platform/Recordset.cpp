#include "Recordset.h"
#include "LiteralesSQL.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>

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
    case QMetaType::QDateTime:
        return d.FechaHora(v.toDateTime());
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
        bool hecho = false;
        ~Restaura()
        {
            if (!hecho) {
                rs.m_conexion = conexion;
                rs.m_orden = std::move(orden);
                rs.m_sqlBase = std::move(base);
                rs.m_sqlCuenta = std::move(cuenta);
            }
        }
    } restaura{*this, m_conexion, m_orden, m_sqlBase, m_sqlCuenta};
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
                orden.push_back(o);
            }
            if (!orden.empty())
                for (const QString& c : ClaveFilas)
                    if (std::none_of(orden.begin(), orden.end(), [&](const Termino& o) { return o.nombre.compare(c, Qt::CaseInsensitive) == 0; }))
                        orden.push_back(Termino{c, c, -1, true, d.NulosPrimero(true)});
        }
        Conexion::Resultado r;
        m_orden = std::move(orden);
        m_sqlBase = forma.sinOrden;
        m_sqlCuenta = forma.filas;
        bool leida = false;
        if (!m_orden.empty()) {
            // A term whose column the statement does not hand back (or a
            // statement the outer order does not fit) is read by position.
            try {
                r = conexion.Consulta(sentencia(QString(), false, primeras, 0));
                for (Termino& o : m_orden) {
                    o.columna = int(std::find_if(r.campos.begin(), r.campos.end(), [&](const QString& c) {
                                        return c.compare(o.nombre, Qt::CaseInsensitive) == 0; }) - r.campos.begin());
                    if (o.columna >= r.campos.size() || r.campos.count(r.campos[o.columna]) > 1)
                        throw ErrorBD(-1, QString());
                }
                leida = true;
            } catch (const ErrorBD&) {
                m_orden.clear();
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
        m_conocidas = total;
    }
    m_campos = std::move(campos);
    m_todas = std::move(todas);
    m_bloques = std::move(bloques);
    m_vacia.assign(size_t(m_campos.size()), QVariant());
    m_total = total;
    m_maxRetenidas = 0;
    m_ultimoLeido = 0;
    m_racha = 1;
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
    if (m_total < 0) {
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
    if (!m_abierto || m_total >= 0 || !m_conexion || m_conexion->EnTransaccion())
        return {};
    return {sentenciaCuenta(), m_conexion->origen(), m_apertura};
}

bool Recordset::TomaCuenta(quint64 apertura, int total)
{
    if (!m_abierto || apertura != m_apertura || m_total >= 0)
        return false;
    if (MaxRecords > 0)
        total = std::min(total, MaxRecords);
    sabeTotal(total);
    return true;
}

void Recordset::sabeTotal(int total) const
{
    const bool nuevo = m_total < 0;
    m_total = total;
    if (nuevo && AlContar && !m_callado)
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
            if (!nulosDelante)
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

QString Recordset::sentencia(const QString& condicion, bool alReves, int cuantas, int salto) const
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
        sql = QStringLiteral("select * from (") + m_sqlBase + QStringLiteral("\n) q_bloque")
            + (condicion.isEmpty() ? QString() : QStringLiteral("\nwhere ") + condicion)
            + QStringLiteral("\norder by ") + terminos.join(QStringLiteral(", "));
    }
    sql += QStringLiteral("\nlimit ") + QString::number(cuantas);
    if (salto > 0)
        sql += QStringLiteral(" offset ") + QString::number(salto);
    return sql;
}

// The rows at positions [desde, hasta): read from the nearest row known, by
// its key, forward or backward; only what lies between is skipped.
std::vector<std::vector<QVariant>> Recordset::leeTramo(int desde, int hasta) const
{
    if (!m_conexion)
        throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
    if (MaxRecords > 0)
        hasta = std::min(hasta, MaxRecords);
    if (m_total >= 0)
        hasta = std::min(hasta, m_total);
    if (hasta <= desde)
        return {};
    // From the start: skip `desde` rows.
    int salto = desde;
    const std::vector<QVariant>* clave = nullptr;
    bool alReves = false;
    if (!m_orden.empty()) {
        // From the end, when the end is the query's own (not a row limit).
        if (m_total >= 0 && (MaxRecords <= 0 || m_total < MaxRecords) && m_total - hasta < salto) {
            salto = m_total - hasta;
            alReves = true;
        }
        for (const Bloque& b : m_bloques) {
            if (b.filas.empty())
                continue;
            const int ultima = b.inicio + int(b.filas.size()) - 1;
            if (ultima < desde && desde - ultima - 1 < salto) {
                salto = desde - ultima - 1;
                clave = &b.filas.back();
                alReves = false;
            } else if (b.inicio >= hasta && b.inicio - hasta < salto) {
                salto = b.inicio - hasta;
                clave = &b.filas.front();
                alReves = true;
            }
        }
    }
    const QString condicion = clave ? condicionClave(*clave, !alReves) : QString();
    auto filas = m_conexion->Consulta(sentencia(condicion, alReves, hasta - desde, salto)).filas;
    if (alReves) {
        std::reverse(filas.begin(), filas.end());
    } else if (m_total < 0 && int(filas.size()) < hasta - desde) {
        // The rows ended here.
        sabeTotal(desde + int(filas.size()));
    }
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
    if (i < m_conocidas && (m_total < 0 || i < m_total))
        return true;
    if (m_total >= 0 || m_sqlBloques.isEmpty())
        return i < m_total;
    bloque(i / FilasPorBloque);
    return i < m_conocidas && (m_total < 0 || i < m_total);
}

const std::vector<QVariant>& Recordset::Fila(int i) const
{
    if (!existe(i))
        throw ErrorBD(3021, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó."));
    if (m_sqlBloques.isEmpty())
        return m_todas[size_t(i)];
    const Bloque& b = bloque(i / FilasPorBloque);
    const size_t k = size_t(i - b.inicio);
    // The table may have lost rows since it was counted.
    return k < b.filas.size() ? b.filas[k] : m_vacia;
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
    m_pos = RecordCount() - 1;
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
    // Beyond the rows seen: the count tells where the rows end.
    if (posicion < 0)
        m_pos = -1;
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
    return Fila(m_pos);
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
    const int p = buscaPosicion([&](const std::vector<QVariant>& fila) { return fila == marca; });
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
