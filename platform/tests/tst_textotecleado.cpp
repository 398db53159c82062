#include "testsupport/Entorno.h"

#include "platform/TextoTecleado.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
const QString kAviso = QStringLiteral("No se admiten caracteres de control en el texto: se han quitado.");

void Pega(QWidget* caja, const QString& texto)
{
    QApplication::clipboard()->setText(texto);
    QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

class TestTextoTecleado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaRechazoControles(); }

    // What a paste leaves in a box of one line and in one of several: a
    // printer command, a NUL or a bell go, with a word to the user; line
    // breaks and tabs stay where the box has lines and silently become
    // spaces where it has one; ordinary text, accents and symbols pass
    // untouched and silently.
    void pegado_data()
    {
        QTest::addColumn<bool>("varias");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("aviso");
        const QString esc = QString(QChar(0x1b)) + QStringLiteral("p");
        const QString nul(QChar(0));
        QTest::newRow("texto normal") << false << QStringLiteral("Peñas 'Ñu' 50% _a\\b") << QStringLiteral("Peñas 'Ñu' 50% _a\\b") << false;
        QTest::newRow("apertura de cajón") << false << QStringLiteral("LAPIZ") + esc + QStringLiteral("0") << QStringLiteral("LAPIZp0") << true;
        QTest::newRow("nulo") << false << QStringLiteral("a") + nul + QStringLiteral("b") << QStringLiteral("ab") << true;
        QTest::newRow("C1") << false << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << QStringLiteral("ab") << true;
        QTest::newRow("saltos y tabuladores") << false << QStringLiteral("Mayor 5\r\n28001\tMadrid\nEspaña\r") << QStringLiteral("Mayor 5 28001 Madrid España ") << false;
        QTest::newRow("salto y campana") << false << QStringLiteral("uno") + QChar(7) + QStringLiteral("\ndos") << QStringLiteral("uno dos") << true;
        QTest::newRow("varias: saltos y tabuladores") << true << QStringLiteral("uno\n\tdos") << QStringLiteral("uno\n\tdos") << false;
        QTest::newRow("varias: campana") << true << QStringLiteral("uno") + QChar(7) + QStringLiteral("\ndos") << QStringLiteral("uno\ndos") << true;
    }
    void pegado()
    {
        QFETCH(bool, varias);
        QFETCH(QString, pegado);
        QFETCH(QString, queda);
        QFETCH(bool, aviso);
        GuionMensajes guion;
        QWidget pantalla;
        auto* capa = new QVBoxLayout(&pantalla);
        auto* linea = new QLineEdit;
        auto* lineas = new QPlainTextEdit;
        capa->addWidget(linea);
        capa->addWidget(lineas);
        pantalla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pantalla));
        QWidget* caja = varias ? static_cast<QWidget*>(lineas) : linea;
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("x"));
        Pega(caja, pegado);
        QCOMPARE(varias ? lineas->toPlainText() : linea->text(), QStringLiteral("x") + queda);
        QCOMPARE(guion.textos, aviso ? QStringList{kAviso} : QStringList{});
        // Typing goes on where the paste ended.
        QTest::keyClicks(caja, QStringLiteral("z"));
        QCOMPARE(varias ? lineas->toPlainText() : linea->text(), QStringLiteral("x") + queda + QStringLiteral("z"));
    }

    // A text set by code (a stored value shown) is not the user's typing:
    // it is shown as it is, without a message.
    void textoPuestoPorCodigo()
    {
        GuionMensajes guion;
        QLineEdit linea;
        QPlainTextEdit lineas;
        linea.show();
        lineas.show();
        const QString guardado = QStringLiteral("a") + QChar(0x1b) + QStringLiteral("b");
        linea.setText(guardado);
        lineas.setPlainText(guardado);
        QCOMPARE(linea.text(), guardado);
        QCOMPARE(lineas.toPlainText(), guardado);
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestTextoTecleado)
#include "tst_textotecleado.moc"
