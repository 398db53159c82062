#include "settings/ImportarDatos.h"

#include "core/CifrasCodigo.h"
#include "core/Esquema.h"
#include "platform/ErrorFichero.h"
#include "platform/LiteralesSQL.h"
#include "platform/Transaccion.h"
#include "settings/FicheroTraspaso.h"

#include <QDate>
#include <cerrno>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace {

const QString kTexto = QStringLiteral("Text");
const QString kNumero = QStringLiteral("Number");
const QString kFecha = QStringLiteral("Date");

// Lines tried together under one savepoint; a block that fails is tried again
// line by line, so the outcome is that of a savepoint per line at the cost of
// one savepoint per block when nothing fails.
constexpr int kLineasPorBloque = 256;

QString cita(const QString& texto) { return QStringLiteral("«") + texto + QStringLiteral("»"); }

// What the checks need of the fields and their table: each field's column,
// and the first column that the database requires and that the fields leave
// out (empty when none). The last answer is kept: a run asks once per line.
struct Plantilla {
    QString tabla;
    QList<CampoImportacion> campos;
    QList<DescripcionColumna> columnas;
    QString falta;
};

const Plantilla& plantilla(const QString& tabla, const QList<CampoImportacion>& campos)
{
    static thread_local Plantilla ultima;
    if (!ultima.tabla.isEmpty() && tabla == ultima.tabla && campos == ultima.campos)
        return ultima;
    Plantilla p{tabla, campos, {}, {}};
    for (const CampoImportacion& campo : campos)
        p.columnas << DescribeColumna(tabla, campo.columna);
    for (const QString& columna : ColumnasDeTabla(tabla)) {
        const DescripcionColumna d = DescribeColumna(tabla, columna);
        if (d.nula || d.conDefecto)
            continue;
        if (std::none_of(campos.begin(), campos.end(), [&](const CampoImportacion& c) { return c.columna == columna; })) {
            p.falta = columna;
            break;
        }
    }
    ultima = std::move(p);
    return ultima;
}

} // namespace

QList<CampoImportacion> CamposImportables(const QString& tabla, const QString& palabraCIF)
{
    const QString cif = palabraCIF.isEmpty() ? QStringLiteral("CIF") : palabraCIF;
    auto campo = [&](const char* columna, const QString& tipo) {
        const QString c = QLatin1String(columna);
        return CampoImportacion{c, c == QLatin1String("CIF") ? cif : c, tipo};
    };
    if (tabla == QLatin1String("ARTICULOS"))
        return {campo("COD_ARTICULO", kTexto), campo("DESCRIPCION", kTexto), campo("PRECIO_COMPRA", kNumero),
                campo("PRECIO_VENTA", kNumero), campo("DTO", kNumero), campo("STOCK", kNumero),
                campo("STOCK_MIN", kNumero), campo("COD_PROVEEDOR", kNumero), campo("COD_IVA", kNumero),
                campo("FECHA_ALTA", kFecha)};
    QList<CampoImportacion> r;
    if (tabla == QLatin1String("PROVEEDORES"))
        r = {campo("COD_PROVEEDOR", kNumero), campo("RAZON_SOCIAL", kTexto)};
    else if (tabla == QLatin1String("CLIENTES"))
        r = {campo("COD_CLIENTE", kNumero), campo("APELLIDOS", kTexto), campo("NOMBRE", kTexto)};
    else
        return {};
    for (const char* c : {"CIF", "DIRECCION", "COD_POSTAL", "LOCALIDAD", "PROVINCIA", "TLFN1", "TLFN2", "FAX", "MAIL"})
        r << campo(c, kTexto);
    r << campo("FECHA_ALTA", kFecha);
    return r;
}

