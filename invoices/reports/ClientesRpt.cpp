/*
 * Builds the whole listing at construction: a page header with title and captions, one detail line
 * per row and a page footer. One table of ten columns drives both captions and fields, so each
 * pair shares its edges, and an entry's position in that table is also the query column it prints.
 */
#include "invoices/reports/ClientesRpt.h"

#include "invoices/reports/PiezasInforme.h"

using namespace PiezasInforme;

ClientesRpt::ClientesRpt()
{
    using T = SeccionInforme::Tipo;
    papelMm = QSizeF(297, 210);
    margenesMm = QMarginsF(5, 10, 5, 10);
    auto& pag = AnadeSeccion(T::CabeceraPagina, QStringLiteral("Section2"), 1155);
    Texto(*this, pag, QStringLiteral("TxtTitulo"), QStringLiteral("Listado de Clientes"), 57, 16074, 171, Arial(18, true), A::Centro);
    const FuentePagina h = Arial(8, true), n = Arial(8);
    struct Col { const char* cabecera; const char* nombreCab; const char* nombreCampo; int izq, der; };
    // Edges are in twips with a gap of 57 between neighbours: FldCodigo ends at 741 and
    // FldApellidos starts at 798. The order must follow the query's columns.
    const Col columnas[] = {{"CODIGO", "", "FldCodigo", 57, 741},
                            {"APELLIDOS", "TxtApellidos", "FldApellidos", 798, 4104},
                            {"NOMBRE", "TxtNombre", "FldNombre", 4161, 5472},
                            {"CIF", "TxtCIF", "FldCIF", 5529, 6441},
                            // The address gives up a little, so that a whole
                            // dd/mm/yyyy date fits under F.ALTA.
                            {"DIRECCION", "", "FldDireccion", 6498, 10174},
                            {"LOCALIDAD", "", "FldLocalidad", 10231, 11485},
                            {"PROVINCIA", "", "FldProvincia", 11542, 12625},
                            {"TELEFONO", "", "FldTelefono", 12682, 13879},
                            {"FAX", "", "FldFax", 13936, 15133},
                            {"F.ALTA", "", "FldFechaAlta", 15190, 16188}};
    auto& det = AnadeSeccion(T::Detalle, QStringLiteral("Section3"), 182);
    int i = 0;
    // Two columns are treated apart by position: 3, the tax id, may shrink its type, and 9, the
    // date, is formatted and centred. Inserting a column before them means changing those numbers.
    for (const Col& c : columnas) {
        Texto(*this, pag, QLatin1String(c.nombreCab), QString::fromUtf8(c.cabecera), c.izq, c.der, 912, h);
        // The whole stored tax id shows, however long: in smaller type when
        // it is wider than its column.
        Campo(*this, det, QLatin1String(c.nombreCampo), i, c.izq, c.der, 0, n, i == 9 ? QStringLiteral("dd/mm/yyyy") : QString(),
              i == 9 ? std::optional<A>(A::Centro) : std::optional<A>(A::Izquierda))
            .encoge = i == 3;
        ++i;
    }
    auto& pp = AnadeSeccion(T::PiePagina, QStringLiteral("Section5"), 399);
    PiePagina(*this, pp, 171, 10, 57, 14820, 15447, 15618);
}
