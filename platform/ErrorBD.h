#pragma once
#include <QString>
#include <exception>

// A failed database operation: the number and the description that the
// error reporters read. Descriptions of constraint failures follow one form
// on every engine (see Conexion): "PK_<table>" for a duplicate key, and
// "(FK_<child>__<relation>)" with "padre" or "hijo" for a broken reference.
struct ErrorBD : std::exception {
    long Number = 0;
    QString Description;
    ErrorBD(long numero, QString descripcion) : Number(numero), Description(std::move(descripcion)) {}
    const char* what() const noexcept override { return "ErrorBD"; }
};

// The pending error of the user-interface thread, for callers that run a
// series of statements, skip errors and then decide between commit and
// rollback (HayErrorBD reads it). Conexion::EjecutaSinError sets it.
namespace Err {
long Number();
QString Description();
void Set(long numero, const QString& descripcion);
void Set(const ErrorBD& e);
void Clear();
}
