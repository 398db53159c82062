/*
 * Lays out the invoice from one table in which every piece carries two sets of measures, one per
 * paper size; the constructor picks a set and creates the same named objects either way. Those
 * names are the contract with the code that fills in the texts, and the methods here look objects
 * up by them too. The logo is read later, when the report header is formatted. DesglosaTotales is
 * an optional step after construction that opens a gap in the totals section and fills it with one
 * row per tax rate.
 */
#include "invoices/reports/FacturaRpt.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/Mensajes.h"

#include <QImageReader>

namespace {

using A = LienzoPagina::Alineacion;
using K = ObjetoInforme::Clase;
using S = SeccionInforme::Tipo;

// Ninguna marks the pieces that print no text: boxes, lines and the picture.
enum class Fuente { Ninguna, Normal, Negrita, Times };
// Position and size are in twips. A line has a width or a height of 0, which makes it vertical or
// horizontal; pieces without text have 0 points.
struct Medida {
    int x, y, ancho, alto;
    double puntos;
    Fuente estilo;
    std::optional<A> alineacion;
};
struct Pieza {
    const char* nombre;
    // Counted from 1, as in the names Section1 to Section5; the constructor subtracts 1 to index
    // its array.
    int seccion; // 1 to 5
    K clase;
    // Does two jobs: the wording of a text, or the number format of a field, as with "#,##0.00"
    // for Field4. Boxes, lines and the picture leave it empty.
    const char* texto;
    // Index into the five columns of a ticket line, or -1 for a piece that takes nothing from the
    // rows.
    int columna; // fields
    // Measures for the A4 page, followed by those for the small one. A change to a piece usually
    // has to be made in both.
    Medida completa;
    Medida corta;
};

constexpr auto L = A::Izquierda;
constexpr auto C = A::Centro;
constexpr auto R = A::Derecha;
constexpr std::nullopt_t D = std::nullopt; // the kind's default: texts left, numbers right
constexpr Fuente N = Fuente::Normal, B = Fuente::Negrita, X = Fuente::Ninguna;

// Positions in twips inside each section, from the left margin.
const Pieza kPiezas[] = {
    {"Text1", 2, K::Texto, "COD. ARTÍCULO", -1, {57, 171, 1824, 190, 9, B, L}, {57, 171, 1425, 190, 8, B, L}},
    {"Text2", 2, K::Texto, "DESCRIPCIÓN", -1, {1938, 171, 5415, 190, 9, B, L}, {1539, 171, 3591, 190, 8, B, L}},
    {"Text3", 2, K::Texto, "CTD", -1, {7410, 171, 570, 190, 9, B, R}, {5187, 171, 399, 190, 8, B, R}},
    {"Text10", 2, K::Texto, "PRECIO", -1, {8037, 171, 969, 190, 9, B, R}, {5643, 171, 741, 190, 8, B, R}},
    {"Text31", 2, K::Texto, "IMPORTE", -1, {9063, 171, 1026, 190, 9, B, R}, {6441, 171, 798, 190, 8, B, R}},
    {"Field6", 5, K::Campo, "", -1, {9120, 57, 399, 228, 10, N, R}, {6213, 57, 399, 171, 8, N, R}},
    {"Text11", 5, K::Texto, "/", -1, {9576, 57, 114, 226, 10, Fuente::Times, D}, {6669, 57, 114, 171, 8, N, D}},
    {"Field13", 5, K::Campo, "", -1, {9747, 57, 399, 230, 10, N, L}, {6840, 57, 399, 171, 8, N, L}},
    {"TxtTitulo", 1, K::Texto, "Factura", -1, {114, 0, 9975, 399, 18, N, C}, {114, 0, 7182, 399, 18, N, C}},
    {"TxtEmisor", 1, K::Texto, "Emisor:", -1, {114, 627, 969, 213, 8, B, L}, {114, 627, 969, 213, 8, B, L}},
    {"TxtCliente", 1, K::Texto, "Cliente:", -1, {5187, 627, 969, 213, 8, B, L}, {3762, 627, 969, 213, 8, B, L}},
    {"PicLogo", 1, K::Imagen, "", -1, {57, 513, 5016, 1710, 0, X, D}, {114, 528, 3534, 1710, 0, X, D}},
    {"TxtProv1", 1, K::Texto, "Proveedor", -1, {114, 912, 4902, 213, 10, N, C}, {114, 912, 3477, 213, 8, N, L}},
    {"TxtProv2", 1, K::Texto, "Proveedor", -1, {114, 1140, 4902, 213, 10, N, C}, {114, 1140, 3477, 213, 8, N, L}},
    {"TxtProv3", 1, K::Texto, "Proveedor", -1, {114, 1368, 4902, 213, 10, N, C}, {114, 1368, 3477, 213, 8, N, L}},
    {"TxtProv4", 1, K::Texto, "Proveedor", -1, {114, 1596, 4902, 213, 10, N, C}, {114, 1596, 3477, 213, 8, N, L}},
    {"TxtProv5", 1, K::Texto, "Proveedor", -1, {114, 1824, 4902, 213, 10, N, C}, {114, 1824, 3477, 213, 8, N, L}},
    {"TxtCli1", 1, K::Texto, "Cliente", -1, {5187, 912, 4902, 213, 10, N, C}, {3762, 912, 3477, 213, 8, N, L}},
    {"TxtCli2", 1, K::Texto, "Cliente", -1, {5187, 1140, 4902, 213, 10, N, C}, {3762, 1140, 3477, 213, 8, N, L}},
    {"TxtCli3", 1, K::Texto, "Cliente", -1, {5187, 1368, 4902, 213, 10, N, C}, {3762, 1368, 3477, 213, 8, N, L}},
    {"TxtCli4", 1, K::Texto, "Cliente", -1, {5187, 1596, 4902, 213, 10, N, C}, {3762, 1596, 3477, 213, 8, N, L}},
    {"TxtCli5", 1, K::Texto, "Cliente", -1, {5187, 1824, 4902, 213, 10, N, C}, {3762, 1824, 3477, 213, 8, N, L}},
    {"Box1", 1, K::Caja, "", -1, {57, 2337, 10020, 627, 0, X, D}, {57, 2337, 7239, 627, 0, X, D}},
    {"Line1", 1, K::Linea, "", -1, {57, 2637, 10010, 0, 0, X, D}, {57, 2637, 7239, 0, 0, X, D}},
    {"Line2", 1, K::Linea, "", -1, {1626, 2337, 0, 610, 0, X, D}, {1284, 2337, 0, 610, 0, X, D}},
    {"Line3", 1, K::Linea, "", -1, {3249, 2337, 0, 610, 0, X, D}, {2508, 2337, 0, 610, 0, X, D}},
    {"Line6", 1, K::Linea, "", -1, {4902, 2337, 0, 610, 0, X, D}, {3705, 2337, 0, 610, 0, X, D}},
    {"Line4", 1, K::Linea, "", -1, {6441, 2337, 0, 610, 0, X, D}, {4788, 2337, 0, 610, 0, X, D}},
    {"LblNumFac", 1, K::Texto, "Nº de Factura", -1, {171, 2394, 1368, 213, 10, B, C}, {114, 2394, 1140, 213, 8, B, C}},
    {"TxtNumFac", 1, K::Texto, "NumeroFactura", -1, {171, 2679, 1368, 213, 10, N, C}, {114, 2679, 1140, 213, 8, N, C}},
    {"LblFechaFac", 1, K::Texto, "Fecha Factura", -1, {1710, 2394, 1425, 213, 10, B, C}, {1368, 2394, 1140, 213, 8, B, C}},
    {"TxtFechaFac", 1, K::Texto, "FechaFactura", -1, {1710, 2679, 1425, 213, 10, N, C}, {1368, 2679, 1140, 213, 8, N, C}},
    {"Text4", 1, K::Texto, "Nº de Albarán", -1, {3363, 2394, 1425, 213, 10, B, C}, {2565, 2394, 1083, 213, 8, B, C}},
    {"TxtNumAlb", 1, K::Texto, "Nº de Albarán", -1, {3363, 2679, 1425, 213, 10, N, C}, {2565, 2679, 1083, 213, 8, N, C}},
    {"Text26", 1, K::Texto, "Nº de Cliente", -1, {5016, 2394, 1311, 213, 10, B, C}, {3762, 2394, 969, 213, 8, B, C}},
    {"TxtNumCli", 1, K::Texto, "NumCli", -1, {5016, 2679, 1311, 213, 10, N, C}, {3762, 2679, 969, 213, 8, N, C}},
    {"Text29", 1, K::Texto, "Forma de Pago", -1, {6555, 2394, 3420, 213, 10, B, C}, {4845, 2394, 2337, 213, 8, B, C}},
    {"TxtFPago", 1, K::Texto, "FPago", -1, {6555, 2679, 3420, 213, 10, N, C}, {4845, 2679, 2337, 213, 8, N, C}},
    {"Field1", 3, K::Campo, "", 0, {57, 0, 1824, 200, 9, N, D}, {57, 0, 1425, 170, 8, N, D}},
    {"Field2", 3, K::Campo, "", 1, {1938, 0, 5415, 200, 9, N, D}, {1539, 0, 3591, 170, 8, N, D}},
    {"Field3", 3, K::Campo, "#,##0", 2, {7410, 0, 570, 200, 9, N, D}, {5187, 0, 399, 170, 8, N, D}},
    {"Field4", 3, K::Campo, "#,##0.00", 3, {8031, 0, 969, 200, 9, N, D}, {5643, 0, 747, 170, 8, N, D}},
    {"Field5", 3, K::Campo, "#,##0.00", 4, {9057, 0, 1026, 200, 9, N, D}, {6441, 0, 804, 170, 8, N, D}},
    {"Box2", 4, K::Caja, "", -1, {57, 171, 10020, 399, 0, X, D}, {57, 171, 7239, 342, 0, X, D}},
    {"Line5", 4, K::Linea, "", -1, {2736, 171, 0, 399, 0, X, D}, {1710, 171, 0, 342, 0, X, D}},
    {"Line7", 4, K::Linea, "", -1, {6726, 171, 0, 399, 0, X, D}, {4560, 171, 0, 342, 0, X, D}},
    {"Text8", 4, K::Texto, "Total ", -1, {171, 285, 627, 228, 10, B, L}, {171, 285, 456, 228, 8, B, L}},
    {"TxtTotal", 4, K::Texto, "", -1, {912, 285, 1368, 208, 10, N, L}, {684, 285, 969, 208, 8, N, L}},
    {"LblIVA", 4, K::Texto, "IVA", -1, {2850, 285, 912, 228, 10, B, L}, {1767, 285, 798, 228, 8, B, L}},
    {"TxtIVA", 4, K::Texto, "", -1, {3990, 285, 1026, 208, 10, N, L}, {2622, 285, 798, 208, 8, N, L}},
    {"LblRE", 4, K::Texto, "RE", -1, {5130, 285, 399, 228, 10, B, L}, {3477, 285, 399, 228, 8, B, L}},
    {"TxtRE", 4, K::Texto, "", -1, {5586, 285, 969, 208, 10, N, L}, {3933, 285, 570, 208, 8, N, L}},
    {"LblTotalFac", 4, K::Texto, "Total Factura", -1, {6954, 285, 1255, 208, 10, B, L}, {4674, 285, 1140, 208, 8, B, L}},
    {"TxtTotalFac", 4, K::Texto, "", -1, {8322, 285, 1596, 208, 10, B, L}, {5928, 285, 1254, 208, 8, B, L}},
    {"TxtPie", 4, K::Texto, "", -1, {114, 741, 9975, 225, 9, N, L}, {114, 627, 7182, 225, 9, N, L}},
};

// A size of 0 becomes 10 points, so that boxes and lines also carry a usable font. The font name
// is changed for Times alone; other pieces keep the default of FuentePagina.
FuentePagina fuente(const Medida& m)
{
    FuentePagina f;
    f.puntos = m.puntos > 0 ? m.puntos : 10;
    f.negrita = m.estilo == Fuente::Negrita;
    if (m.estilo == Fuente::Times)
        f.nombre = QStringLiteral("Times New Roman");
    return f;
}

} // namespace

