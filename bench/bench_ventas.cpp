// Times ringing up ticket lines through the program's own code against the
// bare engine running the same statements, on one catalogue of 100,000
// articles, on SQLite and (when TORVANELA_TEST_PG holds a server URL) on
// PostgreSQL. A line is what the sale screen does for "&Añadir": the
// article read, its VAT rates, the check for a line of it already on the
// ticket, the line written in its own transaction with its order number,
// stock move and last-sale date, and the lines and total read again for the
// grid. Each ticket gets its number and placeholder first. The bare side is
// the engine's own C library (sqlite3, libpq) fed the same statement texts.
// Prints figures; asserts nothing.
//
//   bench_ventas [--lineas N] [--articulos M] [--por-ticket K]
//   (defaults: 2,000 lines per side, 100,000 articles, 20 lines a ticket)

#include "Desnuda.h"
#include "Medida.h"

#include "core/GeneralMod.h"
#include "platform/Recordset.h"
#include "sales/LineasMod.h"
#include "sales/TicketsMod.h"
#include "testsupport/PuenteCortable.h"

#include <QUrl>

#include <memory>
#include <random>

namespace {

const QString kAnho = QStringLiteral("2026");
constexpr int kCajaPrograma = 1;
constexpr int kCajaDesnuda = 2;

struct Opciones {
    int lineas = 2000;
    int articulos = 100000;
    int porTicket = 20;
};

QString codigo(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

// ---- The two sides ---------------------------------------------------------

// What the sale screen does for one line, through the program's code.
void lineaPrograma(Recordset& lineas, qint32 ticket, const QString& cod, int cantidad)
{
    ArticuloVenta a;
    if (!LeeArticuloVenta(cod, a))
        return;
    LineaTicket l;
    l.anho = kAnho;
    l.numTicket = ticket;
    l.codArticulo = cod;
    l.descripcion = a.descripcion;
    l.cantidad = cantidad;
    l.dto = a.dto;
    l.importes = ImportesDeLinea(a.codIva, a.precioVenta.Redondea(2), a.dto);
    const bool existe = ExisteLinea(kAnho, ticket, cod);
    if (!GrabaLinea(l, existe))
        return;
    lineas.Requery();
    TotalTicket(kAnho, ticket);
}

double ticketPrograma(const std::vector<int>& articulos)
{
    gbytNumCaja = kCajaPrograma;
    const auto t0 = Cronometro::now();
    const qint32 ticket = NuevoNumeroTicket(kAnho);
    CreaTicket(kAnho, ticket);
    Recordset lineas(SqlLineasTicket(kAnho, ticket, QStringLiteral("ORDEN")), *gConexion);
    TotalTicket(kAnho, ticket);
    for (int a : articulos)
        lineaPrograma(lineas, ticket, codigo(a), 1 + a % 3);
    return MsDesde(t0);
}

// The same statements as text, sent bare.
double ticketDesnudo(Desnuda& d, const std::vector<int>& articulos, qint32 ticket)
{
    gbytNumCaja = kCajaDesnuda; // the statement texts below take this till
    const QString hoy = gConexion->dialecto().Fecha(Reloj::Hoy());
    const QString claveTicket = QStringLiteral("ANHO = %1   and NUM_CAJA = %2   and NUM_TICKET = %3").arg(kAnho).arg(kCajaDesnuda).arg(ticket);
    const QString sqlLineas = SqlLineasTicket(kAnho, ticket, QStringLiteral("ORDEN"));
    const QString sqlTotal = QStringLiteral("select CANTIDAD, IMPORTE_TOTAL  from TICKETS_ARTICULOS where ") + claveTicket;
    const auto t0 = Cronometro::now();
    d.consulta(QStringLiteral("select Max(NUM_TICKET) As NUM  from TICKETS where ANHO = %1 and NUM_CAJA = %2").arg(kAnho).arg(kCajaDesnuda));
    d.ejecuta(QStringLiteral("insert into TICKETS       (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION,        COD_DEPENDIENTE, "
                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) values (%1,%2,%3,%4,"
                             "'EN GENERACION',0,1,1,0,0,0,'C','P')").arg(kAnho).arg(kCajaDesnuda).arg(ticket).arg(hoy));
    d.consulta(sqlLineas);
    d.consulta(sqlTotal);
    int orden = 0;
    for (int a : articulos) {
        const QString cod = codigo(a);
        const QString donde = QStringLiteral(" where COD_ARTICULO = '") + cod + QLatin1Char('\'');
        const int cantidad = 1 + a % 3;
        d.consulta(QStringLiteral("select DESCRIPCION, PRECIO_VENTA, STOCK_MIN, STOCK, DTO, COD_IVA, BAJA  from ARTICULOS") + donde);
        d.consulta(QStringLiteral("select IVA, RE from TIPOS_IVA where COD_IVA = 1"));
        d.consulta(QStringLiteral("select COD_ARTICULO  from TICKETS_ARTICULOS where ") + claveTicket + QStringLiteral("   and COD_ARTICULO = '") + cod + QLatin1Char('\''));
        d.consulta(QStringLiteral("select Max(ORDEN) As NUM  from TICKETS_ARTICULOS where ANHO = %1 and NUM_CAJA = %2 and NUM_TICKET = %3")
                       .arg(kAnho).arg(kCajaDesnuda).arg(ticket));
        d.ejecuta(d.comienzo());
        d.ejecuta(QStringLiteral("insert into TICKETS_ARTICULOS       (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD,"
                                 "        IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) values (%1,%2,%3,'%4','Artículo %4',%5,"
                                 "2.50,0.53,0.13,0.00,3.16,%6)").arg(kAnho).arg(kCajaDesnuda).arg(ticket).arg(cod).arg(cantidad).arg(++orden));
        d.consulta(QStringLiteral("update ARTICULOS   set STOCK = STOCK + ") + QString::number(-cantidad) + donde
                   + QStringLiteral(" returning STOCK, STOCK_MIN"));
        d.ejecuta(QStringLiteral("update ARTICULOS   set FECHA_ULTIMA_VENTA = ") + hoy + donde);
        d.ejecuta(QStringLiteral("COMMIT"));
        d.consulta(sqlLineas);
        d.consulta(sqlTotal);
    }
    return MsDesde(t0);
}

// The statements the server receives for a line, through a relay that notes
// them: each round trip, and each statement (a round trip may carry
// several, as the savepoints do). The bare side sends 11 of both.
void cuentaSentencias(const QString& origen, const std::vector<int>& articulos)
{
    PuenteCortable puente(origen);
    gConexion->Open(puente.origen());
    gbytNumCaja = kCajaPrograma;
    const qint32 ticket = NuevoNumeroTicket(kAnho);
    CreaTicket(kAnho, ticket);
    Recordset lineas(SqlLineasTicket(kAnho, ticket, QStringLiteral("ORDEN")), *gConexion);
    TotalTicket(kAnho, ticket);
    puente.OlvidaSentencias();
    for (int a : articulos)
        lineaPrograma(lineas, ticket, codigo(a), 1 + a % 3);
    const QStringList enviadas = puente.Sentencias();
    qsizetype sentencias = 0;
    for (const QString& s : enviadas)
        sentencias += s.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
    const double n = double(articulos.size());
    std::printf("%-10s  por línea: programa %.1f idas y vueltas, %.1f sentencias   motor 11 y 11\n", "postgresql",
                double(enviadas.size()) / n, double(sentencias) / n);
    gConexion->Open(origen);
}

void llenaCatalogo(int articulos)
{
    const QString alta = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
    gConexion->BeginTrans();
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
    for (int desde = 1; desde <= articulos; desde += 1000) {
        QStringList filas;
        for (int i = desde; i < desde + 1000 && i <= articulos; ++i)
            filas << QStringLiteral("('%1', 'Artículo %1', 2.5, 0, 100000, 0, 1, 'N', %2)").arg(codigo(i), alta);
        gConexion->Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                          "COD_IVA, BAJA, FECHA_ALTA) values ") + filas.join(QLatin1Char(',')));
    }
    gConexion->CommitTrans();
    gConexion->Execute(QStringLiteral("ANALYZE"));
}

