#pragma once
// What one maintenance screen is: its table, key, boxes, grid columns,
// messages and the few points where it departs from the common behaviour.
// MantenimientoFrm builds the screen from it.
#include "masterdata/MantenimientoDatos.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CampoMantenimiento {
    enum Clase { Obligatorio, Opcional, Combo, Casilla };
    Clase clase = Obligatorio;
    int indice = 0;         // TxtOb(i) or TxtPres(i); unused for combos and check boxes
    QString columna;        // the Tag
    QString titulo;         // the caption beside it
    int ancho = 0;          // the column's width: the box's maximum length (a list's: of a name added to it)
    TipoCampo tipo = TipoCampo::Texto;
    bool soloDigitos = false;    // key filter of a number kept as text (postcode)
    bool minusculas = false;     // turned to lower case on leaving (e-mail)
    bool variasLineas = false;   // an optional text of several lines (comments)
    QString avisoRepetido;       // said when a new row repeats the value ("Ese CIF ya existe.")
    bool avisaEditando = false;  // ...and when an edited row does
    bool otraFila = false;       // ...counting only rows of another key
    QString nombreControl;       // combos and check boxes: CmbLocalidad, ChkBaja...
    QString tablaLista;          // combos: the table whose names the list finds as the user types
};

struct ColumnaGrid {
    QString titulo;
    QString columna;
    // Numbers shown through a mask of the regional formatter ("#,##0.00");
    // no mask: the column as it comes.
    QString mascara = {};
    // The screen's own alignment; none: the grid's rule by field name
    // (ConfiguraGrid), or right for a masked number.
    Qt::Alignment alineacion = {};
};

struct DisenoMantenimiento {
    QString pantalla;     // the class name: the screen's objectName
    QString tabla;
    QString restriccion;  // rows the screen never shows ("COD_DEPENDIENTE > 0")
    QString ordenFijo;    // an order of its own instead of the key's
    bool limitaFilas = true;  // the row limit of the settings applies
    bool ordenable = true;    // a header click sorts
    // The key column sorts as stored (its own index serves it) rather than
    // ignoring case: codes, not names.
    bool claveEnSuOrden = false;
    QList<CampoMantenimiento> campos;   // TxtOb(0) first: the key
    QList<ColumnaGrid> columnas;
    // Rows whose numeric key is at most this are built in: neither edited nor deleted.
    int protegidasHasta = -1;
    QString noSePuedeEditar, noSePuedeBorrar;
    QString claveReservada, mensajeClaveReservada; // a key refused as new ("0")
    // The end of the "Faltan datos" message, and whether the key box is checked too.
    QString faltanDatos = QStringLiteral(" está vacío. Ningún campo amarillo puede quedar vacío.");
    bool exigeClave = false;
    bool claveRepetidaSinIcono = false;
    bool anadeLocalidad = false;   // the "N" button beside the town list
    QString columnaHoy;            // a date box given today's date by Nuevo
    // The withdrawal date (FECHA_BAJA) shows only while BAJA is ticked.
    bool fechaBajaConCasilla = false;
    // After a save the screen shows the rows of its query again (no reload
    // on the new row only), and an edit writes nothing (its only box is the key).
    bool soloInserta = false;
    // Columns that other work changes while a row is being edited (a sale or a
    // receipt moves the stock, a price run the price): an edit writes one only
    // when its control was typed over or given a new value, never the value it
    // only showed, which would undo that work.
    QStringList soloSiTecleadas;
    int paginaAyuda = 2; // the help page F1 opens
    QString ayudaImprimir;   // the "Imprimir" button's own tool tip, when it has one

    const CampoMantenimiento& clave() const { return campos.first(); }
    bool claveNumerica() const { return clave().tipo == TipoCampo::Entero; }
};
