// The barcode engine: what it draws is zint's encoding, its check-digit and
// input rules per symbology, quiet zones, and the drawn size per orientation.
#include "control/DibujoCodigo.h"
#include "control/Nopzir.h"
#include "control/TiposCodigo.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <zint.h>

namespace {

// Parameters of a plain symbol: no text, no quiet zones, no bearers.
BarcodeParams parametros(int tipo, const char* texto, bool autoParidad = true)
{
    // Tests change single fields of this base, so what they don't set, such as orientation, flags
    // and colour of the bars, stays at the struct's own defaults.
    BarcodeParams p;
    p.tipo = tipo;
    p.autoParidad = autoParidad;
    // The readers below call a pixel dark when its grey is under 128, so the background has to be
    // white for bars and gaps to come apart.
    p.colorFondo = 0xFFFFFF;
    // At most one byte less than the field is copied, so longer text is cut. strncpy adds no
    // terminator when the text fills that count, so the last byte must already be zero from the
    // struct's initial state.
    std::strncpy(p.texto, texto, sizeof p.texto - 1);
    return p;
}

// zint's own drawing of the same data, read back as modules: its bitmap has
// two pixels to the module; the symbol starts at its first dark pixel.
QString modulosDeZint(int simbologia, const QByteArray& datos, int opcion2 = 0)
{
    // The symbol belongs to this function and is deleted on the way out whether or not encoding
    // worked. A failed encoding leaves the result empty, which the caller must check before
    // comparing.
    zint_symbol* s = ZBarcode_Create();
    s->symbology = simbologia;
    // For ITF, Codabar and both Code 39 types, zint adds a check character when this option is 1.
    // The table passes 1 for them because the engine is asked for one through autoParidad.
    s->option_2 = opcion2;
    s->show_hrt = 0;
    // The scan below starts at the first dark pixel of the middle row. The side of a full box
    // around ITF-14 would be taken for the first bar and shift the whole module string.
    if (simbologia == BARCODE_ITF14)
        s->output_options = BARCODE_BIND; // bars above and below only, not across the row
    QString r;
    // Statuses below ZINT_ERROR are success or warnings, and in both cases there is a bitmap to
    // read. The length is passed explicitly, so zint does not look for a terminator.
    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()), 0) < ZINT_ERROR) {
        // The middle row stays clear of the bearers at the top and bottom.
        const int y = s->bitmap_height / 2;
        // The bitmap holds three bytes per pixel, row after row. Bars are black on white, so the
        // first of the three is enough to tell them apart.
        const auto oscuro = [&](int x) { return s->bitmap[(y * s->bitmap_width + x) * 3] < 128; };
        int x = 0;
        while (x < s->bitmap_width && !oscuro(x))
            ++x;
        // Each module is sampled at the first of its two pixels: with the symbol starting at x =
        // 10, module 3 is read at pixel 16. The second condition keeps the read inside the row.
        for (int m = 0; m < s->width && x + 2 * m < s->bitmap_width; ++m)
            r += oscuro(x + 2 * m) ? QLatin1Char('1') : QLatin1Char('0');
    }
    ZBarcode_Delete(s);
    return r;
}

// The threshold is halfway up the grey scale, so a smoothed edge counts as whichever side it is
// nearer to. The coordinates must lie inside the image.
bool oscuro(const QImage& im, int x, int y)
{
    return qGray(im.pixel(x, y)) < 128;
}

// Our bitmap, read back as modules of `ancho` pixels along the middle row.
QString modulosDibujados(const QImage& im, int modulos, double ancho)
{
    QString r;
    // Sampling at the centre of a module tolerates edges that don't fall on whole pixels. At 4
    // pixels the columns are 2, 6, 10 and so on; at 1200/68, about 17.65 pixels, module 1 is read
    // at column 26.
    for (int m = 0; m < modulos; ++m)
        r += oscuro(im, int(m * ancho + ancho / 2), im.height() / 2) ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}

