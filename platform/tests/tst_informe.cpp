// The report runtime, checked on the recording of what it draws.
#include "platform/Conexion.h"
#include "platform/Informe.h"
#include "platform/Regional.h"
#include "platform/VisorInforme.h"
#include "testsupport/Entorno.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <algorithm>

namespace {

using T = SeccionInforme::Tipo;
using Clase = GrabacionPagina::Trazo::Clase;

// A report over rows (group key, description, amount): a title, column
// captions on every page, one line per row, a footer per group with its sum
// and count, a grand total and "page / count" at the foot of each page.
// The paper is 100 mm tall with no margins: 5670 twips.
struct Prueba : Informe {
    int sumaGrupo, cuentaGrupo, total;
    int formateos = 0;
    explicit Prueba(bool ordenado = false)
    {
        papelMm = QSizeF(100, 100);
        auto& cab = AnadeSeccion(T::CabeceraInforme, "Section1", 1000);
        cab.alFormatear = [this] { ++formateos; };
        AnadeTexto(cab, "TxtTitulo", "Título", 0, 100, 5000, 300, {}, LienzoPagina::Alineacion::Centro);
        auto& pag = AnadeSeccion(T::CabeceraPagina, "Section2", 400);
        AnadeTexto(pag, "Text1", "Artículo", 0, 0, 3000, 200);
        AnadeLinea(pag);
        AnadeGrupo({0, {}, ordenado});
        auto& cg = AnadeSeccion(T::CabeceraGrupo, "GH1", 300, 0);
        AnadeCampo(cg, "Grupo", 0, 0, 0, 2000, 200);
        auto& det = AnadeSeccion(T::Detalle, "Section3", 500);
        AnadeCampo(det, "Field1", 1, 100, 0, 3000, 200);
        AnadeCampo(det, "Field2", 2, 3200, 0, 1000, 200, {}, "#,##0.00");
        sumaGrupo = AnadeSuma({2, {}, 0, false});
        cuentaGrupo = AnadeSuma({-1, {}, 0, true});
        total = AnadeSuma({2, {}, -1, false});
        auto& pg = AnadeSeccion(T::PieGrupo, "GF1", 300, 0);
        AnadeCampo(pg, "SumaGrupo", -1, 3200, 0, 1000, 200, {}, "#,##0.00").suma = sumaGrupo;
        AnadeCampo(pg, "CuentaGrupo", -1, 0, 0, 1000, 200).suma = cuentaGrupo;
        auto& pie = AnadeSeccion(T::PieInforme, "Section4", 400);
        AnadeCampo(pie, "Total", -1, 3200, 100, 1000, 200, {}, "#,##0.00").suma = total;
        auto& pp = AnadeSeccion(T::PiePagina, "Section5", 300);
        AnadeCampo(pp, "Field6", -1, 4000, 50, 400, 200).especial = ObjetoInforme::Especial::NumeroPagina;
        AnadeTexto(pp, "Text11", "/", 4450, 50, 100, 200);
        AnadeCampo(pp, "Field13", -1, 4600, 50, 400, 200).especial = ObjetoInforme::Especial::TotalPaginas;
    }
    void AnadeLinea(SeccionInforme& s)
    {
        ObjetoInforme l;
        l.nombre = "Line1";
        l.clase = ObjetoInforme::Clase::Linea;
        l.x = 0, l.y = 300, l.ancho = 5000, l.alto = 0;
        AnadeObjeto(s, l);
    }
    using Informe::Filas;
    void Filas(const std::vector<FilaInforme>& filas)
    {
        size_t i = 0;
        QVERIFY(Datos([&](FilaInforme& f) {
            if (i >= filas.size())
                return false;
            f = filas[i++];
            return true;
        }));
    }
};

std::vector<FilaInforme> filas(std::initializer_list<std::tuple<const char*, const char*, double>> l)
{
    std::vector<FilaInforme> r;
    for (const auto& [g, d, i] : l)
        r.push_back({QString::fromUtf8(g), QString::fromUtf8(d), i});
    return r;
}

// Every page of the report on one recording.
GrabacionPagina graba(Informe& inf)
{
    GrabacionPagina g;
    LienzoGrabacion lienzo(&g);
    if (!inf.Imprime(lienzo))
        qWarning() << inf.Error();
    return g;
}

// The texts of one page, in the order drawn.
QStringList textos(const GrabacionPagina& g, int pagina)
{
    QStringList r;
    for (const auto& t : g.trazos)
        if (t.pagina == pagina && t.clase == Clase::TextoEnAncho)
            r << t.texto;
    return r;
}

const GrabacionPagina::Trazo* busca(const GrabacionPagina& g, const QString& texto, int pagina = -1)
{
    for (const auto& t : g.trazos)
        if (t.texto == texto && (pagina < 0 || t.pagina == pagina))
            return &t;
    return nullptr;
}

// Lays the report out a page at a time, drawing each page as soon as it is
// laid out, and checks it against the same page of `todas`, the whole
// layout of the same rows: the same but for the page count, which prints
// as "…" until the last page. `trasPagina` runs after each page is laid out.
void comparaPorTurnos(Prueba& porTurnos, const GrabacionPagina& todas, int n, const std::function<void(int)>& trasPagina = {})
{
    int sinTotal = 0;
    for (int p = 1; !porTurnos.Completo(); ++p) {
        QVERIFY2(porTurnos.Avanza(1), qPrintable(porTurnos.Error()));
        QCOMPARE(porTurnos.PaginasColocadas(), p);
        if (trasPagina)
            trasPagina(p);
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QVERIFY(porTurnos.DibujaPagina(p, lienzo));
        std::vector<GrabacionPagina::Trazo> esperados;
        for (const auto& t : todas.trazos)
            if (t.pagina == p - 1)
                esperados.push_back(t);
        QCOMPARE(g.trazos.size(), esperados.size());
        for (size_t i = 0; i < esperados.size(); ++i) {
            const auto &a = g.trazos[i], &b = esperados[i];
            QVERIFY(a.clase == b.clase && a.x == b.x && a.y == b.y && a.ancho == b.ancho && a.fuente == b.fuente);
            if (a.texto == "…" && b.texto == QString::number(n) && !porTurnos.Completo())
                ++sinTotal;
            else
                QCOMPARE(a.texto, b.texto);
        }
    }
    QCOMPARE(porTurnos.PaginasColocadas(), n);
    QCOMPARE(sinTotal, n - 1);
    QCOMPARE(porTurnos.formateos, 1);
    // Once known, a page drawn again says the count.
    GrabacionPagina g;
    LienzoGrabacion lienzo(&g);
    QVERIFY(porTurnos.DibujaPagina(1, lienzo));
    QCOMPARE(textos(g, 0).last(), QString::number(n));
}

// `n` rows on a test database, in ID order: a group key that changes every
// few rows, "linea ID", an amount with cents, a date and time, and a text
// left Null every seventh row.
void llenaTabla(Conexion& c, int n)
{
    const Dialecto& d = c.dialecto();
    c.Execute(QStringLiteral("CREATE TABLE T (ID %1 NOT NULL PRIMARY KEY, G %2, D %3, I %4, F %5, N %2)")
                  .arg(d.TipoEntero(), d.TipoTexto(10), d.TipoTexto(40), d.TipoMoneda(), d.TipoFecha()));
    QStringList valores;
    for (int i = 1; i <= n; ++i)
        valores << QStringLiteral("(%1, '%2', 'linea %1', %3, %4, %5)")
                       .arg(i)
                       .arg(QChar(u'A' + (i / 4) % 3))
                       .arg(i * 1.25, 0, 'f', 2)
                       .arg(d.FechaHora(QDateTime(QDate(2026, 1, 1 + i % 28), QTime(i % 24, 5))))
                       .arg(i % 7 ? QStringLiteral("'n%1'").arg(i) : QStringLiteral("NULL"));
    c.Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
}

// Every row of a query as the program's connection reads it.
std::vector<FilaInforme> leeEntera(Conexion& c, const QString& sql)
{
    std::vector<FilaInforme> r;
    c.Recorre(sql, [&r](FilaInforme& f) {
        r.push_back(f);
        return true;
    });
    return r;
}

// The error the program's connection gives for a query, empty if none.
QString errorDe(Conexion& c, const QString& sql)
{
    try {
        c.Recorre(sql, [](FilaInforme&) { return true; });
    } catch (const ErrorBD& e) {
        return e.Description;
    }
    return {};
}

int conexionesAbiertas()
{
    return int(QSqlDatabase::connectionNames().size());
}

} // namespace

