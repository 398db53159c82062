/*
 * Runs one select put together from its parts, keeps the whole result, and works out in orden the
 * sequence in which the rows are to be listed. The rows never move: a reader takes a row number
 * from orden and passes it to Valor. The two free functions turn a single cell into an item's text
 * or into its 32-bit number.
 */
#include "ConsultaLista.h"

#include "platform/ErrorBD.h"
#include "platform/ModeloRecordset.h"
#include "platform/Objetos.h"
#include "platform/Regional.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

ConsultaLista::ConsultaLista(Conexion& conexion, const QString& columnas, const QString& tabla, const QString& restriccion,
                             const QString& campoOrden, int limite)
{
    // Both places are filled in one pass, so a "%" sequence inside columnas is not taken for a
    // placeholder.
    QString sql = QString::fromLatin1(limite > 0 ? "select %1  from %2" : "select distinct %1  from %2").arg(columnas, tabla);
    if (!restriccion.isEmpty())
        sql += QStringLiteral(" where ") + restriccion;
    sql += QStringLiteral(" order by ") + campoOrden;
    if (limite > 0)
        sql += QStringLiteral(" limit %1").arg(limite);
    filas = conexion.Consulta(sql);

    const int n = Filas();
    orden.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        orden[size_t(i)] = i;

    // Names sort as people read them: "bea" between "Ana" and "Carlos".
    const int k = int(filas.campos.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(campoOrden.trimmed())),
                                                              QRegularExpression::CaseInsensitiveOption)));
    // An order expression, or a column that was not selected, leaves the database's order
    // standing.
    if (k < 0)
        return;
    std::vector<int> conValor;
    for (int i = 0; i < n; ++i) {
        const QVariant& v = Valor(i, k);
        if (v.isNull())
            continue;
        // One value that is not text is enough to stop. Nothing is lost by leaving here, since
        // orden is written only at the very end.
        if (v.typeId() != QMetaType::QString)
            return; // numbers and dates: the database's order is right
        conValor.push_back(i);
    }
    QCollator colador{QLocale(QLocale::Spanish, QLocale::Spain)};
    colador.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<int> ordenados = conValor;
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [&](int a, int b) { return colador.compare(Valor(a, k).toString(), Valor(b, k).toString()) < 0; });
    // Sorted rows go back only into the places that held text. With rows Null, "Ana", "Carlos",
    // "bea", conValor is 1,2,3 and ordenados 1,3,2, so orden becomes 0,1,3,2.
    for (size_t j = 0; j < conValor.size(); ++j)
        orden[size_t(conValor[j])] = ordenados[j];
}

QString TextoElemento(const QVariant& valor)
{
    return ModeloRecordset::TextoValor(valor, Regional::SeparadorDecimal());
}

qint32 DatoElemento(const QVariant& valor)
{
    if (valor.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
    bool ok = false;
    double d = 0;
    if (valor.typeId() == QMetaType::QString)
        d = valor.toString().trimmed().toDouble(&ok);
    else
        d = valor.toDouble(&ok);
    // Wholeness is tested before range: 2.5 gives error 13, while 3000000000 passes here and gives
    // error 6 below.
    if (!ok || !std::isfinite(d) || d != std::floor(d))
        throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es un número entero.").arg(valor.toString()));
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        throw ErrorBD(6, QStringLiteral("Desbordamiento"));
    return qint32(d);
}
