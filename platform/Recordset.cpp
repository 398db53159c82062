#include "Recordset.h"

#include <QRegularExpression>
#include <algorithm>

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
    if (ultimo >= 0 && !f.limitada)
        f.sinOrden = sql.left(ultimo);
    return f;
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

    std::list<Bloque> bloques;
    std::vector<std::vector<QVariant>> todas;
    QStringList campos;
    int total = 0;
    QString sqlBloques;
    if (!forma.seleccion) {
        auto r = conexion.Consulta(sql, MaxRecords);
        campos = std::move(r.campos);
        todas = std::move(r.filas);
        total = int(todas.size());
    } else {
        sqlBloques = forma.limitada ? QStringLiteral("select * from (%1\n) q_bloque").arg(texto) : texto;
        const int primeras = MaxRecords > 0 ? std::min(MaxRecords, FilasPorBloque) : FilasPorBloque;
        // Built by joining: the statement's own text may hold "%1"-like
        // pieces (a LIKE pattern) that arg() would take for its markers.
        auto r = conexion.Consulta(sqlBloques + QStringLiteral("\nlimit ") + QString::number(primeras));
        campos = std::move(r.campos);
        total = int(r.filas.size());
        if (total >= primeras && (MaxRecords <= 0 || MaxRecords > primeras)) {
            // More rows than one block: the count comes from the engine,
            // without the order, which changes nothing of it.
            const auto n = conexion.Consulta(QStringLiteral("select count(*) from (%1\n) q_cuenta").arg(forma.sinOrden));
            total = n.filas.empty() ? 0 : n.filas[0][0].toInt();
            if (MaxRecords > 0)
                total = std::min(total, MaxRecords);
        }
        bloques.push_back(Bloque{0, std::move(r.filas)});
    }

    m_conexion = &conexion;
    m_sql = sql;
    m_sqlBloques = sqlBloques;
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
    avisa(true);
}

void Recordset::cuentaRetenidas() const
{
    int n = int(m_todas.size());
    for (const Bloque& b : m_bloques)
        n += int(b.filas.size());
    m_maxRetenidas = std::max(m_maxRetenidas, n);
}

std::vector<std::vector<QVariant>> Recordset::leeFilas(int desde, int cuantas) const
{
    if (!m_conexion)
        throw ErrorBD(3704, QStringLiteral("El recordset está cerrado."));
    cuantas = std::min(cuantas, m_total - desde);
    if (cuantas <= 0)
        return {};
    return m_conexion->Consulta(m_sqlBloques + QStringLiteral("\nlimit %1 offset %2").arg(cuantas).arg(desde)).filas;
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
    auto filas = leeFilas(primero * FilasPorBloque, cuantos * FilasPorBloque);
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

const std::vector<QVariant>& Recordset::Fila(int i) const
{
    if (i < 0 || i >= m_total)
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
        if (antes >= 0 && antes < m_total)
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
    m_bloques.clear();
    m_todas.clear();
    m_campos.clear();
    m_total = 0;
    m_pos = -1;
    avisa(true);
}

bool Recordset::Bof() const { return m_total == 0 || m_pos < 0; }
bool Recordset::Eof() const { return m_total == 0 || m_pos >= m_total; }

void Recordset::MoveFirst()
{
    m_pos = m_total == 0 ? -1 : 0;
    avisa(false);
}
void Recordset::MoveLast()
{
    m_pos = m_total - 1;
    avisa(false);
}
void Recordset::MoveNext()
{
    if (m_pos < m_total)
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
    m_pos = std::clamp(posicion, -1, m_total);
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
    // stays near where it was), then one pass over the rest in large reads.
    const int bloques = (m_total + FilasPorBloque - 1) / FilasPorBloque;
    const int centro = std::clamp(m_pos, 0, m_total - 1) / FilasPorBloque;
    constexpr int vecinos = 2;
    const auto miraBloque = [&](int numero) {
        const Bloque& b = bloque(numero);
        for (size_t k = 0; k < b.filas.size(); ++k)
            if (coincide(b.filas[k]))
                return b.inicio + int(k);
        return -1;
    };
    for (int d = 0; d <= vecinos; ++d)
        for (int numero : {centro - d, centro + d}) {
            if (numero < 0 || numero >= bloques || (d == 0 && numero != centro) || (d > 0 && numero == centro))
                continue;
            if (const int p = miraBloque(numero); p >= 0)
                return p;
            if (d == 0)
                break;
        }
    constexpr int lectura = 20 * FilasPorBloque;
    const int mirados0 = std::max(0, centro - vecinos) * FilasPorBloque;
    const int mirados1 = std::min(bloques, centro + vecinos + 1) * FilasPorBloque;
    for (int desde = 0; desde < m_total; desde += lectura) {
        if (desde >= mirados0 && desde + lectura <= mirados1)
            continue;
        const auto filas = leeFilas(desde, lectura);
        for (size_t k = 0; k < filas.size(); ++k)
            if (coincide(filas[k]))
                return desde + int(k);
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
