// The goods receipt when the answer to its COMMIT is lost: the connection
// cut, through a relay, just after the COMMIT reached the server (the
// receipt is stored) or just before (it is not). The screen shows what the
// database holds and says only what is true: a receipt that was stored is
// not asked for again, so its units are never booked twice.
#include "TiendaPrueba.h"

#include "catalogue/EntradaArticulosFrm.h"
#include "testsupport/PuenteCortable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

class TestEntradaCortada : public QObject {
    Q_OBJECT

    static QLineEdit* caja(QWidget& w, int i)
    {
        for (QLineEdit* e : w.findChildren<QLineEdit*>(QStringLiteral("TxtOb")))
            if (e->property("Index").toInt() == i)
                return e;
        return nullptr;
    }
    static QString ultima(QWidget& w, int i)
    {
        for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("LblUltima")))
            if (l->property("Index").toInt() == i)
                return l->text();
        return {};
    }
    static void escribe(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }

private slots:
    void recepcion_data() { FilasDeConfirmacionCortada(); }
    void recepcion()
    {
        QFETCH(QString, motor);
        QFETCH(bool, llega);
        TiendaPrueba t(motor);
        t.articulo(QStringLiteral("A"), 10, 1, 5);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        EntradaArticulosFrm w;
        w.mPausaEtiquetaMs = 0;
        w.mImprimeEtiqueta = [](const QString&, const QString&, const Importe&) { return QString(); };
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto recibe = [&] {
            escribe(caja(w, 0), QStringLiteral("A"));
            QTest::keyClick(caja(w, 0), Qt::Key_Return);
            escribe(caja(w, 3), QStringLiteral("7"));
            QTest::keyClick(caja(w, 3), Qt::Key_Return);
        };
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        recibe();
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        QCOMPARE(t.stock(QStringLiteral("A")), llega ? 12 : 5);
        QCOMPARE(ultima(w, 1), llega ? QStringLiteral("A") : QString());
        QCOMPARE(ultima(w, 2), llega ? QStringLiteral("7") : QString());
        if (llega) {
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
            QCOMPARE(caja(w, 3)->text(), QString());
        } else {
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY2(guion.textos[0].contains(QStringLiteral("no se ha grabado: repítala")), qPrintable(guion.textos[0]));
            QCOMPARE(caja(w, 3)->text(), QStringLiteral("7"));
            recibe(); // repeated as told: booked once
            QCOMPARE(t.stock(QStringLiteral("A")), 12);
            QCOMPARE(ultima(w, 2), QStringLiteral("7"));
        }
        gConexion->Close();
    }
};

QTEST_MAIN(TestEntradaCortada)
#include "tst_entrada_cortada.moc"
