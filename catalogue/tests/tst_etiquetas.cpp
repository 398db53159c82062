// The label queue (adding, editing, removing, emptying, totals, leaving) and
// the sheets drawn from it on the recording canvas: cells, page breaks, the
// skipped last row, zero quantities, and a failure that abandons the job.
#include "TiendaPrueba.h"

#include "catalogue/ArticulosGeneraCodBarrasFrm.h"
#include "catalogue/EtiquetasDatos.h"
#include "catalogue/HojaEtiquetas.h"
#include "libs/tests/Plugins.h"
#include "platform/Ajustes.h"
#include "platform/LienzoPagina.h"
#include "testsupport/ProgramaPrueba.h"
#include "testsupport/PuenteCortable.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <cmath>

Q_DECLARE_METATYPE(HojaEtiquetas)

// Stands for the barcode control: records each code written into Caption
// and gives back one picture.
class ControlFalso : public QObject {
public:
    QStringList codigos;
    ControlFalso()
    {
        QPicture dibujo;
        QPainter p(&dibujo);
        p.drawRect(0, 0, 100, 30);
        p.end();
        setProperty("picture", QVariant::fromValue(dibujo));
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "Caption")
            codigos << property("Caption").toString();
        return QObject::event(e);
    }
};

class TestEtiquetas : public QObject {
    Q_OBJECT
    using Trazo = GrabacionPagina::Trazo;

    static std::vector<const Trazo*> dibujos(const GrabacionPagina& g)
    {
        std::vector<const Trazo*> r;
        for (const Trazo& t : g.trazos)
            if (t.texto.isEmpty())
                r.push_back(&t);
        return r;
    }
    static std::vector<EtiquetaCola> cola(const QList<int>& cantidades)
    {
        std::vector<EtiquetaCola> r;
        int i = 0;
        for (int n : cantidades)
            r.push_back({QStringLiteral("A%1").arg(i++), QStringLiteral("Desc"), Importe::DeCentimos(1000), n, QStringLiteral("1")});
        return r;
    }
    static QWidget* hijo(QWidget& w, const char* nombre, int indice)
    {
        for (QWidget* e : w.findChildren<QWidget*>(QLatin1String(nombre)))
            if (e->property("Index").toInt() == indice)
                return e;
        return nullptr;
    }
    static void escribe(QWidget* e, const QString& texto)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

private slots:
    void initTestCase() { CarpetaBibliotecas(); }

