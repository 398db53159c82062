// A vector picture stretched into a rectangle of the page: on a canvas that
// only takes bitmaps it arrives as a bitmap of the rectangle, the picture's
// bounding rectangle filling it.
#include "platform/LienzoPagina.h"

#include <QPainter>
#include <QPicture>
#include <QTest>

namespace {

// Takes bitmaps only, as a canvas without pictures of its own does.
class LienzoDeMapas : public LienzoPagina {
public:
    void Fuente(const FuentePagina&) override {}
    bool Texto(double, double, const QString&) override { return true; }
    bool Imagen(double x, double y, double ancho, double alto, const QImage& imagen) override
    {
        rect = QRectF(x, y, ancho, alto);
        mapa = imagen;
        return true;
    }
    bool NuevaPagina() override { return true; }
    void Termina() override {}
    bool Iniciado() const override { return !mapa.isNull(); }
    bool TextoEnAncho(double, double, double, Alineacion, const QString&) override { return true; }
    bool Linea(double, double, double, double) override { return true; }
    bool Caja(double, double, double, double) override { return true; }

    QRectF rect;
    QImage mapa;
};

} // namespace

class TestLienzoDibujo : public QObject {
    Q_OBJECT
private slots:
    void dibujoComoMapa()
    {
        // Left half black of a 4800 x 1500 box that starts at (100, 50).
        QPicture dibujo;
        {
            QPainter p(&dibujo);
            p.fillRect(QRect(100, 50, 2400, 1500), Qt::black);
        }
        dibujo.setBoundingRect(QRect(100, 50, 4800, 1500));
        LienzoDeMapas lienzo;
        QVERIFY(lienzo.Dibujo(0.5, 0.5, 3.5, 1.5, dibujo));
        QCOMPARE(lienzo.rect, QRectF(0.5, 0.5, 3.5, 1.5));
        QCOMPARE(lienzo.mapa.size(), QSize(827, 354)); // 600 dpi
        const int y = lienzo.mapa.height() / 2;
        QCOMPARE(qAlpha(lienzo.mapa.pixel(10, y)), 255);
        QCOMPARE(qGray(lienzo.mapa.pixel(10, y)), 0);
        QCOMPARE(qAlpha(lienzo.mapa.pixel(lienzo.mapa.width() / 2 - 3, y)), 255);
        QCOMPARE(qAlpha(lienzo.mapa.pixel(lienzo.mapa.width() / 2 + 3, y)), 0);
        QCOMPARE(qAlpha(lienzo.mapa.pixel(lienzo.mapa.width() - 1, y)), 0);
    }
};

QTEST_MAIN(TestLienzoDibujo)
#include "tst_lienzo_dibujo.moc"
