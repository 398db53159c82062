#pragma once
// The data side of the maintenance screens: the statements that load, find
// and save one row of a master table. It knows no widget: the screen hands
// in the texts of its boxes with the kind of each column.
#include "platform/Conexion.h"

#include <QList>
#include <QString>
#include <QStringList>

// How a column's typed text becomes an SQL literal.
enum class TipoCampo {
    Texto,   // between apostrophes, apostrophes doubled
    Entero,  // a whole number, checked before it goes in unquoted
    Numero,  // a regional decimal number ("21,5"), checked, to two decimals
    Fecha,   // day/month/year ("07/03/2026", "7/3/26"), written as the engine's date
    Casilla, // 'S' for "S", otherwise 'N'
};

struct ValorCampo {
    QString columna;
    QString texto;
    TipoCampo tipo = TipoCampo::Texto;
};

// Whether a typed text is a whole number that a 32-bit integer column holds.
bool EnteroDeColumna(const QString& texto);

// The literal of a typed value: Null for an empty text (but a check box,
// which is 'S' or 'N'). Throws ErrorBD 13 for a number or a date that does
// not read as one (a whole number a 32-bit column does not hold included),
// so nothing unchecked reaches the SQL.
QString LiteralCampo(const ValorCampo& valor, const Dialecto& dialecto);

// One row to save: the key, the required columns (written in the insert or
// update itself) and the optional ones (each in an update of its own, in
// order, an empty one as Null).
struct RegistroMantenimiento {
    QString tabla;
    ValorCampo clave;
    bool insertando = false;
    QList<ValorCampo> obligatorios;
    QList<ValorCampo> opcionales;
};

QStringList SentenciasGrabar(const RegistroMantenimiento& registro, const Dialecto& dialecto);

// Runs the statements, and then `ademas`, in one transaction: all of them or none. Throws ErrorBD
// with the first failure, after the rollback; also when an edited row is no longer there.
void GrabaRegistro(Conexion& conexion, const RegistroMantenimiento& registro, const QStringList& ademas = {});

// "select * from <tabla> [where <restriccion>] [<condicion>] order by <orden>":
// the condition of the find dialog follows the restriction ("and ...") or
// stands alone ("where ...").
QString SqlMantenimiento(const QString& tabla, const QString& restriccion, const QString& condicion, const QString& orden);
