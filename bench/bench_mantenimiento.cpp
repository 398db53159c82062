// Times the customers screen over a large CLIENTES table (no row limit)
// against the bare engine running statements that give the same first page
// and count: opening the screen until its first page and status line show,
// a header sort, and two finds ("Contiene" on the surname, "Igual" on the
// tax id), and the article screen opening on as many articles. Prints each
// figure, the ratio, and the most rows the screen's recordset held at once.
// Also the last row pressed before the count, the grid taken to the middle
// row, and that customer saved after an edit (until shown, and until its
// place is told). Asserts nothing.
//
// With --proveedores N it times instead the article and supplier screens
// opening with 10 and with N suppliers and towns.
//
// With --llegada N[,N...] it times, at each number of customers, what the
// count's landing costs the user-interface thread once the background count
// has ended: alone, and with the last row pressed just then (the first of
// five rounds, and the best, median and worst of them), and beside them
// the bare cost of writing the memory a grid's row header takes for as
// many rows.
//
//   bench_mantenimiento [--clientes N] [--solo-clientes] [--vacuum]
//                                        (default 1,000,000; the second leaves
//                                        the articles out; the third vacuums
//                                        the server's table once filled, as
//                                        its autovacuum does a while after a
//                                        bulk load, so that its visibility map
//                                        lets an index alone answer)
//   bench_mantenimiento --proveedores N  (say 100,000)
//   bench_mantenimiento --llegada 10000,100000,1000000

#include "Desnuda.h"
#include "Medida.h"

#include "catalogue/ArticulosFrm.h"
#include "masterdata/BuscarDatos.h"
#include "core/ListaBuscada.h"
#include "masterdata/ClientesFrm.h"
#include "testsupport/PuertaCuenta.h"

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace {

// The table filled in one transaction, many rows a statement.
void llena(int clientes)
{
    const QString fecha = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
    const char* const apellidos[] = {"GARCIA", "MARTINEZ", "LOPEZ", "SANCHEZ", "PEREZ", "GOMEZ", "MARTIN", "JIMENEZ"};
    gConexion->BeginTrans();
    for (int desde = 2; desde <= clientes + 1; desde += 1000) {
        QStringList filas;
        for (int i = desde; i < desde + 1000 && i <= clientes + 1; ++i)
            filas << QStringLiteral("(%1,'%2 %3','B%4',%5,'N')")
                         .arg(i)
                         .arg(QLatin1String(apellidos[(i * 7919) % 8]))
                         .arg((i * 104729) % 1000003)
                         .arg(i, 8, 10, QLatin1Char('0'))
                         .arg(fecha);
        gConexion->Execute(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values ")
                           + filas.join(QLatin1Char(',')));
    }
    gConexion->CommitTrans();
}

void llenaArticulos(int articulos)
{
    const QString fecha = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
    gConexion->BeginTrans();
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
    for (int desde = 1; desde <= articulos; desde += 1000) {
        QStringList filas;
        for (int i = desde; i < desde + 1000 && i <= articulos; ++i)
            filas << QStringLiteral("('%1','Artículo %2',12.5,0,5,0,1,'N',%3)").arg(i, 7, 10, QLatin1Char('0')).arg(i).arg(fecha);
        gConexion->Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                          "COD_IVA, BAJA, FECHA_ALTA) values ")
                           + filas.join(QLatin1Char(',')));
    }
    gConexion->CommitTrans();
}

// The bare engine's first page of a statement and its count (which needs no order).
double primeraPagina(Desnuda& d, const QString& sql, const QString& orden)
{
    const auto t0 = Cronometro::now();
    d.consulta(sql + QStringLiteral(" order by ") + orden + QStringLiteral(" limit 100"));
    d.consulta(QStringLiteral("select count(*) from (%1) q").arg(sql));
    return MsDesde(t0);
}

void linea(const char* que, double programa, double desnudo)
{
    std::printf("  %-28s programa %9.1f ms   motor %9.1f ms   %5.2fx\n", que, programa, desnudo, programa / std::max(desnudo, 0.001));
}

