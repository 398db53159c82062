/*
 * Relays PostgreSQL connections through a local port, notes the statements that pass and can cut a
 * connection at a chosen one. One thread accepts clients and starts another for each connection,
 * which splits the client's bytes into protocol messages and copies the server's bytes back
 * unread. The test steers these threads through Estado, where atomics carry the switches and the
 * mutex guards the marker and the lists. The functions at the end supply data rows for tests of
 * such cuts, and answers that let the server come back.
 */
#include "PuenteCortable.h"
#include "Entorno.h"
#include "platform/Mensajes.h"

#include <QTest>

#include <QByteArray>
#include <QHash>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Reads a big-endian number, the byte order of the protocol. Going through quint8 keeps a byte of
// 0x80 or more from being sign-extended; 00 00 01 02 gives 258.
quint32 entero32(const char* p)
{
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) | quint32(quint8(p[3]));
}

// One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into a
// failed call instead of a SIGPIPE that would kill the test program.
bool escribeTodo(int fd, const char* datos, qsizetype n)
{
    while (n > 0) {
        const ssize_t escrito = ::send(fd, datos, size_t(n), MSG_NOSIGNAL);
        if (escrito <= 0)
            return false;
        datos += escrito;
        n -= escrito;
    }
    return true;
}

// A host name may stand for several addresses, which are tried in turn until one connects. Returns
// -1 when none does; otherwise the caller owns the socket.
int conectaA(const QString& host, int puerto)
{
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(puerto).constData(), &pista, &lista) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = lista; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(lista);
    return fd;
}

} // namespace

struct PuenteCortable::Estado {
    QUrl destino;
    int escucha = -1;
    int puerto = 0;
    int despierta[2] = {-1, -1}; // written to when the relay goes
    std::atomic<bool> fin{false};
    // What to do when the marker is next seen; it goes back to Ninguno as the cut begins, so the
    // program's next connection passes.
    std::atomic<int> corte{int(Corte::Ninguno)};
    std::atomic<bool> cortado{false};
    // While false a new client is closed at once, as if the server were down; connections already
    // running go on.
    std::atomic<bool> admite{true};
    QString marca = QStringLiteral("COMMIT"); // under cerrojo
    mutable std::mutex cerrojo;
    QStringList sentencias;
    std::vector<std::thread> hilos;
    std::thread aceptador;

    QString marcaDeCorte()
    {
        std::lock_guard<std::mutex> g(cerrojo);
        return marca;
    }

    void anota(const QString& texto)
    {
        std::lock_guard<std::mutex> g(cerrojo);
        sentencias << texto;
    }

