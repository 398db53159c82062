/*
 * Writes amounts for SQL and tickets, works out percentages, looks up tax rates and puts database
 * errors into words for the user. Errors travel through the shared pending error Err: a caught
 * ErrorBD is recorded there, a reporter picks its message from markers in the description, and the
 * helpers for caught errors clear it afterwards. Called directly, the reporters leave it pending.
 * Rate look-ups use the program's shared connection, and a closed one is thrown as an ErrorBD too.
 */
#include "core/GeneralDatos.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"


#include <cmath>

namespace {

const QString TituloErrorBD = QStringLiteral("Error con la Base de Datos");
const QString YaExiste = QStringLiteral("Ese dato ya existe.");
// This text and the next end in an open parenthesis; the reporters add the relation's name and the
// closing one.
const QString FaltaPadre = QStringLiteral("No se encontró el dato original en una tabla padre (");
const QString TieneHijos = QStringLiteral("No se puede borrar el dato porque se está empleando en la Base de Datos (");

// The relation's name in an error text: from just after `desde` to the first
// ")" that follows it, or to the end of the text when none does.
QString nombreRelacion(const QString& descripcion, const QString& desde)
{
    const qsizetype ini = descripcion.indexOf(desde);
    if (ini < 0)
        return QString();
    const qsizetype desdeFin = ini + desde.size();
    const qsizetype fin = descripcion.indexOf(QLatin1Char(')'), desdeFin);
    return fin < 0 ? descripcion.mid(desdeFin) : descripcion.mid(desdeFin, fin - desdeFin);
}

// A result of the percentage helpers with the noise of binary arithmetic
// taken off (1.6 * 100 / 10 is 16, not 16.000000000000004).
double limpia(double valor)
{
    // Fifteen significant digits drop the binary tail, and adding 0.0 turns a negative zero into a
    // plain one. An infinite or undefined result becomes 0.
    return std::isfinite(valor) ? QString::number(valor, 'g', 15).toDouble() + 0.0 : 0.0;
}

double buscaTasa(const QString& columna, const QString& codIva, const QString& siFalta)
{
    bool ok = false;
    // The statement is built with the parsed number, not with the text, so " 4 " asks for 4 and "4
    // or 1" is thrown as an error before any query runs. `columna` goes in as it stands, so it
    // must be a column name fixed in the code.
    const qlonglong codigo = codIva.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErrorBD(-2147217900, QStringLiteral("Error de sintaxis en la expresión de consulta 'COD_IVA = %1'.").arg(codIva));
    Recordset rs(QStringLiteral("select %1 from TIPOS_IVA where COD_IVA = %2").arg(columna).arg(codigo), conexionAbierta());
    // A missing row is told to the user and gives 0, which the caller cannot tell from a real rate
    // of 0. A row holding Null is thrown instead.
    if (rs.Eof()) {
        MsgBox(siFalta, vbOKOnly | vbInformation);
        return 0;
    }
    const QVariant tasa = rs.Campo(columna);
    if (tasa.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
    return limpia(tasa.toDouble());
}

} // namespace

Conexion& conexionAbierta()
{
    if (!gConexion)
        throw ErrorBD(3704, QStringLiteral("La conexión con la base de datos está cerrada."));
    return *gConexion;
}

// ---- SQL literals ----------------------------------------------------------

QString ImporteSQL(const QString& importe)
{
    double v = 0;
    return LeeNumero(importe, &v) ? Formato::DecimalRedondeado(v, 2) : QString();
}

QString ImporteSQL(const char* importe)
{
    return ImporteSQL(QString::fromUtf8(importe));
}

QString ImporteSQL(double importe)
{
    return Formato::DecimalRedondeado(importe, 2);
}

// ---- Text tickets ----------------------------------------------------------

QString AjustaDerecha(const QString& texto, bool esImporte, int ancho)
{
    QString r = texto;
    double v = 0;
    // A number is formatted before it is padded: 1234.5 takes 8 characters as "#,##0.00", so a
    // width of 10 puts two blanks in front.
    if (esImporte && LeeNumero(texto, &v))
        r = Formato::Numero(v, QStringLiteral("#,##0.00"));
    if (r.size() < ancho)
        r.prepend(QString(ancho - r.size(), QLatin1Char(' ')));
    return r;
}

QString AjustaDerecha(double importe, int ancho)
{
    // Passes false because the text is already formatted and need not be read back as a number.
    return AjustaDerecha(Formato::Numero(importe, QStringLiteral("#,##0.00")), false, ancho);
}

// ---- Database error reporters ----------------------------------------------

void MuestraErrorBD(bool soloMensaje, QString& mensaje)
{
    const QString d = Err::Description();
    const bool relacion = d.contains(QLatin1String("__")) && d.contains(QLatin1String("FK_"));
    // The order decides when several markers appear: "PK_" wins over the relation texts. With
    // soloMensaje an unrecognised description adds nothing, leaving the caller's text alone in the
    // box.
    if (d.contains(QLatin1String("PK_")))
        mensaje += YaExiste;
    else if (relacion && d.contains(QLatin1String("padre")))
        mensaje += FaltaPadre + nombreRelacion(d, QStringLiteral("__")) + QLatin1Char(')');
    else if (relacion && d.contains(QLatin1String("hijo")))
        mensaje += TieneHijos + nombreRelacion(d, QStringLiteral("FK_")) + QLatin1Char(')');
    else if (!soloMensaje)
        mensaje += d;

    if (soloMensaje)
        MsgBox(mensaje, vbOKOnly, QString(), Err::Detalle());
    else
        MsgBox(QStringLiteral("Se produjo un error: ") + mensaje, vbOKOnly | vbInformation, TituloErrorBD, Err::Detalle());
}

void MuestraErrorBD(bool soloMensaje, const QString& mensaje)
{
    // The other overload appends to its argument, so a copy keeps the caller's text as it was.
    QString copia = mensaje;
    MuestraErrorBD(soloMensaje, copia);
}

bool HayErrorBD(bool silencioso)
{
    const long n = Err::Number();
    if (n == 0)
        return false;
    // A silent call answers without a box and, like the spoken one, leaves the error pending.
    if (silencioso)
        return true;
    const QString d = Err::Description();
    const QString detalle = Err::Detalle();
    // The relation's name follows "__"; a text without it is quoted from "FK_".
    const auto nombre = [&] {
        return nombreRelacion(d, d.contains(QLatin1String("__")) ? QStringLiteral("__") : QStringLiteral("FK_"));
    };
    const QString abre = QStringLiteral("Se ha producido un error: ");
    // These two numbers are tested before the description, so they get the file-reading title
    // whatever markers the text holds.
    if (n == 53 || n == 71)
        MsgBox(abre + d, vbOKOnly, QStringLiteral("Error de Lectura de Fichero"), detalle);
    else if (d.contains(QLatin1String("PK_")))
        MsgBox(abre + YaExiste, vbOKOnly | vbInformation, TituloErrorBD, detalle);
    else if (d.contains(QLatin1String("padre")) && d.contains(QLatin1String("FK_")))
        MsgBox(abre + FaltaPadre + nombre() + QLatin1Char(')'), vbOKOnly | vbInformation, TituloErrorBD, detalle);
    else if (d.contains(QLatin1String("hijo")) && d.contains(QLatin1String("FK_")))
        MsgBox(abre + TieneHijos + nombre() + QLatin1Char(')'), vbOKOnly | vbInformation, TituloErrorBD, detalle);
    else
        MsgBox(QStringLiteral("Se produjo un error: ") + d, vbOKOnly | vbInformation, TituloErrorBD, detalle);
    return true;
}

// ---- Amount arithmetic -----------------------------------------------------

double Redondea(double valor, int decimales)
{
    return RedondeaImporte(valor, decimales);
}

// Rounded, the price and the rate are read as the decimals of four places
// they are and worked out exactly, as the price runs' statements work them.
double AplicaPorcentaje(double precio, double porcentaje, bool sumar, bool redondear)
{
    // Subtracting is adding the negated rate: 50 with 10 gives 55 or, with -10, 45. Adding 0.0
    // removes a negative zero.
    if (redondear)
        return Importe::DeDouble(precio).Por(Factor::MasPorcentaje(sumar ? porcentaje : -porcentaje)).aDouble() + 0.0;
    return limpia(sumar ? precio + porcentaje / 100 * precio : precio - precio * (porcentaje / 100));
}

double AplicaPorcentajeIncluido(double precio, double porcentaje, bool sumar, bool redondear)
{
    // At -100 the divisor below would be 0, so this test has to come before both ways of working.
    if (porcentaje + 100 == 0)
        return precio;
    if (redondear && !sumar)
        return Importe::DeDouble(precio).Por(Factor::SinPorcentaje(porcentaje)).aDouble() + 0.0;
    // The part is a share of the price that already contains it: 116 with 16 gives 116 * 16 / 116
    // = 16, so taking it off leaves 100 and adding it makes 132.
    const double parte = precio * porcentaje / (porcentaje + 100);
    const double v = sumar ? precio + parte : precio - parte;
    return redondear ? Redondea(v, 2) : limpia(v);
}

double CalculaPorcentaje(double parte, double total, bool redondear)
{
    if (total == 0)
        return 0;
    const double v = parte * 100 / total;
    return redondear ? RedondeaMedio(v) : limpia(v);
}

double RedondeaMedio(double valor)
{
    const QString texto = Formato::DecimalRedondeado(valor, 1);
    if (texto.isEmpty())
        return valor;
    // Works on the text, which ends in a separator and one decimal: "7.4" splits into "7" and "4"
    // and becomes 7.5. The sign stays with the whole part, so -7.4 gives -7.5 and -12.7 gives -12.
    const QString entero = texto.left(texto.size() - 2);
    const QChar decimas = texto.back();
    const bool medio = decimas == QLatin1Char('4') || decimas == QLatin1Char('5') || decimas == QLatin1Char('6');
    return (medio ? QString(entero + QStringLiteral(".5")) : entero).toDouble() + 0.0;
}

double BuscaIVA(const QString& codIva)
{
    return buscaTasa(QStringLiteral("IVA"), codIva, QStringLiteral("No se ha encontrado el IVA"));
}

double BuscaRE(const QString& codIva)
{
    return buscaTasa(QStringLiteral("RE"), codIva, QStringLiteral("No se ha encontrado el RE"));
}

void AvisaErrorBD(const ErrorBD& e)
{
    // Recording comes first because HayErrorBD reads Err and not `e`; clearing comes last because
    // it leaves the error pending.
    Err::Set(e);
    HayErrorBD(false);
    Err::Clear();
}

void MuestraErrorCapturado(const ErrorBD& e)
{
    Err::Set(e);
    MuestraErrorBD(false);
    Err::Clear();
}

void MuestraErrorCapturado(const QString& texto, const ErrorBD& e)
{
    Err::Set(e);
    // The description is already in the text, and message-only mode keeps it from being appended
    // again. A recognised marker still adds its explanation after it.
    MuestraErrorBD(true, texto + e.Description);
    Err::Clear();
}

void MuestraFallo(const QString& descripcion)
{
    // Wrapped as an ErrorBD, the failure takes the same path, so markers such as "PK_" in the
    // description would be read as for a database error.
    MuestraErrorCapturado(ErrorBD(5, descripcion));
}
