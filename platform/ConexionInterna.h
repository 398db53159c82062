#pragma once
// What the files of the connection share (Conexion.h names them): not for
// use outside them and their tests.
#include "Conexion.h"

#include <QString>
#include <QVariant>
#include <memory>

class QSqlError;

// Error translation (ConexionErrores.cpp).
ErrorBD conExplicacion(Motor motor, const QString& nativo, const QString& texto, long numero);
bool codigoDePerdida(const QString& nativo);
QString explicaCondicion(Motor motor, const QString& nativo);
QString detalleMotor(const QString& nativo, const QString& texto);
bool tieneControl(const QString& sql);
extern const QString kTextoConControl;
bool valorConNul(const QVariant& valor);
ErrorBD perdidaEnCurso(const QSqlError& error);
ErrorBD resultadoIncierto(const QSqlError& error);

// The foreign-key description (ConexionRelacion.cpp): what a write names.
struct Destino {
    QString operacion; // INSERT, UPDATE, DELETE or empty
    QString tabla;     // upper case
};
Destino destinoDe(const QString& sql);
QString textoRelacion(const QString& restriccion, bool faltaPadre, const QString& tabla);

// Statement sorting (ConexionAlcance.cpp).
// What a statement run on its own leaves behind, which says what may be done
// with it when its answer is lost with the session.
enum class Alcance {
    Sesion,         // nothing past its session (a read, a session's setting or lock, BEGIN): run again on a new one
    Datos,          // it may change stored data: run in a transaction of its own, whose COMMIT is asked about
    SinTransaccion, // it may change stored data and cannot run in a transaction: never run twice
};
Alcance alcanceDe(const QString& sql);

// Sesion inside a transaction (its COMMIT is what is asked about) and on
// SQLite, where no answer is lost apart from its statement.
Alcance alcanceSinTransaccion(const Conexion& c, const QString& sql);

// The transaction and its COMMIT (ConexionConfirmacion.cpp).
extern const QString kTransaccionPerdida;

// The wait for the file another till holds (ConexionEspera.cpp): waits up
// to Conexion::EsperaBloqueoMs, with a notice once it passes a second.
struct sqlite3;
void EsperaFicheroOcupado(sqlite3* manejador, std::shared_ptr<EsperaFichero>& espera);
// Takes the notice down once the statement that waited has gone through.
void TerminaEsperaFichero(const std::shared_ptr<EsperaFichero>& espera);
