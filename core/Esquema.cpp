#include "core/Esquema.h"

#include "core/EsquemaVersion.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"

#include <vector>

namespace {

enum class Tipo { Entero, Moneda, Numero, Texto, TextoLargo, Fecha };

struct Columna {
    const char* nombre;
    Tipo tipo;
    int ancho;   // texts only
    bool nula;
    const char* defecto = nullptr;
};

// A declared reference, named "FK_" + child + "__" + parent.
struct Referencia {
    const char* columnas;
    const char* padre;
    const char* columnasPadre;
};

struct Tabla {
    QString nombre;
    std::vector<Columna> columnas;
    QString clave; // key columns; empty for the tables without a key
    std::vector<Referencia> referencias;
};

constexpr bool NULA = true;
constexpr bool NO_NULA = false;

Columna entero(const char* n, bool nula) { return {n, Tipo::Entero, 0, nula}; }
Columna moneda(const char* n, bool nula) { return {n, Tipo::Moneda, 0, nula}; }
Columna numero(const char* n, bool nula) { return {n, Tipo::Numero, 0, nula}; }
Columna texto(const char* n, int ancho, bool nula) { return {n, Tipo::Texto, ancho, nula}; }
Columna largo(const char* n, bool nula) { return {n, Tipo::TextoLargo, 0, nula}; }
Columna fecha(const char* n, bool nula) { return {n, Tipo::Fecha, 0, nula}; }
Columna marca(const char* n) { return {n, Tipo::Texto, 1, NULA}; }
// Withdrawn or not: a row that does not say is active.
Columna baja() { return {"BAJA", Tipo::Texto, 1, NO_NULA, "'N'"}; }

std::vector<Columna> columnasTickets()
{
    return {entero("ANHO", NO_NULA), entero("NUM_CAJA", NO_NULA), entero("NUM_TICKET", NO_NULA),
            fecha("FECHA", NO_NULA), texto("DESCRIPCION", 30, NO_NULA), entero("COD_DEPENDIENTE", NO_NULA),
            entero("COD_FORMA_PAGO", NO_NULA), entero("COD_CLIENTE", NO_NULA), moneda("TOTAL_TICKET", NO_NULA),
            moneda("PAGADO", NO_NULA), moneda("VALE_DTO", NO_NULA), texto("TIPO", 1, NO_NULA),
            texto("ESTADO", 1, NO_NULA)};
}

std::vector<Columna> columnasLineas()
{
    return {entero("ANHO", NO_NULA), entero("NUM_CAJA", NO_NULA), entero("NUM_TICKET", NO_NULA),
            texto("COD_ARTICULO", 20, NO_NULA), texto("DESCRIPCION", 50, NO_NULA), entero("CANTIDAD", NO_NULA),
            moneda("IMPORTE", NO_NULA), moneda("IMPORTE_IVA", NO_NULA), moneda("IMPORTE_RE", NO_NULA),
            moneda("DTO", NO_NULA), moneda("IMPORTE_TOTAL", NO_NULA), entero("ORDEN", NO_NULA)};
}

// A sale line keeps the VAT and surcharge percentages it was sold at, so that
// its documents state them whatever the VAT types say later. Null on lines
// stored before lines kept them. The twins of billing mode B stay as they were.
std::vector<Columna> columnasLineasConTasas()
{
    std::vector<Columna> r = columnasLineas();
    r.push_back(moneda(ColumnaPorcentajeIVA, NULA));
    r.push_back(moneda(ColumnaPorcentajeRE, NULA));
    return r;
}

// The columns shared by customers and suppliers, with the name column given.
std::vector<Columna> columnasTercero(const char* codigo, std::vector<Columna> nombre)
{
    std::vector<Columna> r{entero(codigo, NO_NULA)};
    r.insert(r.end(), nombre.begin(), nombre.end());
    for (const Columna& c : {texto("CIF", 15, NO_NULA), texto("DIRECCION", 80, NULA), texto("COD_POSTAL", 5, NULA),
                             texto("LOCALIDAD", 40, NULA), texto("PROVINCIA", 30, NULA), texto("TLFN1", 15, NULA),
                             texto("TLFN2", 15, NULA), texto("FAX", 15, NULA), texto("MAIL", 40, NULA),
                             largo("COMENTARIOS", NULA), fecha("FECHA_ALTA", NO_NULA), fecha("FECHA_BAJA", NULA),
                             baja()})
        r.push_back(c);
    return r;
}

std::vector<Columna> columnasParametros()
{
    std::vector<Columna> r{texto("PALABRA_CLAVE", 10, NULA), entero("MAXROWS", NULA),
                           entero("CANTIDAD_VENTA_DEFECTO", NULA), entero("DEPENDIENTE_DEFECTO", NULA),
                           entero("FORMA_PAGO_DEFECTO", NULA), entero("CLIENTE_DEFECTO", NULA)};
    for (const char* m : {"IMPRIMIR_TICKETS", "MOSTRAR_TOTAL", "IMPRIMIR_COPIA_TICKET", "PREGUNTA_IMPRIMIR_TICKET",
                          "PRECIO_MODIFICABLE", "ARQUEO_CIEGO", "ANULAR_TICKETS", "AVISAR_STOCK", "PRECIO_COD_BARRAS",
                          "COD_ART_AUTO"})
        r.push_back(marca(m));
    for (const Columna& c : {texto("FORMATO_ART", 9, NULA), entero("PAPEL_FILAS", NULA), entero("PAPEL_COL", NULA),
                             moneda("PAPEL_ANCHO", NULA), moneda("PAPEL_ALTO", NULA), entero("LINEAS_PARA_CORTE", NULA),
                             texto("FRASE_FINAL", 255, NULA), texto("FRASE_FINAL_2", 255, NULA),
                             texto("OPCION_IVA", 8, NULA), texto("OPCION_CIF", 8, NULA),
                             texto("OPCION_TICKET", 40, NULA), marca("IVA_DESGLOSADO"),
                             texto("FRASE_PIE_FACTURA", 255, NULA), marca("PIE_FACTURA"), marca("LOGO_FACTURA"),
                             marca("OPCION_IMPRIMIR")})
        r.push_back(c);
    for (const char* m : {"ACCESO_ARTICULOS", "ACCESO_CLIENTES", "ACCESO_EXPORTAR", "ACCESO_INFORMES",
                          "ACCESO_VER_TICKETS", "ACCESO_ENTRADA_MERCANCIA", "ACCESO_VENTAS", "ACCESO_CAJA",
                          "ACCESO_VER_CAJAS", "ACCESO_PROVEEDORES", "ACCESO_SOLOVENTAS", "ACCESO_ANULAR_FACTURAS"})
        r.push_back(marca(m));
    return r;
}

std::vector<Columna> columnasParametrosHard()
{
    std::vector<Columna> r{entero("NUM_CAJA", NO_NULA),
                           texto("PUERTO_IMPRESION", 20, NULA), texto("PARAMETROS_PUERTO_IMPRESION", 20, NULA),
                           texto("PUERTO_CAJON", 20, NULA), texto("PARAMETROS_PUERTO_CAJON", 20, NULA),
                           texto("PUERTO_DISPLAY", 20, NULA), texto("PARAMETROS_PUERTO_DISPLAY", 20, NULA)};
    for (const char* c : {"CAJON_1", "CAJON_2", "CAJON_3", "CAJON_4", "CAJON_5",
                          "DISPLAY_1", "DISPLAY_2", "DISPLAY_3", "DISPLAY_4", "DISPLAY_5"})
        r.push_back(texto(c, 3, NULA));
    return r;
}

const std::vector<Tabla>& tablas()
{
    static const std::vector<Tabla> lista = [] {
        const QString claveTicket = QStringLiteral("ANHO, NUM_CAJA, NUM_TICKET");
        const QString claveLinea = QStringLiteral("ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO");
        std::vector<Tabla> t;
        t.push_back({QStringLiteral("PROVINCIAS"), {texto("PROVINCIA", 30, NO_NULA)}, QStringLiteral("PROVINCIA"), {}});
        t.push_back({QStringLiteral("LOCALIDADES"), {texto("LOCALIDAD", 40, NO_NULA)}, QStringLiteral("LOCALIDAD"), {}});
        t.push_back({QStringLiteral("TIPOS_IVA"),
                     {entero("COD_IVA", NO_NULA), texto("DESCRIPCION", 50, NO_NULA), numero("IVA", NO_NULA),
                      numero("RE", NO_NULA)},
                     QStringLiteral("COD_IVA"), {}});
        t.push_back({QStringLiteral("FORMAS_PAGO"), {entero("COD_FORMA_PAGO", NO_NULA), texto("DESCRIPCION", 50, NO_NULA)},
                     QStringLiteral("COD_FORMA_PAGO"), {}});
        t.push_back({QStringLiteral("DEPENDIENTES"),
                     {entero("COD_DEPENDIENTE", NO_NULA), texto("NOMBRE", 30, NO_NULA), texto("CIF", 15, NULA),
                      texto("DIRECCION", 80, NULA), texto("COD_POSTAL", 5, NULA), texto("LOCALIDAD", 40, NULA),
                      texto("PROVINCIA", 30, NULA), texto("TLFN1", 15, NULA), texto("TLFN2", 15, NULA),
                      texto("MAIL", 40, NULA), fecha("FECHA_ALTA", NO_NULA), fecha("FECHA_BAJA", NULA), baja()},
                     QStringLiteral("COD_DEPENDIENTE"), {}});
        t.push_back({QStringLiteral("CLIENTES"),
                     columnasTercero("COD_CLIENTE", {texto("APELLIDOS", 60, NO_NULA), texto("NOMBRE", 30, NULA)}),
                     QStringLiteral("COD_CLIENTE"), {}});
        t.push_back({QStringLiteral("PROVEEDORES"),
                     columnasTercero("COD_PROVEEDOR", {texto("RAZON_SOCIAL", 80, NO_NULA)}),
                     QStringLiteral("COD_PROVEEDOR"), {}});
        t.push_back({QStringLiteral("ARTICULOS"),
                     {texto("COD_ARTICULO", 20, NO_NULA), texto("DESCRIPCION", 50, NO_NULA),
                      moneda("PRECIO_COMPRA", NULA), moneda("PRECIO_VENTA", NO_NULA), numero("DTO", NO_NULA),
                      entero("STOCK", NO_NULA), entero("STOCK_MIN", NO_NULA), entero("COD_IVA", NO_NULA),
                      entero("COD_PROVEEDOR", NULA), baja(), fecha("FECHA_ALTA", NO_NULA), fecha("FECHA_BAJA", NULA),
                      fecha("FECHA_ULTIMA_COMPRA", NULA), fecha("FECHA_ULTIMA_VENTA", NULA),
                      fecha("FECHA_ULTIMO_STOCK_MIN", NULA), fecha("FECHA_ULTIMO_STOCK_0", NULA)},
                     QStringLiteral("COD_ARTICULO"),
                     {{"COD_PROVEEDOR", "PROVEEDORES", "COD_PROVEEDOR"}, {"COD_IVA", "TIPOS_IVA", "COD_IVA"}}});
        t.push_back({QStringLiteral("TICKETS"), columnasTickets(), claveTicket,
                     {{"COD_CLIENTE", "CLIENTES", "COD_CLIENTE"},
                      {"COD_DEPENDIENTE", "DEPENDIENTES", "COD_DEPENDIENTE"},
                      {"COD_FORMA_PAGO", "FORMAS_PAGO", "COD_FORMA_PAGO"}}});
        t.push_back({QStringLiteral("TICKETS_ARTICULOS"), columnasLineasConTasas(), claveLinea,
                     {{"ANHO, NUM_CAJA, NUM_TICKET", "TICKETS", "ANHO, NUM_CAJA, NUM_TICKET"},
                      {"COD_ARTICULO", "ARTICULOS", "COD_ARTICULO"}}});
        // The twins of billing mode B: same shape, no declared reference.
        t.push_back({QStringLiteral("TICKETS_B"), columnasTickets(), claveTicket, {}});
        t.push_back({QStringLiteral("TICKETS_ARTICULOS_B"), columnasLineas(), claveLinea, {}});
        t.push_back({QStringLiteral("FACTURAS"),
                     {entero("ANHO", NO_NULA), entero("NUM_FACTURA", NO_NULA), texto("SERIE", 1, NO_NULA),
                      fecha("FECHA_FACTURA", NO_NULA), entero("NUM_CAJA", NO_NULA), entero("NUM_TICKET", NO_NULA)},
                     QStringLiteral("ANHO, NUM_FACTURA, SERIE"),
                     {{"ANHO, NUM_CAJA, NUM_TICKET", "TICKETS", "ANHO, NUM_CAJA, NUM_TICKET"}}});
        t.push_back({QStringLiteral("DATOS_EMPRESA"),
                     {texto("NOMBRE", 40, NULA), texto("DESCRIPCION", 100, NULA), texto("CIF", 15, NULA),
                      texto("DIRECCION", 60, NULA), texto("LOCALIDAD", 30, NULA), texto("COD_POSTAL", 5, NULA),
                      texto("PROVINCIA", 30, NULA), texto("TLFN", 15, NULA), texto("FAX", 15, NULA),
                      texto("EMAIL", 40, NULA), texto("WEB", 40, NULA)},
                     QString(), {}});
        t.push_back({QStringLiteral("APERTURA"), {entero("NUM_CAJA", NO_NULA), moneda("APERTURA", NO_NULA)},
                     QStringLiteral("NUM_CAJA"), {}});
        // No key: two closings of one till within one minute share NUM_CAJA and FECHA.
        t.push_back({QStringLiteral("CIERRE_CAJA"),
                     {entero("NUM_CAJA", NO_NULA), fecha("FECHA", NO_NULA), entero("COD_FORMA_PAGO", NO_NULA),
                      texto("DESCRIPCION", 50, NO_NULA), moneda("APERTURA", NO_NULA), moneda("COBROS", NO_NULA),
                      moneda("PAGOS", NO_NULA), moneda("TOTAL", NO_NULA), moneda("CAJA", NO_NULA)},
                     QString(), {{"COD_FORMA_PAGO", "FORMAS_PAGO", "COD_FORMA_PAGO"}}});
        // A queue of labels: one article may stand in several rows, and an
        // article may be queued before or after it changes, so no reference.
        t.push_back({QStringLiteral("IMPRESION_COD_BARRA"),
                     {texto("COD_ARTICULO", 20, NO_NULA), entero("CANTIDAD", NO_NULA)}, QString(), {}});
        // One row each, inserted by their settings screens; the default codes
        // of PARAMETROS are not declared as references.
        t.push_back({QStringLiteral("PARAMETROS"), columnasParametros(), QString(), {}});
        t.push_back({QStringLiteral("PARAMETROS_HARD"), columnasParametrosHard(), QString(), {}});
        return t;
    }();
    return lista;
}

QString tipoSQL(const Columna& c, const Dialecto& d)
{
    switch (c.tipo) {
    case Tipo::Entero: return d.TipoEntero();
    case Tipo::Moneda: return d.TipoMoneda();
    case Tipo::Numero: return d.TipoNumero();
    case Tipo::Texto: return d.TipoTexto(c.ancho);
    case Tipo::TextoLargo: return d.TipoTextoLargo();
    case Tipo::Fecha: return d.TipoFecha();
    }
    return {};
}

const Tabla* buscaTabla(const QString& nombre)
{
    for (const Tabla& t : tablas())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace

// Indexes beyond the keys, where the program looks rows up by something else.
// Each statement may run again, and names its index in quotes: the updater
// makes at every start those a database lacks, so an index added here reaches
// every database without a step of its own.
QStringList IndicesSustituidos()
{
    // An article's lines by till begin with the article; the customers by
    // name give their empty first names first, as the list reads them.
    return {QStringLiteral("IX_TICKETS_ARTICULOS_ARTICULO"), QStringLiteral("IX_CLIENTES_NOMBRE")};
}

QStringList IndicesEsquema(const Dialecto& d)
{
    const auto nombre = [&](const char* columna) { return d.OrdenSinMayusculas(QString::fromLatin1(columna)); };
    return {
        // A ticket has at most one invoice, in either series.
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"UQ_FACTURAS_TICKET\" ON FACTURAS (ANHO, NUM_CAJA, NUM_TICKET)"),
        // Sales of an article, and the check before an article is deleted;
        // and a till's tickets that hold it, latest first, read from the
        // article's own lines in that order however long the till's history.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_TICKETS_ARTICULOS_ARTICULO_CAJA\" ON TICKETS_ARTICULOS"
                       " (COD_ARTICULO, NUM_CAJA, ANHO, NUM_TICKET)"),
        // The sale lines stored without their rates (by the version before
        // lines kept them), in key order, for the start that gives them the
        // rate of their article; lines written since are not in it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO)"
                       " WHERE %2 IS NULL")
            .arg(QLatin1String(IndiceLineasSinTasa), QLatin1String(ColumnaPorcentajeIVA)),
        // The pending tickets of a till, taken by its closing.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_TICKETS_CAJA_ESTADO\" ON TICKETS (NUM_CAJA, ESTADO)"),
        // A closing is found by its till and moment.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_CIERRE_CAJA_CAJA_FECHA\" ON CIERRE_CAJA (NUM_CAJA, FECHA)"),
        // The placeholders a till left in earlier years, looked for each time
        // its sale screen opens.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_TICKETS_CAJA_DESCRIPCION_ANHO\" ON TICKETS (NUM_CAJA, DESCRIPCION, ANHO)"),
        // The sales reports: a till's tickets by date.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_TICKETS_CAJA_FECHA\" ON TICKETS (NUM_CAJA, FECHA)"),
        // ...and in their order by number, the date at hand to filter on, so
        // that a year's report streams from its first rows instead of
        // sorting the whole year first.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON TICKETS (NUM_CAJA, ANHO, NUM_TICKET, FECHA)")
            .arg(QLatin1String(IndiceTicketsPorNumero)),
        // The invoice register: a till's invoices of a series by date.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_FACTURAS_CAJA_SERIE_FECHA\" ON FACTURAS (NUM_CAJA, SERIE, FECHA_FACTURA)"),
        // The invoice register lists a till's invoices of a series by number.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON FACTURAS (NUM_CAJA, SERIE, NUM_FACTURA, ANHO)")
            .arg(QLatin1String(IndiceFacturasPorNumero)),
        // The customer and supplier lists, in their order by name (which
        // ignores case), the key closing it. The first name may be empty and
        // sorts its empty rows first, as the list asks on every engine: the
        // index gives the whole order, so that a page far down the list is
        // walked to through it, never sorted.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_CLIENTES_ORDEN_NOMBRE\" ON CLIENTES (%1, %2, COD_CLIENTE)")
            .arg(nombre("APELLIDOS"), d.OrdenNulosPrimero(nombre("NOMBRE"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_PROVEEDORES_NOMBRE\" ON PROVEEDORES (%1, COD_PROVEEDOR)").arg(nombre("RAZON_SOCIAL")),
        // The find's "equal" compares a text folded (capitals, no accents):
        // on the tax id and the name an index on the folded text finds it at
        // once, where the list's order by name would fold every row's until
        // the page filled.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_CLIENTES_CIF\" ON CLIENTES ((%1))").arg(d.Pliega(QStringLiteral("CIF"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_PROVEEDORES_CIF\" ON PROVEEDORES ((%1))").arg(d.Pliega(QStringLiteral("CIF"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_CLIENTES_APELLIDOS\" ON CLIENTES ((%1))").arg(d.Pliega(QStringLiteral("APELLIDOS"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_PROVEEDORES_RAZON_SOCIAL\" ON PROVEEDORES ((%1))")
            .arg(d.Pliega(QStringLiteral("RAZON_SOCIAL"))),
        // The checks for a repeated value as a row is typed (an e-mail, a
        // code) compare it folded too, through these.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_CLIENTES_MAIL\" ON CLIENTES ((%1))").arg(d.Pliega(QStringLiteral("MAIL"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_PROVEEDORES_MAIL\" ON PROVEEDORES ((%1))").arg(d.Pliega(QStringLiteral("MAIL"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_ARTICULOS_CODIGO\" ON ARTICULOS ((%1))").arg(d.Pliega(QStringLiteral("COD_ARTICULO"))),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_LOCALIDADES_LOCALIDAD\" ON LOCALIDADES ((%1))").arg(d.Pliega(QStringLiteral("LOCALIDAD"))),
        // The articles in their order by description, as the inventory lists them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_ARTICULOS_DESCRIPCION\" ON ARTICULOS (%1, COD_ARTICULO)").arg(nombre("DESCRIPCION")),
    };
}

namespace {

QStringList filasIniciales(const Dialecto& d)
{
    const QString hoy = d.Fecha(Reloj::Hoy());
    return {
        // The counter customer: every new ticket carries it until checkout.
        // The names are those the settings screen proposes as defaults
        // ("VARIOS ", "TIENDA", "CONTADO"), so a new shop starts without errors.
        QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) "
                       "VALUES (1, 'VARIOS', '', %1, 'N')").arg(hoy),
        // The placeholder clerk of a ticket being rung up, and the shop itself.
        QStringLiteral("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) "
                       "VALUES (0, 'SIN ASIGNAR', %1, 'N')").arg(hoy),
        QStringLiteral("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) "
                       "VALUES (1, 'TIENDA', %1, 'N')").arg(hoy),
        // Cash, which also carries the opening float; and discount vouchers.
        QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (1, 'CONTADO')"),
        QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (2, 'Vale de Compra')"),
    };
}

} // namespace