LineaComprobada CompruebaLinea(const QString& tabla, const QList<CampoImportacion>& campos, const QString& linea,
                               const QString& separador)
{
    static const QRegularExpression reEntero(QStringLiteral("^-?[0-9]+$"));
    // An export writes decimals with a comma or a point, whichever is not its
    // separator: both read, as neither can be inside a field split at it.
    static const QRegularExpression reDecimal(QStringLiteral("^-?([0-9]+)([.,][0-9]+)?$"));
    static const QRegularExpression reFecha(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));

    LineaComprobada r;
    const QStringList piezas = linea.split(separador, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (piezas.size() != campos.size()) {
        r.error = QStringLiteral("La línea tiene %1 campos y se esperaban %2.").arg(piezas.size()).arg(campos.size());
        return r;
    }
    const Plantilla& plan = plantilla(tabla, campos);
    r.valores.reserve(campos.size());
    auto falla = [&](const CampoImportacion& campo, const QString& error) {
        r.campo = campo.nombre;
        r.valores.clear();
        r.error = error;
        return r;
    };
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const CampoImportacion& campo = campos[i];
        // Blanks around a number or a date are no part of it (the database
        // reads "1; 2" alike); a text is kept exactly as written.
        const QString pieza = campo.tipo == kTexto ? piezas[i] : piezas[i].trimmed();
        if (pieza.contains(QChar(0)))
            return falla(campo, QStringLiteral("El campo %1 lleva un carácter de control invisible, que no se puede "
                                               "guardar.").arg(campo.nombre));
        const DescripcionColumna& col = plan.columnas[i];
        if (pieza.isEmpty()) {
            // An export writes Null as nothing: where the column takes Null,
            // an empty number reads back as Null.
            if (campo.tipo == kNumero && (!col.nula || col.conDefecto))
                return falla(campo, QStringLiteral("El campo %1 está vacío y debe llevar un número.").arg(campo.nombre));
            if (!col.nula)
                return falla(campo, QStringLiteral("El campo %1 no puede quedar vacío.").arg(campo.nombre));
            r.valores << QVariant(campo.tipo == kNumero && col.clase == ClaseColumna::Entera
                                      ? QMetaType::fromType<qlonglong>()
                                      : QMetaType::fromType<QString>());
            continue;
        }
        if (campo.tipo == kNumero) {
            if (col.clase == ClaseColumna::Entera) {
                bool ok = reEntero.match(pieza).hasMatch();
                const qlonglong n = ok ? pieza.toLongLong(&ok) : 0;
                if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                    return falla(campo, QStringLiteral("El campo %1 debe llevar un número entero y lleva %2.")
                                            .arg(campo.nombre, cita(pieza)));
                // A customer's or supplier's code its screen's box would show
                // cut: a save from there would name another row.
                if (campo.columna == ClaveTraspaso(tabla) && !CodigoCabe(n, CifrasCodigoTercero))
                    return falla(campo, QStringLiteral("El código %1 del campo %2 tiene más de %3 cifras y no cabe en la "
                                                       "casilla «Código» de la pantalla.")
                                            .arg(cita(QString::number(n)), campo.nombre, QString::number(CifrasCodigoTercero)));
                r.valores << QVariant(n);
            } else {
                const auto m = reDecimal.match(pieza);
                if (!m.hasMatch())
                    return falla(campo, QStringLiteral("El campo %1 debe llevar un número, con punto o coma para los "
                                                       "decimales y sin separador de miles, y lleva %2.")
                                            .arg(campo.nombre, cita(pieza)));
                if (m.capturedLength(1) > 15)
                    return falla(campo, QStringLiteral("El número del campo %1 es demasiado grande: %2.")
                                            .arg(campo.nombre, cita(pieza)));
                // An amount goes as written, with a point, so that the
                // database reads the exact decimal; any other number as the
                // very value its digits name, however many they are.
                const QString conPunto = QString(pieza).replace(QLatin1Char(','), QLatin1Char('.'));
                r.valores << (col.importe ? QVariant(conPunto) : QVariant(conPunto.toDouble()));
            }
            continue;
        }
        if (campo.tipo == kFecha) {
            const auto m = reFecha.match(pieza);
            const QDate fecha = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                             : QDate();
            if (!fecha.isValid())
                return falla(campo, QStringLiteral("El campo %1 debe llevar una fecha (día/mes/año) y lleva %2.")
                                        .arg(campo.nombre, cita(pieza)));
            r.valores << QVariant(fecha);
            continue;
        }
        if (col.ancho > 0 && pieza.size() > col.ancho && pieza.toUcs4().size() > col.ancho)
            return falla(campo, QStringLiteral("El texto del campo %1 tiene %2 caracteres y el campo admite %3.")
                                    .arg(campo.nombre, QString::number(pieza.toUcs4().size()), QString::number(col.ancho)));
        r.valores << QVariant(pieza);
    }
    if (!plan.falta.isEmpty()) {
        r.valores.clear();
        r.campo = plan.falta;
        r.error = QStringLiteral("Falta en el fichero el campo %1, que no puede quedar vacío.").arg(plan.falta);
    }
    return r;
}

