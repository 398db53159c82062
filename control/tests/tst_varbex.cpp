// The barcode control: its properties and their change reactions, what it
// hands the engine, its outputs (picture, clipboard, files), persistence in
// both forms, late binding, and its property pages driven by keys.
#include "libs/tests/Plugins.h"

#include "control/AcercaDeVarbex.h"
#include "control/Nopzir.h"
#include "control/PaginasVarbex.h"
#include "control/VarbexCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QFontDialog>
#include <QJsonObject>
#include <QPluginLoader>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

// Counts the paint events a widget gets.
struct CuentaPintados : QObject {
    int pintados = 0;
    // Returning false lets the event go on to the widget, so counting doesn't change how it
    // paints. The filter has to outlive the writes whose effect it measures.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++pintados;
        return false;
    }
};

// Copying the bytes avoids a misaligned read, as the stream has fields at odd offsets such as 35.
// The value is taken in the machine's own byte order, and the caller must keep the offset plus the
// size of T inside the data.
template <class T>
T leeLE(const QByteArray& datos, int desde)
{
    T v{};
    std::memcpy(&v, datos.constData() + desde, sizeof v);
    return v;
}

} // namespace

// Each test builds its own control, so none depends on properties or on a modified mark left by
// another. The clipboard is shared by the whole process, so the clipboard test copies before it
// reads.
class TestVarbex : public QObject {
    Q_OBJECT

private slots:
    void nuevoControl()
    {
        CVarbexCtrl c;
        // Other tests lean on these defaults: the caption 54321 is what the engine gets in the
        // parameter rows, and type 8 is what a property bag without a code type falls back to.
        QCOMPARE(c.CodeType(), short(8));
        QCOMPARE(c.ImageWidth(), 20.0f);
        QCOMPARE(c.ImageHeight(), 10.0f);
        QCOMPARE(c.Caption(), QStringLiteral("54321"));
        QVERIFY(c.ShowText() && c.NominalSize() && c.LightMargins() && c.Bearers());
        QVERIFY(!c.AutoParity() && !c.Transparent() && !c.ShowCheckDigit() && !c.Extra1() && !c.Extra2());
        QCOMPARE(c.ForeColor(), 0u);
        QCOMPARE(c.BackColor(), 0xFFFFFFu);
        QCOMPARE(c.CodeName(), QString());
        QCOMPARE(c.CodeFont().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(c.CodeFont().pointSize(), 10);
        QCOMPARE(c.CodeFont().weight(), QFont::Bold);
        // The defaults are in place without going through a change, so a new control has nothing
        // to save.
        QVERIFY(!c.Modificado());
    }

    // What a build hands the engine, from the properties.
    void parametros_data()
    {
        QTest::addColumn<QVariantMap>("propiedades");
        QTest::addColumn<QSize>("rect");
        QTest::addColumn<int>("borde");
        QTest::addColumn<int>("espaciado");
        QTest::addColumn<int>("indicadores");
        QTest::addColumn<int>("requeridos");
        // Most rows need free sizes and a type without a nominal size. The helper adds these two
        // values just where a row doesn't give its own, so a row can still turn NominalSize back
        // on.
        const QVariantMap libre{{"NominalSize", false}, {"CodeType", 10}};
        auto con = [&](QVariantMap m) {
            for (auto i = libre.begin(); i != libre.end(); ++i)
                if (!m.contains(i.key()))
                    m.insert(i.key(), i.value());
            return m;
        };
        // The engine's rectangle counts 50 units to the millimetre: 20.5 mm becomes 1025 and 10 mm
        // becomes 500. The flags value 3 comes from LightMargins and Bearers, which are on by
        // default.
        QTest::newRow("size cut to units") << con({{"ImageWidth", 20.5}, {"ImageHeight", 10}}) << QSize(1025, 500) << 0 << 0 << 3 << 0;
        // The border is halved and cut towards zero, so 5 gives 2 and -5 gives -2, not -3.
        QTest::newRow("border 5") << con({{"BorderSize", 5}}) << QSize(1000, 500) << 2 << 0 << 3 << 0;
        QTest::newRow("border -5") << con({{"BorderSize", -5}}) << QSize(1000, 500) << -2 << 0 << 3 << 0;
        // Three values share one word: Xunit 7 × 65536, BarRatio 25 × 256 and CharSpacing 10 add
        // up to 458752 + 6400 + 10 = 465162.
        QTest::newRow("spacing word") << con({{"CharSpacing", 10}, {"BarRatio", 25}, {"Xunit", 7}}) << QSize(1000, 500) << 0
                                      << 465162 << 3 << 0;
        // With the nominal size on, Xunit stays out of the word and 6400 + 10 = 6410 remains.
        QTest::newRow("spacing, nominal") << con({{"CharSpacing", 10}, {"BarRatio", 25}, {"Xunit", 7}, {"NominalSize", true}})
                                          << QSize(1000, 500) << 0 << 6410 << 3 << 0;
        QTest::newRow("every flag") << con({{"Transparent", true}, {"Extra1", true}, {"Extra2", true}}) << QSize(1000, 500) << 0
                                    << 0 << 0x37 << 0;
        QTest::newRow("no flags") << con({{"LightMargins", false}, {"Bearers", false}}) << QSize(1000, 500) << 0 << 0 << 0 << 0;
        // A turned symbol has its sides swapped for the box: 48 by 15 mm would be 2400 by 750
        // units and is passed as 750 by 2400.
        QTest::newRow("turned") << con({{"ImageWidth", 48}, {"ImageHeight", 15}, {"Orientation", 1}}) << QSize(750, 2400) << 0
                                << 0 << 3 << 0;
        // Nominal sizes are in hundredths of a millimetre, half the engine's unit: 3729 and 2593
        // become 1864 and 1296, cut down. The digits required are 13, or 12 when the engine adds
        // the check digit itself.
        QTest::newRow("EAN-13 nominal") << QVariantMap{{"CodeType", 0}} << QSize(1864, 1296) << 0 << 0 << 3 << 13;
        QTest::newRow("EAN-13 nominal, auto check") << QVariantMap{{"CodeType", 0}, {"AutoParity", true}} << QSize(1864, 1296)
                                                    << 0 << 0 << 3 << 12;
        QTest::newRow("EAN-13 turned right") << QVariantMap{{"CodeType", 0}, {"Orientation", 2}} << QSize(1296, 1864) << 0 << 0
                                             << 3 << 13;
    }
    void parametros()
    {
        QFETCH(QVariantMap, propiedades);
        QFETCH(QSize, rect);
        QFETCH(int, borde);
        QFETCH(int, espaciado);
        QFETCH(int, indicadores);
        QFETCH(int, requeridos);
        CVarbexCtrl c;
        // A write to a name the class doesn't declare returns false, so a misspelt or renamed
        // property fails here. The map is walked in key order, not in the order the row was
        // written.
        for (auto i = propiedades.begin(); i != propiedades.end(); ++i)
            QVERIFY(c.setProperty(i.key().toLatin1(), i.value()));
        CVarbexCtrl::Preparacion p;
        QCOMPARE(c.PreparaParametros(p), 0);
        QCOMPARE(QSize(p.rect.derecha, p.rect.abajo), rect);
        QCOMPARE(p.parametros.borde, borde);
        QCOMPARE(p.parametros.espaciado, espaciado);
        QCOMPARE(p.parametros.indicadores, indicadores);
        // Required is read after the preparation. A type without a fixed length gives 0.
        QCOMPARE(int(c.Required()), requeridos);
        // The caption has to reach both structures that the preparation fills, the drawing
        // parameters and the type information.
        QCOMPARE(QByteArray(p.parametros.texto), QByteArray("54321"));
        QCOMPARE(QByteArray(p.info.texto), QByteArray("54321"));
    }

    // After a build the image size follows the drawn size in whole millimetres.
    void tamanoTrasDibujar()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setNominalSize(false);
        c.setImageWidth(20.5f);
        // Reading the picture builds the symbol, and the build writes the drawn size back. The
        // 1025 units are 20.5 mm, of which ImageWidth keeps the whole 20.
        QVERIFY(!c.picture().isNull());
        QCOMPARE(c.AnchoDibujado(), 1025u);
        QCOMPARE(c.ImageWidth(), 20.0f);

        // Sizes beyond 16 bits are kept whole.
        c.setImageWidth(1400);
        c.picture();
        // 1400 mm × 50 is 70000 units, above the 65535 that 16 bits can hold. A narrower type on
        // the way would wrap to 4464.
        QCOMPARE(c.AnchoDibujado(), 70000u);
        QCOMPARE(c.ImageWidth(), 1400.0f);

        // A turned symbol keeps its own sizes from build to build.
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setOrientation(1);
        // The build writes the sizes back, so a missing swap for a turned symbol would exchange
        // width and height. A second build from the written values shows whether they hold.
        for (int vez = 0; vez < 2; ++vez) {
            const QPicture p = c.picture();
            QCOMPARE(c.ImageWidth(), 48.0f);
            QCOMPARE(c.ImageHeight(), 15.0f);
            // The picture is measured in hundredths of a millimetre and in the turned box: 15 mm
            // across gives 1500 and 48 mm down gives 4800.
            QCOMPARE(p.boundingRect(), QRect(0, 0, 1500, 4800));
        }
    }