    void acepta()
    {
        for (;;) {
            // The byte the destructor writes to the pipe is not read by any thread, so the pipe
            // stays readable and wakes all those that poll it, not just the first.
            pollfd p[2] = {{escucha, POLLIN, 0}, {despierta[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 || fin)
                return;
            if (!(p[0].revents & POLLIN))
                continue;
            const int cliente = ::accept4(escucha, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente < 0)
                continue;
            const int servidor = admite ? conectaA(destino.host(), destino.port(5432)) : -1;
            if (servidor < 0) {
                ::close(cliente);
                continue;
            }
            std::lock_guard<std::mutex> g(cerrojo);
            hilos.emplace_back([this, cliente, servidor] { pasa(cliente, servidor); });
        }
    }

    // One connection: the server's bytes go back as they come; the
    // program's are passed message by message, so that a COMMIT is seen
    // whole and the statements can be noted.
    void pasa(int cliente, int servidor)
    {
        QByteArray pendiente;
        bool arranque = true; // before the start-up message, messages carry no type byte
        QHash<QByteArray, QString> preparadas; // name -> text
        QHash<QByteArray, QByteArray> portales; // portal -> prepared statement's name
        char bloque[65536];
        for (;;) {
            pollfd p[3] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}, {despierta[0], POLLIN, 0}};
            if (::poll(p, 3, -1) < 0 || fin)
                break;
            // A hang-up or an error is read as well: recv then reports it and the loop ends, where
            // ignoring it would make poll return at once over and over.
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(servidor, bloque, sizeof bloque, 0);
                if (n <= 0 || !escribeTodo(cliente, bloque, n))
                    break;
            }
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(cliente, bloque, sizeof bloque, 0);
            if (n <= 0)
                break;
            pendiente.append(bloque, n);
            bool seguir = true;
            for (;;) {
                const int cabecera = arranque ? 4 : 5;
                if (pendiente.size() < cabecera)
                    break;
                // The length counts itself but not the type byte. A 'Q' message with length 13
                // takes 13 + 5 - 4 = 14 bytes; a start-up message takes just its length. An
                // incomplete message waits in `pendiente` for the next read.
                const qsizetype largo = qsizetype(entero32(pendiente.constData() + cabecera - 4)) + cabecera - 4;
                if (pendiente.size() < largo)
                    break;
                const QByteArray mensaje = pendiente.left(largo);
                pendiente.remove(0, largo);
                if (arranque) {
                    const quint32 codigo = largo >= 8 ? entero32(mensaje.constData() + 4) : 0;
                    // After such a request the client sends another message without a type byte,
                    // so the start-up state has to last one message more.
                    arranque = codigo == 80877103 || codigo == 80877104; // SSL or GSS asked first
                } else {
                    const char tipo = mensaje[0];
                    const QByteArray cuerpo = mensaje.mid(5);
                    if (tipo == 'Q') {
                        const QString texto = QString::fromUtf8(cuerpo.constData());
                        anota(texto);
                        // Only a simple query can set off the cut; the marker may stand anywhere
                        // in its text, in either case. The statement has been noted by now, even
                        // if it never reaches the server.
                        if (corte != int(Corte::Ninguno) && texto.contains(marcaDeCorte(), Qt::CaseInsensitive)) {
                            // Reading the mode and disarming are one step. TrasConfirmar passes
                            // the message on before closing; any other mode drops it.
                            corta(cliente, servidor, corte.exchange(int(Corte::Ninguno)) == int(Corte::TrasConfirmar) ? &mensaje : nullptr);
                            // corta has closed both sockets. Leaving through the end of the loop
                            // would close them again, and another thread might by then own those
                            // numbers.
                            return;
                        }
                    } else if (tipo == 'P') {
                        // The body holds the name and then the text, each ended by a zero byte.
                        // The text is noted when it is executed, not here, so a statement prepared
                        // once and run three times is noted three times.
                        const QByteArray nombre(cuerpo.constData());
                        preparadas[nombre] = QString::fromUtf8(cuerpo.constData() + nombre.size() + 1);
                    } else if (tipo == 'B') {
                        // The portal's name comes first, then the statement's. Unnamed ones share
                        // the empty name, and a new binding replaces the last.
                        const QByteArray portal(cuerpo.constData());
                        portales[portal] = QByteArray(cuerpo.constData() + portal.size() + 1);
                    } else if (tipo == 'E') {
                        anota(preparadas.value(portales.value(QByteArray(cuerpo.constData()))));
                    }
                }
                if (!escribeTodo(servidor, mensaje.constData(), mensaje.size())) {
                    seguir = false;
                    break;
                }
            }
            if (!seguir)
                break;
        }
        ::close(cliente);
        ::close(servidor);
    }

    // The cut: the program hears nothing more; the server gets the COMMIT
    // first when `confirmacion` is given, then the end of the connection,
    // and is let finish before its socket goes.
    void corta(int cliente, int servidor, const QByteArray* confirmacion)
    {
        ::shutdown(cliente, SHUT_RDWR);
        ::close(cliente);
        if (confirmacion)
            escribeTodo(servidor, confirmacion->constData(), confirmacion->size());
        ::shutdown(servidor, SHUT_WR);
        char resto[4096];
        // The server closes its side once it has dealt with what it received, so reading up to
        // that end lets the outcome settle before `cortado` turns true. The limit keeps a stuck
        // server from hanging the test.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limite) {
            pollfd p{servidor, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0 && ::recv(servidor, resto, sizeof resto, 0) <= 0)
                break;
        }
        ::close(servidor);
        cortado = true;
    }
};

