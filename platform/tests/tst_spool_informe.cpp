// The report's spool: every value comes back as the same variant (type,
// null and value), rows come back whole across the blocks it reads, in turn
// and out of turn.
#include "platform/SpoolInforme.h"

#include <QTest>
#include <QTime>

namespace {

// One of each kind a query hands over, nulls of several types, and a type
// only the general stream keeps.
std::vector<QVariant> valores()
{
    return {QVariant(),
            QVariant(QMetaType(QMetaType::QString)),
            QVariant(QMetaType(QMetaType::Double)),
            QVariant(QMetaType(QMetaType::LongLong)),
            QVariant(QMetaType(QMetaType::QDateTime)),
            QVariant(qlonglong(-9007199254740993LL)),
            QVariant(42),
            QVariant(-0.1),
            QVariant(1.21),
            QVariant(QString()),
            QVariant(QString("")),
            QVariant(QString::fromUtf8("Artículo ñ €")),
            QVariant(QDate(2026, 12, 31)),
            QVariant(QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 123), Qt::LocalTime)),
            QVariant(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)),
            QVariant(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600)),
            QVariant(true),
            QVariant(QTime(23, 59, 59)),
            QVariant(QByteArray("\0\1\2", 3))};
}

void comparaFila(const std::vector<QVariant>& leida, const std::vector<QVariant>& escrita)
{
    QCOMPARE(leida.size(), escrita.size());
    for (size_t i = 0; i < escrita.size(); ++i) {
        const QVariant& a = leida[i];
        const QVariant& b = escrita[i];
        QVERIFY2(a.isValid() == b.isValid() && a.typeId() == b.typeId() && a.isNull() == b.isNull() && a == b,
                 qPrintable(QStringLiteral("valor %1: %2").arg(i).arg(b.toString())));
        if (b.typeId() == QMetaType::QString)
            QCOMPARE(a.toString().isNull(), b.toString().isNull());
        if (b.typeId() == QMetaType::QDateTime && !b.isNull())
            QCOMPARE(a.toDateTime().timeSpec(), b.toDateTime().timeSpec());
    }
}

} // namespace

class TstSpoolInforme : public QObject {
    Q_OBJECT
private slots:
    void valoresIgualesAlLeer()
    {
        SpoolInforme spool;
        QVERIFY(spool.Abre());
        const std::vector<QVariant> fila = valores();
        QVERIFY(spool.Anade(fila));
        QVERIFY(spool.Anade({}));
        QVERIFY(spool.Termina());
        std::vector<QVariant> leida;
        qint64 siguiente = 0;
        QVERIFY(spool.Lee(0, leida, siguiente));
        comparaFila(leida, fila);
        QVERIFY(spool.Lee(siguiente, leida, siguiente));
        QVERIFY(leida.empty());
        QVERIFY(!spool.Lee(siguiente, leida, siguiente)); // past the end
    }

    // Rows of many sizes, one longer than a whole block, written and read
    // while queued, then all again in turn and out of turn.
    void filasEntreBloques()
    {
        SpoolInforme spool;
        QVERIFY(spool.Abre());
        std::vector<std::vector<QVariant>> filas;
        std::vector<qint64> inicios;
        qint64 fin = 0;
        for (int i = 0; i < 6000; ++i) {
            const int largo = i == 3000 ? 700000 : (i * 37) % 400;
            filas.push_back({QVariant(i), QVariant(QString(largo, QChar(u'a' + i % 26))), QVariant(i * 0.01)});
            QVERIFY(spool.Anade(filas.back()));
            std::vector<QVariant> leida;
            QVERIFY(spool.Lee(fin, leida, fin)); // the row just queued is there
            comparaFila(leida, filas.back());
            inicios.push_back(fin);
        }
        inicios.insert(inicios.begin(), 0);
        QVERIFY(spool.Termina());
        qint64 pos = 0;
        std::vector<QVariant> leida;
        for (const auto& fila : filas) {
            QVERIFY(spool.Lee(pos, leida, pos));
            comparaFila(leida, fila);
        }
        for (const size_t i : {size_t(5999), size_t(3000), size_t(0), size_t(2999), size_t(3001), size_t(17)}) {
            qint64 siguiente = 0;
            QVERIFY(spool.Lee(inicios[i], leida, siguiente));
            comparaFila(leida, filas[i]);
            QCOMPARE(siguiente, inicios[i + 1]);
        }
    }
};

QTEST_MAIN(TstSpoolInforme)
#include "tst_spool_informe.moc"