    void ajuste_data()
    {
        QTest::addColumn<QSize>("dibujado");
        QTest::addColumn<QSize>("limites");
        QTest::addColumn<QSize>("resultado");
        // The width limits the scale: 300/2400 is 0.125, and 750 × 0.125 is 93.75, cut to 93. In
        // the next row the height limits it: 2400 × 50/750 is 160.
        QTest::newRow("width fills") << QSize(2400, 750) << QSize(300, 100) << QSize(300, 93);
        QTest::newRow("height limits") << QSize(2400, 750) << QSize(300, 50) << QSize(160, 50);
        // A drawing without width has no proportion to keep. The result is an invalid size and not
        // a division by zero.
        QTest::newRow("nothing drawn") << QSize(0, 750) << QSize(300, 50) << QSize();
    }
    void ajuste()
    {
        QFETCH(QSize, dibujado);
        QFETCH(QSize, limites);
        QFETCH(QSize, resultado);
        QCOMPARE(AjustaDibujo(dibujado, limites), resultado);
    }

    // In its window the symbol keeps its aspect at the top-left corner.
    void dibujoEnVentana()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setNominalSize(false);
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setBearers(true);
        // Without text, the dark pixels in a row can come just from bars or bearers, so counting
        // them tells the parts of the symbol apart.
        c.setShowText(false);
        c.resize(300, 100);
        // Grabbing renders the widget without showing it. A window of 300 by 100 leaves the 48 by
        // 15 symbol 300 by 93, as in the fitting table above.
        const QImage im = c.grab().toImage();
        const auto oscuros = [&](int y) {
            int n = 0;
            for (int x = 0; x < im.width(); ++x)
                n += qGray(im.pixel(x, y)) < 128;
            return n;
        };
        QCOMPARE(oscuros(1), 300); // the upper bearer spans the width
        QVERIFY(oscuros(50) > 30); // bars
        QCOMPARE(oscuros(97), 0);  // below the 93 rows of the symbol
    }

    // Which writes mark the control modified and which draw it again.
    void reacciones_data()
    {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("modifica");
        QTest::addColumn<bool>("dibuja");
        QTest::newRow("BorderSize") << "BorderSize" << QVariant(4) << true << true;
        QTest::newRow("Caption") << "Caption" << QVariant("123") << true << true;
        QTest::newRow("ForeColor") << "ForeColor" << QVariant(255) << true << true;
        QTest::newRow("CodeFont") << "CodeFont" << QVariant(QFont("Arial", 8)) << true << true;
        QTest::newRow("ImageWidth") << "ImageWidth" << QVariant(30.0) << true << true;
        // Parity marks the control modified but needs no new drawing. The rows after it are
        // results of a build or a query: they can be written, yet count neither as a change to
        // save nor as a reason to paint.
        QTest::newRow("Parity") << "Parity" << QVariant(1) << true << false;
        QTest::newRow("Pattern") << "Pattern" << QVariant("101") << false << false;
        QTest::newRow("Required") << "Required" << QVariant(3) << false << false;
        QTest::newRow("ErrorCode") << "ErrorCode" << QVariant(6) << false << false;
        QTest::newRow("CodeName") << "CodeName" << QVariant("X") << false << false;
        QTest::newRow("picture") << "picture" << QVariant::fromValue(QPicture()) << false << false;
    }
    void reacciones()
    {
        QFETCH(QString, propiedad);
        QFETCH(QVariant, valor);
        QFETCH(bool, modifica);
        QFETCH(bool, dibuja);
        CVarbexCtrl c;
        c.resize(200, 80);
        CuentaPintados cuenta;
        c.installEventFilter(&cuenta);
        c.show();
        // Showing the window causes paints of its own. They are waited out and the counter is
        // cleared, so that what is counted later comes from the property write.
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QTest::qWait(20);
        cuenta.pintados = 0;
        QVERIFY(c.setProperty(propiedad.toLatin1(), valor));
        // A repaint is posted and arrives through the event loop, so the test has to wait even in
        // the rows that expect none; otherwise they would pass too early.
        QTest::qWait(50);
        QCOMPARE(c.Modificado(), modifica);
        QCOMPARE(cuenta.pintados > 0, dibuja);
    }

    void tipoDeCodigo()
    {
        CVarbexCtrl c;
        c.setCodeType(0);
        // The name follows the type at once, without a build. A type out of range empties it
        // instead of keeping the old one.
        QCOMPARE(c.CodeName(), QStringLiteral("EAN-13"));
        c.setCodeType(12);
        QCOMPARE(c.CodeName(), QString());
        QVERIFY(c.picture().isNull());
        // The failure becomes visible through the build behind picture(), which leaves the
        // engine's status in ErrorCode.
        QCOMPARE(c.ErrorCode(), short(2));
        // The two families of calls answer differently: the copy methods give 1 for success and 0
        // for failure, while SaveImage gives 0 for success and the status otherwise.
        QCOMPARE(c.CopyImage(), short(0));
        QCOMPARE(c.CopyBitmap(), short(0));
        QCOMPARE(c.SaveImage(QDir::temp().filePath(QStringLiteral("no.png"))), short(2));

        // Input the type cannot take: zint's status, nothing drawn.
        c.setCodeType(0);
        c.setCaption(QStringLiteral("ABC"));
        QVERIFY(c.picture().isNull());
        // zint's errors start at 5, above its warnings and above the 2 of an unknown type.
        QVERIFY(c.ErrorCode() >= 5);

        // Code 128 takes any Latin-1 text; a character beyond it cannot reach
        // the engine, and must not turn into another code ("AB?").
        c.setCodeType(10);
        // The ñ lies within Latin-1, and the signs after it have a special meaning in many
        // formats; here they are plain data.
        c.setCaption(QStringLiteral("A\u00f1'%_\\"));
        QVERIFY(!c.picture().isNull());
        QCOMPARE(c.ErrorCode(), short(0));
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("c.png"));
        // One character beyond Latin-1 stands at the end and one at the start. A lossy conversion
        // could put a question mark in its place and draw a valid but different code, so the build
        // has to stop before that.
        for (const QString& caption : {QStringLiteral("AB\u20ac"), QStringLiteral("\u0394-1")}) {
            c.setCaption(caption);
            QVERIFY(c.picture().isNull());
            QCOMPARE(c.ErrorCode(), short(6));
            QCOMPARE(c.CopyImage(), short(0));
            QCOMPARE(c.CopyBitmap(), short(0));
            QCOMPARE(c.SaveImage(png), short(6));
            // The status is known before the file is opened, so a refused caption doesn't even
            // leave an empty one.
            QVERIFY(!QFile::exists(png));
        }
    }

    // A caption longer than the engine's field is cut to 47 characters.
    void captionLargo()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setCaption(QString(60, QLatin1Char('A')));
        // The cut happens in the setter: the caption already reads back short before any drawing.
        // What the property shows is therefore what the symbol encodes.
        QCOMPARE(c.Caption().size(), 47);
        QVERIFY(!c.picture().isNull());
        QCOMPARE(c.ErrorCode(), short(0));
    }

    // CodeInfo reads the nominal size in 0.01 mm like every other user of it,
    // and leaves the code type alone.
    void codeInfo()
    {
        CVarbexCtrl c;
        // A query returns the type number it was asked about, so 0 is a success. It fills in name,
        // parity, required digits and size as results, which is why the control does not count as
        // modified.
        QCOMPARE(c.CodeInfo(0), short(0));
        QCOMPARE(c.CodeName(), QStringLiteral("EAN-13"));
        QCOMPARE(c.Parity(), short(1));
        QCOMPARE(c.Required(), short(13));
        // The full hundredths are kept here, 3729/100 = 37.29, whereas a build rounds down to the
        // engine's coarser unit.
        QCOMPARE(c.ImageWidth(), 37.29f);
        QCOMPARE(c.ImageHeight(), 25.93f);
        QCOMPARE(c.CodeType(), short(8));
        QVERIFY(!c.Modificado());
        // A type without a nominal size keeps the image size.
        QCOMPARE(c.CodeInfo(10), short(10));
        QCOMPARE(c.ImageWidth(), 37.29f);
        // An unknown type gives -1 and clears the name, so the name of the previous query can't be
        // taken for an answer.
        QCOMPARE(c.CodeInfo(40), short(-1));
        QCOMPARE(c.CodeName(), QString());
    }

    void portapapeles()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setNominalSize(false);
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setCaption(QStringLiteral("A1"));
        QCOMPARE(c.CopyImage(), short(1));
        // The copy builds the symbol itself, with no picture() call before it: 48 mm × 50 gives
        // the 2400 units.
        QCOMPARE(c.AnchoDibujado(), 2400u);
        const QString patron = c.Pattern();
        // All three start characters of Code 128 begin with these five modules, so the check holds
        // whichever code set the engine picks for A1.
        QVERIFY(patron.startsWith(QLatin1String("11010")));
        const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/svg+xml"));
        // The size stands in millimetres, so a program that pastes the picture gets the real
        // measure whatever its resolution.
        QVERIFY(svg.contains("width=\"48mm\""));
        QVERIFY(svg.contains("height=\"15mm\""));

        c.setCaption(QStringLiteral("B2"));
        QCOMPARE(c.CopyBitmap(), short(1));
        const QImage im = QGuiApplication::clipboard()->image();
        // The bitmap has one pixel per engine unit, 50 to the millimetre, so 48 by 15 mm gives
        // 2400 by 750.
        QCOMPARE(im.size(), QSize(2400, 750));
        // Pattern still describes A1 although the bitmap shows B2; it has to be read after a
        // picture build.
        QCOMPARE(c.Pattern(), patron); // a bitmap build leaves the pattern alone

        // A failed build leaves the clipboard as it was.
        c.setCodeType(0);
        QCOMPARE(c.CopyImage(), short(0));
        QCOMPARE(c.CopyBitmap(), short(0));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(2400, 750));
    }

    void imagenDeclarada()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setNominalSize(false);
        c.setImageWidth(48);
        c.setImageHeight(15);
        const QPicture p = c.picture();
        // Read as a property, the picture has 100 units to the millimetre, twice as many as the
        // bitmap has pixels.
        QCOMPARE(p.boundingRect(), QRect(0, 0, 4800, 1500));
        // Writing it changes nothing.
        QVERIFY(c.setProperty("picture", QVariant::fromValue(QPicture())));
        QCOMPARE(c.property("picture").value<QPicture>().boundingRect(), QRect(0, 0, 4800, 1500));
    }

    // What each format holds; the PNG reads back as its caption, so the
    // drawing is a real symbol.
    void guardaImagen_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("leido");
        QTest::newRow("Code 128") << 10 << "Abc-00123" << "Abc-00123";
        // The code read back has one digit more than the caption: AutoParity adds the check digit
        // 7, and a reader reports it with the rest.
        QTest::newRow("EAN-13") << 0 << "590123412345" << "5901234123457";
    }
    void guardaImagen()
    {
        QFETCH(int, tipo);
        QFETCH(QString, caption);
        QFETCH(QString, leido);
        QTemporaryDir dir;
        CVarbexCtrl c;
        c.setCodeType(short(tipo));
        c.setAutoParity(true);
        c.setNominalSize(false);
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setCaption(caption);
        const QString png = dir.filePath(QStringLiteral("c.png"));
        QCOMPARE(c.SaveImage(png), short(0));
        QCOMPARE(QImage(png).size(), QSize(2400, 750));
        QCOMPARE(c.SaveImage(dir.filePath(QStringLiteral("c.bmp"))), short(0));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("c.bmp"))).size(), QSize(2400, 750));
        QCOMPARE(c.SaveImage(dir.filePath(QStringLiteral("c.svg"))), short(0));
        QFile svg(dir.filePath(QStringLiteral("c.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("width=\"48mm\""));
        // A format that can't be written is reported by the return value alone. ErrorCode speaks
        // of the build, which succeeded, and stays 0.
        QVERIFY(c.SaveImage(dir.filePath(QStringLiteral("c.jpg"))) != 0);
        QCOMPARE(c.ErrorCode(), short(0));

        // An independent reader decodes the PNG, which catches a drawing that has the right size
        // but doesn't scan.
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbar.isEmpty()) {
            // On a build server the missing tool counts as a failure, so the check can't drop out
            // unnoticed. Elsewhere the row is skipped after the size checks have already run.
            QVERIFY2(qEnvironmentVariableIsEmpty("CI"), "zbarimg (zbar-tools) is missing");
            QSKIP("zbarimg is not installed");
        }
        QProcess p;
        // These switches leave just the decoded data in the output, without statistics or the name
        // of the symbology; trimming then removes the line end.
        p.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"), png});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), leido);
    }

    // The stream: version, the platform's block, then the properties in
    // their stored order and sizes, little-endian.
    void flujo()
    {
        CVarbexCtrl c;
        c.resize(120, 40);
        c.setShowText(false);
        c.setBorderSize(3);
        c.setCodeType(10);
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setLineReduce(-7);
        c.setOrientation(2);
        c.setTextGap(4);
        // The high bit marks a system colour by index and not a colour value. It has to travel
        // unchanged, since resolving it would freeze the colours of one desktop.
        c.setBackColor(0x8000000F);
        c.setForeColor(0x123456);
        c.setCodeFont(QFont(QStringLiteral("Small Fonts"), 6));
        c.setXunit(9);
        c.setBarRatio(25);
        // Caption and CharSpacing are set to show that they are not stored: the control loaded
        // below still has 54321 and 0.
        c.setCaption(QStringLiteral("XYZ"));
        c.setCharSpacing(30);
        const QByteArray d = c.GuardaFlujo();
        // Saving clears the modified mark, as it does for the property bag.
        QVERIFY(!c.Modificado());
        QCOMPARE(leeLE<quint32>(d, 0), 0x00010000u);
        QCOMPARE(leeLE<qint32>(d, 4), 120);
        QCOMPARE(leeLE<qint32>(d, 8), 40);
        QCOMPARE(leeLE<quint8>(d, 12), quint8(1));       // Enabled
        QCOMPARE(leeLE<quint8>(d, 13), quint8(0));       // ShowText
        QCOMPARE(leeLE<qint16>(d, 14), qint16(3));       // BorderSize
        QCOMPARE(leeLE<qint16>(d, 16), qint16(10));      // CodeType
        QCOMPARE(leeLE<float>(d, 20), 48.0f);            // ImageWidth
        QCOMPARE(leeLE<float>(d, 24), 15.0f);            // ImageHeight
        QCOMPARE(leeLE<qint16>(d, 32), qint16(-7));      // LineReduce
        // The offset is odd because the fields are packed without padding. Adding or widening a
        // field would move those behind it and make streams already saved unreadable.
        QCOMPARE(leeLE<qint16>(d, 35), qint16(2));       // Orientation
        // The stored name of this value is LiftText, while the property is called TextGap.
        QCOMPARE(leeLE<qint16>(d, 42), qint16(4));       // LiftText
        QCOMPARE(leeLE<quint32>(d, 46), 0x8000000Fu);    // BackColor
        QCOMPARE(leeLE<quint32>(d, 50), 0x123456u);      // ForeColor
        // The last two fields are counted from the end because the part between ForeColor and them
        // varies in length with the font.
        QCOMPARE(leeLE<qint16>(d, d.size() - 4), qint16(9));  // Xunit
        QCOMPARE(leeLE<qint16>(d, d.size() - 2), qint16(25)); // BarRatio

        CVarbexCtrl otro;
        // Loading returns whether the whole stream was taken, and a loaded control counts as
        // unmodified.
        QVERIFY(otro.CargaFlujo(d));
        QVERIFY(!otro.Modificado());
        for (const char* p : {"ShowText", "BorderSize", "CodeType", "ImageWidth", "ImageHeight", "LineReduce", "Orientation",
                              "TextGap", "BackColor", "ForeColor", "CodeFont", "Xunit", "BarRatio", "Bearers"})
            QCOMPARE(otro.property(p), c.property(p));
        QCOMPARE(otro.size(), QSize(120, 40));
        QCOMPARE(otro.Caption(), QStringLiteral("54321"));
        QCOMPARE(otro.CharSpacing(), short(0));

        // A stream cut short, anywhere, leaves the control as it was.
        CVarbexCtrl intacto;
        // The size differs from the 120 by 40 in the stream, so even a load that applied nothing
        // but the first fields before failing would be noticed.
        intacto.resize(50, 20);
        const QByteArray original = intacto.GuardaFlujo();
        // The cuts fall within the fixed fields, after the colours and one byte before the end.
        // The last one shows that nothing is applied until the final field has been read.
        for (const int largo : {30, 60, int(d.size()) - 1}) {
            QVERIFY(!intacto.CargaFlujo(d.left(largo)));
            // Comparing complete streams covers each stored property at once, including those not
            // named in this test.
            QCOMPARE(intacto.GuardaFlujo(), original);
        }
        // Four bytes are enough for a version but not for a known one, and nothing follows them.
        QVERIFY(!otro.CargaFlujo(QByteArray(4, '\x7f')));
    }

    void bolsa()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("bolsa.ini"));
        CVarbexCtrl c;
        c.setCodeType(0);
        c.setAutoParity(true);
        c.setNominalSize(false);
        c.setImageWidth(33.5f);
        c.setShowCheckDigit(true);
        c.setForeColor(0xFF);
        c.setCodeFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        c.setXunit(13);
        {
            QSettings ajustes(archivo, QSettings::IniFormat);
            // The caller chooses the group and the control writes its names under it, so several
            // controls can share one file.
            ajustes.beginGroup(QStringLiteral("CtrlCodBarras"));
            c.GuardaBolsaAjustes(&ajustes);
        }
        CVarbexCtrl otro;
        {
            QSettings ajustes(archivo, QSettings::IniFormat);
            ajustes.beginGroup(QStringLiteral("CtrlCodBarras"));
            // Two stored names differ from their properties: ShowCheck for ShowCheckDigit and
            // LiftText for TextGap. They have to stay as they are, or existing files lose these
            // values.
            QVERIFY(ajustes.contains(QStringLiteral("ShowCheck")));
            QVERIFY(ajustes.contains(QStringLiteral("LiftText")));
            QVERIFY(!ajustes.contains(QStringLiteral("Caption")));
            otro.CargaBolsaAjustes(&ajustes);
        }
        for (const char* p : {"CodeType", "AutoParity", "NominalSize", "ImageWidth", "ShowCheckDigit", "ForeColor", "CodeFont",
                              "Xunit", "BackColor", "LightMargins"})
            QCOMPARE(otro.property(p), c.property(p));

        // Missing names take the defaults; the counts without one keep theirs.
        CVarbexCtrl vacio;
        // The values set here differ from the defaults, so a reset can be told from a value left
        // alone.
        vacio.setParity(1);
        vacio.setRequired(5);
        vacio.setErrorCode(6);
        vacio.setCodeType(3);
        vacio.setBearers(false);
        // The bag holds a single name, with an integer for a property of type float. Type 3 goes
        // back to 8 and Bearers back on, while Parity, Required and ErrorCode are not part of what
        // a load resets.
        vacio.CargaBolsa({{QStringLiteral("ImageHeight"), 12}});
        QCOMPARE(vacio.ImageHeight(), 12.0f);
        QCOMPARE(vacio.CodeType(), short(8));
        QVERIFY(vacio.Bearers());
        QCOMPARE(vacio.CodeFont().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(vacio.Parity(), short(1));
        QCOMPARE(vacio.Required(), short(5));
        QCOMPARE(vacio.ErrorCode(), short(6));
    }

    // Late binding: by dispatch id or by name, case ignored.
    void enlaceTardio()
    {
        CVarbexCtrl c;
        // Negative ids are the stock ones shared by controls in general, here -518 for the
        // caption; the control's own members have positive ids, such as 2 for the code type.
        QVERIFY(c.Escribe(-518, QStringLiteral("HOLA")));
        QCOMPARE(c.Caption(), QStringLiteral("HOLA"));
        QVERIFY(c.Escribe(QStringLiteral("charSpacing"), 12));
        QCOMPARE(c.CharSpacing(), short(12));
        QVERIFY(c.Escribe(-501, 0x00FF00));
        QCOMPARE(c.Lee(QStringLiteral("backcolor")).toUInt(), 0x00FF00u);
        QCOMPARE(c.Lee(2).toInt(), 8);
        // Enabled goes to the widget's own state, not to a copy kept beside it.
        QVERIFY(c.Escribe(-514, false));
        QVERIFY(!c.isEnabled());
        // A refused write returns false, both for a read-only member and for an id that doesn't
        // exist.
        QVERIFY(!c.Escribe(-515, 5)); // hWnd is read-only
        QVERIFY(!c.Escribe(999, 5));
        // Arguments go in as a list and the result comes back as a variant. A type that CodeInfo
        // doesn't know, such as 77, still counts as a call made and gives the method's own -1.
        QCOMPARE(c.Llama(27, {0}).toInt(), 0); // CodeInfo
        QCOMPARE(c.CodeName(), QStringLiteral("EAN-13"));
        QCOMPARE(c.Llama(QStringLiteral("codeinfo"), {77}).toInt(), -1);
    }

    void paginas()
    {
        CVarbexCtrl c;
        c.setCodeType(10);
        c.setImageWidth(48);
        c.setImageHeight(15);
        c.setNominalSize(true);
        c.GuardaBolsa(); // saved: nothing pending
        PaginasVarbex p(&c);
        p.show();
        // Key events go to the focused field, and focus works just in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // The fields are found by object name, so these names are part of what the test relies on;
        // a renamed one gives a null pointer.
        auto* code = p.findChild<QLineEdit*>(QStringLiteral("TxtCode"));
        auto* provided = p.findChild<QLineEdit*>(QStringLiteral("TxtProvided"));
        auto* required = p.findChild<QLineEdit*>(QStringLiteral("TxtRequired"));
        auto* tipo = p.findChild<QComboBox*>(QStringLiteral("CmbCodeType"));
        auto* ancho = p.findChild<QLineEdit*>(QStringLiteral("TxtWidth"));
        auto* alto = p.findChild<QLineEdit*>(QStringLiteral("TxtHeight"));
        auto* autoCheck = p.findChild<QCheckBox*>(QStringLiteral("ChkAutoCheck"));
        auto* nominal = p.findChild<QCheckBox*>(QStringLiteral("ChkNominal"));
        QCOMPARE(tipo->count(), 12);
        QCOMPARE(tipo->currentText(), QStringLiteral("Code 128"));
        // The count follows the text: the caption 54321 has five characters.
        QCOMPARE(provided->text(), QStringLiteral("5"));

        // 47 characters at most.
        code->setFocus();
        // The text is selected so that typing replaces the old caption. The 48th key press is
        // ignored by the field.
        code->selectAll();
        QTest::keyClicks(code, QString(48, QLatin1Char('7')));
        QCOMPARE(code->text().size(), 47);
        QCOMPARE(provided->text(), QStringLiteral("47"));

        // Choosing EAN-13 with the nominal size on shows its size and count.
        tipo->setFocus();
        QTest::keyClick(tipo, Qt::Key_Home);
        QCOMPARE(tipo->currentIndex(), 0);
        // The nominal 37.29 and 25.93 are shown with one decimal and padded to five characters,
        // hence the space in front.
        QCOMPARE(ancho->text(), QStringLiteral(" 37.3"));
        QCOMPARE(alto->text(), QStringLiteral(" 25.9"));
        QCOMPARE(required->text(), QStringLiteral("13"));
        autoCheck->setFocus();
        QTest::keyClick(autoCheck, Qt::Key_Space);
        // The page updates the count at once, before anything is applied to the control.
        QCOMPARE(required->text(), QStringLiteral("12"));

        // With the nominal size off a new type keeps the sizes, rewritten.
        nominal->setFocus();
        QTest::keyClick(nominal, Qt::Key_Space);
        tipo->setFocus();
        QTest::keyClick(tipo, Qt::Key_Down);
        QCOMPARE(tipo->currentText(), QStringLiteral("EAN-8"));
        QCOMPARE(ancho->text(), QStringLiteral(" 37.3"));
        // EAN-8 has eight digits, and the automatic check digit is still on, so seven are left to
        // type.
        QCOMPARE(required->text(), QStringLiteral("7"));

        // A height out of range is refused and nothing is written.
        for (const char* malo : {"0.5", "150", "abc", "nan", "-nan", "inf"}) {
            alto->setFocus();
            alto->selectAll();
            QTest::keyClicks(alto, QLatin1String(malo));
            // The caption and the type have been changed on the page by now, but a single bad
            // field stops the whole apply before the first property is written.
            QVERIFY(!p.Aplica());
            QVERIFY(!p.Error().isEmpty());
            QCOMPARE(c.CodeType(), short(10));
            QCOMPARE(c.Caption(), QStringLiteral("54321"));
            QVERIFY(!c.Modificado());
        }
        alto->setFocus();
        alto->selectAll();
        QTest::keyClicks(alto, QStringLiteral("20"));
        auto* borde = p.findChild<QLineEdit*>(QStringLiteral("TxtBorder"));
        borde->setText(QStringLiteral("145"));
        // With the height valid again, the border alone is enough to refuse the apply.
        QVERIFY(!p.Aplica());
        borde->setText(QStringLiteral("6"));
        p.findChild<QLineEdit*>(QStringLiteral("TxtCharSpacing"))->setText(QStringLiteral("15"));
        QVERIFY(p.Aplica());
        QCOMPARE(c.CodeType(), short(1));
        QCOMPARE(c.CodeName(), QStringLiteral("EAN-8"));
        QVERIFY(c.AutoParity());
        QVERIFY(!c.NominalSize());
        QCOMPARE(c.Caption().size(), 47);
        QCOMPARE(c.ImageHeight(), 20.0f);
        // What is written is the text shown, so the width becomes 37.3 and no longer the 37.29 it
        // was rounded from.
        QCOMPARE(c.ImageWidth(), 37.3f);
        QCOMPARE(c.BorderSize(), short(6));
        QCOMPARE(c.CharSpacing(), short(15));
        QVERIFY(c.Modificado());
    }

    // The font and colour pages: untouched, applying keeps the stored font
    // (a face this system lacks included) and a system colour; what is
    // chosen on them is written.
    void paginasFuenteYColor_data()
    {
        QTest::addColumn<QFont>("fuente");
        QTest::newRow("Small Fonts") << QFont(QStringLiteral("Small Fonts"), 6, QFont::Normal);
        QTest::newRow("MS Sans Serif bold") << QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Bold);
    }
    void paginasFuenteYColor()
    {
        QFETCH(QFont, fuente);
        CVarbexCtrl c;
        c.setCodeFont(fuente);
        c.setBackColor(0x8000000F);
        // Saving clears the mark left by the two setters, so the check after the first apply sees
        // just what that apply did.
        c.GuardaBolsa();
        PaginasVarbex p(&c);
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // Applying the untouched pages must not write back the face the font dialog substituted,
        // nor a resolved value in place of the system colour.
        QVERIFY(p.Aplica());
        QCOMPARE(c.CodeFont().family(), fuente.family());
        QCOMPARE(c.CodeFont().pointSize(), fuente.pointSize());
        QCOMPARE(c.CodeFont().weight(), fuente.weight());
        QCOMPARE(c.BackColor(), 0x8000000Fu);
        QVERIFY(!c.Modificado());

        auto* paginaFuente = p.findChild<QFontDialog*>(QStringLiteral("PaginaFuente"));
        paginaFuente->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
        // The dialog may settle on a font slightly different from the one given, so the comparison
        // uses what it reports.
        const QFont elegida = paginaFuente->currentFont();
        auto* propiedad = p.findChild<QComboBox*>(QStringLiteral("CmbColorProperty"));
        propiedad->setFocus();
        // The list starts at another property. The colour dialog applies to the one selected, so
        // ForeColor has to keep its 0 below.
        QTest::keyClick(propiedad, Qt::Key_Down);
        QCOMPARE(propiedad->currentText(), QStringLiteral("BackColor"));
        p.findChild<QColorDialog*>(QStringLiteral("PaginaColor"))->setCurrentColor(QColor(255, 0, 0));
        QVERIFY(p.Aplica());
        QCOMPARE(c.CodeFont(), elegida);
        // Colours are stored with red in the lowest byte, so pure red is 0x0000FF.
        QCOMPARE(c.BackColor(), 0x0000FFu);
        QCOMPARE(c.ForeColor(), 0u);
        QVERIFY(c.Modificado());
    }

    // The library in the program folder makes the control under both names.
    void creadoPorNombre()
    {
        // The third name repeats the first in lower case, as program ids are compared without
        // regard to case.
        for (const char* progId : {"VarbexLibCtl.Varbex", "VARBEX.VarbexCtrl.1", "varbexlibctl.varbex"}) {
            // The owner is declared before the plain pointer and holds the object, so the pointer
            // is good just until the end of the pass.
            std::unique_ptr<QObject> dueno;
            QObject* c = CreaDeBiblioteca<QObject>(QLatin1String(progId), dueno);
            QVERIFY2(c, progId);
            // The library hands over a plain QObject, so the class is checked by name and the
            // default type is read through the property system.
            QCOMPARE(c->metaObject()->className(), "CVarbexCtrl");
            QCOMPARE(c->property("CodeType").toInt(), 8);
        }
        // The version is read from the metadata built into the library, which the loader can give
        // without creating the control.
        QPluginLoader cargador(CarpetaBibliotecas() + QStringLiteral("/libvarbex32.so"));
        QCOMPARE(cargador.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Version")).toString(),
                 QStringLiteral("1.5.3"));
    }

    void acercaDe()
    {
        CVarbexCtrl c;
        bool visto = false;
        // The box is modal and blocks the call below until it closes. The timer is set first and
        // fires inside the box's own event loop, where it notes the dialog and closes it; set
        // afterwards, it would never run.
        QTimer::singleShot(0, [&] {
            auto* a = qobject_cast<AcercaDeVarbex*>(QApplication::activeModalWidget());
            visto = a != nullptr;
            if (a)
                a->accept();
        });
        c.AboutBox();
        QVERIFY(visto);
    }
};

// The macro creates the application object that the widgets and the clipboard need before a test
// runs.
QTEST_MAIN(TestVarbex)
#include "tst_varbex.moc"