PuenteCortable::PuenteCortable(const QString& origen)
    : m(std::make_unique<Estado>())
{
    m->destino = QUrl(origen);
    if (::pipe2(m->despierta, O_CLOEXEC) != 0)
        qFatal("PuenteCortable: pipe");
    m->escucha = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so that tests running side by side do not collide;
    // getsockname then tells which.
    dir.sin_port = 0;
    socklen_t largo = sizeof dir;
    if (m->escucha < 0 || ::bind(m->escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0
        || ::listen(m->escucha, 16) != 0 || ::getsockname(m->escucha, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
        qFatal("PuenteCortable: no se puede escuchar");
    m->puerto = ntohs(dir.sin_port);
    // Started last, since the thread reads the sockets set up above.
    m->aceptador = std::thread([this] { m->acepta(); });
}

PuenteCortable::~PuenteCortable()
{
    // Set before the pipe is written, so that a woken thread finds it true and leaves.
    m->fin = true;
    const char c = 0;
    [[maybe_unused]] const ssize_t n = ::write(m->despierta[1], &c, 1);
    // The accepting thread goes first: after this nobody adds to `hilos`, and the swap below takes
    // every connection thread.
    m->aceptador.join();
    std::vector<std::thread> hilos;
    {
        std::lock_guard<std::mutex> g(m->cerrojo);
        hilos.swap(m->hilos);
    }
    // Joined without holding the lock, because a connection thread may still need it to note a
    // statement before it ends.
    for (std::thread& h : hilos)
        h.join();
    ::close(m->escucha);
    ::close(m->despierta[0]);
    ::close(m->despierta[1]);
}

QString PuenteCortable::origen() const
{
    // User, password and database stay as given, so the program logs in as it would directly.
    QUrl url = m->destino;
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m->puerto);
    return url.toString();
}

void PuenteCortable::Arma(Corte corte, const QString& en)
{
    {
        std::lock_guard<std::mutex> g(m->cerrojo);
        m->marca = en;
    }
    m->cortado = false;
    // Written last because this arms the relay: a connection thread that sees it must find the new
    // marker and a cleared `cortado`.
    m->corte = int(corte);
}

void PuenteCortable::Admite(bool si)
{
    m->admite = si;
}

bool PuenteCortable::Cortado() const
{
    return m->cortado;
}

QStringList PuenteCortable::Sentencias() const
{
    std::lock_guard<std::mutex> g(m->cerrojo);
    return m->sentencias;
}

void PuenteCortable::OlvidaSentencias()
{
    std::lock_guard<std::mutex> g(m->cerrojo);
    m->sentencias.clear();
}

void FilasDeConfirmacionCortada()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("llega");
    if (!HayServidorDePrueba())
        return;
    QTest::newRow("llega") << QStringLiteral("postgresql") << true;
    QTest::newRow("no llega") << QStringLiteral("postgresql") << false;
}

void FilasDeEscrituraCortada(const QStringList& escrituras)
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("escritura");
    QTest::addColumn<QString>("en");
    QTest::addColumn<bool>("llega");
    QTest::addColumn<bool>("vuelve");
    QTest::addColumn<bool>("guardada");
    QTest::addColumn<QString>("dicho");
    if (!HayServidorDePrueba())
        return;
    const QString pg = QStringLiteral("postgresql");
    const QString confirma = QStringLiteral("COMMIT");
    const QString repita = QStringLiteral("La operación en curso no se ha grabado: repítala.");
    const QString sinSaber = QStringLiteral("no se ha podido saber si la operación en curso quedó grabada");
    const QString sinServidor = QStringLiteral("todavía no se puede recuperar");
    for (const QString& e : escrituras) {
        const auto fila = [&](const char* caso) -> QTestData& {
            // With several writes the rows would repeat their names, so each gets its write in
            // front; with a single one the case is enough.
            const QString nombre = escrituras.size() > 1 ? e + QLatin1String(": ") + QLatin1String(caso) : QString::fromUtf8(caso);
            return QTest::newRow(qPrintable(nombre)) << pg << e;
        };
        // A write that arrived without its COMMIT is lost with the session, so `guardada` is
        // false. A COMMIT that arrived counts as saved although the program heard no answer; with
        // the server gone as well, the program can only say that it does not know.
        fila("escrita sin respuesta") << e << true << true << false << repita;
        fila("confirmada sin respuesta") << confirma << true << true << true << QString();
        fila("confirmación sin llegar") << confirma << false << true << false << repita;
        fila("confirmada, servidor ido") << confirma << true << false << true << sinSaber;
        fila("escrita, servidor ido") << e << true << false << false << sinServidor;
    }
}

RespuestasConServidorDeVuelta::RespuestasConServidorDeVuelta(PuenteCortable& puente)
{
    // The answerer holds `this` and the relay by reference, so both must live until the destructor
    // removes it.
    InstalaRespuestas([this, &puente](const QString& texto, int, const QString&) {
        textos << texto;
        // The relay lets clients in again only once the question has been shown, so attempts made
        // before it, with Admite(false) in force, still fail and the question is really reached.
        if (texto.contains(kPregunta))
            puente.Admite(true); // the server is back
        return int(vbYes);
    });
}

RespuestasConServidorDeVuelta::~RespuestasConServidorDeVuelta() { InstalaRespuestas(nullptr); }