// Gives -1 when the middle row has no dark pixel. Callers compare with an exact column of 0 or
// more, so a blank image fails instead of passing as a symbol without margins.
int primeraColumnaOscura(const QImage& im)
{
    for (int x = 0; x < im.width(); ++x)
        if (oscuro(im, x, im.height() / 2))
            return x;
    return -1;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row with a fresh set of fetched values.
class TestMotor : public QObject {
    Q_OBJECT

private slots:
    void tipos()
    {
        const QStringList esperados{"EAN-13", "EAN-8", "UPC-A", "UPC-E", "ITF", "ITF-14", "Codabar", "Code 93",
                                    "Code 39", "Code 39 Ext", "Code 128", "GS1-128"};
        QStringList nombres;
        BarcodeParams info;
        // The types are numbered from 0 without gaps, and a negative result ends the walk. A hole
        // in the numbering would cut the list short and fail the comparison below.
        for (int t = 0; BarInfo(GhNopzir(), t, &info) >= 0; ++t) {
            nombres << QString::fromLatin1(info.nombre);
            // Eleven characters is the length of "Code 39 Ext", the longest name in the expected
            // list.
            QVERIFY(std::strlen(info.nombre) <= 11);
        }
        QCOMPARE(nombres, esperados);
        // Both sides of the valid range are tried: -1, and 12, the first number after GS1-128.
        QVERIFY(BarInfo(GhNopzir(), -1, &info) < 0);
        QVERIFY(BarInfo(GhNopzir(), 12, &info) < 0);

        // A valid query returns the type number itself, so 0 is success here. The nominal width is
        // in hundredths of a millimetre: 95 modules plus quiet zones of 11 and 7 make 113, and 113
        // × 0.33 mm is 37.29 mm.
        QCOMPARE(BarInfo(GhNopzir(), 0, &info), 0);
        QCOMPARE(info.requeridos, 13);
        QVERIFY(info.tieneControl);
        QCOMPARE(info.anchoNominal, 3729);
        QVERIFY(info.altoNominal > 0);
    }

    // Drawn four pixels to the module, the bars read back equal zint's own
    // drawing of the same input, and the pattern the engine hands back too.
    void modulosComoZint_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("simbologia");
        QTest::addColumn<QByteArray>("datosZint");
        QTest::addColumn<int>("opcion2");
        QTest::newRow("EAN-13") << 0 << QByteArray("590123412345") << BARCODE_EANX << QByteArray("590123412345") << 0;
        // zint has one symbology for both EAN types and picks by length: 12 digits above give
        // EAN-13, 7 digits here give EAN-8. The engine is told which one by its type number.
        QTest::newRow("EAN-8") << 1 << QByteArray("9638507") << BARCODE_EANX << QByteArray("9638507") << 0;
        QTest::newRow("UPC-A") << 2 << QByteArray("72527270270") << BARCODE_UPCA << QByteArray("72527270270") << 0;
        QTest::newRow("UPC-E") << 3 << QByteArray("0123456") << BARCODE_UPCE << QByteArray("0123456") << 0;
        QTest::newRow("ITF") << 4 << QByteArray("123456") << BARCODE_C25INTER << QByteArray("123456") << 1;
        QTest::newRow("ITF-14") << 5 << QByteArray("1234567890123") << BARCODE_ITF14 << QByteArray("1234567890123") << 0;
        QTest::newRow("Codabar") << 6 << QByteArray("A40156B") << BARCODE_CODABAR << QByteArray("A40156B") << 1;
        QTest::newRow("Code 93") << 7 << QByteArray("CODE93") << BARCODE_CODE93 << QByteArray("CODE93") << 0;
        QTest::newRow("Code 39") << 8 << QByteArray("ABC-12") << BARCODE_CODE39 << QByteArray("ABC-12") << 1;
        QTest::newRow("Code 39 Ext") << 9 << QByteArray("abc") << BARCODE_EXCODE39 << QByteArray("abc") << 1;
        QTest::newRow("Code 128") << 10 << QByteArray("Ab-00123x") << BARCODE_CODE128 << QByteArray("Ab-00123x") << 0;
        QTest::newRow("GS1-128") << 11 << QByteArray("[01]12345678901231") << BARCODE_GS1_128
                                 << QByteArray("[01]12345678901231") << 0;
    }
    void modulosComoZint()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, texto);
        QFETCH(int, simbologia);
        QFETCH(QByteArray, datosZint);
        QFETCH(int, opcion2);
        const QString esperado = modulosDeZint(simbologia, datosZint, opcion2);
        // An encoding that failed in zint gives an empty string. Without this check the rectangle
        // would have no width and the comparisons nothing to compare.
        QVERIFY(!esperado.isEmpty());

        BarcodeParams p = parametros(tipo, texto.constData());
        // The width is an exact multiple of the module count, so bars fall on whole pixels: the 95
        // modules of EAN-13 take 380 pixels.
        RectCodigo rect{0, 0, int(esperado.size()) * 4, 120};
        std::unique_ptr<QImage> mapa;
        // The buffer starts with text that is no valid symbol, so the comparison below passes just
        // when the engine has written and terminated a pattern of its own.
        char patron[LargoPatron] = "000";
        QCOMPARE(BarCodeb(GhNopzir(), &rect, QFont(), &p, &mapa, patron), 0);
        QCOMPARE(p.estado, 0);
        QVERIFY(mapa);
        QCOMPARE(modulosDibujados(*mapa, int(esperado.size()), 4), esperado);
        QCOMPARE(QString::fromLatin1(patron), esperado);

        // The vector picture draws the same bars.
        BarcodeParams pm = parametros(tipo, texto.constData());
        std::unique_ptr<QPicture> dibujo;
        QCOMPARE(BarCodem(GhNopzir(), &rect, QFont(), &pm, &dibujo, patron), 0);
        // A new QImage holds undefined pixels, and the picture need not paint its gaps, so the
        // image is filled with white before the picture is played into it.
        QImage desdeDibujo(rect.derecha, rect.abajo, QImage::Format_RGB32);
        desdeDibujo.fill(Qt::white);
        QPainter pintor(&desdeDibujo);
        pintor.drawPicture(0, 0, *dibujo);
        // Painting is finished before the pixels are read back.
        pintor.end();
        QCOMPARE(modulosDibujados(desdeDibujo, int(esperado.size()), 4), esperado);
    }

    // The check digit: added by the engine with AutoParity, otherwise given
    // and verified; the printed text shows it as the type prints it.
    void digitoDeControl_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("autoParidad");
        QTest::addColumn<bool>("mostrarControl");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("impreso");
        // The check digit weighs the digits 1 and 3 in turn from the left: 5+0+2+4+2+4 is 17,
        // three times 9+1+3+1+3+5 is 66, and 83 needs 7 to reach the next ten.
        QTest::newRow("EAN-13 added") << 0 << QByteArray("590123412345") << true << false << 0 << "5901234123457";
        QTest::newRow("EAN-13 given") << 0 << QByteArray("5901234123457") << false << false << 0 << "5901234123457";
        QTest::newRow("EAN-13 wrong") << 0 << QByteArray("5901234123458") << false << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        QTest::newRow("EAN-13 wrong, auto") << 0 << QByteArray("5901234123458") << true << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        // Seven digits would also suit EAN-8, but the type asked for wins: five zeros go in front
        // to make 12, and the check digit then comes out as 0.
        QTest::newRow("EAN-13 short, padded") << 0 << QByteArray("1234567") << true << false << 0 << "0000012345670";
        QTest::newRow("EAN-8 added") << 1 << QByteArray("9638507") << true << false << 0 << "96385074";
        QTest::newRow("EAN-8 wrong") << 1 << QByteArray("96385075") << false << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        QTest::newRow("UPC-A wrong") << 2 << QByteArray("725272702706") << false << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        QTest::newRow("UPC-E given") << 3 << QByteArray("01234565") << false << false << 0 << "01234565";
        QTest::newRow("ITF-14 added") << 5 << QByteArray("1234567890123") << true << false << 0 << "12345678901231";
        QTest::newRow("ITF-14 given") << 5 << QByteArray("12345678901231") << false << false << 0 << "12345678901231";
        QTest::newRow("ITF-14 wrong") << 5 << QByteArray("12345678901232") << false << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        // Thirteen digits without AutoParity are not completed silently; the code is refused.
        QTest::newRow("ITF-14 without") << 5 << QByteArray("1234567890123") << false << false << int(ZINT_ERROR_TOO_LONG) << "";
        // Code 39 sums character values modulo 43: A, B and C are 10, 11 and 12, and 33 is X. The
        // hidden row below still asks for the check character and just leaves it out of the text.
        QTest::newRow("Code 39 shown") << 8 << QByteArray("ABC") << true << true << 0 << "*ABCX*";
        QTest::newRow("Code 39 hidden") << 8 << QByteArray("ABC") << true << false << 0 << "*ABC*";
        QTest::newRow("Code 39 none") << 8 << QByteArray("ABC") << false << true << 0 << "*ABC*";
        // The check digit of 1234 is 8, which makes five digits. ITF encodes digits in pairs, so a
        // zero goes in front and the text reads 012348.
        QTest::newRow("ITF shown") << 4 << QByteArray("1234") << true << true << 0 << "012348";
        // A full code typed with AutoParity on keeps its type and its check digit is verified.
        QTest::newRow("EAN-8 full, auto") << 1 << QByteArray("96385074") << true << false << 0 << "96385074";
        QTest::newRow("EAN-8 full wrong, auto") << 1 << QByteArray("96385075") << true << false << int(ZINT_ERROR_INVALID_CHECK) << "";
        QTest::newRow("EAN-13 full, auto") << 0 << QByteArray("5901234123457") << true << false << 0 << "5901234123457";
        QTest::newRow("UPC-A full, auto") << 2 << QByteArray("725272702703") << true << false << 0 << "725272702703";
        QTest::newRow("UPC-E full wrong, auto") << 3 << QByteArray("01234566") << true << false << int(ZINT_ERROR_INVALID_CHECK) << "";
    }
    void digitoDeControl()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, texto);
        QFETCH(bool, autoParidad);
        QFETCH(bool, mostrarControl);
        QFETCH(int, estado);
        QFETCH(QString, impreso);
        BarcodeParams p = parametros(tipo, texto.constData(), autoParidad);
        p.mostrarControl = mostrarControl;
        // The encoding is called directly, without a drawing, because text and status are settled
        // before any size is known.
        const Codificacion c = Codifica(p);
        QCOMPARE(c.estado, estado);
        // A failed encoding must hand back no modules at all, so a caller that overlooks the
        // status has nothing to draw.
        if (!estado)
            QCOMPARE(c.texto, impreso);
        else
            QVERIFY(c.modulos.empty());
    }

    // Input a type cannot take fails with zint's own status (never 2, which
    // means an unknown type); zint's warnings are not failures.
    void entradaNoValida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::newRow("letters in EAN-13") << 0 << QByteArray("59012A412345");
        QTest::newRow("EAN-13 too long") << 0 << QByteArray("59012341234570");
        QTest::newRow("EAN-8 too long") << 1 << QByteArray("963850741");
        QTest::newRow("letters in UPC-A") << 2 << QByteArray("7252727027X");
        QTest::newRow("letters in ITF") << 4 << QByteArray("12A4");
        // Codabar needs one of its start and stop letters, A to D, at each end; the digits alone
        // are not completed.
        QTest::newRow("Codabar without start") << 6 << QByteArray("40156");
        QTest::newRow("Code 93 accent") << 7 << QByteArray("ABC\xE9");
        // The tilde exists in extended Code 39 but not in the plain type, which must refuse it
        // rather than switch.
        QTest::newRow("Code 39 tilde") << 8 << QByteArray("AB~");
        QTest::newRow("GS1-128 without AI") << 11 << QByteArray("abc");
        // Short EAN input is padded with zeros, so empty text needs its own refusal or it would
        // come out as a code of zeros.
        QTest::newRow("empty EAN-13") << 0 << QByteArray("");
        QTest::newRow("empty EAN-8") << 1 << QByteArray("");
        QTest::newRow("empty Code 128") << 10 << QByteArray("");
    }
    void entradaNoValida()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, texto);
        BarcodeParams p = parametros(tipo, texto.constData());
        RectCodigo rect{0, 0, 1000, 300};
        std::unique_ptr<QImage> mapa;
        // The pattern argument may be null when the caller doesn't want it. The same status is
        // expected as return value and in the parameters, and no image is handed over.
        const int r = BarCodeb(GhNopzir(), &rect, QFont(), &p, &mapa, nullptr);
        QVERIFY2(p.estado >= ZINT_ERROR, qPrintable(QString::number(p.estado)));
        QCOMPARE(r, p.estado);
        QVERIFY(!mapa);
    }

    void tipoDesconocido()
    {
        BarcodeParams p = parametros(12, "123");
        RectCodigo rect{0, 0, 1000, 300};
        std::unique_ptr<QPicture> dibujo;
        // The status 2 lies below ZINT_ERROR, so a caller that tests just for zint's errors would
        // miss an unknown type.
        QCOMPARE(BarCodem(GhNopzir(), &rect, QFont(), &p, &dibujo, nullptr), 2);
        QCOMPARE(p.estado, 2);
        QVERIFY(!dibujo);
    }

    // LightMargins keeps the type's quiet zones free of bars on both sides.
    void zonasLibres_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("izquierda");
        QTest::addColumn<int>("derecha");
        // The margins are counted in modules and EAN-13 has unequal ones, 11 and 7, so swapping
        // left and right would show here.
        QTest::newRow("EAN-13") << 0 << QByteArray("590123412345") << 11 << 7;
        QTest::newRow("UPC-A") << 2 << QByteArray("72527270270") << 9 << 9;
        QTest::newRow("Code 128") << 10 << QByteArray("ABC") << 10 << 10;
    }
    void zonasLibres()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, texto);
        QFETCH(int, izquierda);
        QFETCH(int, derecha);
        BarcodeParams p = parametros(tipo, texto.constData());
        // The bar count comes from the encoder, so the rectangle can be made exactly four pixels
        // per module. For EAN-13 that is 113 × 4 = 452 pixels with margins and 95 × 4 = 380
        // without.
        const int modulos = int(Codifica(p).modulos.size());
        const int total = modulos + izquierda + derecha;
        for (bool margenes : {true, false}) {
            p.indicadores = margenes ? MargenesLibres : 0;
            RectCodigo rect{0, 0, (margenes ? total : modulos) * 4, 200};
            std::unique_ptr<QImage> mapa;
            QCOMPARE(BarCodeb(GhNopzir(), &rect, QFont(), &p, &mapa, nullptr), 0);
            QCOMPARE(primeraColumnaOscura(*mapa), margenes ? izquierda * 4 : 0);
            // Mirroring turns the right margin into a left one, so the same search measures it: 7
            // modules of EAN-13 give column 28.
            const QImage espejo = mapa->mirrored(true, false);
            QCOMPARE(primeraColumnaOscura(espejo), margenes ? derecha * 4 : 0);
        }
    }

    // The bitmap fills the rectangle given; a turned symbol is drawn across
    // the box and the rectangle comes back in the symbol's own frame.
    void tamanoYOrientacion_data()
    {
        QTest::addColumn<int>("orientacion");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        QTest::newRow("normal") << 0 << 1200 << 300;
        QTest::newRow("left") << 1 << 300 << 1200;
        QTest::newRow("right") << 2 << 300 << 1200;
    }
    void tamanoYOrientacion()
    {
        QFETCH(int, orientacion);
        QFETCH(int, ancho);
        QFETCH(int, alto);
        BarcodeParams p = parametros(10, "ABC");
        p.orientacion = orientacion;
        const Codificacion c = Codifica(p);
        RectCodigo rect{0, 0, ancho, alto};
        std::unique_ptr<QImage> mapa;
        QCOMPARE(BarCodeb(GhNopzir(), &rect, QFont(), &p, &mapa, nullptr), 0);
        // The bitmap keeps the box as given, while the rectangle written back has its sides
        // swapped for a turned symbol: a box of 300 by 1200 returns as 1200 by 300.
        QCOMPARE(mapa->size(), QSize(ancho, alto));
        QCOMPARE(QSize(rect.derecha, rect.abajo), orientacion ? QSize(alto, ancho) : QSize(ancho, alto));

        // Read along the symbol: left turned reads bottom to top, right top to bottom.
        QImage derecho = *mapa;
        // Turning clockwise brings the lower end of the image to the left, so a symbol that reads
        // upwards reads from left to right. The other orientation needs the opposite turn.
        if (orientacion == 1)
            derecho = mapa->transformed(QTransform().rotate(90));
        else if (orientacion == 2)
            derecho = mapa->transformed(QTransform().rotate(-90));
        QString esperado;
        for (bool m : c.modulos)
            esperado += m ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(modulosDibujados(derecho, int(esperado.size()), 1200.0 / double(esperado.size())), esperado);
    }

    // The old screen faces are drawn with an installed face.
    void fuentes()
    {
        for (const char* cara : {"MS Sans Serif", "Small Fonts"}) {
            const QFont f = FuenteDibujo(QFont(QLatin1String(cara), 6));
            QVERIFY2(QFontDatabase::hasFamily(f.family()), cara);
            // Replacing the face must not change the size asked for.
            QCOMPARE(f.pointSize(), 6);
        }
        QCOMPARE(FuenteDibujo(QFont(QStringLiteral("DejaVu Sans"))).family(), QStringLiteral("DejaVu Sans"));
    }

    void archivos()
    {
        QTemporaryDir dir;
        // The extension picks the format and its case is ignored, hence png in both spellings.
        for (const char* ext : {"png", "PNG", "bmp", "svg"}) {
            // Parameters and rectangle are made anew on each pass because the drawing calls write
            // their results back into both.
            BarcodeParams p = parametros(10, "ABC");
            RectCodigo rect{0, 0, 600, 200};
            const QString archivo = dir.filePath(QStringLiteral("codigo.") + QLatin1String(ext));
            QCOMPARE(BarCodef(GhNopzir(), &rect, QFont(), &p, archivo), 0);
            QVERIFY2(QFileInfo(archivo).size() > 0, ext);
        }
        BarcodeParams p = parametros(10, "ABC");
        RectCodigo rect{0, 0, 600, 200};
        // An unknown extension fails and must not leave an empty file behind.
        QVERIFY(BarCodef(GhNopzir(), &rect, QFont(), &p, dir.filePath(QStringLiteral("codigo.gif"))) != 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("codigo.gif"))));
        QVERIFY(BarCodef(GhNopzir(), &rect, QFont(), &p, dir.filePath(QStringLiteral("no/such/folder/c.png"))) != 0);
    }
};

// Fonts and text painting need a running application object, which this macro creates before the
// tests start.
QTEST_MAIN(TestMotor)
#include "tst_motor.moc"