void mide(const QString& motor, int clientes, bool soloClientes, bool vacuum)
{
    BaseMedida base(motor);
    if (!base.valida())
        return;
    gintMaxRows = 0;
    const auto tLlena = Cronometro::now();
    llena(clientes);
    const bool lite = motor == QLatin1String("sqlite");
    if (vacuum && !lite)
        gConexion->Execute(QStringLiteral("VACUUM ANALYZE CLIENTES"));
    std::printf("%s: %d clientes (llenado %.0f ms%s)\n", qPrintable(motor), clientes, MsDesde(tLlena), vacuum && !lite ? ", VACUUM ANALYZE" : "");

    std::unique_ptr<Desnuda> desnuda;
    if (lite)
        desnuda = std::make_unique<DesnudaSQLite>(base.origen());
    else
        desnuda = std::make_unique<DesnudaPG>(base.origen());
    // The bare SQLite has not the program's collation and folding function:
    // its nearest statements give the same page on these ASCII names.
    const auto orden = [&](const QString& c) { return lite ? c + QStringLiteral(" COLLATE NOCASE") : gConexion->dialecto().OrdenSinMayusculas(c); };
    const Dialecto& d = gConexion->dialecto();

    // Opening: until the first page and the status line show.
    auto t0 = Cronometro::now();
    ClientesFrm w;
    w.resize(900, 600);
    w.show();
    QLabel* estado = w.findChild<QLabel*>(QStringLiteral("LblDatos"));
    while (!estado->text().startsWith(QLatin1String(" Registro")))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double abrir = MsDesde(t0);
    const double abrirD = primeraPagina(*desnuda, QStringLiteral("select * from CLIENTES"), orden("APELLIDOS") + QStringLiteral(", ") + orden("NOMBRE"));
    int retenidas = w.recordset().MaximoFilasRetenidas();
    linea("abrir la pantalla", abrir, abrirD);

    // The last row pressed at once, before the count comes from the background.
    const bool sinCuenta = !w.recordset().CuentaConocida();
    auto filas0 = Conexion::FilasLeidas();
    t0 = Cronometro::now();
    w.BtnDatos_Click(3);
    QCoreApplication::processEvents();
    std::printf("  %-28s programa %9.1f ms   filas leídas %llu%s\n", "ir al último", MsDesde(t0),
                static_cast<unsigned long long>(Conexion::FilasLeidas() - filas0), sinCuenta ? " (antes de la cuenta)" : " (ya contado)");
    retenidas = std::max(retenidas, w.recordset().MaximoFilasRetenidas());

    // The grid taken to the middle row once counted, as a scroll bar's
    // thumb dragged there; then that customer saved after an edit, from the
    // surname's box (whose check for a repeated surname runs as Enter
    // saves): the list is read again and goes back to that customer, its
    // place told when counted.
    // The grid follows the count a moment after the recordset takes it:
    // until it does, its bar does not reach the middle row.
    auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGridDatos"));
    while (!w.recordset().CuentaConocida() || grid->verticalScrollBar()->maximum() <= clientes / 2)
        QCoreApplication::processEvents();
    filas0 = Conexion::FilasLeidas();
    t0 = Cronometro::now();
    grid->verticalScrollBar()->setValue(clientes / 2);
    grid->setCurrentIndex(grid->indexAt(QPoint(1, 1)));
    QCoreApplication::processEvents();
    std::printf("  %-28s programa %9.1f ms   filas leídas %llu\n", "ir a la fila del medio", MsDesde(t0),
                static_cast<unsigned long long>(Conexion::FilasLeidas() - filas0));
    // (not the built-in customer 1, which cannot be changed)
    while (w.recordset().Campo(QStringLiteral("COD_CLIENTE")).toInt() <= 1) {
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row() + 1, 0));
        QCoreApplication::processEvents();
    }
    const QVariant codigo = w.recordset().Campo(QStringLiteral("COD_CLIENTE"));
    const int lugar = w.recordset().AbsolutePosition();
    w.findChild<QAction*>(QStringLiteral("Editar"))->trigger();
    w.caja(QStringLiteral("DIRECCION"))->setText(QStringLiteral("Calle de la Medida 1"));
    w.caja(QStringLiteral("FECHA_ALTA"))->setText(QStringLiteral("01/01/2026"));
    w.activateWindow();
    w.caja(QStringLiteral("APELLIDOS"))->setFocus();
    QCoreApplication::processEvents();
    const bool desdeApellidos = QApplication::focusWidget() == w.caja(QStringLiteral("APELLIDOS"));
    filas0 = Conexion::FilasLeidas();
    t0 = Cronometro::now();
    w.findChild<QAction*>(QStringLiteral("Grabar"))->trigger();
    QCoreApplication::processEvents();
    const double grabar = MsDesde(t0);
    const auto leidas = Conexion::FilasLeidas() - filas0;
    const bool vuelve = w.recordset().Campo(QStringLiteral("COD_CLIENTE")) == codigo;
    const QString enSuLugar = QStringLiteral(" Registro: %1 de %2").arg(lugar).arg(clientes + 1);
    while (estado->text() != enSuLugar && MsDesde(t0) < 60000)
        QCoreApplication::processEvents();
    std::printf("  %-28s programa %9.1f ms   filas leídas %llu   %s%s; su lugar dicho a los %.1f ms%s\n", "grabar uno a media tabla",
                grabar, static_cast<unsigned long long>(leidas), vuelve ? "vuelve a su fila" : "NO vuelve a su fila",
                desdeApellidos ? "" : " (sin la caja de apellidos)", MsDesde(t0),
                estado->text() == enSuLugar ? "" : qPrintable(QStringLiteral(" (NO: \"%1\")").arg(estado->text())));
    retenidas = std::max(retenidas, w.recordset().MaximoFilasRetenidas());

    t0 = Cronometro::now();
    w.OrdenaPor(QStringLiteral("CIF"));
    QCoreApplication::processEvents();
    retenidas = std::max(retenidas, w.recordset().MaximoFilasRetenidas());
    linea("ordenar por CIF", MsDesde(t0), primeraPagina(*desnuda, QStringLiteral("select * from CLIENTES"), orden("CIF")));

    t0 = Cronometro::now();
    w.AplicaBusqueda(CondicionTexto(QStringLiteral("where"), QStringLiteral("APELLIDOS"), QStringLiteral("EZ 12"), ComparaTexto::Contiene, d));
    QCoreApplication::processEvents();
    const double contiene = MsDesde(t0);
    const int hallados = w.recordset().RecordCount();
    retenidas = std::max(retenidas, w.recordset().MaximoFilasRetenidas());
    const QString contieneD = lite ? QStringLiteral("upper(APELLIDOS) like '%EZ 12%'") : d.ContieneSinMayusculas(QStringLiteral("APELLIDOS"), QStringLiteral("EZ 12"));
    linea("buscar Contiene apellidos", contiene, primeraPagina(*desnuda, QStringLiteral("select * from CLIENTES where ") + contieneD, orden("CIF")));

    t0 = Cronometro::now();
    w.AplicaBusqueda(CondicionTexto(QStringLiteral("where"), QStringLiteral("CIF"), QStringLiteral("B00012345"), ComparaTexto::Igual, d));
    QCoreApplication::processEvents();
    const QString igualD = lite ? QStringLiteral("upper(CIF) = 'B00012345'") : QStringLiteral("%1 = %2").arg(d.Pliega(QStringLiteral("CIF")), d.Pliega(QStringLiteral("'B00012345'")));
    linea("buscar Igual CIF", MsDesde(t0), primeraPagina(*desnuda, QStringLiteral("select * from CLIENTES where ") + igualD, orden("CIF")));
    std::printf("  hallados por Contiene: %d; filas retenidas como mucho: %d (de %d)\n", hallados, retenidas, clientes + 1);
    w.close();
    if (soloClientes)
        return;

    llenaArticulos(clientes);
    t0 = Cronometro::now();
    ArticulosFrm a;
    const double construir = MsDesde(t0);
    a.resize(900, 600);
    a.show();
    QLabel* estadoA = a.findChild<QLabel*>(QStringLiteral("LblDatos"));
    while (!estadoA->text().startsWith(QLatin1String(" Registro")))
        QCoreApplication::processEvents();
    const double cargar = MsDesde(t0) - construir;
    QCoreApplication::processEvents();
    linea("abrir los artículos", MsDesde(t0), primeraPagina(*desnuda, QStringLiteral("select * from ARTICULOS"), QStringLiteral("COD_ARTICULO")));
    // Where the screen's own time goes: building the window, then loading
    // (lists, first page, count, first row) until the status line shows.
    std::printf("  %-28s construir %6.1f ms   cargar %6.1f ms\n", "", construir, cargar);
    std::printf("  filas retenidas como mucho: %d (de %d)\n", a.recordset().MaximoFilasRetenidas(), clientes);
    a.close();
}

