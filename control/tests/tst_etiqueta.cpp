// One article's barcode label: drawn with the menu screen's barcode control
// on the page canvas, one print job per label, and no job when it cannot be
// printed.
#include "libs/tests/Plugins.h"

#include "control/ImagenCodigo.h"
#include "core/Arranque.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "platform/Importe.h"
#include "platform/LienzoPagina.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProgramaPrueba.h"
#include "core/EtiquetaCodBarras.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestEtiqueta : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<GuionMensajes> guion;
    GrabacionPagina grabacion;

    QObject* control()
    {
        auto* v = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
        return v && v->menuPrincipal() ? v->menuPrincipal()->CtrlCodBarras() : nullptr;
    }

    using Trazo = GrabacionPagina::Trazo;

    // The height of a text line in its type, in cm.
    static double altoLinea(const FuentePagina& f)
    {
        QFont letra(f.nombre);
        letra.setPointSizeF(f.puntos);
        letra.setBold(f.negrita);
        const QFontMetricsF m(letra);
        return m.height() / m.fontDpi() * 2.54;
    }

    // What the last label drew lies inside the label (ancho × alto cm from
    // the top-left corner of the page), each text within the label's width,
    // and nothing overlaps anything else.
    void compruebaDentro(double ancho, double alto)
    {
        constexpr double holgura = 1e-9;
        const QRectF etiqueta(0, 0, ancho, alto);
        QList<QRectF> cajas;
        for (const Trazo& t : grabacion.trazos) {
            QRectF caja;
            if (t.texto.isEmpty()) {
                caja = QRectF(t.x, t.y, t.ancho, t.alto);
            } else {
                QCOMPARE(t.clase, Trazo::Clase::TextoEnAncho); // cut to its width, never running on
                caja = QRectF(t.x, t.y, t.ancho, altoLinea(t.fuente));
            }
            QVERIFY2(caja.left() >= -holgura && caja.top() >= -holgura && caja.right() <= ancho + holgura
                         && caja.bottom() <= alto + holgura,
                     qPrintable(QStringLiteral("\"%1\" en (%2, %3) %4 x %5 sale de la etiqueta de %6 x %7")
                                    .arg(t.texto).arg(caja.x()).arg(caja.y()).arg(caja.width()).arg(caja.height())
                                    .arg(etiqueta.width()).arg(etiqueta.height())));
            for (const QRectF& otra : cajas)
                QVERIFY2(!otra.adjusted(0, 0, -holgura, -holgura).intersects(caja.adjusted(0, 0, -holgura, -holgura)),
                         qPrintable(QStringLiteral("\"%1\" en (%2, %3) queda sobre otro trazo").arg(t.texto).arg(caja.x()).arg(caja.y())));
            cajas << caja;
        }
    }

