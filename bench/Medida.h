#pragma once
// What the benches that time the program's own code against the bare
// statements it amounts to share: the start (program folder, plugin, silent
// message boxes, separators, clock), a fresh database per engine, the clock
// in milliseconds and the verdict on messages seen while measuring.
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/ObjetosSoporte.h"
#include "platform/ErrorBD.h"
#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProcesoHijo.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using Cronometro = std::chrono::steady_clock;

// Message boxes and failed statements seen while measuring: any one spoils
// the figures.
inline int g_mensajes = 0;

inline double MsDesde(Cronometro::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Cronometro::now() - t0).count();
}

// The middle one of several timings of the same thing.
inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A new database on one engine with the program's schema, and the program's
// connection (gConexion) open on it while the object lives. When the engine
// is not there it says so and stays invalid.
class BaseMedida {
public:
    explicit BaseMedida(const QString& motor)
        : m_bd(motor, m_entorno.carpeta())
    {
        if (!m_bd.valida()) {
            std::printf("%-10s  no disponible\n", qPrintable(motor));
            return;
        }
        CreaEsquema(m_bd.conexion());
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(m_bd.origen());
    }
    ~BaseMedida() { gConexion.reset(); }
    BaseMedida(const BaseMedida&) = delete;
    BaseMedida& operator=(const BaseMedida&) = delete;

    bool valida() const { return m_bd.valida(); }
    QString origen() const { return m_bd.origen(); }

private:
    EntornoPrueba m_entorno;
    BaseDatosPrueba m_bd;
};

// Every message box answered OK, written to standard error and counted.
inline void CuentaMensajes()
{
    InstalaRespuestas([](const QString& texto, int, const QString&) {
        ++g_mensajes;
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(texto));
        return int(vbOK);
    });
}

// The program folder of the build (unless TORVANELA_PROGRAMA names one), its
// plugin loaded once from there, every message box answered OK and counted,
// Spanish separators and a fixed clock. False when the plugin is missing.
inline bool PreparaMedida(const QCoreApplication&)
{
    if (qEnvironmentVariableIsEmpty("TORVANELA_PROGRAMA"))
        qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaProgramaCompilada()));
    if (!Gen2()) // loaded once from the build's program folder, before the bench points it elsewhere
        return false;
    CuentaMensajes();
    Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
    Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    return true;
}

// Measures on every engine at hand; a database error stops that engine and
// counts as a message. The exit status: 1 when anything spoilt the figures.
inline int MideEnCadaMotor(const std::function<void(const QString&)>& mide)
{
    // MEDIDA_MOTOR names one engine, for figures of a process of its own.
    const QString solo = qEnvironmentVariable("MEDIDA_MOTOR");
    for (const QString& motor : MotoresDePrueba()) {
        if (!solo.isEmpty() && motor != solo)
            continue;
        try {
            mide(motor);
        } catch (const ErrorBD& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(motor), qPrintable(e.Description));
            ++g_mensajes;
        }
    }
    if (g_mensajes)
        std::printf("¡%d mensajes durante la medida! Las cifras no valen.\n", g_mensajes);
    return g_mensajes ? 1 : 0;
}