void mide(const QString& motor, const Opciones& o)
{
    const BaseMedida bd(motor);
    if (!bd.valida())
        return;
    llenaCatalogo(o.articulos);
    std::unique_ptr<Desnuda> d;
    if (motor == QLatin1String("sqlite"))
        d = std::make_unique<DesnudaSQLite>(bd.origen());
    else
        d = std::make_unique<DesnudaPG>(bd.origen());

    // The same articles on both sides: distinct within a ticket, spread over the catalogue.
    std::mt19937 azar(42);
    std::uniform_int_distribution<int> articulo(1, o.articulos);
    const int tickets = (o.lineas + o.porTicket - 1) / o.porTicket;
    const int calentamiento = std::min(2, tickets / 10);
    double tPrograma = 0, tDesnuda = 0;
    int medidas = 0;
    for (int t = 0; t < tickets; ++t) {
        std::vector<int> arts;
        while (int(arts.size()) < std::min(o.porTicket, o.lineas - t * o.porTicket)) {
            const int a = articulo(azar);
            if (std::find(arts.begin(), arts.end(), a) == arts.end())
                arts.push_back(a);
        }
        // Taking turns, so that both sides see the same disk and server.
        const double a = ticketPrograma(arts);
        const double b = ticketDesnudo(*d, arts, t + 1);
        if (t >= calentamiento) {
            tPrograma += a;
            tDesnuda += b;
            medidas += int(arts.size());
        }
    }
    if (motor == QLatin1String("postgresql")) {
        std::vector<int> arts;
        for (int i = 1; i <= 50; ++i)
            arts.push_back(i * (o.articulos / 50));
        cuentaSentencias(bd.origen(), arts);
    }
    const double ratio = tPrograma / tDesnuda;
    std::printf("%-10s  %5d líneas   programa %7.3f ms/línea   motor %7.3f ms/línea   razón %.2f× %s\n", qPrintable(motor), medidas,
                tPrograma / medidas, tDesnuda / medidas, ratio, ratio <= 1.5 ? "(dentro de 1,5×)" : "(por encima de 1,5×)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Opciones o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lineas"))
            o.lineas = std::max(20, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--articulos"))
            o.articulos = std::max(1000, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--por-ticket"))
            o.porTicket = std::clamp(args[i + 1].toInt(), 1, 500);
    }
    if (!PreparaMedida(app))
        return 1;

    std::printf("Líneas de venta (%d por ticket) sobre un catálogo de %d artículos\n", o.porTicket, o.articulos);
    return MideEnCadaMotor([&](const QString& motor) { mide(motor, o); });
}
