// The report runtime, checked on the recording of what it draws.
#include "platform/Informe.h"
#include "platform/Regional.h"
#include "platform/VisorInforme.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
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
        const int n = entera.Paginas();
        QVERIFY(n > 4);
        int sinTotal = 0;
        for (int p = 1; !porTurnos.Completo(); ++p) {
            QVERIFY(porTurnos.Avanza(1));
            QCOMPARE(porTurnos.PaginasColocadas(), p);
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
