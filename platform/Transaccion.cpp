#include "Transaccion.h"
#include "MensajesAplazados.h"

namespace {
// Guards alive in this thread: a box shown by a thread waits on the user
// with that thread's transactions open.
thread_local int g_abiertas = 0;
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
    // The boxes kept meanwhile wait for the event loop: a box's modal loop
    // inside a destructor, maybe while an exception unwinds, would run timers
    // and handlers of the screen in the middle of this one's.
    if (--g_abiertas == 0)
        ProgramaMensajesAplazados();
}

bool Transaccion::HayAbierta()
{
    return g_abiertas > 0;
}