private slots:
    void initTestCase()
    {
        CarpetaBibliotecas(); // read before the test folders take TORVANELA_PROGRAMA
    }

    // A shop with 4 x 2 cm labels whose program folder holds the barcode library.
    void init()
    {
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        guion = std::make_unique<GuionMensajes>();
        ReiniciaConfiguracion();
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        for (const QFileInfo& f : QDir(CarpetaBibliotecas()).entryInfoList({QStringLiteral("libvarbex32*")}, QDir::Files))
            QVERIFY(QFile::copy(f.absoluteFilePath(), entorno->carpeta() + f.fileName()));
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        CreaEsquema(bd->conexion());
        LlenaParametros(bd->conexion(), {{"PAPEL_ANCHO", "4"}, {"PAPEL_ALTO", "2"}, {"PRECIO_COD_BARRAS", "'S'"}});
        LlenaParametrosHard(bd->conexion());
        ArrancaVentanaPrincipal(motor, bd->origen());
        grabacion = GrabacionPagina();
        InstalaFabricaLienzo([this] { return std::make_unique<LienzoGrabacion>(&grabacion); });
    }
    void cleanup()
    {
        InstalaFabricaLienzo(nullptr);
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        ReiniciaConfiguracion();
        bd.reset();
        guion.reset();
        entorno.reset();
    }

    // The menu screen's control: the settings stored with the screen, black on white.
    void controlDelMenu_data() { QTest::addColumn<QString>("motor"); QTest::newRow("sqlite") << QStringLiteral("sqlite"); }
    void controlDelMenu()
    {
        QObject* c = control();
        QVERIFY(c);
        QCOMPARE(control(), c);
        QCOMPARE(c->property("CodeType").toInt(), 10);
        QCOMPARE(c->property("ImageWidth").toFloat(), 48.0f);
        QCOMPARE(c->property("ImageHeight").toFloat(), 15.0f);
        QVERIFY(!c->property("NominalSize").toBool());
        QVERIFY(c->property("ShowText").toBool() && c->property("LightMargins").toBool() && c->property("Bearers").toBool());
        QCOMPARE(c->property("ForeColor").toUInt(), 0u);
        QCOMPARE(c->property("BackColor").toUInt(), 0xFFFFFFu);
        const QFont f = c->property("CodeFont").value<QFont>();
        QCOMPARE(f.family(), QStringLiteral("Small Fonts"));
        QCOMPARE(f.pointSize(), 6);
        QCOMPARE(f.weight(), QFont::Normal);
        QVERIFY(!qobject_cast<QWidget*>(c)->isVisible());
        QCOMPARE(guion->textos, QStringList());
    }

    void etiqueta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void etiqueta()
    {
        QCOMPARE(gblnPrecioCodBarras, true);
        QCOMPARE(ImprimeEtiqueta(QStringLiteral("art-0012"), QStringLiteral("CUADERNO A4"), Importe::DeCentimos(123450)), QString());
        QCOMPARE(grabacion.terminaciones, 1);
        QCOMPARE(grabacion.trazos.size(), size_t(3));
        const Trazo& dibujo = grabacion.trazos[0];
        QVERIFY(dibujo.vectorial);
        QCOMPARE(QList<double>({dibujo.x, dibujo.y, dibujo.ancho, dibujo.alto}), QList<double>({0.5, 0.5, 3.5, 0.5}));
        QCOMPARE(grabacion.trazos[1].texto, QStringLiteral("CUADERNO A4"));
        QCOMPARE(QPointF(grabacion.trazos[1].x, grabacion.trazos[1].y), QPointF(0.5, 1.2));
        QCOMPARE(grabacion.trazos[2].texto, QStringLiteral("Precio: 1.234,50"));
        QCOMPARE(QPointF(grabacion.trazos[2].x, grabacion.trazos[2].y), QPointF(0.5, 1.5));
        compruebaDentro(4, 2);
        QCOMPARE(control()->property("Caption").toString(), QStringLiteral("art-0012"));
        QCOMPARE(control()->property("ErrorCode").toInt(), 0);

        // A description of 80 characters and a large price, on labels of
        // several sizes: every text inside the label, none over another.
        const QString larga = QStringLiteral("GALLETAS MARÍA INTEGRALES SIN AZÚCAR AÑADIDO CON AVENA Y SEMILLAS PAQUETE 800 GR");
        QCOMPARE(larga.size(), 80);
        for (const QSizeF& etiqueta : {QSizeF(4, 2), QSizeF(3, 1.6), QSizeF(7, 3.5)}) {
            bd->conexion().Execute(QStringLiteral("update PARAMETROS set PAPEL_ANCHO = %1, PAPEL_ALTO = %2")
                                       .arg(etiqueta.width()).arg(etiqueta.height()));
            grabacion = GrabacionPagina();
            QCOMPARE(ImprimeEtiqueta(QStringLiteral("8410001000123"), larga, Importe::DeCentimos(9999999)), QString());
            QCOMPARE(grabacion.trazos.size(), size_t(3));
            compruebaDentro(etiqueta.width(), etiqueta.height());
        }
        // A label with no room for the two lines under the barcode is refused.
        bd->conexion().Execute(QStringLiteral("update PARAMETROS set PAPEL_ANCHO = 4, PAPEL_ALTO = 1.5"));
        grabacion = GrabacionPagina();
        QCOMPARE(ImprimeEtiqueta(QStringLiteral("B7"), QStringLiteral("LIBRO"), Importe::DeCentimos(100)),
                 QStringLiteral("La etiqueta es demasiado pequeña para el código de barras, la descripción y el precio: "
                                "debe medir más de 1,5 cm de alto."));
        QVERIFY(!grabacion.iniciado);

        // Without the price setting only the barcode is printed, down to
        // the label's bottom.
        gblnPrecioCodBarras = false;
        grabacion = GrabacionPagina();
        QCOMPARE(ImprimeEtiqueta(QStringLiteral("B7"), QStringLiteral("LIBRO"), Importe::DeCentimos(100)), QString());
        QCOMPARE(grabacion.trazos.size(), size_t(1));
        QVERIFY(grabacion.trazos[0].vectorial);
        QCOMPARE(QList<double>({grabacion.trazos[0].x, grabacion.trazos[0].y, grabacion.trazos[0].ancho, grabacion.trazos[0].alto}),
                 QList<double>({0.5, 0.5, 3.5, 1}));
        QCOMPARE(grabacion.terminaciones, 1);

        // Each label is a job of its own.
        grabacion = GrabacionPagina();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ImprimeEtiqueta(QStringLiteral("B7"), QStringLiteral("LIBRO"), Importe::DeCentimos(100)), QString());
        QCOMPARE(grabacion.terminaciones, 5);
        QCOMPARE(guion->textos, QStringList());
    }

    // On paper (a PDF) the stretched picture is a barcode a scanner reads.
    void enPapel_data() { QTest::addColumn<QString>("motor"); QTest::newRow("sqlite") << QStringLiteral("sqlite"); }
    void enPapel()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (pdftoppm.isEmpty() || zbar.isEmpty()) {
            QVERIFY2(qEnvironmentVariableIsEmpty("CI"), "pdftoppm or zbarimg is missing");
            QSKIP("pdftoppm or zbarimg is not installed");
        }
        const QString pdf = entorno->carpeta() + QStringLiteral("etiqueta.pdf");
        {
            LienzoImpresora lienzo(pdf);
            QCOMPARE(ImprimeEtiqueta(lienzo, control(), QStringLiteral("art-0012"), QStringLiteral("CUADERNO"), Importe::DeCentimos(250)),
                     QString());
        }
        QProcess p;
        p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                           entorno->carpeta() + QStringLiteral("etiqueta")});
        QVERIFY(p.waitForFinished(30000));
        p.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"), entorno->carpeta() + QStringLiteral("etiqueta.png")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QStringLiteral("art-0012"));

        // A label whose job cannot be finished (a PDF on a full disk) says so.
        if (QFileInfo(QStringLiteral("/dev/full")).isWritable()) {
            LienzoImpresora lleno(QStringLiteral("/dev/full"));
            QVERIFY(ImprimeEtiqueta(lleno, control(), QStringLiteral("art-0012"), QStringLiteral("CUADERNO"), Importe::DeCentimos(250))
                        .contains(QStringLiteral("No se pudo escribir el archivo /dev/full.")));
        }
    }

    // A label that cannot be printed says why; no job is left open.
    void fallos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void fallos()
    {
        // A code the control cannot draw starts no job.
        control()->setProperty("CodeType", 0);
        const QString motivo = ImprimeEtiqueta(QStringLiteral("ABC"), QStringLiteral("X"), Importe::DeCentimos(1));
        QVERIFY(motivo.contains(QStringLiteral("ABC")));
        QVERIFY(!grabacion.iniciado);
        QCOMPARE(grabacion.terminaciones, 0);
        control()->setProperty("CodeType", 10);

        // A code with a character the barcode cannot carry is refused, not
        // printed as a symbol that reads as another code.
        QCOMPARE(ImprimeEtiqueta(QStringLiteral("AB\u20ac"), QStringLiteral("X"), Importe::DeCentimos(1)),
                 QStringLiteral("No se puede dibujar el código de barras de \"AB\u20ac\" (error 6)."));
        QVERIFY(!grabacion.iniciado);

        // A printer that stops after the barcode: the job is ended all the same.
        grabacion = GrabacionPagina();
        grabacion.fallaEnTrazo = 1;
        QCOMPARE(ImprimeEtiqueta(QStringLiteral("ABC"), QStringLiteral("X"), Importe::DeCentimos(1)),
                 QStringLiteral("La impresora no responde."));
        QCOMPARE(grabacion.terminaciones, 1);
        QCOMPARE(guion->textos, QStringList());

        // A label size that is Null, one that leaves no room for the barcode
        // (it starts 0.5 cm in), or no settings row: told, nothing printed.
        for (const char* sql : {"update PARAMETROS set PAPEL_ANCHO = 4, PAPEL_ALTO = 0",
                                "update PARAMETROS set PAPEL_ANCHO = -3, PAPEL_ALTO = 2",
                                "update PARAMETROS set PAPEL_ANCHO = 4, PAPEL_ALTO = 0.5",
                                "update PARAMETROS set PAPEL_ALTO = Null", "delete from PARAMETROS"}) {
            grabacion = GrabacionPagina();
            guion->textos.clear();
            bd->conexion().Execute(QLatin1String(sql));
            QCOMPARE(ImprimeEtiqueta(QStringLiteral("ABC"), QStringLiteral("X"), Importe::DeCentimos(1)), QString());
            QCOMPARE(guion->textos, QStringList{QStringLiteral("No tiene configurado el programa para impresión de etiquetas.")});
            QVERIFY(!grabacion.iniciado);
        }
    }
};

QTEST_MAIN(TestEtiqueta)
#include "tst_etiqueta.moc"
