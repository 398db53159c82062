#include "platform/Fuentes.h"
#include "platform/Precarga.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

namespace {
const QString kMuestra = QStringLiteral("Entrada de Mercancía (F2) ÁÉÍÓÚ Ññ 0123456789");
}

class TestFuentes : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the screens may measure text while the font list is still
    // being read on the other thread, and get what they get afterwards.
    void medidasMientrasSeLeenLasFuentes()
    {
        int durante = 0;
        {
            PrecargaArranque precarga;
            durante = QFontMetrics(QApplication::font()).horizontalAdvance(kMuestra);
        }
        QVERIFY(durante > 0);
        QCOMPARE(QFontMetrics(QApplication::font()).horizontalAdvance(kMuestra), durante);
        QVERIFY(!QFontDatabase::families().isEmpty());
    }

    // A designed face asked for through its stand-in draws exactly what the
    // designed name drew: the same face, style and widths.
    void mismaCaraQueElNombreDisenado_data()
    {
        QTest::addColumn<QString>("cara");
        QTest::addColumn<int>("peso");
        for (const char* cara : {"Tahoma", "Verdana", "MS Sans Serif", "Arial", "Times New Roman", "Courier New",
                                 "Small Fonts"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 normal").arg(QLatin1String(cara)))) << QString::fromLatin1(cara) << int(QFont::Normal);
            QTest::newRow(qPrintable(QStringLiteral("%1 negrita").arg(QLatin1String(cara)))) << QString::fromLatin1(cara) << int(QFont::Bold);
        }
    }
    void mismaCaraQueElNombreDisenado()
    {
        QFETCH(QString, cara);
        QFETCH(int, peso);
        SustituyeFuentes();
        const QFont disenada(cara, 10, peso);
        const QFont pedida = FuenteDiseno(cara, 10, peso);
        QCOMPARE(pedida.pointSize(), 10);
        QCOMPARE(pedida.weight(), QFont::Weight(peso));
        QCOMPARE(QFontInfo(pedida).family(), QFontInfo(disenada).family());
        QCOMPARE(QFontInfo(pedida).styleName(), QFontInfo(disenada).styleName());
        QCOMPARE(QFontMetrics(pedida).horizontalAdvance(kMuestra), QFontMetrics(disenada).horizontalAdvance(kMuestra));
        QCOMPARE(QFontMetrics(pedida).height(), QFontMetrics(disenada).height());
    }
};

QTEST_MAIN(TestFuentes)
#include "tst_fuentes.moc"
