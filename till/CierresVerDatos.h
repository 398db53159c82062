#pragma once
// The stored till closings of one till as the closings browser lists them:
// the list between two days and its sums. Data code; no widgets.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Conexion;
class Dialecto;

struct FiltroCierres {
    int numCaja = 0;
    QDate desde;                        // both days inclusive, whatever the time
    QDate hasta;
    std::optional<qint64> formaPago;    // one payment method, or all
};

// FECHA, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA and DESCUADRE
// (CAJA - TOTAL: positive when more was counted than expected), ordered by
// FECHA and the method's name.
QString SqlCierres(const Dialecto& d, const FiltroCierres& f);

// The six sums of the listed rows, in the list's column order, as the totals
// show them: "#,##0.00", "0,00" too when nothing is listed. Throws ErrorBD.
QStringList SumasCierres(Conexion& c, const FiltroCierres& f);

// The text that names one stored closing to its printing: its FECHA as
// stored, in the regional short date and the time with seconds.
QString TextoCierreGuardado(const QDateTime& fecha);
