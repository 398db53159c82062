// Times the report screens until their first page is drawn, and until every
// page is laid out (what page 1 waited for before the viewer laid out behind
// it), against the bare engine reading one page's rows of the same query,
// the whole query and the bare aggregate doing the same sums, and prints the
// peak memory of each run: sales, per clerk and
// statistics over many ticket lines, the inventory over many articles, at a
// tenth of the size and at full size, on SQLite and (when TORVANELA_TEST_PG
// holds a server URL) on PostgreSQL. Prints figures; asserts nothing.
//
//   bench_informes [--lineas N] [--articulos M]   (default 1000000 and 100000)

#include "Medida.h"

#include "invoices/InformesFrm.h"
#include "platform/VisorInforme.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The peak resident memory since the last reset, in MiB.
double PicoMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
void ReiniciaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// `lineas` ticket lines, five a ticket, of till 1 over 2026, two clerks,
// `articulos` articles.
void Siembra(int lineas, int articulos, bool sqlite)
{
    const auto serie = [sqlite](int n, const QString& cuerpo) {
        return sqlite ? QStringLiteral("with recursive s(i) as (select 1 union all select i + 1 from s where i < %1) ").arg(n) + cuerpo
                            + QStringLiteral(" from s")
                      : cuerpo + QStringLiteral(" from generate_series(1, %1) as s(i)").arg(n);
    };
    const QString fecha = sqlite ? QStringLiteral("datetime('2026-01-01', '+' || (i % 365) || ' days', '+' || (i % 600) || ' minutes')")
                                 : QStringLiteral("timestamp '2026-01-01' + (i % 365) * interval '1 day' + (i % 600) * interval '1 minute'");
    const QString texto = sqlite ? QStringLiteral("'A' || i") : QStringLiteral("'A' || i::text");
    gConexion->Execute(QStringLiteral("delete from DEPENDIENTES where COD_DEPENDIENTE > 0"));
    gConexion->Execute(QStringLiteral("insert into DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) values (1, 'LUIS', %1, 'N')")
                           .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
    gConexion->Execute(QStringLiteral("insert into DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) values (2, 'ANA', %1, 'N')")
                           .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 0)"));
    gConexion->Execute(serie(articulos, QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, "
                                                       "STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) select %1, 'Artículo ' || %1, "
                                                       "0.5, 1, 0, i % 50, 0, 1, 'N', '2026-01-01'").arg(texto)));
    const int tickets = std::max(1, lineas / 5);
    gConexion->Execute(serie(tickets, QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                                     "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                                     "select 2026, 1, i, %1, 'Ticket', 1 + i % 2, 1, 1, 6.05, 6.05, 0, 'C', 'P'").arg(fecha)));
    for (int k = 0; k < 5; ++k)
        gConexion->Execute(serie(tickets, QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, "
                                                         "DESCRIPCION, CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                                         "select 2026, 1, i, 'A' || ((i * 5 + %1) % %2 + 1), 'Artículo', 1, 1, 0.21, 0, 0, 1.21, %1")
                                                  .arg(k)
                                                  .arg(std::min(articulos, 1000))));
    // A server gathers its statistics by itself; a shop's SQLite file has
    // none (the program never gathers them), and its plans are those.
    if (!sqlite)
        gConexion->Execute(QStringLiteral("ANALYZE"));
}

// The bare aggregate: the same sums the report shows, nothing else. With
// `columnas`, the report's own query instead, every value of every row read
// through Qt's driver and dropped: what reading its rows costs before the
// report does anything with them.
double Desnuda(const QString& sql, bool columnas = false)
{
    const auto t0 = Cronometro::now();
    QSqlQuery q(gConexion->baseDatos());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        ++g_mensajes;
    const int n = columnas ? q.record().count() : 1;
    while (q.next())
        for (int i = 0; i < n; ++i)
            q.value(i);
    return MsDesde(t0);
}

void Mide(PantallaInforme& f, const char* nombre, const QString& sumas)
{
    if (const auto fechas = f.findChildren<QLineEdit*>(QStringLiteral("TxtGrupo")); fechas.size() == 2 && f.objectName() != QLatin1String("InfInventarioFrm")) {
        fechas[0]->setText(QStringLiteral("01/01/2026"));
        fechas[1]->setText(QStringLiteral("31/12/2026"));
    }
    ReiniciaPico();
    // Page 1 on screen: the query, its rows spooled, page 1 laid out (with
    // what one turn of the viewer lays out after it) and drawn.
    const auto t0 = Cronometro::now();
    f.BtnRefrescar_Click();
    f.visor()->ImagenPagina(1, 96 / 2.54);
    const double primera = MsDesde(t0);
    // The rest of the layout, which came before page 1 until the viewer
    // laid out behind it: their sum is what page 1 took before.
    const auto t1 = Cronometro::now();
    const int paginas = f.visor()->informe()->Paginas();
    const double entera = primera + MsDesde(t1);
    const double pico = PicoMiB();
    const double desnuda = Desnuda(sumas);
    // The bare engine reading the rows of one page of the report's own query.
    const double filasPagina = Desnuda(f.consultaActual() + QStringLiteral(" limit 60"), true);
    const double propia = Desnuda(f.consultaActual(), true);
    std::printf("    %-14s página 1 %7.0f ms (antes, todas las páginas primero: %7.0f ms; %d páginas)\n"
                "    %-14s filas de una página, desnuda %7.0f ms  %6.1f x   su consulta entera leída %6.0f ms   agregado desnudo %6.0f ms   pico %5.0f MiB\n",
                nombre, primera, entera, paginas, "", filasPagina, primera / std::max(filasPagina, 0.001), propia, desnuda, pico);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int lineas = 1000000, articulos = 100000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lineas"))
            lineas = std::max(10, args[i + 1].toInt());
        if (args[i] == QLatin1String("--articulos"))
            articulos = std::max(10, args[i + 1].toInt());
    }
    if (!PreparaMedida(app) || !Combos()) // the clerk lists come from the plugin
        return 1;
    gbytNumCaja = 1;
    return MideEnCadaMotor([&](const QString& motor) {
        for (const int parte : {10, 1}) {
            BaseMedida base(motor);
            if (!base.valida())
                return;
            const int n = lineas / parte, m = articulos / parte;
            std::printf("%s, %d líneas, %d artículos\n", qPrintable(motor), n, m);
            Siembra(n, m, motor == QLatin1String("sqlite"));
            const QString ventas = QStringLiteral("select count(distinct T.NUM_TICKET), sum(TA.CANTIDAD), sum(round(TA.CANTIDAD * TA.IMPORTE_TOTAL, 2)) "
                                                  "from TICKETS T left join TICKETS_ARTICULOS TA on T.ANHO = TA.ANHO and T.NUM_CAJA = TA.NUM_CAJA "
                                                  "and T.NUM_TICKET = TA.NUM_TICKET where T.NUM_CAJA = 1 and T.FECHA >= '2026-01-01' "
                                                  "and T.FECHA < '2027-01-01'");
            {
                InfVentasFrm f;
                Mide(f, "ventas", ventas);
            }
            {
                InfVentasComercialFrm f;
                Mide(f, "dependientes", ventas + QStringLiteral(" group by T.COD_DEPENDIENTE"));
            }
            {
                InfStatsFrm f;
                Mide(f, "estadísticas", QStringLiteral("select TA.COD_ARTICULO, sum(TA.CANTIDAD), sum(round(TA.CANTIDAD * TA.IMPORTE_TOTAL, 2)) "
                                                       "from TICKETS T join TICKETS_ARTICULOS TA on T.ANHO = TA.ANHO and T.NUM_CAJA = TA.NUM_CAJA "
                                                       "and T.NUM_TICKET = TA.NUM_TICKET where T.NUM_CAJA = 1 and T.FECHA >= '2026-01-01' "
                                                       "and T.FECHA < '2027-01-01' group by TA.COD_ARTICULO"));
            }
            {
                InfInventarioFrm f;
                Mide(f, "inventario", QStringLiteral("select sum(STOCK), sum(round(PRECIO_COMPRA * STOCK, 2)) from ARTICULOS"));
            }
        }
    });
}
