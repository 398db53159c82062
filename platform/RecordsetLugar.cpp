// A row found by its key (a bookmark, a look-up) and its place: counted at
// once near the start; far down a list not counted yet that a grid
// follows, placed where the current row was while its place is counted on
// a connection of its own, the rows read around it moving with it when the
// place comes.
#include "Recordset.h"
#include "CuentaAparte.h"
#include "RecordsetLiteral.h"

#include <QObject>
#include <atomic>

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
        iguales << (clave[k].isNull() ? columna + QStringLiteral(" IS NULL") : columna + QStringLiteral(" = ") + LiteralValor(clave[k], m_conexion->dialecto()));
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