class TestInforme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.')); }

    // Where and how each object lands: twips to centimetres, bands stacked
    // in order, formats, default and set alignments, lines.
    void posicionesYFormatos()
    {
        Prueba inf;
        inf.Filas(filas({{"A", "Lápiz", 1234.5}}));
        const GrabacionPagina g = graba(inf);
        QCOMPARE(textos(g, 0), (QStringList{"Título", "Artículo", "A", "Lápiz", "1.234,50", "1.234,50", "1", "1.234,50", "1", "/", "1"}));
        const auto* titulo = busca(g, "Título");
        QCOMPARE(titulo->alineacion, LienzoPagina::Alineacion::Centro);
        QCOMPARE(titulo->y, 100 / 567.0);
        QCOMPARE(titulo->ancho, 5000 / 567.0);
        QCOMPARE(titulo->fuente.nombre, QString("Arial"));
        // Report header 1000, page header 400, group header 300: the line at 1700.
        const auto* linea = busca(g, "Lápiz");
        QCOMPARE(linea->y, 1700 / 567.0);
        QCOMPARE(linea->x, 100 / 567.0);
        QCOMPARE(linea->alineacion, LienzoPagina::Alineacion::Izquierda);
        const auto* importe = busca(g, "1.234,50");
        QCOMPARE(importe->alineacion, LienzoPagina::Alineacion::Derecha); // a number
        // The page footer sits at the foot of the 5670-twip page.
        QCOMPARE(busca(g, "/")->y, (5670 - 300 + 50) / 567.0);
        const auto it = std::find_if(g.trazos.begin(), g.trazos.end(), [](const auto& t) { return t.clase == Clase::Linea; });
        QVERIFY(it != g.trazos.end());
        QCOMPARE(it->y, (1000 + 300) / 567.0);
        QCOMPARE(it->ancho, 5000 / 567.0);
        QCOMPARE(it->alto, 0.0);
        QCOMPARE(g.terminaciones, 1);
    }

    // Changes by name hold for the run: text, suppression of an object or a
    // section, width. A suppressed band still counts in every sum.
    void cambiosPorNombreYSumas()
    {
        Prueba inf;
        inf.Filas(filas({{"A", "uno", 1}, {"A", "dos", 2.25}, {"B", "tres", 4}}));
        QVERIFY(inf.Objeto("txttitulo"));
        QVERIFY(!inf.Objeto("NoExiste"));
        inf.Objeto("TxtTitulo")->setText("Otro título");
        inf.Objeto("Text1")->setSuppressed(true);
        inf.Objeto("Field1")->setWidth(1500);
        inf.Seccion("Section3")->suprimirSi = [](const FilaInforme& f) { return f[1].toString() == "dos"; };
        const GrabacionPagina g = graba(inf);
        QCOMPARE(textos(g, 0), (QStringList{"Otro título", "A", "uno", "1,00", "3,25", "2", "B", "tres", "4,00", "4,00", "1",
                                            "7,25", "1", "/", "1"}));
        QCOMPARE(busca(g, "uno")->ancho, 1500 / 567.0);

        Prueba sinDetalle;
        sinDetalle.Filas(filas({{"A", "uno", 1}, {"A", "dos", 2.25}}));
        sinDetalle.Seccion("Section3")->setSuppressed(true);
        QCOMPARE(textos(graba(sinDetalle), 0), (QStringList{"Título", "Artículo", "A", "3,25", "2", "3,25", "1", "/", "1"}));
    }

    // By arrival a group starts at each change of key; sorted, the rows of
    // one key come together, in key order, each keeping its arrival order.
    void gruposPorLlegadaYOrdenados_data()
    {
        QTest::addColumn<bool>("ordenado");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("llegada") << false << QStringList{"B", "b1", "1", "A", "a1", "1", "B", "b2", "1"};
        QTest::newRow("ordenado") << true << QStringList{"A", "a1", "1", "B", "b1", "b2", "2"};
    }
    void gruposPorLlegadaYOrdenados()
    {
        QFETCH(bool, ordenado);
        QFETCH(QStringList, esperado);
        Prueba inf(ordenado);
        inf.Filas(filas({{"B", "b1", 1}, {"A", "a1", 2}, {"B", "b2", 3}}));
        inf.Objeto("TxtTitulo")->setSuppressed(true);
        inf.Objeto("Text1")->setSuppressed(true);
        inf.Objeto("Field2")->setSuppressed(true);
        inf.Objeto("SumaGrupo")->setSuppressed(true);
        inf.Objeto("Total")->setSuppressed(true);
        inf.Seccion("Section5")->setSuppressed(true);
        QCOMPARE(textos(graba(inf), 0), esperado);
    }

    // Rows that do not fit go on the next page: the report header on the
    // first page only, the page header on each, the report footer once after
    // the last line, "page / count" at every foot. A page drawn again on its
    // own looks the same, and the format event ran once.
    void saltosDePagina()
    {
        Prueba inf;
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 20; ++i)
            datos.push_back({QString("A"), QString("linea %1").arg(i), 1.0});
        inf.Filas(datos);
        // 5670 - 300 of footer: page 1 holds 1000 + 400 + 300 + 7 lines of
        // 500 (5200); later pages 400 + 9 lines (4900).
        QCOMPARE(inf.Paginas(), 3);
        const GrabacionPagina g = graba(inf);
        QCOMPARE(textos(g, 0).mid(3, 7).first(), QString("linea 1"));
        QCOMPARE(textos(g, 0).count("Título"), 1);
        QCOMPARE(textos(g, 1).count("Título"), 0);
        QCOMPARE(textos(g, 1).first(), QString("Artículo"));
        QCOMPARE(textos(g, 1)[1], QString("linea 8"));
        QCOMPARE(textos(g, 2)[1], QString("linea 17"));
        QCOMPARE(textos(g, 2).mid(textos(g, 2).size() - 7),
                 (QStringList{"1,00", "20,00", "20", "20,00", "3", "/", "3"}));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(textos(g, p).mid(textos(g, p).size() - 3), (QStringList{QString::number(p + 1), "/", "3"}));
        GrabacionPagina sola;
        LienzoGrabacion lienzo(&sola);
        QVERIFY(inf.DibujaPagina(2, lienzo));
        QStringList segunda;
        for (const auto& t : sola.trazos)
            if (t.clase == Clase::TextoEnAncho)
                segunda << t.texto;
        QCOMPARE(segunda, textos(g, 1));
        QCOMPARE(inf.formateos, 1);
        QVERIFY(!inf.DibujaPagina(4, lienzo));
    }

    // Laid out a page at a time, each page drawn as soon as it is laid out
    // is the page drawn after the whole layout, sorted groups and sums
    // running across pages included; only the page count, not known yet,
    // prints as "…" until the last page.
    void paginasPorTurnosComoEnteras_data()
    {
        QTest::addColumn<bool>("ordenado");
        QTest::newRow("por llegada") << false;
        QTest::newRow("ordenado") << true;
    }
    void paginasPorTurnosComoEnteras()
    {
        QFETCH(bool, ordenado);
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 45; ++i)
            datos.push_back({QString(QChar(u'A' + (i * 7) % 4)), QString("linea %1").arg(i), i * 1.25});
        Prueba entera(ordenado), porTurnos(ordenado);
        entera.Filas(datos);
        porTurnos.Filas(datos);
        const GrabacionPagina todas = graba(entera);
        QVERIFY(entera.Paginas() > 4);
        comparaPorTurnos(porTurnos, todas, entera.Paginas());
    }

    // A page asked for before it is laid out is laid out first, and no
    // further: the rest waits.
    void paginaPedidaAntesDeColocarla()
    {
        Prueba inf;
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 40; ++i)
            datos.push_back({QString("A"), QString("linea %1").arg(i), 1.0});
        inf.Filas(datos);
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QVERIFY(inf.DibujaPagina(2, lienzo));
        QCOMPARE(inf.PaginasColocadas(), 2);
        QVERIFY(!inf.Completo());
        QCOMPARE(textos(g, 0)[1], QString("linea 8"));
        QCOMPARE(inf.Paginas(), 5);
        QVERIFY(inf.Completo());
    }

    // A text wider than its field stops at the field's edge, cut with "…";
    // one that fits is drawn whole; an amount too wide still shows as "#".
    void textoQueNoCabeEnSuCampo()
    {
        Prueba inf;
        const QString larga = "Torrejón de Ardoz, polígono industrial de las Monjas, nave 17";
        inf.Filas({{QString("GRUPO CON UN NOMBRE MUY LARGO PARA SU CAMPO"), larga, 1.5},
                   {QString("B"), QString("Madrid"), 123456789012.0}});
        const GrabacionPagina g = graba(inf);
        LienzoGrabacion medida;
        int cortados = 0;
        for (const auto& t : g.trazos) {
            if (t.clase != Clase::TextoEnAncho)
                continue;
            medida.Fuente(t.fuente);
            QVERIFY2(medida.AnchoTextoCm(t.texto) <= t.ancho + 1e-9, qPrintable(t.texto));
            cortados += t.texto.endsWith(QString("…"));
        }
        QCOMPARE(cortados, 2);
        const QStringList t = textos(g, 0);
        QVERIFY(!t.contains(larga));
        QVERIFY(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("Torrejón de Ardoz") && s.endsWith("…"); }));
        QVERIFY(t.contains("Madrid"));
        QVERIFY(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("##"); }));
    }

    // The viewer shows page 1 at once and lays out the rest in turns of the
    // event loop, saying so; once done, the count shows. Cancelled, it keeps
    // what it laid out; printing still lays out and prints every page with
    // its exact "n / N".
    void visorPorTurnosYCancelar()
    {
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 200; ++i)
            datos.push_back({QString("A"), QString("linea %1").arg(i), 1.0});
        VisorInforme visor;
        visor.setTurno(0); // a page a turn
        auto* pagina = visor.findChild<QLabel*>("LblPagina");
        auto* progreso = visor.findChild<QLabel*>("LblProgreso");
        auto* cancelar = visor.findChild<QToolButton*>("BtnCancelarPaginas");
        QVERIFY(pagina && progreso && cancelar);
        visor.show();

        auto inf = std::make_shared<Prueba>();
        inf->Filas(datos);
        visor.setInforme(inf);
        QVERIFY(visor.Muestra());
        QCOMPARE(visor.PaginaActual(), 1);
        QVERIFY(!visor.Completo() && visor.Preparando());
        QCOMPARE(pagina->text(), QString("Página 1 de …"));
        QVERIFY(progreso->isVisible() && cancelar->isVisible());
        QTRY_VERIFY(visor.Completo());
        QCOMPARE(visor.Paginas(), 23);
        QCOMPARE(pagina->text(), QString("1 / 23"));
        QVERIFY(!progreso->isVisible() && !cancelar->isVisible());

        auto otro = std::make_shared<Prueba>();
        otro->Filas(datos);
        visor.setInforme(otro);
        QVERIFY(visor.Muestra());
        QTRY_VERIFY(visor.Paginas() >= 3);
        cancelar->click();
        const int colocadas = visor.Paginas();
        QVERIFY(!visor.Preparando());
        QTest::qWait(50);
        QCOMPARE(otro->PaginasColocadas(), colocadas);
        QCOMPARE(pagina->text(), QString("Página 1 de …"));
        QVERIFY(progreso->text().startsWith("Preparación detenida"));
        visor.IrAPagina(1000);
        QCOMPARE(visor.PaginaActual(), colocadas);

        GrabacionPagina g;
        InstalaFabricaLienzo([&g] { return std::make_unique<LienzoGrabacion>(&g); });
        QVERIFY(visor.Imprime());
        InstalaFabricaLienzo(nullptr);
        for (int p = 0; p < 23; ++p)
            QCOMPARE(textos(g, p).mid(textos(g, p).size() - 3), (QStringList{QString::number(p + 1), "/", "23"}));
        QVERIFY(textos(g, 23).isEmpty());
        QCOMPARE(pagina->text(), QString("%1 / 23").arg(colocadas));
    }

    // The rows of a query, read as the pages need them on a connection of
    // the report's own: page 1 reads its own rows and the one that opens
    // page 2 (sorted groups need every row first); each page, drawn as soon
    // as it is laid out, is the page the whole read gives. The program's
    // connection writes meanwhile, and the report keeps to the rows as they
    // stood when it began; its connection closes with the last row. The
    // order is on a column no index gives, so that a server sorts page 1's
    // rows apart from the rest, and the rows run past the server's blocks.
    void paginasLeidasPorTurnosComoEnteras_data() { FilasPorMotorYCaso("ordenado", "por llegada", "ordenado"); }
    void paginasLeidasPorTurnosComoEnteras()
    {
        QFETCH(QString, motor);
        QFETCH(bool, ordenado);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 1250);
        const QString sql = QStringLiteral("select G, D, I, F, N from T order by D desc");
        Prueba entera(ordenado);
        entera.Filas(leeEntera(c, sql));
        const GrabacionPagina todas = graba(entera);
        QVERIFY(entera.Paginas() > 10);
        const qsizetype enLaPrimera = textos(todas, 0).filter(QRegularExpression("^linea ")).size();
        const int conexiones = conexionesAbiertas();

        Prueba porTurnos(ordenado);
        QVERIFY(porTurnos.Datos(c, sql));
        QVERIFY(porTurnos.Leyendo());
        QCOMPARE(conexionesAbiertas(), conexiones + 1);
        QCOMPARE(porTurnos.Filas(), qint64(0));
        comparaPorTurnos(porTurnos, todas, entera.Paginas(), [&](int p) {
            if (p != 1)
                return;
            QCOMPARE(porTurnos.Filas(), qint64(ordenado ? 1250 : enLaPrimera + 1));
            QCOMPARE(porTurnos.Leyendo(), !ordenado);
            QVERIFY(!c.EnTransaccion());
            c.BeginTrans();
            c.Execute(QStringLiteral("INSERT INTO T (ID, G, D, I) VALUES (5000, 'Z', 'linea 5000', 1)"));
            c.Execute(QStringLiteral("DELETE FROM T WHERE ID = 100"));
            c.CommitTrans();
        });
        QCOMPARE(porTurnos.Filas(), qint64(1250));
        QVERIFY(!porTurnos.Leyendo());
        // On the server, its session stays for the next report.
        QCOMPARE(conexionesAbiertas(), conexiones + (motor == QLatin1String("postgresql") ? 1 : 0));
    }

    // The server session a report read its rows through stays for the next
    // report, which opens none of its own, whether it reads a few rows or
    // many; one the server ended meanwhile gives way to a new one without a
    // word; a cancelled report's session is not kept; and the kept one ends
    // with the program's connection.
    void sesionDelServidorGuardadaEntreInformes()
    {
        if (!MotoresDePrueba().contains(QStringLiteral("postgresql")))
            QSKIP("Sin servidor PostgreSQL");
        EntornoPrueba entorno;
        BaseDatosPrueba bd(QStringLiteral("postgresql"), entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 250);
        const auto sesiones = [&c] {
            QList<int> r;
            for (const auto& f : c.Consulta(QStringLiteral("select pid from pg_stat_activity where datname = "
                                                           "current_database() and pid <> pg_backend_pid() order by pid")).filas)
                r << f[0].toInt();
            return r;
        };
        const int conexiones = conexionesAbiertas();
        const auto lee = [&c](const QString& sql, qint64 filas) {
            Prueba inf;
            QVERIFY(inf.Datos(c, sql));
            QVERIFY(inf.Paginas() >= 1);
            QCOMPARE(inf.Filas(), filas);
        };
        lee(QStringLiteral("select G, D, I from T order by ID"), 250);
        const QList<int> guardada = sesiones();
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(conexionesAbiertas(), conexiones + 1);
        for (const int filas : {250, 40, 0}) {
            lee(QStringLiteral("select G, D, I from T where ID <= %1 order by D desc").arg(filas), filas);
            QCOMPARE(sesiones(), guardada);
            QCOMPARE(conexionesAbiertas(), conexiones + 1);
        }

        c.Execute(QStringLiteral("select pg_terminate_backend(%1)").arg(guardada[0]));
        QTRY_VERIFY(sesiones().isEmpty());
        lee(QStringLiteral("select G, D, I from T order by ID"), 250);
        const QList<int> nueva = sesiones();
        QCOMPARE(nueva.size(), 1);
        QVERIFY(nueva != guardada);
        QCOMPARE(conexionesAbiertas(), conexiones + 1);

        {
            Prueba cortado;
            QVERIFY(cortado.Datos(c, QStringLiteral("select G, D, I from T order by ID")));
            QVERIFY(cortado.Avanza(1));
            QCOMPARE(sesiones(), nueva);
            cortado.DejaDeLeer();
        }
        QTRY_VERIFY(sesiones().isEmpty());
        QCOMPARE(conexionesAbiertas(), conexiones);

        lee(QStringLiteral("select G, D, I from T order by ID"), 250);
        QCOMPARE(sesiones().size(), 1);
        c.Close();
        QCOMPARE(conexionesAbiertas(), conexiones - 1);
    }

    // A query that fails says so at once, in the words of the program's own
    // connection, and leaves no connection open behind it.
    void consultaQueFallaAlEmpezar_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void consultaQueFallaAlEmpezar()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 3);
        const int conexiones = conexionesAbiertas();
        for (const char* sql : {"select G from NO_EXISTE", "select G, from T", "select G from T where D = 'a\0b'"}) {
            const QString texto = QString::fromUtf8(sql).replace(QLatin1String("\\0"), QString(QChar(0)));
            const QString esperado = errorDe(c, texto);
            QVERIFY2(!esperado.isEmpty(), sql);
            Prueba inf;
            try {
                inf.Datos(c, texto);
                QFAIL(sql);
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Description, esperado);
            }
            QCOMPARE(conexionesAbiertas(), conexiones);
        }
    }

    // A row that cannot be read stops the layout: the user is told the
    // database's error as the program's connection words it, the pages laid
    // out stay to be seen, the report's connection closes, and printing
    // refuses rather than print a report cut short.
    void filaQueFallaAlLeer_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void filaQueFallaAlLeer()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 200);
        // Only row 101 on fails, as the engine reaches it.
        const QString falla = motor == QLatin1String("sqlite") ? QStringLiteral("abs(-9223372036854775807 - 1)") : QStringLiteral("1 / (ID - ID)");
        const QString sql = QStringLiteral("select G, D, I, case when ID > 100 then %1 else 0 end from T").arg(falla);
        const QString esperado = errorDe(c, sql);
        QVERIFY(!esperado.isEmpty());
        const int conexiones = conexionesAbiertas();
        GuionMensajes guion;
        VisorInforme visor;
        visor.setTurno(0);
        QStringList avisos;
        visor.setAvisoErrorBD([&avisos](const ErrorBD& e) { avisos << e.Description; });
        auto inf = std::make_shared<Prueba>();
        QVERIFY(inf->Datos(c, sql));
        visor.setInforme(inf);
        QVERIFY(visor.Muestra());
        QTRY_COMPARE(avisos, QStringList{esperado});
        QVERIFY(!visor.Preparando());
        QVERIFY(!inf->Leyendo() && !inf->Completo());
        QCOMPARE(conexionesAbiertas(), conexiones);
        const int paginas = visor.Paginas();
        QVERIFY(paginas >= 5);
        QCOMPARE(inf->PaginasColocadas(), paginas);
        QVERIFY(visor.findChild<QLabel*>("LblProgreso")->text().startsWith("Preparación detenida"));
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QVERIFY(inf->DibujaPagina(paginas, lienzo));
        QStringList ultima;
        for (const auto& t : g.trazos)
            ultima << t.texto;
        QVERIFY(!ultima.filter(QRegularExpression("^linea ")).isEmpty());
        QVERIFY(!ultima.contains("linea 101"));
        QVERIFY(!visor.Imprime());
        QCOMPARE(avisos.size(), 2);
        QVERIFY(guion.textos.isEmpty());
    }

    // Cancelling stops the reading: the report's connection closes (on
    // SQLite its open read no longer holds back the journal; on the server
    // its session ends), the pages laid out stay, and printing then asks for
    // the report again instead of printing it cut short.
    void cancelarCierraLaConexionDelInforme_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void cancelarCierraLaConexionDelInforme()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 200);
        const int conexiones = conexionesAbiertas();
        GuionMensajes guion;
        VisorInforme visor;
        visor.setTurno(0);
        auto inf = std::make_shared<Prueba>();
        QVERIFY(inf->Datos(c, QStringLiteral("select G, D, I from T order by ID")));
        visor.setInforme(inf);
        QVERIFY(visor.Muestra());
        QVERIFY(visor.Preparando() && inf->Leyendo());
        c.Execute(QStringLiteral("UPDATE T SET I = I + 1 WHERE ID = 1"));
        const auto retenida = [&c, &motor] {
            if (motor == QLatin1String("sqlite")) {
                const auto r = c.Consulta(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).filas;
                return r[0][2].toInt() < r[0][1].toInt(); // frames the open read keeps from the file
            }
            return c.Consulta(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"))
                       .filas[0][0].toInt() > 1;
        };
        QVERIFY(retenida());
        visor.findChild<QToolButton*>("BtnCancelarPaginas")->click();
        QVERIFY(!visor.Preparando());
        QVERIFY(!inf->Leyendo());
        QCOMPARE(conexionesAbiertas(), conexiones);
        QTRY_VERIFY(!retenida());
        const int colocadas = visor.Paginas();
        QVERIFY(colocadas >= 1);
        QVERIFY(!visor.Imprime());
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].contains("vuelva a pedirlo"), qPrintable(guion.textos[0]));
        QCOMPARE(inf->PaginasColocadas(), colocadas);
    }

    // While the engine still works out the rows after those read first,
    // the viewer does not wait for them: its turns go by, the screen
    // answers, and the pages follow once the rows come. Cancelled meanwhile,
    // the engine is stopped and the report's connection closes.
    void motorOcupadoNoDetieneLaPantalla_data() { FilasPorMotorYCaso("cancelado", "hasta el final", "cancelado"); }
    void motorOcupadoNoDetieneLaPantalla()
    {
        QFETCH(QString, motor);
        QFETCH(bool, cancelado);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        llenaTabla(c, 300);
        // Every statement of it keeps the engine busy first, about a second.
        const QString sql = motor == QLatin1String("sqlite")
            ? QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 8000000) "
                             "select G, D, I from T where (select count(*) from n) > 0 order by D")
            : QStringLiteral("with espera as materialized (select pg_sleep(0.8)) select G, D, I from T, espera order by ID");
        Prueba entera;
        entera.Filas(leeEntera(c, sql));
        const int paginas = entera.Paginas();
        const int conexiones = conexionesAbiertas();
        VisorInforme visor;
        visor.setTurno(0);
        auto inf = std::make_shared<Prueba>();
        QVERIFY(inf->Datos(c, sql));
        visor.setInforme(inf);
        QVERIFY(visor.Muestra());
        QTest::qWait(300); // long enough to lay out every page of the rows in hand
        QVERIFY(inf->Esperando());
        QVERIFY(visor.Preparando());
        QVERIFY(inf->PaginasColocadas() < paginas);
        if (cancelado) {
            GuionMensajes guion;
            visor.findChild<QToolButton*>("BtnCancelarPaginas")->click();
            QVERIFY(!visor.Preparando());
            QVERIFY(!inf->Leyendo() && !inf->Esperando());
            QCOMPARE(conexionesAbiertas(), conexiones);
            QVERIFY(guion.textos.isEmpty());
            return;
        }
        // A loaded machine takes several times the engine's second.
        QTRY_VERIFY_WITH_TIMEOUT(inf->Completo(), 30000);
        QCOMPARE(visor.Paginas(), paginas);
        QCOMPARE(inf->Filas(), qint64(300));
    }

    // No rows: one page with the headers and footers.
    void sinFilas()
    {
        Prueba inf;
        inf.Filas({});
        QCOMPARE(inf.Paginas(), 1);
        QCOMPARE(textos(graba(inf), 0), (QStringList{"Título", "Artículo", "0,00", "1", "/", "1"}));
    }

    // A real PDF of two pages, read back as text.
    void pdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");
        QTemporaryDir dir;
        const QString archivo = dir.filePath("informe.pdf");
        Prueba inf;
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 10; ++i)
            datos.push_back({QString("A"), QString("Artículo %1").arg(i), 2.5});
        inf.Filas(datos);
        {
            LienzoImpresora lienzo(archivo);
            QVERIFY2(inf.Imprime(lienzo), qPrintable(inf.Error()));
        }
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains("Título") && texto.contains("Artículo 10") && texto.contains("25,00"), qPrintable(texto));
        QVERIFY2(texto.contains(QRegularExpression("1\\s*/\\s*2")) && texto.contains(QRegularExpression("2\\s*/\\s*2")),
                 qPrintable(texto));
        QCOMPARE(texto.count(QChar('\f')), 2);

        // A page wider than tall is the paper turned, not cut.
        const QString apaisado = dir.filePath("apaisado.pdf");
        Prueba ancho;
        ancho.papelMm = QSizeF(297, 210);
        ancho.Filas({});
        {
            LienzoImpresora lienzo(apaisado);
            QVERIFY2(ancho.Imprime(lienzo), qPrintable(ancho.Error()));
        }
        QProcess info;
        info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {apaisado});
        QVERIFY(info.waitForFinished(20000));
        const QString medidas = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(medidas.contains(QRegularExpression("Page size:\\s+84[12][.0-9]* x 595")), qPrintable(medidas));
    }

    // An amount wider than its box, drawn as the viewer draws a page: cut
    // at its left it would read as another amount ("456.789,50"), so it
    // shows as "#" filling the box; amounts that fit are drawn whole.
    void importeQueNoCabe()
    {
        struct Pintor : LienzoPintor {
            using LienzoPintor::LienzoPintor;
            QStringList textos, sinCaber;
            bool TextoEnAncho(double x, double y, double ancho, Alineacion a, const QString& texto) override
            {
                if (AnchoTextoCm(texto) > ancho)
                    sinCaber << texto;
                textos << texto;
                return LienzoPintor::TextoEnAncho(x, y, ancho, a, texto);
            }
        };
        Prueba inf;
        inf.Filas(filas({{"A", "cabe", 2.5}, {"A", "enorme", 123456789.5}}));
        const double pixelesPorCm = 96 / 2.54;
        QImage imagen(int(10 * pixelesPorCm), int(10 * pixelesPorCm), QImage::Format_RGB32);
        imagen.setDotsPerMeterX(int(pixelesPorCm * 100));
        imagen.setDotsPerMeterY(int(pixelesPorCm * 100));
        QPainter p(&imagen);
        Pintor lienzo(p, pixelesPorCm);
        QVERIFY(inf.DibujaPagina(1, lienzo));
        QVERIFY2(lienzo.textos.contains("2,50"), qPrintable(lienzo.textos.join('|')));
        QVERIFY2(lienzo.sinCaber.isEmpty(), qPrintable(lienzo.sinCaber.join('|')));
        for (const QString& t : lienzo.textos)
            QVERIFY2(!t.contains("789,50") && !t.contains("792,00"), qPrintable(t));
        // The detail line, the group sum and the grand total.
        QCOMPARE(lienzo.textos.filter(QRegularExpression("^#+$")).size(), 3);
    }

    // A temporary folder that cannot be used: the report says so in
    // Spanish (the system's own reason is in English).
    void carpetaTemporalInutilizable()
    {
        QTemporaryDir dir;
        // A file where the folder should be (permissions would not stop root).
        const QString carpeta = dir.filePath("no_es_carpeta");
        QFile archivo(carpeta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(carpeta));
        Prueba inf;
        const bool bien = inf.Datos([](FilaInforme&) { return false; });
        qputenv("TMPDIR", antes);
        QVERIFY(!bien);
        QCOMPARE(inf.Error(), QStringLiteral("No se pudo crear el archivo temporal del informe en la carpeta %1: "
                                             "no existe o no se puede usar.").arg(carpeta));
    }

    // A PDF whose disk fills up while it is written: the file is opened
    // but cannot be finished, so printing must fail with the reason, never
    // look done (the viewer would stay silent over a broken file).
    void pdfQueNoSePuedeTerminar()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no /dev/full here");
        Prueba inf;
        std::vector<FilaInforme> datos;
        for (int i = 1; i <= 40; ++i)
            datos.push_back({QString("A"), QString("Artículo %1").arg(i), 2.5});
        inf.Filas(datos);
        LienzoImpresora lienzo(QStringLiteral("/dev/full"));
        QVERIFY(!inf.Imprime(lienzo));
        QCOMPARE(inf.Error(), QStringLiteral("No se pudo escribir el archivo /dev/full."));
    }
};

QTEST_MAIN(TestInforme)
#include "tst_informe.moc"