QString MensajeFalloImportacion(const FalloImportacion& fallo)
{
    // A NUL would cut the message short where it is shown: its symbol stands for it.
    return QStringLiteral("Error en la línea %1 del fichero: %2\r\n\r\nLa línea es: %3\r\n")
        .arg(QString::number(fallo.linea), fallo.error.Description, QString(fallo.texto).replace(QChar(0), QChar(0x2400)));
}

namespace {

struct Pendiente {
    int numero;
    QString texto;
    QVariantList valores;
};

// One run of an import on an open transaction.
class Importador {
public:
    // Made once the transaction has begun through the connection, which has
    // opened a lost session anew by then: its session is the live one.
    Importador(Conexion& c, const QString& tabla, const QList<CampoImportacion>& campos)
        : m_c(c), m_db(c.Sesion()), m_tabla(tabla), m_insercion(m_db)
    {
        QStringList columnas, marcas;
        for (const CampoImportacion& campo : campos) {
            columnas << campo.columna;
            marcas << QStringLiteral("?");
        }
        m_cabecera = QStringLiteral("insert into %1 (%2) values (").arg(tabla, columnas.join(QLatin1Char(',')));
        m_sql = m_cabecera + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
        if (!m_insercion.prepare(m_sql))
            throw m_c.TraduceError(m_insercion.lastError(), m_sql);
    }

    // Runs the lines held so far. False when the run must stop.
    bool vacia(ModoErrorImportacion modo, ResultadoImportacion& r)
    {
        if (m_bloque.empty())
            return true;
        orden(QStringLiteral("SAVEPOINT importacion_bloque"));
        bool bien = true;
        for (const Pendiente& p : m_bloque)
            if (!inserta(p)) {
                bien = false;
                break;
            }
        if (bien) {
            orden(QStringLiteral("RELEASE SAVEPOINT importacion_bloque"));
            r.insertadas += int(m_bloque.size());
            m_bloque.clear();
            return true;
        }
        orden(QStringLiteral("ROLLBACK TO SAVEPOINT importacion_bloque"));
        orden(QStringLiteral("RELEASE SAVEPOINT importacion_bloque"));
        // Once more, one line at a time, to find the lines at fault.
        bool sigue = true;
        for (const Pendiente& p : m_bloque) {
            orden(QStringLiteral("SAVEPOINT importacion_linea"));
            if (inserta(p)) {
                orden(QStringLiteral("RELEASE SAVEPOINT importacion_linea"));
                ++r.insertadas;
                continue;
            }
            const QSqlError error = m_insercion.lastError();
            orden(QStringLiteral("ROLLBACK TO SAVEPOINT importacion_linea"));
            r.fallos << FalloImportacion{p.numero, p.texto, m_c.TraduceError(error, conValores(p))};
            orden(QStringLiteral("RELEASE SAVEPOINT importacion_linea"));
            if (modo != ModoErrorImportacion::Descartar) {
                sigue = false;
                break;
            }
        }
        m_bloque.clear();
        return sigue;
    }

