#pragma once
#include "platform/Conexion.h"

#include <QTest>

// Ends `victima`'s server session from `otra`, as a server restart or a cut
// network would, and waits until the server has let it go. False when it
// never did.
inline bool CortaSesion(Conexion& victima, Conexion& otra)
{
    const QString pid = victima.Consulta(QStringLiteral("select pg_backend_pid()")).filas[0][0].toString();
    otra.Consulta(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    return QTest::qWaitFor([&] {
        return otra.Consulta(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)).filas[0][0].toInt()
            == 0;
    });
}
