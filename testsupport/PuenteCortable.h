#pragma once
// A relay between the program and a PostgreSQL server, on a port of its own
// on this machine, that passes every byte both ways until it is armed: then
// the next message of the program's that holds "COMMIT" is passed to the
// server and the connection is cut on both sides before the server's answer
// comes back (what a server restart or a network drop just after a commit
// does), or cut without passing it (a drop just before). Later connections
// through it pass as before. It also notes the statements the program sends,
// so that a test or a benchmark can tell how many round trips a step costs.
#include <QString>
#include <QStringList>

#include <memory>

class PuenteCortable {
public:
    enum class Corte { Ninguno, TrasConfirmar, AntesDeConfirmar };

    // `origen`: the server's URL ("postgresql://user@host:port/db").
    explicit PuenteCortable(const QString& origen);
    ~PuenteCortable();
    PuenteCortable(const PuenteCortable&) = delete;
    PuenteCortable& operator=(const PuenteCortable&) = delete;

    // The same URL through the relay.
    QString origen() const;
    // Cuts the connection at its next COMMIT, as `corte` says; or at the
    // next message holding `en` (a write, passed or not before the cut).
    void Arma(Corte corte, const QString& en = QStringLiteral("COMMIT"));
    // While false, a new connection is closed as soon as it comes (a server
    // gone); those open pass as before.
    void Admite(bool si);
    // Whether the cut it was armed for has happened (it then disarms).
    bool Cortado() const;
    // The statements sent so far, in order: the text of each simple query,
    // and of each prepared statement each time it is run.
    QStringList Sentencias() const;
    void OlvidaSentencias();

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};

// While it lives, every message box is answered Yes and its text kept in
// `textos`; the question that offers to ask the server again what became of
// a COMMIT cut off finds the server back: the relay lets new connections in
// first.
class RespuestasConServidorDeVuelta {
public:
    static inline const QString kPregunta = QStringLiteral("¿Desea comprobarlo de nuevo?");
    explicit RespuestasConServidorDeVuelta(PuenteCortable& puente);
    ~RespuestasConServidorDeVuelta();
    RespuestasConServidorDeVuelta(const RespuestasConServidorDeVuelta&) = delete;
    RespuestasConServidorDeVuelta& operator=(const RespuestasConServidorDeVuelta&) = delete;

    QStringList textos;
};

// The rows of a test of a COMMIT cut off, the server's alone: the columns
// "motor" and "llega" (whether the COMMIT reaches the server), the rows
// "llega" and "no llega"; without a server the test is skipped.
void FilasDeConfirmacionCortada();

// The rows of a test of writes sent outside a transaction whose answer is
// lost, the server's alone: the columns "motor", "escritura" (one of
// `escrituras`, a text of the write's statement), "en" (the message the
// relay cuts at: the write's, or its COMMIT), "llega" (that message reaches
// the server), "vuelve" (a new session is let in), "guardada" (whether the
// database holds the write after it) and "dicho" (a text of what the user
// must be told; empty when nothing).
void FilasDeEscrituraCortada(const QStringList& escrituras);
