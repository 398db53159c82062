#pragma once
// Customers and suppliers keep the same kind of row: a code, a name, a tax
// id, dates, an address and contact boxes, the town and province lists and
// the withdrawal tick. They differ in their table, name columns and messages.
#include "masterdata/DisenoMantenimiento.h"

struct Tercero {
    QString pantalla, tabla, clave;
    QString columnaNombre, tituloNombre, avisoNombre; // APELLIDOS / RAZON_SOCIAL
    int anchoNombre = 0;
    bool conNombrePila = false;                       // customers have a first name too
};

DisenoMantenimiento DisenoTercero(const Tercero& t);
