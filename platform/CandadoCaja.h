#pragma once
// One running program per till number, held where the data is: a lock of the
// server session on a shared database, a lock file beside the SQLite file
// (so it holds across users of one machine). Either dies with its holder, a
// killed program included, so the till can be opened again at once.
#include <QString>
#include <memory>

class Conexion;
class QLockFile;

class CandadoCaja {
public:
    CandadoCaja();
    ~CandadoCaja();
    CandadoCaja(const CandadoCaja&) = delete;
    CandadoCaja& operator=(const CandadoCaja&) = delete;

    // True when this program now holds till `numCaja` on the connection's
    // database; false when another program holds it. Taking another number
    // gives back the one held. Throws ErrorBD when the server cannot answer.
    bool Toma(Conexion& c, int numCaja);
    // Takes the held number again on the same connection, as after the
    // server session was lost and opened anew. False when another program
    // took it meanwhile. Throws ErrorBD.
    bool Renueva(Conexion& c);
    // Gives the number back (nothing when none is held).
    void Suelta(Conexion* c);
    bool Tomado() const { return m_caja >= 0; }
    int Caja() const { return m_caja; }

private:
    bool tomaEn(Conexion& c, int numCaja);

    int m_caja = -1;
    std::unique_ptr<QLockFile> m_archivo;
};
