#pragma once
#include "platform/Conexion.h"
#include "testsupport/Entorno.h"
#include "testsupport/PuenteCortable.h"

#include <QSqlDriver>
#include <QStringList>
#include <QTest>
#include <memory>
#include <sqlite3.h>

// A connection of its own to the test's database whose statements are
// noted as the engine runs them: on SQLite through the engine's trace, on
// the server through a relay.
class Escucha {
public:
    explicit Escucha(BaseDatosPrueba& bd)
    {
        if (bd.conexion().dialecto().motor() != Motor::SQLite) {
            m_puente = std::make_unique<PuenteCortable>(bd.origen());
            conexion.Open(m_puente->origen());
            return;
        }
        conexion.Open(bd.origen());
        const QVariant h = conexion.baseDatos().driver()->handle();
        QVERIFY(h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0);
        sqlite3_trace_v2(*static_cast<sqlite3* const*>(h.data()), SQLITE_TRACE_STMT, &Escucha::traza, this);
    }
    QStringList Sentencias() const { return m_puente ? m_puente->Sentencias() : m_sentencias; }
    void Olvida()
    {
        if (m_puente)
            m_puente->OlvidaSentencias();
        m_sentencias.clear();
    }
    Conexion conexion;

private:
    static int traza(unsigned, void* yo, void*, void* sql)
    {
        static_cast<Escucha*>(yo)->m_sentencias << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }
    std::unique_ptr<PuenteCortable> m_puente;
    QStringList m_sentencias;
};