// Suppliers and towns, as many of each, in one transaction.
void llenaProveedores(int desde, int hasta)
{
    const QString fecha = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
    gConexion->BeginTrans();
    for (int bloque = desde; bloque <= hasta; bloque += 1000) {
        QStringList proveedores, localidades;
        for (int i = bloque; i < bloque + 1000 && i <= hasta; ++i) {
            proveedores << QStringLiteral("(%1,'Proveedor %2','B%3',%4,'N')").arg(i).arg((i * 104729) % 1000003).arg(i).arg(fecha);
            localidades << QStringLiteral("('Localidad %1')").arg(i, 6, 10, QLatin1Char('0'));
        }
        gConexion->Execute(QStringLiteral("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) values ")
                           + proveedores.join(QLatin1Char(',')));
        gConexion->Execute(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ") + localidades.join(QLatin1Char(',')));
    }
    gConexion->CommitTrans();
}

// Opening a screen until its status line shows; the best of five, the
// machine being shared.
template <class Pantalla>
double abreUnaVez()
{
    const auto t0 = Cronometro::now();
    Pantalla w;
    w.resize(900, 600);
    w.show();
    QLabel* estado = w.template findChild<QLabel*>(QStringLiteral("LblDatos"));
    while (!estado->text().startsWith(QLatin1String(" Registro")) && !estado->text().startsWith(QLatin1String(" No hay")))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double ms = MsDesde(t0);
    w.close();
    return ms;
}

template <class Pantalla>
double abre()
{
    double mejor = abreUnaVez<Pantalla>();
    for (int i = 0; i < 4; ++i)
        mejor = std::min(mejor, abreUnaVez<Pantalla>());
    return mejor;
}

// The article and customer screens with few and with many suppliers and
// towns: their drop-downs find as the user types, so opening does not grow
// (the customers and articles themselves stay as many).
// Beside it, what filling both supplier lists whole (as the screen once did
// at load) costs, and one look-up as typed.
void mideListas(const QString& motor, int proveedores)
{
    BaseMedida base(motor);
    if (!base.valida())
        return;
    gintMaxRows = 0;
    llenaArticulos(1000);
    llenaProveedores(1, 10);
    std::printf("%s: listas que buscan al teclear\n", qPrintable(motor));
    const double articulosPocos = abre<ArticulosFrm>();
    const double clientesPocos = abre<ClientesFrm>();
    llenaProveedores(11, proveedores);
    const double articulosMuchos = abre<ArticulosFrm>();
    const double clientesMuchos = abre<ClientesFrm>();
    std::printf("  %-28s 10 proveedores %7.1f ms   %d proveedores %7.1f ms   %5.2fx\n", "abrir los artículos", articulosPocos,
                proveedores, articulosMuchos, articulosMuchos / std::max(articulosPocos, 0.001));
    std::printf("  %-28s 10 localidades %7.1f ms   %d localidades %7.1f ms   %5.2fx\n", "abrir los clientes", clientesPocos,
                proveedores, clientesMuchos, clientesMuchos / std::max(clientesPocos, 0.001));

    QComboBox codigos, nombres;
    nombres.setEditable(true);
    auto t0 = Cronometro::now();
    gclsCombos->LlenaCombos(*gConexion, &codigos, &nombres, QStringLiteral("PROVEEDORES"), QStringLiteral("COD_PROVEEDOR"),
                            QStringLiteral("RAZON_SOCIAL"), QStringLiteral("COD_PROVEEDOR"));
    std::printf("  %-28s %7.1f ms (%d elementos)\n", "llenar la lista entera", MsDesde(t0), int(nombres.count()));
    const auto busca = [&](const char* como) {
        for (const char* texto : {"proveedor 1", "proveedor 99999", "nadie"}) {
            t0 = Cronometro::now();
            const int filas = gclsCombos->BuscaCombos(*gConexion, &codigos, &nombres, QStringLiteral("PROVEEDORES"),
                                                      QStringLiteral("COD_PROVEEDOR"), QStringLiteral("RAZON_SOCIAL"),
                                                      QLatin1String(texto), ListaBuscada::kFilas);
            std::printf("  buscar \"%s\" %s%*s %7.1f ms (%d elementos)\n", texto, como, int(22 - std::strlen(texto) - std::strlen(como)), "",
                        MsDesde(t0), filas);
        }
    };
    busca("");
    // With an index in the names' order, as the list of suppliers is read.
    gConexion->Execute(QStringLiteral("CREATE INDEX IX_MEDIDA_RAZON ON PROVEEDORES (%1)")
                           .arg(gConexion->dialecto().OrdenSinMayusculas(QStringLiteral("RAZON_SOCIAL"))));
    busca("(índice)");
}

// The customers screen opened with its count held at the gate; once let
// through and ended in its worker, the count waits in the event queue. Then
// `mientras` runs (pressing the last row, or nothing) and the events are
// served until the count has landed: the time taken.
double llegaLaCuenta(const std::function<void(ClientesFrm&)>& mientras)
{
    PuertaCuenta puerta;
    ClientesFrm w;
    w.resize(900, 600);
    w.show();
    QLabel* estado = w.findChild<QLabel*>(QStringLiteral("LblDatos"));
    while (!estado->text().startsWith(QLatin1String(" Registro")) || puerta.Llegadas() < 1)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    puerta.Abre(1);
    QThreadPool::globalInstance()->waitForDone();
    const auto t0 = Cronometro::now();
    mientras(w);
    while (!w.recordset().CuentaConocida())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double ms = MsDesde(t0);
    w.close();
    return ms;
}

void mideLlegada(const QString& motor, const QList<int>& tamanos)
{
    for (int clientes : tamanos) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        gintMaxRows = 0;
        llena(clientes);
        std::printf("%s: %d clientes\n", qPrintable(motor), clientes);
        // The first round of the first series is the one a user meets: the
        // grid's memory for the rows is new to the process then.
        const auto cinco = [](const char* que, const std::function<void(ClientesFrm&)>& mientras) {
            std::vector<double> ms;
            for (int ronda = 0; ronda < 5; ++ronda)
                ms.push_back(llegaLaCuenta(mientras));
            const double primera = ms.front();
            std::sort(ms.begin(), ms.end());
            std::printf("  %-34s primera %8.2f ms   mejor %8.2f ms   mediana %8.2f ms   peor %8.2f ms\n", que, primera, ms.front(), ms[2], ms.back());
        };
        cinco("ir al último al llegar la cuenta", [](ClientesFrm& w) { w.BtnDatos_Click(3); });
        cinco("llega la cuenta", [](ClientesFrm&) {});
        // The floor under those figures: a grid's row header keeps 8 bytes
        // a row, written as the rows are told to it; the first write to
        // memory new to the process is what costs.
        const size_t bytes = size_t(clientes + 1) * 8;
        void* memoria = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memoria != MAP_FAILED) {
            const auto t0 = Cronometro::now();
            std::memset(memoria, 1, bytes);
            const double nueva = MsDesde(t0);
            const auto t1 = Cronometro::now();
            std::memset(memoria, 2, bytes);
            std::printf("  %-34s nueva   %8.2f ms   ya usada %8.2f ms   (%zu bytes, 8 por fila)\n", "escribir la memoria de la cabecera",
                        nueva, MsDesde(t1), bytes);
            munmap(memoria, bytes);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int clientes = 1000000;
    const QStringList args = app.arguments();
    int proveedores = 0;
    QList<int> llegada;
    const bool soloClientes = args.contains(QStringLiteral("--solo-clientes"));
    const bool vacuum = args.contains(QStringLiteral("--vacuum"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--llegada"))
            for (const QString& n : args[i + 1].split(QLatin1Char(',')))
                llegada << std::max(1000, n.toInt());
        else if (args[i] == QLatin1String("--clientes"))
            clientes = std::max(1000, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--proveedores"))
            proveedores = std::max(1000, args[i + 1].toInt());
    }
    if (!PreparaMedida(app) || !Teln() || !Combos() || !Gen2())
        return 1;
    if (!llegada.isEmpty())
        return MideEnCadaMotor([&](const QString& motor) { mideLlegada(motor, llegada); });
    if (proveedores > 0)
        return MideEnCadaMotor([&](const QString& motor) { mideListas(motor, proveedores); });
    return MideEnCadaMotor([&](const QString& motor) { mide(motor, clientes, soloClientes, vacuum); });
}
