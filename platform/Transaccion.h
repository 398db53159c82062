#pragma once
#include "platform/Conexion.h"

// A transaction on one connection for the length of a scope: it begins when
// made, Confirma() commits it, and whatever was not committed is rolled back
// when the guard goes, on an early return as on an exception. Transactions
// never nest: making a second guard on a connection that is already in one
// throws ErrorBD, as Conexion::BeginTrans does.
class Transaccion {
public:
    // `instantanea`: see Conexion::BeginTrans.
    explicit Transaccion(Conexion& c, bool instantanea = false) : m_c(c) { m_c.BeginTrans(instantanea); }
    ~Transaccion() { if (!m_confirmada) m_c.Deshaz(); }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits; throws ErrorBD when the commit fails (then nothing was kept).
    void Confirma()
    {
        m_confirmada = true;
        m_c.CommitTrans();
    }

private:
    Conexion& m_c;
    bool m_confirmada = false;
};