    // The program's barcode control draws each label's symbol: one vector
    // picture per label, stretched into its cell.
    void conElControl()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        std::unique_ptr<QObject> control;
        QVERIFY(CreaDeBiblioteca<QObject>(QStringLiteral("VarbexLibCtl.Varbex"), control));
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QCOMPARE(ImprimeHojaEtiquetas(lienzo, control.get(), t.c(), {11, 4, 4.85, 2.54}, cola({2, 1})), QString());
        const std::vector<const Trazo*> d = dibujos(g);
        QCOMPARE(d.size(), size_t(3));
        for (const Trazo* e : d)
            QVERIFY(e->vectorial);
        QCOMPARE(control->property("Caption").toString(), QStringLiteral("A1"));
    }

    // The page breaks: a page holds rows × columns labels and a new page
    // comes only with the label that no longer fits.
    void paginas_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<QList<int>>("cantidades");
        QTest::addColumn<QList<int>>("porPagina");
        QTest::newRow("44 en 11x4") << 11 << QList<int>{44} << QList<int>{44};
        QTest::newRow("45 en 11x4") << 11 << QList<int>{40, 5} << QList<int>{44, 1};
        QTest::newRow("44 saltando la ultima fila") << 10 << QList<int>{44} << QList<int>{40, 4};
        QTest::newRow("cantidades cero") << 11 << QList<int>{0, 3, 0, -1, 2} << QList<int>{5};
        QTest::newRow("una fila") << 1 << QList<int>{9} << QList<int>{4, 4, 1};
    }
    void paginas()
    {
        QFETCH(int, filas);
        QFETCH(QList<int>, cantidades);
        QFETCH(QList<int>, porPagina);
        TiendaPrueba t(QStringLiteral("sqlite"));
        ControlFalso control;
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        const HojaEtiquetas hoja{filas, 4, 4.85, 2.54, 0, 0, false};
        QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), hoja, cola(cantidades)), QString());
        QList<int> cuenta;
        for (const Trazo* d : dibujos(g)) {
            while (cuenta.size() <= d->pagina)
                cuenta << 0;
            ++cuenta[d->pagina];
        }
        QCOMPARE(cuenta, porPagina);
        QCOMPARE(g.terminaciones, 1);
        // Zero quantities do not move the position: the labels stay packed.
        const std::vector<const Trazo*> d = dibujos(g);
        if (d.size() > 1)
            QCOMPARE(d[1]->x, 4.85);
    }

    // The placement of the worked example, with the two text lines: ten
    // usable rows, four columns, 4.85 × 2.54 cm cells, margins 1 and 0.5.
    void celdas()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        ControlFalso control;
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        const HojaEtiquetas hoja{10, 4, 4.85, 2.54, 1, 0.5, true};
        QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), hoja, cola({20, 21})), QString());
        const std::vector<const Trazo*> d = dibujos(g);
        QCOMPARE(d.size(), size_t(41));
        const struct {
            int n;
            int pagina;
            double x, y;
        } casos[] = {{1, 0, 0.5, 1}, {4, 0, 15.05, 1}, {5, 0, 0.5, 3.54}, {40, 0, 15.05, 23.86}, {41, 1, 0.5, 1}};
        for (const auto& c : casos) {
            const Trazo* e = d[size_t(c.n - 1)];
            QCOMPARE(e->pagina, c.pagina);
            QVERIFY2(qAbs(e->x - c.x) < 1e-9 && qAbs(e->y - c.y) < 1e-9, qPrintable(QString::number(c.n)));
            QVERIFY(qAbs(e->ancho - 4.35) < 1e-9 && qAbs(e->alto - 1.54) < 1e-9);
        }
        // Under the first label: its description, then its price with VAT
        // and surcharge (10.00 + 2.10 + 0.52).
        QCOMPARE(g.trazos[1].texto, QStringLiteral("Desc"));
        QVERIFY(qAbs(g.trazos[1].x - 0.5) < 1e-9 && qAbs(g.trazos[1].y - 2.74) < 1e-9);
        QCOMPARE(g.trazos[2].texto, QStringLiteral("Precio: 12,62"));
        QVERIFY(qAbs(g.trazos[2].y - 3.04) < 1e-9);
        // Both lines are held to their cell: a long description is cut at
        // the cell's edge, never printed over the next label.
        for (const Trazo* l : {&g.trazos[1], &g.trazos[2]}) {
            QCOMPARE(l->clase, Trazo::Clase::TextoEnAncho);
            QCOMPARE(l->alineacion, LienzoPagina::Alineacion::Izquierda);
            QVERIFY(qAbs(l->ancho - 4.85) < 1e-9);
        }
        // The control is asked once per queue entry, with each code.
        QCOMPARE(control.codigos, QStringList({QStringLiteral("A0"), QStringLiteral("A1")}));
    }

    // A sheet without a usable row or column starts nothing; a failure
    // abandons the job at that label; a missing VAT type is a failure too.
    void fallos()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        ControlFalso control;
        {
            GrabacionPagina g;
            LienzoGrabacion lienzo(&g);
            QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), {0, 4, 4.85, 2.54}, cola({3})),
                     QStringLiteral("No tiene configurado el programa para impresión de etiquetas."));
            QVERIFY(!g.iniciado);
        }
        {
            // A quantity beyond a 16-bit count (a slip of the editor) would
            // print for ever: refused before the job starts.
            GrabacionPagina g;
            LienzoGrabacion lienzo(&g);
            QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), {11, 4, 4.85, 2.54}, cola({2, 40000})),
                     QStringLiteral("Desbordamiento: 40000 etiquetas de A1 (el máximo es 32767)."));
            QVERIFY(!g.iniciado);
            QVERIFY(g.trazos.empty());
        }
        {
            GrabacionPagina g;
            g.fallaEnTrazo = 2;
            LienzoGrabacion lienzo(&g);
            QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), {11, 4, 4.85, 2.54}, cola({5})),
                     QStringLiteral("La impresora no responde."));
            QVERIFY(g.cancelado);
            QCOMPARE(g.terminaciones, 0);
            QCOMPARE(g.trazos.size(), size_t(2));
        }
        {
            GrabacionPagina g;
            LienzoGrabacion lienzo(&g);
            std::vector<EtiquetaCola> c = cola({1, 1});
            c[1].codIva = QStringLiteral("9");
            QVERIFY(!ImprimeHojaEtiquetas(lienzo, &control, t.c(), {11, 4, 4.85, 2.54}, c).isEmpty());
            QVERIFY(g.cancelado);
        }
    }

    // The queue through the screen, on both engines: groups compared as
    // text, a second row for an article already queued, one label on a
    // double click, quantities edited for every row of an article, removal
    // of one entry, the totals, and emptying.
    // A press of "Añadir" whose answer is lost with the server connection:
    // the group is queued once or not at all, and the cashier is told which,
    // or that it is not known; never stored twice, never stored and told to
    // repeat.
    void anadirConRespuestaPerdida_data() { FilasDeEscrituraCortada({QStringLiteral("insert into IMPRESION_COD_BARRA")}); }
    void anadirConRespuestaPerdida()
    {
        QFETCH(QString, motor);
        QFETCH(QString, en);
        QFETCH(bool, llega);
        QFETCH(bool, vuelve);
        QFETCH(bool, guardada);
        QFETCH(QString, dicho);
        TiendaPrueba t(motor);
        t.articulo(QStringLiteral("0101"));
        t.articulo(QStringLiteral("0102"));
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar, en);
        puente.Admite(vuelve);
        try {
            QCOMPARE(AnadeEtiquetas(*gConexion, QStringLiteral("COD_ARTICULO like '01%'"), 6), 2);
            QVERIFY2(dicho.isEmpty(), "labels lost, or not known, were told as queued");
        } catch (const ErrorBD& e) {
            QVERIFY2(!dicho.isEmpty() && e.Description.contains(dicho), qPrintable(e.Description));
        }
        QTRY_VERIFY(puente.Cortado());
        puente.Admite(true);
        const auto etiquetas = [&] { return t.valor(QStringLiteral("select coalesce(sum(CANTIDAD), 0) from IMPRESION_COD_BARRA")).toInt(); };
        QTRY_COMPARE(etiquetas(), guardada ? 12 : 0);
        QCOMPARE(t.valor(QStringLiteral("select count(*) from IMPRESION_COD_BARRA")).toInt(), guardada ? 2 : 0);
        QCOMPARE(TotalEtiquetas(*gConexion), guardada ? 12 : 0); // the connection goes on
    }

    void cola_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cola()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        for (const char* c : {"010", "025", "04", "1", "O'B"})
            t.articulo(QString::fromLatin1(c), 10);
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(static_cast<QLineEdit*>(hijo(w, "TxtEti", 4))->text(), QStringLiteral("44"));
        auto* total = w.findChild<QLabel*>(QStringLiteral("LblTotal"));
        auto* paginas = w.findChild<QLabel*>(QStringLiteral("LblPag"));
        auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGridDatos"));

        escribe(hijo(w, "TxtOb", 1), QStringLiteral("01"));
        escribe(hijo(w, "TxtOb", 2), QStringLiteral("03"));
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("20"));
        QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), Qt::Key_Return);
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(total->text(), QStringLiteral("40"));

        // By article, with an apostrophe, then the same article again.
        auto* porArticulo = static_cast<QRadioButton*>(hijo(w, "Opt", 1));
        QTest::mouseClick(porArticulo, Qt::LeftButton, {}, QPoint(6, porArticulo->height() / 2));
        escribe(hijo(w, "TxtOb", 0), QStringLiteral("O'B"));
        QTest::keyClick(hijo(w, "TxtOb", 0), Qt::Key_Return);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblDesc"))->text(), QStringLiteral("Descripción: ART O'B"));
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("5"));
        w.BtnAcumular_Click();
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("3"));
        w.BtnAcumular_Click();
        auto* articulos = w.findChild<QTableView*>(QStringLiteral("DBGridArt"));
        articulos->setCurrentIndex(articulos->model()->index(3, 0)); // "1"
        w.DBGridArt_DblClick();
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(total->text(), QStringLiteral("49"));
        QCOMPARE(paginas->text(), QStringLiteral("1,11"));

        // Quantity editor on the first "O'B" row: both of its rows take 4.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        w.DBGridDatos_DblClick();
        auto* editor = static_cast<QLineEdit*>(hijo(w, "TxtValor", 0));
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape); // cancels the edit only
        QVERIFY(!editor->isVisible());
        QVERIFY(w.isVisible());
        w.DBGridDatos_DblClick();
        escribe(editor, QStringLiteral("4"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(t.valor(QStringLiteral("select count(*) from IMPRESION_COD_BARRA where COD_ARTICULO = 'O''B' and CANTIDAD = 4")).toInt(), 2);
        QCOMPARE(total->text(), QStringLiteral("49"));

        // Removing one entry takes both rows of the same article and quantity.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        w.BtnDelArt_Click();
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(total->text(), QStringLiteral("41"));

        // A queued article deleted since counts, but is not listed.
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('GONE', 9)"));
        w.BtnVaciar_Click();
        QCOMPARE(total->text(), QStringLiteral("0"));
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('GONE', 50)"));
        w.BtnVaciar_Click();
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(guion.textos.isEmpty());
    }

    // A code holding what looks like a placeholder is queued, changed and
    // removed as it is, on both engines; the other rows stay as they were.
    void codigosConPorcentaje_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("codigo");
        for (const QString& m : MotoresDePrueba())
            for (const char* codigo : {"A%2B", "%1", "X%1%2", "O'%2"})
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(codigo))) << m << QString::fromLatin1(codigo);
    }
    void codigosConPorcentaje()
    {
        QFETCH(QString, motor);
        QFETCH(QString, codigo);
        TiendaPrueba t(motor);
        t.articulo(codigo, 10);
        t.articulo(QStringLiteral("A7B"), 10);
        const auto cola = [&t] {
            QStringList r;
            for (const auto& f : t.c().Consulta(QStringLiteral(
                     "select COD_ARTICULO, CANTIDAD from IMPRESION_COD_BARRA")).filas)
                r << f[0].toString() + QLatin1Char('=') + f[1].toString();
            r.sort();
            return r;
        };
        const auto ordenada = [](QStringList l) { l.sort(); return l; };
        AnadeEtiqueta(t.c(), QStringLiteral("A7B"), 7);
        AnadeEtiqueta(t.c(), codigo, 7);
        QCOMPARE(cola(), ordenada({codigo + "=7", "A7B=7"}));
        CambiaCantidadEtiquetas(t.c(), codigo, 3);
        QCOMPARE(cola(), ordenada({codigo + "=3", "A7B=7"}));
        QuitaEtiquetas(t.c(), codigo, 3);
        QCOMPARE(cola(), QStringList{"A7B=7"});
    }

    // A quantity pasted into the queue's editor (its keys take digits only)
    // is refused naming the box, as adding refuses it: nothing is stored,
    // and the editor stays with the text for the user to mend.
    void cantidadPegada_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pegado");
        for (const QString& m : MotoresDePrueba())
            for (const char* pegado : {"-5", "-99999999", "0", "+0", "5a"})
                QTest::newRow(qPrintable(m + " " + pegado)) << m << QString::fromLatin1(pegado);
    }
    void cantidadPegada()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pegado);
        TiendaPrueba t(motor);
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        t.articulo(QStringLiteral("A1"), 10);
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A1', 3)"));
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGridDatos"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        w.DBGridDatos_DblClick();
        auto* editor = static_cast<QLineEdit*>(hijo(w, "TxtValor", 0));
        editor->setText(pegado);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList{QStringLiteral("El campo 'Ctd' debe ser un número entero de 1 en adelante, "
                                                          "escrito solo con cifras (no \"%1\").").arg(pegado)});
        QCOMPARE(t.valor(QStringLiteral("select CANTIDAD from IMPRESION_COD_BARRA")).toInt(), 3);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblTotal"))->text(), QStringLiteral("3"));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), pegado);
        // Mended, it is stored.
        editor->setText(QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(t.valor(QStringLiteral("select CANTIDAD from IMPRESION_COD_BARRA")).toInt(), 7);
    }

    // "&Añadir" pressed by its key from the code box checks the code first,
    // as leaving the box would: the mask is applied and the article queued.
    void anadirDesdeElCodigo()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        t.articulo(QStringLiteral("000042"), 10);
        gstrFormatoArt = QStringLiteral("000000");
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* porArticulo = static_cast<QRadioButton*>(hijo(w, "Opt", 1));
        QTest::mouseClick(porArticulo, Qt::LeftButton, {}, QPoint(6, porArticulo->height() / 2));
        escribe(hijo(w, "TxtOb", 0), QStringLiteral("42"));
        QTest::keyClick(hijo(w, "TxtOb", 0), Qt::Key_A, Qt::AltModifier);
        // A button's key clicks it a moment later.
        QTRY_COMPARE(t.valor(QStringLiteral("select COD_ARTICULO from IMPRESION_COD_BARRA")).toString(), QStringLiteral("000042"));
        gstrFormatoArt.clear();
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join('|')));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblDesc"))->text(), QStringLiteral("Descripción: ART 000042"));
    }

    // What the screen refuses before any statement.
    void rechazos()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        auto* ctd = w.findChild<QLineEdit*>(QStringLiteral("TxtCtd"));
        const struct {
            const char* desde;
            const char* hasta;
            const char* ctd;
            const char* mensaje;
        } casos[] = {{"1", "2", "", "Introduzca un nº de etiquetas a imprimir (mínimo 1)"},
                     {"1", "2", "0000", "El nº mínimo de etiquetas a imprimir es 1"},
                     {"1", "2", "-5", "El nº mínimo de etiquetas a imprimir es 1"}, // pasted
                     {"", "2", "1", "Seleccione Desde-Hasta."},
                     {"1", "20", "1", "Los grupos deben ser del mismo número de cifras."},
                     {"7", "8", "1", "No se ha seleccionado ningún dato."}};
        for (const auto& c : casos) {
            static_cast<QLineEdit*>(hijo(w, "TxtOb", 1))->setText(QString::fromUtf8(c.desde));
            static_cast<QLineEdit*>(hijo(w, "TxtOb", 2))->setText(QString::fromUtf8(c.hasta));
            ctd->setText(QString::fromUtf8(c.ctd));
            w.BtnAcumular_Click();
            QCOMPARE(guion.textos.takeLast(), QString::fromUtf8(c.mensaje));
        }
        w.BtnImprimir_Click();
        QCOMPARE(guion.textos.takeLast(), QStringLiteral("No se encontró ningún dato para imprimir."));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from IMPRESION_COD_BARRA")).toInt(), 0);
    }

    // Printing from the screen: a one-row sheet with the last row skipped is
    // refused before anything starts; otherwise the queue prints on the
    // program's canvas with the screen's margins, read with "," or ".".
    void imprimir()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        t.articulo(QStringLiteral("A"), 10);
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A', 5)"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "1"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenSup"), QStringLiteral("1,5"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenIzq"), QStringLiteral("0.5"));
        GrabacionPagina g;
        InstalaFabricaLienzo([&g] { return std::make_unique<LienzoGrabacion>(&g); });
        ControlFalso control;
        GuionMensajes guion;
        {
            ArticulosGeneraCodBarrasFrm w;
            w.mControlCodBarras = [&control] { return &control; };
            QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("ChkSaltar"))->isChecked());
            w.BtnImprimir_Click();
            QCOMPARE(guion.textos, QStringList{QStringLiteral("No tiene configurado el programa para impresión de etiquetas.")});
            QVERIFY(!g.iniciado);
            w.findChild<QCheckBox*>(QStringLiteral("ChkSaltar"))->setChecked(false);
            w.BtnImprimir_Click();
            QCOMPARE(guion.textos.mid(1), QStringList({QStringLiteral("Recuerde conectar la impresora para las Etiquetas y poner el papel adecuado."),
                                                       QStringLiteral("Proceso Finalizado.")}));
            QCOMPARE(dibujos(g).size(), size_t(5));
            QCOMPARE(dibujos(g)[4]->pagina, 1);
            QVERIFY(qAbs(dibujos(g)[0]->y - 1.5) < 1e-9 && qAbs(dibujos(g)[0]->x - 0.5) < 1e-9);
            // Leaving with the queue: No keeps it; the settings are stored.
            guion.Responde(vbNo);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        }
        InstalaFabricaLienzo(nullptr);
        QCOMPARE(guion.textos.last(), QStringLiteral("¿Desea borrar los datos existentes (Si) o dejarlos para un uso posterior (No)?"));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from IMPRESION_COD_BARRA")).toInt(), 1);
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("SaltarUltimaFila")), QStringLiteral("0"));
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("MargenSup")), QStringLiteral("1,5"));
    }

    // Sheets that cannot be printed as laid out start nothing: a cell too
    // small for its barcode (it came out turned over, across its
    // neighbours), a margin beyond the page, and a last row below the
    // printable area (it went to an extra sheet, every label after it out of
    // its cell). The recording's page is A4 without margins: 21 × 29.7 cm.
    void hojasQueNoCaben_data()
    {
        QTest::addColumn<HojaEtiquetas>("hoja");
        QTest::addColumn<QString>("fallo");
        const QString pequenas = QStringLiteral("Las etiquetas son demasiado pequeñas: deben medir más de 0,5 cm de ancho y más de 1 cm de alto.");
        const QString noCaben = QStringLiteral("Las etiquetas no caben en la página de la impresora (21,00 × 29,70 cm): "
                                               "revise los márgenes y el número de filas, o marque saltar la última fila.");
        QTest::newRow("baja") << HojaEtiquetas{11, 4, 4.85, 0.8, 0, 0, false} << pequenas;
        QTest::newRow("estrecha") << HojaEtiquetas{11, 4, 0.5, 2.54, 0, 0, false} << pequenas;
        QTest::newRow("margen superior") << HojaEtiquetas{1, 1, 4.85, 2.54, 40, 0, false} << noCaben;
        QTest::newRow("margen izquierdo") << HojaEtiquetas{1, 1, 4.85, 2.54, 0, 25, false} << noCaben;
        QTest::newRow("fila de más") << HojaEtiquetas{11, 4, 4.85, 2.54, 3, 0.5, true} << noCaben;
        QTest::newRow("margen negativo") << HojaEtiquetas{10, 4, 4.85, 2.54, -0.5, 0.5, false} << noCaben;
        QTest::newRow("margen que no es un número") << HojaEtiquetas{10, 4, 4.85, 2.54, std::nan(""), 0.5, false} << noCaben;
        QTest::newRow("columna de más") << HojaEtiquetas{11, 5, 4.85, 2.54, 0, 0.5, false} << noCaben;
        // Just fitting: the last picture ends at the page's foot; the text
        // lines of the last row need the cell's last centimetre.
        QTest::newRow("justa") << HojaEtiquetas{11, 4, 2.7, 2.7, 1, 0, false} << QString();
        QTest::newRow("justa con precio") << HojaEtiquetas{11, 4, 2.7, 2.7, 0, 0, true} << QString();
    }
    void hojasQueNoCaben()
    {
        QFETCH(HojaEtiquetas, hoja);
        QFETCH(QString, fallo);
        TiendaPrueba t(QStringLiteral("sqlite"));
        ControlFalso control;
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QCOMPARE(ImprimeHojaEtiquetas(lienzo, &control, t.c(), hoja, cola({50})), fallo);
        QCOMPARE(g.iniciado, fallo.isEmpty());
    }

    // A sheet that could not be finished (here a PDF on a full disk) is
    // reported as the failure it is, never as "Proceso Finalizado.".
    void trabajoQueNoSeTermina()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no /dev/full here");
        TiendaPrueba t(QStringLiteral("sqlite"));
        t.articulo(QStringLiteral("A"), 10);
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A', 30)"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        InstalaFabricaLienzo([] { return std::make_unique<LienzoImpresora>(QStringLiteral("/dev/full")); });
        ControlFalso control;
        GuionMensajes guion;
        {
            ArticulosGeneraCodBarrasFrm w;
            w.mControlCodBarras = [&control] { return &control; };
            w.BtnImprimir_Click();
        }
        InstalaFabricaLienzo(nullptr);
        QVERIFY2(!guion.textos.contains(QStringLiteral("Proceso Finalizado.")), qPrintable(guion.textos.join('|')));
        QVERIFY2(guion.textos.last().contains(QStringLiteral("No se pudo escribir el archivo /dev/full.")),
                 qPrintable(guion.textos.join('|')));
    }

    // Margins that read as numbers to the system but place no label ("nan",
    // "inf"; the box's key filter refuses letters, but the settings store
    // keeps whatever was written there) are refused as no number.
    void margenesQueNoSonNumeros()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        t.articulo(QStringLiteral("A"), 10);
        t.sql(QStringLiteral("INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('A', 5)"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        GrabacionPagina g;
        InstalaFabricaLienzo([&g] { return std::make_unique<LienzoGrabacion>(&g); });
        ControlFalso control;
        GuionMensajes guion;
        for (const QString& margen : {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf")}) {
            SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenIzq"), margen);
            ArticulosGeneraCodBarrasFrm w;
            w.mControlCodBarras = [&control] { return &control; };
            w.BtnImprimir_Click();
            QVERIFY2(guion.textos.last().contains(QStringLiteral("El margen escrito no es un número.")),
                     qPrintable(margen + "|" + guion.textos.join("|")));
        }
        InstalaFabricaLienzo(nullptr);
        SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenIzq"), QStringLiteral("0"));
        QVERIFY(!g.iniciado);
    }

    // Database failures are reported, never left untrapped.
    void erroresDeBaseDeDatos()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        t.articulo(QStringLiteral("A"), 10);
        t.sql(QStringLiteral("DROP TABLE IMPRESION_COD_BARRA"));
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        QCOMPARE(guion.textos.size(), 1);
        w.BtnVaciar_Click();
        w.findChild<QLineEdit*>(QStringLiteral("TxtCtd"))->setText(QStringLiteral("2"));
        static_cast<QLineEdit*>(hijo(w, "TxtOb", 1))->setText(QStringLiteral("A"));
        static_cast<QLineEdit*>(hijo(w, "TxtOb", 2))->setText(QStringLiteral("A"));
        w.BtnAcumular_Click();
        QVERIFY(guion.textos.size() >= 3);
        for (const QString& m : guion.textos)
            QVERIFY2(m.startsWith(QStringLiteral("Se produjo un error: ")), qPrintable(m));
    }

    // A group whose adding fails on one of its articles queues none of them,
    // as the message says, so that adding it again does not queue the others
    // twice.
    void grupoQueFallaAMitad_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void grupoQueFallaAMitad()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "11"}, {"PAPEL_COL", "4"}, {"PAPEL_ANCHO", "4.85"}, {"PAPEL_ALTO", "2.54"}});
        for (const char* c : {"01", "02", "03"})
            t.articulo(QString::fromLatin1(c), 10);
        fallaAlEscribir(t.c(), motor, QStringLiteral("IMPRESION_COD_BARRA"), QStringLiteral("INSERT"),
                        QStringLiteral("fallo de prueba"), QStringLiteral("NEW.COD_ARTICULO = '02'"));
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        w.findChild<QLineEdit*>(QStringLiteral("TxtCtd"))->setText(QStringLiteral("2"));
        static_cast<QLineEdit*>(hijo(w, "TxtOb", 1))->setText(QStringLiteral("01"));
        static_cast<QLineEdit*>(hijo(w, "TxtOb", 2))->setText(QStringLiteral("03"));
        w.BtnAcumular_Click();
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].startsWith(QStringLiteral("Se produjo un error: ")), qPrintable(guion.textos[0]));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from IMPRESION_COD_BARRA")).toInt(), 0);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblTotal"))->text(), QStringLiteral("0"));
    }

    // A layout with a Null value is "not configured", said once at opening.
    void disenoSinValores()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        LlenaParametros(t.c(), {{"PAPEL_FILAS", "Null"}, {"PAPEL_COL", "4"}});
        GuionMensajes guion;
        ArticulosGeneraCodBarrasFrm w;
        QCOMPARE(guion.textos, QStringList{QStringLiteral("No tiene configurado el programa para impresión de etiquetas.")});
        QCOMPARE(static_cast<QLineEdit*>(hijo(w, "TxtEti", 0))->text(), QStringLiteral("11"));
    }
};

QTEST_MAIN(TestEtiquetas)
#include "tst_etiquetas.moc"
