#include "Transaccion.h"
#include "Mensajes.h"

#include <atomic>

namespace {
std::atomic<int> g_abiertas{0};
}

Transaccion::Transaccion(Conexion& c, bool instantanea)
    : m_c(c)
{
    m_c.BeginTrans(instantanea);
    ++g_abiertas;
}

Transaccion::~Transaccion()
{
    if (!m_confirmada)
        m_c.Deshaz();
    if (--g_abiertas == 0)
        MuestraMensajesAplazados();
}

bool Transaccion::HayAbierta()
{
    return g_abiertas.load() > 0;
}
