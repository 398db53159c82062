// The program side of the crash test: the real sale screen on the database
// given, driven by commands read from standard input, one per line, so that
// the test can kill it at a known point and start it again.
//
//   ventas_hijo <database> [<year>]
//   L <code> <quantity>   rings up a line with the keys; answers "OK"
//   P <code> <quantity>   the same, but stops for good inside the line's
//                         transaction, just before its stock move ("DENTRO";
//                         SQLite only: on a server the test holds the row instead)
//   S                     leaves with Esc and ends
//
// It prints "ABIERTO <ticket number>" once the screen is open, and every
// message box as "MSG <text>" (answered with its first button).
#include "core/ConfiguracionAplicacion.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "sales/VentasFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool g_pausaEnStock = false;

void escribe(const QString& linea)
{
    std::printf("%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}

int traza(unsigned, void*, void*, void* x)
{
    const char* sql = static_cast<const char*>(x);
    if (g_pausaEnStock && sql && qstrncmp(sql, "update ARTICULOS   set STOCK = STOCK", 36) == 0) {
        escribe(QStringLiteral("DENTRO"));
        for (;;)
            pause();
    }
    return 0;
}

void instalaTraza()
{
    const QVariant h = gConexion->baseDatos().driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        sqlite3_trace_v2(*static_cast<sqlite3* const*>(h.data()), SQLITE_TRACE_STMT, traza, nullptr);
}

QLineEdit* caja(VentasFrm& w, int indice)
{
    for (QLineEdit* c : w.findChild<QGroupBox*>("FraCab")->findChildren<QLineEdit*>("TxtOb"))
        if (c->property("Index").toInt() == indice)
            return c;
    return nullptr;
}

void anota(VentasFrm& w, const QString& codigo, const QString& cantidad)
{
    QLineEdit* c = caja(w, 0);
    c->setFocus();
    QTest::keyClicks(c, codigo);
    QTest::keyClick(c, Qt::Key_Return);
    QWidget* siguiente = w.focusWidget();
    QTest::keyClicks(siguiente, cantidad);
    QTest::keyClick(siguiente, Qt::Key_Return);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    InstalaRespuestas([](const QString& texto, int botones, const QString&) {
        escribe(QStringLiteral("MSG ") + texto);
        return (botones & 0x7) == vbYesNo ? vbYes : vbOK;
    });
    gConexion = std::make_unique<Conexion>();
    gConexion->Open(QString::fromLocal8Bit(argv[1]));
    gbytNumCaja = 1;
    gintCantidadVentaDefecto = 1;
    Reloj::Fija(QDateTime(QDate(argc > 2 ? atoi(argv[2]) : 2026, 3, 10), QTime(10, 0)));
    instalaTraza();

    VentasFrm w;
    w.show();
    if (!w.TicketAbierto() || !QTest::qWaitForWindowActive(&w))
        return 3;
    escribe(QStringLiteral("ABIERTO %1").arg(w.mlngNumTic));

    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList partes = QString::fromStdString(linea).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        if (partes[0] == QLatin1String("S")) {
            QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
            break;
        }
        if (partes.size() == 3 && (partes[0] == QLatin1String("L") || partes[0] == QLatin1String("P"))) {
            g_pausaEnStock = partes[0] == QLatin1String("P");
            anota(w, partes[1], partes[2]);
            escribe(QStringLiteral("OK"));
        }
    }
    gConexion.reset();
    return 0;
}