FacturaRpt::FacturaRpt(bool corta)
{
    // The margins leave 130 mm of width on the small page, about 7370 twips, and its boxes end at
    // 57 + 7239 = 7296. On A4 the 190 mm are about 10771 twips and the boxes end at 10077. Wider
    // pieces or margins must stay within these limits.
    if (corta) {
        papelMm = QSizeF(150, 150);
        margenesMm = QMarginsF(10, 10, 10, 10);
    } else {
        papelMm = QSizeF(210, 297);
        margenesMm = QMarginsF(10, 15, 10, 15);
    }
    // The order fixes the numbering: the first type becomes Section1, the report header, and the
    // last Section5, the page footer. The section numbers in kPiezas depend on it.
    const S tipos[] = {S::CabeceraInforme, S::CabeceraPagina, S::Detalle, S::PieInforme, S::PiePagina};
    // Section heights in twips, the A4 page in the first row and the small page in the second,
    // each in the order of the types above.
    const int altos[2][5] = {{3054, 425, 210, 990, 314}, {2979, 428, 170, 852, 239}};
    // These pointers are kept while further sections are added, so AnadeSeccion must leave the
    // existing ones at their address.
    SeccionInforme* secciones[5];
    for (int i = 0; i < 5; ++i)
        secciones[i] = &AnadeSeccion(tipos[i], QStringLiteral("Section%1").arg(i + 1), altos[corta ? 1 : 0][i]);
    for (const Pieza& p : kPiezas) {
        const Medida& m = corta ? p.corta : p.completa;
        ObjetoInforme o;
        o.nombre = QString::fromLatin1(p.nombre);
        o.clase = p.clase;
        o.x = m.x, o.y = m.y, o.ancho = m.ancho, o.alto = m.alto;
        o.fuente = fuente(m);
        o.alineacion = m.alineacion;
        // The table's text goes to a different member for each class: wording for texts, format
        // for fields. The remaining classes use neither.
        if (p.clase == K::Texto)
            o.texto = QString::fromUtf8(p.texto);
        else if (p.clase == K::Campo) {
            o.columna = p.columna;
            o.formato = QString::fromUtf8(p.texto);
        }
        AnadeObjeto(*secciones[p.seccion - 1], std::move(o));
    }
    // These two fields have column -1 because their values come from the page count, not from the
    // rows; with Text11 between them they print as 1/3.
    Objeto(QStringLiteral("Field6"))->especial = ObjetoInforme::Especial::NumeroPagina;
    Objeto(QStringLiteral("Field13"))->especial = ObjetoInforme::Especial::TotalPaginas;
    // Hidden from the start; Section1_Format supplies the image and leaves this flag as it is.
    Objeto(QStringLiteral("PicLogo"))->suprimido = true;
    // The handler holds this object's address, so a copy of the report would still call the
    // original.
    Seccion(QStringLiteral("Section1"))->alFormatear = [this] { Section1_Format(); };
}

