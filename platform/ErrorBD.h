#pragma once
#include <QString>
#include <exception>

// A failed database operation: the number and the description that the
// error reporters read. Descriptions of constraint failures follow one form
// on every engine (see Conexion): "PK_<table>" for a duplicate key, and
// "(FK_<child>__<relation>)" with "padre" or "hijo" for a broken reference.
// Where the description is the program's own sentence for an engine's
// condition (a busy database, a lost server), `Detalle` keeps the engine's
// own text, which the boxes show only under their details, for support.
struct ErrorBD : std::exception {
    long Number = 0;
    QString Description;
    QString Detalle;
    ErrorBD(long numero, QString descripcion, QString detalle = {})
        : Number(numero), Description(std::move(descripcion)), Detalle(std::move(detalle))
    {
    }
    const char* what() const noexcept override { return "ErrorBD"; }
};

// The pending error of the user-interface thread, for callers that run a
// series of statements, skip errors and then decide between commit and
// rollback (HayErrorBD reads it). Conexion::EjecutaSinError sets it.
namespace Err {
long Number();
QString Description();
QString Detalle();
void Set(long numero, const QString& descripcion, const QString& detalle = {});
void Set(const ErrorBD& e);
void Clear();
}
