// The count: taken when first asked, or on a connection of its own while a
// grid goes on (ModeloRecordset hands it over with TomaCuenta, for the open
// it was taken for only); and the last row asked for before it, read from
// the end and placed after the rows seen until the count puts it.
#include "Recordset.h"

#include <algorithm>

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
