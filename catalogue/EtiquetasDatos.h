#pragma once
// The label queue IMPRESION_COD_BARRA (article code and number of labels,
// no key, shared by every till) and the sheet layout of the installation.
// Each change is one statement of its own, as tills share the queue: adding
// a group queues all its articles or none.
// Every function throws ErrorBD.
#include <QString>
#include <optional>

class Conexion;

// A sheet of labels: rows and columns of cells of width × height cm.
struct DisenoHoja {
    int filas = 0;
    int columnas = 0;
    double ancho = 0;
    double alto = 0;
};

// The layout in PARAMETROS; nothing when there is no row or a value of it is
// Null (the installation has not configured its labels).
std::optional<DisenoHoja> LeeDisenoHoja(Conexion& c);

// The queue as listed and printed: its rows joined to their articles (a row
// whose article is gone is neither listed nor printed), ordered by code.
QString SqlColaEtiquetas();
// Every article, for the list to add from.
QString SqlArticulosEtiquetas();

// Adds `cantidad` labels of each article matching `condicion`, one row per
// article, in one statement; returns how many articles were added.
int AnadeEtiquetas(Conexion& c, const QString& condicion, int cantidad);
void AnadeEtiqueta(Conexion& c, const QString& codigo, int cantidad);
// Every queue row of the article takes the new quantity.
void CambiaCantidadEtiquetas(Conexion& c, const QString& codigo, int cantidad);
// Removes the rows of that article with that quantity.
void QuitaEtiquetas(Conexion& c, const QString& codigo, int cantidad);
void VaciaEtiquetas(Conexion& c);

// The labels queued (rows of deleted articles included).
qint64 TotalEtiquetas(Conexion& c);
// Sheets the labels fill, as a fraction to two decimals; 0 without a sheet.
double PaginasEtiquetas(qint64 total, int porHoja);
