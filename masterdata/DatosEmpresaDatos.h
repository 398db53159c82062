#pragma once
// The shop's own data: the one row of DATOS_EMPRESA that tickets, closings
// and invoices print at their head.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Conexion;

inline constexpr int NumCamposEmpresa = 11;
using CamposEmpresa = std::array<QString, NumCamposEmpresa>;

// NOMBRE, DESCRIPCION, CIF, DIRECCION, LOCALIDAD, COD_POSTAL, PROVINCIA,
// TLFN, FAX, EMAIL, WEB: the boxes of the company screen in index order.
const QStringList& ColumnasEmpresa();

// The first row, Null as ""; nullopt when the table has none. Throws ErrorBD.
std::optional<CamposEmpresa> LeeCamposEmpresa(Conexion& conexion);

// The insert (table empty at load) or the update of every row. Texts go in
// exactly as typed; an empty box is Null, except the name, which is stored
// as the empty text because what prints it expects a text.
QString SentenciaDatosEmpresa(const CamposEmpresa& campos, bool insertar);

// Runs that statement: an insert when the table has no row now, otherwise
// the update of every row. Throws ErrorBD.
void GrabaDatosEmpresa(Conexion& conexion, const CamposEmpresa& campos);
