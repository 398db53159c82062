// Reading by key: the rows next to a row held are read by the order's sort
// key from it (forward after the last, backward before the first), so that
// a walk either way hands every row over once while other tills write; a
// read that meets rows held further on checks where they meet and moves
// them. A place far from any row held is reached by skipping through the
// order's index.
#include "Recordset.h"
#include "RecordsetLiteral.h"

#include <algorithm>
#include <climits>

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
            pasado = t.expr + (haciaArriba ? QStringLiteral(" > ") : QStringLiteral(" < ")) + LiteralValor(v, d);
            // A first term that holds no Null (one of a key, or a name that
            // must be given) leads with its own range both ways, so that the
            // rows next to a row far down the list are read from it through
            // an index, not from the end or the start.
            const bool sinNulos = i == 0 && !nulosDelante && primeroSinNulos();
            if (!nulosDelante && !sinNulos)
                pasado = QStringLiteral("(%1 OR %2 IS NULL)").arg(pasado, t.expr);
            else if (i == 0)
                rango = t.expr + (haciaArriba ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + LiteralValor(v, d);
        }
        if (!pasado.isEmpty())
            alternativas << (iguales.isEmpty() ? pasado : QStringLiteral("(%1 AND %2)").arg(iguales.join(QStringLiteral(" AND ")), pasado));
        iguales << (v.isNull() ? t.expr + QStringLiteral(" IS NULL") : t.expr + QStringLiteral(" = ") + LiteralValor(v, d));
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

// Rows stored before the first row since it was read: read backward from
// it, a block and one row more, so that the row past them tells whether
// they are all. When more came, the row held is placed by counting the rows
// before it, and the first rows are read from the start when shown.
bool Recordset::LeeInicio()
{
    if (!m_abierto || !m_conexion || m_orden.empty() || MaxRecords > 0)
        return false;
    const Fila_* primera = retenida(0);
    if (!primera)
        return false; // read from the start when next shown
    const Fila_ ancla = *primera;
    Filas filas = m_conexion->Consulta(sentencia(condicionClave(ancla, false), true, FilasPorBloque + 1, 0)).filas;
    if (filas.empty())
        return false;
    int lugar = int(filas.size());
    if (lugar > FilasPorBloque) {
        filas.resize(FilasPorBloque);
        lugar = cuentaAntes(ancla);
    }
    const int n = int(filas.size());
    desplaza(0, lugar);
    guarda(lugar - n, std::move(filas), true);
    m_primeroLeido = lugar - n;
    // The current row moved with the rows held: the grid follows it now,
    // before any move made from its new place.
    avisa(false);
    return true;
}

// Rows stored after the last row since it was read: read forward from it,
// as any read after the rows held is.
bool Recordset::LeeFin()
{
    if (!m_abierto || !m_conexion || m_orden.empty() || m_lugarPendiente)
        return false;
    const int fin = FilasConocidas();
    if (fin <= 0 || (MaxRecords > 0 && fin >= MaxRecords) || !retenida(fin - 1))
        return false;
    leeAdelante(fin, FilasPorBloque);
    if (FilasConocidas() <= fin)
        return false;
    avisa(false);
    return true;
}
