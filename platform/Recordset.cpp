#include "Recordset.h"

void Recordset::Open(const QString& sql, Conexion& conexion)
{
    auto r = conexion.Consulta(sql, MaxRecords);
    m_conexion = &conexion;
    m_sql = sql;
    m_campos = std::move(r.campos);
    m_filas = std::move(r.filas);
    m_pos = m_filas.empty() ? -1 : 0;
    m_abierto = true;
    avisa(true);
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
    try {
        Open(m_sql, *m_conexion);
    } catch (...) {
        m_callado = false;
        throw;
    }
    if (!marca.empty())
        SetBookmark(marca);
    m_callado = false;
    avisa(true);
}

void Recordset::Close()
{
    m_abierto = false;
    m_filas.clear();
    m_campos.clear();
    m_pos = -1;
    avisa(true);
}

bool Recordset::Bof() const { return m_filas.empty() || m_pos < 0; }
bool Recordset::Eof() const { return m_filas.empty() || m_pos >= int(m_filas.size()); }

void Recordset::MoveFirst()
{
    m_pos = m_filas.empty() ? -1 : 0;
    avisa(false);
}
void Recordset::MoveLast()
{
    m_pos = int(m_filas.size()) - 1;
    avisa(false);
}
void Recordset::MoveNext()
{
    if (m_pos < int(m_filas.size()))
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
    m_pos = std::clamp(posicion, -1, int(m_filas.size()));
    avisa(false);
}

Recordset::Marca Recordset::Bookmark() const
{
    if (Bof() || Eof())
        return {};
    return m_filas[size_t(m_pos)];
}

bool Recordset::SetBookmark(const Marca& marca)
{
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (m_filas[i] == marca) {
            m_pos = int(i);
            avisa(false);
            return true;
        }
    return false;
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
    return m_filas[size_t(m_pos)][size_t(indice)];
}
