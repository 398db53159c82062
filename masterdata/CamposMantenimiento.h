#pragma once
// Short ways of writing the boxes of a maintenance screen's design.
#include "masterdata/DisenoMantenimiento.h"

inline CampoMantenimiento Obligatorio(int indice, const QString& columna, const QString& titulo, int ancho,
                                      TipoCampo tipo = TipoCampo::Texto)
{
    CampoMantenimiento c;
    c.clase = CampoMantenimiento::Obligatorio;
    c.indice = indice;
    c.columna = columna;
    c.titulo = titulo;
    c.ancho = ancho;
    c.tipo = tipo;
    return c;
}

inline CampoMantenimiento Opcional(int indice, const QString& columna, const QString& titulo, int ancho,
                                   TipoCampo tipo = TipoCampo::Texto)
{
    CampoMantenimiento c = Obligatorio(indice, columna, titulo, ancho, tipo);
    c.clase = CampoMantenimiento::Opcional;
    return c;
}

// The town and province lists of the party screens, found in their tables
// as the user types.
inline CampoMantenimiento ListaNombres(const QString& control, const QString& columna, const QString& titulo,
                                       const QString& tabla, int ancho)
{
    CampoMantenimiento c;
    c.ancho = ancho;
    c.clase = CampoMantenimiento::Combo;
    c.nombreControl = control;
    c.columna = columna;
    c.titulo = titulo;
    c.tablaLista = tabla;
    return c;
}

inline CampoMantenimiento CasillaBaja()
{
    CampoMantenimiento c;
    c.clase = CampoMantenimiento::Casilla;
    c.nombreControl = QStringLiteral("ChkBaja");
    c.columna = QStringLiteral("BAJA");
    c.titulo = QStringLiteral("Baja");
    c.tipo = TipoCampo::Casilla;
    return c;
}

inline CampoMantenimiento ConAviso(CampoMantenimiento c, const QString& aviso, bool minusculas = false)
{
    c.avisoRepetido = aviso;
    c.minusculas = minusculas;
    return c;
}

// A list of names that are their own key (towns, provinces): one required
// box, every row listed by name, new names only.
inline DisenoMantenimiento DisenoListaNombres(const QString& pantalla, const QString& tabla, const QString& columna,
                                              const QString& titulo, int ancho)
{
    DisenoMantenimiento d;
    d.pantalla = pantalla;
    d.tabla = tabla;
    d.campos = {Obligatorio(0, columna, titulo, ancho)};
    d.columnas = {{titulo, columna}};
    d.ordenFijo = columna;
    d.limitaFilas = false;
    d.ordenable = false;
    d.exigeClave = true;
    d.faltanDatos = QStringLiteral(" está vacío. Los únicos campos que pueden quedar vacíos son los de color azul.");
    d.claveRepetidaSinIcono = true;
    d.soloInserta = true;
    return d;
}