QStringList TablasNegocio()
{
    QStringList r;
    for (const Tabla& t : tablas())
        r << t.nombre;
    return r;
}

QString DefinicionTabla(const QString& nombre, const Dialecto& d)
{
    const Tabla* t = buscaTabla(nombre);
    if (!t)
        return {};
    QStringList partes;
    for (const Columna& c : t->columnas) {
        QString p = QStringLiteral("%1 %2").arg(QLatin1String(c.nombre), tipoSQL(c, d));
        if (c.defecto)
            p += QStringLiteral(" DEFAULT ") + QLatin1String(c.defecto);
        if (!c.nula)
            p += QStringLiteral(" NOT NULL");
        partes << p;
    }
    if (!t->clave.isEmpty())
        partes << QStringLiteral("CONSTRAINT \"PK_%1\" PRIMARY KEY (%2)").arg(t->nombre, t->clave);
    for (const Referencia& r : t->referencias)
        partes << QStringLiteral("CONSTRAINT \"FK_%1__%2\" FOREIGN KEY (%3) REFERENCES %2 (%4)")
                      .arg(t->nombre, QLatin1String(r.padre), QLatin1String(r.columnas), QLatin1String(r.columnasPadre));
    return partes.join(QStringLiteral(", "));
}

void CreaEsquema(Conexion& c)
{
    const Dialecto& d = c.dialecto();
    QStringList sentencias;
    for (const Tabla& t : tablas())
        sentencias << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nombre, DefinicionTabla(t.nombre, d));
    sentencias << IndicesEsquema(d) << filasIniciales(d);

    Transaccion t(c);
    for (const QString& s : sentencias)
        c.Execute(s);
    GrabaVersionEsquema(c, QLatin1String(VersionEsquemaActual));
    t.Confirma();
}

