#include "platform/CandadoCaja.h"

#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QLockFile>

CandadoCaja::CandadoCaja() = default;

CandadoCaja::~CandadoCaja() = default; // the file lock goes with it; a session lock with the session

bool CandadoCaja::tomaEn(Conexion& c, int numCaja)
{
    const QString toma = c.dialecto().TomaCajaEnSesion(numCaja);
    if (!toma.isEmpty()) {
        Recordset rs(toma, c);
        return !rs.Eof() && rs.Campo(0).toBool();
    }
    auto archivo = std::make_unique<QLockFile>(c.origen() + QStringLiteral(".caja%1.lock").arg(numCaja));
    archivo->setStaleLockTime(0); // only a holder that is gone leaves it free, however long it ran
    if (!archivo->tryLock(0))
        return false;
    m_archivo = std::move(archivo);
    return true;
}

bool CandadoCaja::Toma(Conexion& c, int numCaja)
{
    if (m_caja == numCaja)
        return true;
    Suelta(&c);
    if (!tomaEn(c, numCaja))
        return false;
    m_caja = numCaja;
    return true;
}

bool CandadoCaja::Renueva(Conexion& c)
{
    if (m_caja < 0 || m_archivo)
        return true; // nothing held, or a file lock, which no session loss touches
    return tomaEn(c, m_caja);
}

void CandadoCaja::Suelta(Conexion* c)
{
    if (m_caja < 0)
        return;
    m_archivo.reset();
    if (c && c->State() == Conexion::Abierta) {
        const QString suelta = c->dialecto().SueltaCajaEnSesion(m_caja);
        if (!suelta.isEmpty()) {
            try {
                Recordset rs(suelta, *c);
            } catch (const ErrorBD&) {
                // the session's end gives it back all the same
            }
        }
    }
    m_caja = -1;
}
