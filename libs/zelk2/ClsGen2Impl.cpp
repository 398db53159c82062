/*
 * Builds SQL value lists from an open recordset, computes a next number and tests whether a value
 * exists. NuevoCodigo and Busca each run one query and turn an ErrorBD into a message and a
 * fallback result, 0 or false. ConstruyeCadena has no handler, so its errors reach the caller.
 */
#include "ClsGen2Impl.h"

#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
// The program's own title: a message never names the library it comes from.
const QString kTitulo = QString::fromUtf8(TituloPrograma);

// A value in SQL's plain form: numbers with a point, whatever the regional settings.
QString textoSQL(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    // Fifteen significant digits write 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return QString::number(valor.toDouble(), 'g', 15);
    return valor.toString();
}

}

QString ClsGen2Impl::ConstruyeCadena(Recordset& Rec, const QString& strNombreCampo, bool blnCampoNumerico, bool blnSinParentesis)
{
    // Reads whatever row is current at the moment of the call, so each call has to come before the
    // MoveNext that leaves the row.
    const auto valor = [&] {
        const QString t = textoSQL(Rec.Campo(strNombreCampo));
        return blnCampoNumerico ? t : LiteralSQL(t);
    };
    QString r;
    if (!blnSinParentesis)
        r += QLatin1Char('(');
    // The first value is read without testing Eof, so Rec must stand on a row; each later value
    // then brings its own comma.
    r += valor();
    Rec.MoveNext();
    while (!Rec.Eof()) {
        r += QLatin1Char(',');
        r += valor();
        Rec.MoveNext();
    }
    if (!blnSinParentesis)
        r += QLatin1Char(')');
    return r;
}

qint32 ClsGen2Impl::NuevoCodigo(Conexion& conexion, const QString& strCampo, const QString& strTabla, const QString& strRestriccion)
{
    try {
        QString sql = QStringLiteral("select Max(%1) As NUM  from %2").arg(strCampo, strTabla);
        if (!strRestriccion.isEmpty())
            sql += QStringLiteral(" where ") + strRestriccion;
        Recordset rs(sql, conexion);
        if (rs.Bof() && rs.Eof())
            return 1;
        const QVariant num = rs.Campo(QStringLiteral("NUM"));
        // Max over no rows still returns one row, holding Null, so this is the test that gives 1
        // for an empty table.
        if (num.isNull())
            return 1;
        // Codes kept as text ("000124") count by their number.
        bool ok = false;
        const double maximo = num.typeId() == QMetaType::QString ? num.toString().trimmed().toDouble(&ok) : num.toDouble(&ok);
        if (!ok || !std::isfinite(maximo))
            throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(num.toString()));
        // Rounded and range-checked as a double, before narrowing: a maximum of 2147483647 gives
        // 2147483648 and throws instead of wrapping. A text "000124" gives 125.
        const double siguiente = std::nearbyint(maximo + 1);
        if (siguiente > std::numeric_limits<qint32>::max() || siguiente < std::numeric_limits<qint32>::min())
            throw ErrorBD(6, QStringLiteral("Desbordamiento"));
        return qint32(siguiente);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Error intentando calcular el siguiente código: %1").arg(e.Description), vbOKOnly, kTitulo, e.Detalle);
        return 0;
    }
}

bool ClsGen2Impl::Busca(Conexion& conexion, const QString& strCod, const QString& strCampo, const QString& strTabla,
                        bool blnNumerico, const QString& strRestriccion)
{
    try {
        // A text is compared as the original database did: without regard to case.
        const QString condicion = blnNumerico
            ? QStringLiteral("%1 = %2").arg(strCampo, NumeroSQL(strCod))
            : conexion.dialecto().IgualSinMayusculas(strCampo, LiteralSQL(strCod));
        // A single arg call substitutes all three texts in one pass, so a %1 inside the searched
        // value stays as typed; chained calls would replace it.
        QString sql = QStringLiteral("select %1  from %2 where %3").arg(strCampo, strTabla, condicion);
        if (!strRestriccion.isEmpty())
            sql += QStringLiteral(" and ") + strRestriccion;
        Recordset rs(sql, conexion);
        // Bof and Eof are both true only when no row came back, so a single match is enough.
        return !(rs.Bof() && rs.Eof());
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Error en búsqueda: %1").arg(e.Description), vbOKOnly, kTitulo, e.Detalle);
        return false;
    }
}