    // Adds a checked line; runs the block when it is full.
    bool anade(Pendiente p, ModoErrorImportacion modo, ResultadoImportacion& r)
    {
        m_bloque.push_back(std::move(p));
        return m_bloque.size() < size_t(kLineasPorBloque) || vacia(modo, r);
    }

private:
    bool inserta(const Pendiente& p)
    {
        for (int i = 0; i < p.valores.size(); ++i)
            m_insercion.bindValue(i, p.valores[i]);
        return m_insercion.exec();
    }

    void orden(const QString& sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw m_c.TraduceError(q.lastError(), sql);
    }

    // The statement with its values written in, only to name a broken
    // reference in the error; every text is quoted through LiteralSQL.
    QString conValores(const Pendiente& p) const
    {
        QStringList v;
        for (const QVariant& valor : p.valores) {
            if (valor.isNull())
                v << QStringLiteral("Null");
            else if (valor.typeId() == QMetaType::QDate)
                v << m_c.dialecto().Fecha(valor.toDate());
            else if (valor.typeId() == QMetaType::LongLong)
                v << QString::number(valor.toLongLong());
            else
                v << LiteralSQL(valor.toString());
        }
        return m_cabecera + v.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    Conexion& m_c;
    QSqlDatabase m_db;
    QString m_tabla;
    QString m_cabecera;
    QString m_sql;
    QSqlQuery m_insercion;
    std::vector<Pendiente> m_bloque;
};

} // namespace

ResultadoImportacion ImportaLineas(Conexion& c, const QString& tabla, const QList<CampoImportacion>& campos,
                                   const QStringList& lineas, const QString& separador, ModoErrorImportacion modo)
{
    ResultadoImportacion r;
    Transaccion t(c);
    {
        Importador importador(c, tabla, campos);
        bool sigue = true;
        for (qsizetype i = 0; i < lineas.size() && sigue; ++i) {
            const int numero = int(i) + 1;
            LineaComprobada l = CompruebaLinea(tabla, campos, lineas[i], separador);
            if (l.valida()) {
                sigue = importador.anade({numero, lineas[i], std::move(l.valores)}, modo, r);
                continue;
            }
            // The lines before go first, so that failures come in line order.
            sigue = importador.vacia(modo, r);
            if (!sigue)
                break;
            r.fallos << FalloImportacion{numero, lineas[i], ErrorBD(13, l.error)};
            sigue = modo == ModoErrorImportacion::Descartar;
        }
        if (sigue)
            importador.vacia(modo, r);
    }
    if (!r.fallos.isEmpty() && modo == ModoErrorImportacion::Cancelar) {
        r.insertadas = 0;
        return r; // the guard rolls everything back
    }
    try {
        t.Confirma();
    } catch (const ErrorBD& e) {
        if (!Conexion::EsIncierta(e))
            throw;
        r.sinRespuesta = e; // asked about once the transaction is over
    }
    return r;
}

ResultadoImportacion ImportaFichero(Conexion& c, const QString& ruta, const QString& tabla,
                                    const QList<CampoImportacion>& campos, const QString& separador,
                                    ModoErrorImportacion modo)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        const int codigo = errno;
        throw ErrorBD(ErrorFicheroNoEncontrado,
                      QStringLiteral("No se puede abrir el fichero %1: %2")
                          .arg(ruta, MotivoErrorFichero(ruta, false, codigo, fichero.errorString())),
                      fichero.errorString());
    }
    const QByteArray bytes = fichero.readAll();
    fichero.close();
    const QStringList lineas = LineasTraspaso(DecodificaTraspaso(bytes));
    if (lineas.isEmpty())
        throw ErrorBD(ErrorFicheroVacio, QStringLiteral("El archivo no contiene ningún dato."));
    return ImportaLineas(c, tabla, campos, lineas, separador, modo);
}
