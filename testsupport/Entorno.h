#pragma once
#include "platform/Conexion.h"
#include "platform/Mensajes.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Answers every message box and input box of the program while alive, and
// records what was asked. Planned answers are used in order; when none is
// left a box gets its first button (OK, Yes, Abort, Retry) and an input box
// its default.
class GuionMensajes {
public:
    GuionMensajes();
    ~GuionMensajes();
    void Responde(int respuesta) { m_respuestas << respuesta; }
    void Escribe(const QString& texto) { m_entradas << texto; }

    QStringList textos;  // every message text, in order
    QList<int> botones;  // their buttons and icons
    QStringList titulos; // their titles
    QStringList detalles; // their details (empty when they have none)
    QStringList preguntas; // every input-box prompt

private:
    QList<int> m_respuestas;
    QStringList m_entradas;
};

// A program folder of its own in a temporary directory, with its own settings
// store and regional settings, so that nothing touches the user's own.
class EntornoPrueba {
public:
    EntornoPrueba();
    ~EntornoPrueba();
    QString carpeta() const; // ends in "/"
private:
    QTemporaryDir m_dir;
};

// The engines the database tests run on: SQLite always, PostgreSQL when
// TORVANELA_TEST_PG holds a server URL. In CI a missing server is a failure.
QStringList MotoresDePrueba();

// A new empty database on an engine ("sqlite" or "postgresql"), dropped when
// the object goes. For SQLite the file lives in the given folder.
class BaseDatosPrueba {
public:
    BaseDatosPrueba(const QString& motor, const QString& carpeta, const QString& archivo = QStringLiteral("Torvanela.mdb"));
    ~BaseDatosPrueba();
    Conexion& conexion() { return *m_conexion; }
    QString origen() const { return m_origen; } // what Conexion::Open takes
    bool valida() const { return m_conexion && m_conexion->State() == Conexion::Abierta; }
private:
    std::unique_ptr<Conexion> m_conexion;
    QString m_origen;
    QString m_nombrePg;
};

// Adds one QTest data row per engine; the column must be named "motor".
void FilasPorMotor();
// The server's row alone (column "motor"), for what only a server has (a
// session that can be lost, types of its own): without a server the function
// is skipped, and in CI that is a failure.
void FilaDelServidor();
// For a data function whose rows all need the server: true when there is one;
// otherwise the function is skipped ("sin servidor PostgreSQL"), or fails in CI.
bool HayServidorDePrueba();
// The rows of a test run on every engine with and without one case: the
// columns "motor" and `caso` (a bool), the rows "<engine> <sin>" (false) and
// "<engine> <con>" (true).
void FilasPorMotorYCaso(const char* caso, const char* sin, const char* con);

// Makes the database itself refuse a write, as a full disk or a lost server
// would, so that a test sees the program's failure path: every `suceso`
// ("INSERT", "UPDATE", "UPDATE OF STOCK"...) on `tabla` fails with `mensaje`;
// `cuando`, if given, limits it to the rows it holds (a condition on OLD/NEW).
void fallaAlEscribir(Conexion& c, const QString& motor, const QString& tabla, const QString& suceso,
                     const QString& mensaje, const QString& cuando = {});
