/*
 * Reads and writes the company's row as an array of texts in which position i belongs to column i
 * of ColumnasEmpresa. Loading, building the statement and saving all depend on that shared order.
 */
#include "masterdata/DatosEmpresaDatos.h"

#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Transaccion.h"
#include "core/FilaUnica.h"

namespace {
const QString kTabla = QStringLiteral("DATOS_EMPRESA");
}

const QStringList& ColumnasEmpresa()
{
    // The loops run to NumCamposEmpresa and index this list, so its eleven names and that constant
    // have to change together.
    static const QStringList columnas{"NOMBRE", "DESCRIPCION", "CIF", "DIRECCION", "LOCALIDAD", "COD_POSTAL",
                                      "PROVINCIA", "TLFN", "FAX", "EMAIL", "WEB"};
    return columnas;
}

std::optional<CamposEmpresa> LeeCamposEmpresa(Conexion& conexion)
{
    const auto fila = LeeFilaUnica(conexion, kTabla);
    if (!fila)
        return std::nullopt;
    CamposEmpresa campos;
    for (int i = 0; i < NumCamposEmpresa; ++i) {
        const QVariant v = fila->value(ColumnasEmpresa().at(i));
        campos[size_t(i)] = v.isNull() ? QString() : v.toString();
    }
    return campos;
}

QString SentenciaDatosEmpresa(const CamposEmpresa& campos, bool insertar)
{
    QStringList literales;
    literales << LiteralSQL(campos[0]); // the name is never Null
    for (int i = 1; i < NumCamposEmpresa; ++i)
        literales << TextoSQL(campos[size_t(i)]);
    return SentenciaFilaUnica(kTabla, ColumnasEmpresa(), literales, insertar);
}

void GrabaDatosEmpresa(Conexion& conexion, const CamposEmpresa& campos)
{
    Transaccion t(conexion);
    // Whether a row exists is asked inside the transaction, at the moment of saving. If the
    // statement throws, Confirma is not reached.
    conexion.Execute(SentenciaDatosEmpresa(campos, SinFilaUnica(conexion, kTabla)));
    t.Confirma();
}
