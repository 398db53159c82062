// The recordset's row cache: the blocks of consecutive rows it holds, the
// most recently used first and a few at most; a statement not read by key
// reads its blocks by position. When rows read show that rows were stored
// or deleted by others before rows held, those rows move whole.
#include "Recordset.h"

#include <QSet>
#include <algorithm>
#include <climits>

void Recordset::cuentaRetenidas() const
{
    int n = int(m_todas.size());
    for (const Bloque& b : m_bloques)
        n += int(b.filas.size());
    m_maxRetenidas = std::max(m_maxRetenidas, n);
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

// The rows, in order (backward: as read, nearest first), kept from `inicio`
// in blocks; the least used blocks go.
void Recordset::guarda(int inicio, Filas filas, bool alReves) const
{
    if (alReves)
        std::reverse(filas.begin(), filas.end());
    const int fin = inicio + int(filas.size());
    // What was held at those places is replaced.
    quitaEntre(inicio, fin);
    for (int desde = 0; desde < int(filas.size()); desde += FilasPorBloque) {
        const int hasta = std::min(int(filas.size()), desde + FilasPorBloque);
        Bloque b{inicio + desde, {}};
        b.filas.assign(std::make_move_iterator(filas.begin() + desde), std::make_move_iterator(filas.begin() + hasta));
        m_bloques.push_front(std::move(b));
    }
    quitaRepetidas(inicio, fin);
    recorta();
    m_conocidas = std::max(m_conocidas, fin);
    cuentaRetenidas();
    sigueActual();
}

// The rows held at places [desde, hasta) go; the blocks around them keep
// the rest.
void Recordset::quitaEntre(int desde, int hasta) const
{
    for (auto it = m_bloques.begin(); it != m_bloques.end();) {
        if (it->fin() <= desde || it->inicio >= hasta) {
            ++it;
        } else if (it->inicio >= desde && it->fin() <= hasta) {
            it = m_bloques.erase(it);
        } else if (it->inicio < desde) {
            Bloque resto{hasta, {}};
            if (it->fin() > hasta)
                resto.filas.assign(it->filas.begin() + (hasta - it->inicio), it->filas.end());
            it->filas.resize(size_t(desde - it->inicio));
            ++it;
            if (!resto.filas.empty())
                m_bloques.insert(it, std::move(resto));
        } else {
            it->filas.erase(it->filas.begin(), it->filas.begin() + (hasta - it->inicio));
            it->inicio = hasta;
            ++it;
        }
    }
}

// A row just read (at places [inicio, fin)) that is still held at another
// place was moved there by another till since (its sort value changed): the
// copy held is old and goes, the rows on its far side from the row being
// read for the grid (or the current row) moving one place towards it, so
// that the rows shown stay where they are. The current row's own copy stays
// until the user leaves it.
void Recordset::quitaRepetidas(int inicio, int fin) const
{
    if (m_columnasClave.empty() || inicio >= fin)
        return;
    const auto clave = [this](const Fila_& f) {
        QString c;
        for (int k : m_columnasClave)
            c += (f[size_t(k)].isNull() ? QString(QChar(0x1e)) : f[size_t(k)].toString()) + QChar(0x1f);
        return c;
    };
    QSet<QString> leidas;
    for (const Bloque& b : m_bloques)
        if (b.inicio >= inicio && b.fin() <= fin)
            for (const Fila_& f : b.filas)
                leidas.insert(clave(f));
    const int referencia = m_filaPedida >= 0 ? m_filaPedida : m_pos;
    std::vector<int> antes, despues;
    for (const Bloque& b : m_bloques)
        if (b.fin() <= inicio || b.inicio >= fin)
            for (size_t k = 0; k < b.filas.size(); ++k)
                if (const int p = b.inicio + int(k); p != m_pos && leidas.contains(clave(b.filas[k])))
                    (p < referencia ? antes : despues).push_back(p);
    // Each from the one nearest that row, so that the places of the
    // others are still where they were found.
    std::sort(antes.begin(), antes.end());
    std::sort(despues.rbegin(), despues.rend());
    for (int vieja : antes) {
        quitaEntre(vieja, vieja + 1);
        for (Bloque& b : m_bloques)
            if (b.fin() <= vieja)
                ++b.inicio;
        if (m_pos >= 0 && m_pos < vieja)
            ++m_pos;
    }
    for (int vieja : despues) {
        quitaEntre(vieja, vieja + 1);
        desplaza(vieja + 1, -1);
    }
    if (!antes.empty())
        avisaCuenta();
}

// The least used blocks go beyond those retained, never the current row's:
// rows read near the current row are placed from it, by key.
void Recordset::recorta() const
{
    while (int(m_bloques.size()) > BloquesRetenidos) {
        auto ultimo = std::prev(m_bloques.end());
        if (ultimo->inicio <= m_pos && m_pos < ultimo->fin())
            --ultimo;
        m_bloques.erase(ultimo);
    }
}

bool Recordset::mismaFila(const Fila_& a, const Fila_& b) const
{
    for (int k : m_columnasClave)
        if (a[size_t(k)] != b[size_t(k)])
            return false;
    return true;
}

// Read by key, the current row is a row, not a place: its values are kept
// as it becomes current, or when first read there.
void Recordset::recuerdaActual() const
{
    m_filaActual.clear();
    if (m_columnasClave.empty() || m_pos < 0)
        return;
    for (const Bloque& b : m_bloques)
        if (b.inicio <= m_pos && m_pos < b.fin())
            m_filaActual = b.filas[size_t(m_pos - b.inicio)];
}

// Rows just placed may hold the current row at another place (read from
// the end by a count taken before other tills stored rows): the current
// place goes with it. When another row now stands at the current place and
// the current row is held nowhere with its sort values (another till
// deleted it, or re-sorted it elsewhere in the list), the row there is the
// current one: the rows on screen stay, and paging goes on from them.
// Either way the grid is told, from its own events, and goes with the
// current row.
void Recordset::sigueActual() const
{
    if (m_filaActual.empty() || m_pos < 0)
        return;
    const Fila_* aqui = nullptr;
    const Fila_* alli = nullptr;
    int donde = -1;
    for (const Bloque& b : m_bloques)
        for (size_t k = 0; k < b.filas.size(); ++k) {
            if (b.inicio + int(k) == m_pos)
                aqui = &b.filas[k];
            if (!alli && mismaFila(b.filas[k], m_filaActual)) {
                alli = &b.filas[k];
                donde = b.inicio + int(k);
            }
        }
    if (donde == m_pos)
        return;
    if (alli && mismaClave(*alli, m_filaActual)) {
        m_pos = donde;
        m_filaActual = *alli;
    } else if (aqui) {
        m_filaActual = *aqui;
    } else {
        return;
    }
    avisaCuenta();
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
