#include "Recordset.h"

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
    if (const Fila_* f = retenida(i)) {
        if (i == m_pos && m_filaActual.empty())
            m_filaActual = *f;
        return *f;
    }
    return m_vacia;
}

void Recordset::avisa(bool filasNuevas) const
{
    recuerdaActual();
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
    LeeInicio();
    m_pos = m_total == 0 ? -1 : 0;
    avisa(false);
}
void Recordset::MoveLast()
{
    if (!m_orden.empty() && !CuentaConocida() && MaxRecords <= 0 && m_conexion) {
        ultimaSinCuenta();
    } else {
        LeeFin();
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
    // From the last row of a list counted (not read on anyway).
    if (m_pos >= 0 && m_pos == FilasConocidas() - 1 && CuentaConocida() && !m_masAlla)
        LeeFin();
    if (!Eof())
        ++m_pos;
    avisa(false);
}
void Recordset::MovePrevious()
{
    if (m_pos == 0)
        LeeInicio();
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
