// Times two statements that grow with the shop against the bare engine, on
// SQLite and (when TORVANELA_TEST_PG holds a server URL) on PostgreSQL:
// - opening the sale screen: what it reads of its till (the last ticket of the
//   year and the placeholders left in earlier years) on a database of many
//   tickets spread over ten years and three tills;
// - the article look-up by description, which ignores case, on a catalogue of
//   many articles, against the engine's own case-insensitive match (LIKE on
//   SQLite, ILIKE on PostgreSQL).
// The program's side goes through its own code; the bare side is the engine's
// C library. Prints figures; asserts nothing.
//
//   bench_apertura_busqueda [--tickets N] [--articulos M] [--vueltas K]
//   (defaults: 1,000,000 tickets, 100,000 articles, 50 rounds)

#include "Desnuda.h"
#include "Medida.h"

#include "core/GeneralMod.h"
#include "platform/Recordset.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BDMod.h"
#include "sales/TicketsMod.h"

namespace {

struct Opciones {
    int tickets = 1000000;
    int articulos = 100000;
    int vueltas = 50;
};

// Rows made by the engine itself from a counter, in batches.
void llena(const QString& insercion, const QString& select, int total)
{
    const int lote = 50000;
    for (int desde = 1; desde <= total; desde += lote) {
        gConexion->BeginTrans();
        gConexion->Execute(insercion + QStringLiteral(" WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
                                           .arg(desde)
                                           .arg(std::min(total, desde + lote - 1))
                           + select);
        gConexion->CommitTrans();
    }
}

void llenaTickets(int tickets)
{
    const QString fecha = gConexion->dialecto().FechaHora(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    llena(QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, COD_FORMA_PAGO, "
                         "COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO)"),
          QStringLiteral("SELECT 2017 + i % 10, 1 + i % 3, i, %1, 'Ticket', 0, 1, 1, 1, 1, 0, 'C', 'C' FROM n").arg(fecha),
          tickets);
    gConexion->Execute(QStringLiteral("ANALYZE"));
}

void llenaArticulos(int articulos)
{
    const QString alta = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
    // Plain names as shops type them, one in fifty with an accent.
    llena(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA)"),
          QStringLiteral("SELECT 'A' || i, CASE i % 4 WHEN 0 THEN 'Tornillo M' WHEN 1 THEN 'Cuaderno A4 cuadros ' "
                         "WHEN 2 THEN 'Boligrafo azul ' ELSE 'Carpeta anillas ' END || i || CASE WHEN i % 50 = 0 THEN ' lápiz' ELSE '' END, "
                         "2.5, 0, 10, 0, 1, 'N', %1 FROM n")
              .arg(alta),
          articulos);
    gConexion->Execute(QStringLiteral("ANALYZE"));
}

struct Tiempos {
    double programa = 0;
    double motor = 0;
};

void imprime(const char* que, const QString& motor, const Tiempos& t, int vueltas)
{
    const double ratio = t.programa / t.motor;
    std::printf("%-10s  %-22s programa %8.3f ms   motor %8.3f ms   razón %.2f×\n", qPrintable(motor), que, t.programa / vueltas,
                t.motor / vueltas, ratio);
}

// Taking turns, so that both sides see the same caches.
template <class A, class B>
Tiempos alterna(int vueltas, A programa, B motor)
{
    programa();
    motor();
    Tiempos t;
    for (int v = 0; v < vueltas; ++v) {
        auto t0 = Cronometro::now();
        programa();
        t.programa += MsDesde(t0);
        t0 = Cronometro::now();
        motor();
        t.motor += MsDesde(t0);
    }
    return t;
}

void mide(const QString& motor, const Opciones& o)
{
    const BaseMedida bd(motor);
    if (!bd.valida())
        return;
    gbytNumCaja = 1;
    llenaTickets(o.tickets);
    llenaArticulos(o.articulos);
    const std::unique_ptr<Desnuda> d = AbreDesnuda(motor, bd.origen());
    std::printf("%-10s  %d tickets, %d artículos\n", qPrintable(motor), o.tickets, o.articulos);

    const QString caja = CondicionCaja(QStringLiteral("2026"));
    const QString ultimo = QStringLiteral("select NUM_TICKET, DESCRIPCION  from TICKETS where ") + caja
        + QStringLiteral("   and NUM_TICKET =        (select Max(NUM_TICKET)          from TICKETS         where ") + caja
        + QLatin1Char(')');
    const QString anteriores = QStringLiteral("select ANHO, NUM_TICKET  from TICKETS where NUM_CAJA = 1   and ANHO < 2026"
                                              "   and DESCRIPCION = 'EN GENERACION' order by ANHO, NUM_TICKET");
    imprime("apertura de ventas", motor,
            alterna(o.vueltas, [] { LeeEstadoCaja(QStringLiteral("2026")); },
                    [&] {
                        d->consulta(ultimo);
                        d->consulta(anteriores);
                    }),
            o.vueltas);

    const QString propia = motor == QLatin1String("sqlite") ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
    const QString desnuda = QStringLiteral("select COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                           "COD_IVA from ARTICULOS where DESCRIPCION %1 '%%2%'   and BAJA = 'N' order by DESCRIPCION");
    for (const char* texto : {"cuaderno a4", "anillas 12", "lápiz"})
        imprime(texto, motor,
                alterna(o.vueltas / 5 + 1,
                        [&] { Recordset rs(SqlBuscaArticulos(QStringLiteral("DESCRIPCION"), QString::fromUtf8(texto), false), *gConexion); },
                        [&] { d->consulta(desnuda.arg(propia, QString::fromUtf8(texto))); }),
                o.vueltas / 5 + 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Opciones o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--tickets"))
            o.tickets = std::max(1000, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--articulos"))
            o.articulos = std::max(1000, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--vueltas"))
            o.vueltas = std::max(1, args[i + 1].toInt());
    }
    if (!PreparaMedida(app))
        return 1;
    return MideEnCadaMotor([&](const QString& motor) { mide(motor, o); });
}
