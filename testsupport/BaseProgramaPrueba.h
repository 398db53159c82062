#pragma once
// A program folder of its own and a fresh database with the program's schema
// on one engine, the program's connection (gConexion) open on it while the
// object lives. Header only: the schema is the program's own code, which the
// support library does not link.
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "testsupport/Entorno.h"

#include <memory>

struct BaseProgramaPrueba {
    EntornoPrueba entorno;
    BaseDatosPrueba bd;

    explicit BaseProgramaPrueba(const QString& motor)
        : bd(motor, entorno.carpeta())
    {
        CreaEsquema(bd.conexion());
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd.origen());
    }
    ~BaseProgramaPrueba() { gConexion.reset(); }
    BaseProgramaPrueba(const BaseProgramaPrueba&) = delete;
    BaseProgramaPrueba& operator=(const BaseProgramaPrueba&) = delete;
};