void FacturaRpt::Section1_Format()
{
    // The setting is read at formatting time and not at construction, so a change made in between
    // is taken into account.
    if (!gblnLogoFactura)
        return;
    // The path is joined without a separator, so gstrRuta has to end in one.
    QImageReader lector(gstrRuta + QStringLiteral("Logo.bmp"));
    const QImage logo = lector.read();
    // A missing file and one that cannot be decoded both give a null image, so the message appears
    // in either case.
    if (logo.isNull()) {
        MsgBox(QStringLiteral("No se encontró el archivo 'Logo.bmp' en ") + gstrRuta + QLatin1Char('\n')
                   + QStringLiteral("Ha configurado la aplicación para emplear un logotipo, pero no ha creado el archivo o no lo ha "
                                    "colocado en el directorio de la aplicación.")
                   + QStringLiteral("\n\n")
                   + QStringLiteral("Para no ver más este error, desactive la opción del Logo o cree un archivo con su logo llamado "
                                    "'Logo.bmp'"),
               vbOKOnly);
        return;
    }
    Objeto(QStringLiteral("PicLogo"))->imagen = logo;
}

// Works in three steps: copy the cells that serve as models, push the whole totals section down,
// then add the new rows in the space left. A second call on the same report would push it down
// again and repeat the object names, so it is meant for one call per report. An empty list changes
// nothing.
void FacturaRpt::DesglosaTotales(const std::vector<FilaDesgloseIVA>& filas)
{
    SeccionInforme* pie = Seccion(QStringLiteral("Section4"));
    if (filas.empty() || !pie)
        return;
    // Copies: adding objects to the section moves the ones it holds.
    const ObjetoInforme rotuloBase = *Objeto(QStringLiteral("Text8"));
    const ObjetoInforme base = *Objeto(QStringLiteral("TxtTotal"));
    const ObjetoInforme rotuloIva = *Objeto(QStringLiteral("LblIVA"));
    const ObjetoInforme iva = *Objeto(QStringLiteral("TxtIVA"));
    const ObjetoInforme rotuloRe = *Objeto(QStringLiteral("LblRE"));
    const ObjetoInforme re = *Objeto(QStringLiteral("TxtRE"));
    // The top of the band before the shift, and so the place of the first new row.
    const int cima = Objeto(QStringLiteral("Box2"))->y;
    const int alto = rotuloIva.alto;
    // Room for the rows plus the distance from the band's top to its labels, which becomes the gap
    // below the last row. With two rates: 2 x 228 + 285 - 171 = 570. The rows start at 171 and 399
    // and end at 627, and the band moves to 741, leaving 114 free.
    const int hueco = int(filas.size()) * alto + rotuloIva.y - cima;
    // This has to run before the rows are added, or they would be shifted as well. The section
    // grows by the same amount, from 990 to 1560 on A4 with two rates, so the footer phrase still
    // fits.
    for (ObjetoInforme& o : pie->objetos)
        o.y += hueco;
    pie->alto += hueco;

    // Regular weight, so the rows read as the parts of the bold totals.
    FuentePagina fuente = base.fuente;
    // The model cell gives only its left edge; width and top are passed in, while height and font
    // are the same for every added cell.
    const auto anade = [&](const QString& nombre, const QString& texto, const ObjetoInforme& como, int ancho, int y) {
        ObjetoInforme o;
        o.nombre = nombre;
        o.texto = texto;
        o.x = como.x, o.y = y, o.ancho = ancho, o.alto = alto;
        o.fuente = fuente;
        o.alineacion = LienzoPagina::Alineacion::Izquierda;
        AnadeObjeto(*pie, std::move(o));
    };
    int y = cima;
    for (size_t i = 0; i < filas.size(); ++i, y += alto) {
        const FilaDesgloseIVA& f = filas[i];
        // Numbering from 1 keeps the names unique, as in LblBase1 and LblBase2, and LblRE1 apart
        // from the band's own LblRE.
        const QString n = QString::number(i + 1);
        // Each label is as wide as the distance to its value, so the two cannot overlap: 912 - 171
        // = 741 on A4, 684 - 171 = 513 on the small page.
        anade(QStringLiteral("LblBase") + n, QStringLiteral("Base"), rotuloBase, base.x - rotuloBase.x, y);
        anade(QStringLiteral("TxtBase") + n, f.base, base, base.ancho, y);
        // The rate takes the room up to its amount.
        anade(QStringLiteral("LblTasa") + n, f.rotulo, rotuloIva, iva.x - rotuloIva.x, y);
        anade(QStringLiteral("TxtCuota") + n, f.iva, iva, iva.ancho, y);
        // Without a surcharge neither label nor amount is added and the last columns of that row
        // stay blank; the other rows keep their alignment.
        if (!f.re.isEmpty()) {
            anade(QStringLiteral("LblRE") + n, QStringLiteral("RE"), rotuloRe, re.x - rotuloRe.x, y);
            anade(QStringLiteral("TxtCuotaRE") + n, f.re, re, re.ancho, y);
        }
    }
}