bool BaseDatosVacia(Conexion& c)
{
    return c.Tablas().isEmpty();
}

DescripcionColumna DescribeColumna(const QString& tabla, const QString& columna)
{
    const Tabla* t = buscaTabla(tabla);
    if (!t)
        return {};
    for (const Columna& c : t->columnas) {
        if (columna.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) != 0)
            continue;
        const bool defecto = c.defecto != nullptr;
        switch (c.tipo) {
        case Tipo::Entero: return {ClaseColumna::Entera, 0, c.nula, defecto};
        case Tipo::Moneda: return {ClaseColumna::Decimal, 0, c.nula, defecto, true};
        case Tipo::Numero: return {ClaseColumna::Decimal, 0, c.nula, defecto};
        case Tipo::Texto: return {ClaseColumna::Texto, c.ancho, c.nula, defecto};
        case Tipo::TextoLargo: return {ClaseColumna::Texto, 2000, c.nula, defecto};
        case Tipo::Fecha: return {ClaseColumna::Fecha, 0, c.nula, defecto};
        }
    }
    return {};
}

QStringList ColumnasDeTabla(const QString& tabla)
{
    QStringList r;
    if (const Tabla* t = buscaTabla(tabla))
        for (const Columna& c : t->columnas)
            r << QLatin1String(c.nombre);
    return r;
}
