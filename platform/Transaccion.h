#pragma once
#include "platform/Conexion.h"

// A transaction on one connection for the length of a scope: it begins when
// made, Confirma() commits it, and whatever was not committed is rolled back
// when the guard goes, on an early return as on an exception. Transactions
// never nest: making a second guard on a connection that is already in one
// throws ErrorBD, as Conexion::BeginTrans does.
//
// While a guard lives no message box is shown (MsgBox): a box waits on the
// user, and the transaction's locks, with every till needing them, would
// wait as long. A box that only tells is shown when the last guard has gone;
// one that asks must be asked before the transaction or after it.
class Transaccion {
public:
    // `instantanea`: see Conexion::BeginTrans.
    explicit Transaccion(Conexion& c, bool instantanea = false);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits; throws ErrorBD when the commit fails (then nothing was kept).
    void Confirma()
    {
        m_confirmada = true;
        m_c.CommitTrans();
    }

    // Whether a guard lives in this thread.
    static bool HayAbierta();

private:
    Conexion& m_c;
    bool m_confirmada = false;
};
