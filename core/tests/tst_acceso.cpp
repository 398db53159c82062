/*
 * Checks the password transform in both directions, then drives the password dialog with simulated
 * keys and clicks. The dialog takes the text to match from gstrClaveComparar and leaves its
 * verdict in gblnClaveCorrecta, so the tests set the first and read the second. PideClave opens
 * the dialog itself when gstrPalabraClave holds a text, and blocks until it closes: its tests
 * queue their key strokes beforehand. Messages are recorded, and the configuration globals are
 * reset around each row.
 */
#include "core/AccesoFrm.h"
#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "testsupport/Entorno.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
const QString NoValida = QStringLiteral("Contraseña no válida, vuelva a intentarlo.");

// Builds a text from bare UTF-16 units, so a row can hold control characters and U+0081 that would
// be unreadable in the source.
QString codigos(std::initializer_list<char16_t> c)
{
    QString s;
    for (char16_t u : c)
        s += QChar(u);
    return s;
}

// Runs `guion` on the password dialog once it is open and active, while
// the code under test waits in its modal loop.
void CuandoSeAbraElDialogo(std::function<void(AccesoFrm&, QLineEdit&)> guion)
{
    // The timer fires once an event loop runs, which here is the dialog's own modal loop. This
    // must therefore be called before the code that opens the dialog.
    QTimer::singleShot(0, [guion] {
        auto* d = qobject_cast<AccesoFrm*>(QApplication::activeModalWidget());
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* caja = d->findChild<QLineEdit*>(QStringLiteral("TxtClave"));
        QVERIFY(caja);
        guion(*d, *caja);
    });
}
}

class TestAcceso : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<GuionMensajes> guion;

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        guion = std::make_unique<GuionMensajes>();
        // The configuration lives in globals that outlast the test object, so it is reset here and
        // again in cleanup.
        ReiniciaConfiguracion();
    }
    void cleanup()
    {
        guion.reset();
        entorno.reset();
        ReiniciaConfiguracion();
    }

    // Each row pairs a clear text with its stored form. The character at position n, counted from
    // 1, moves by n: down at odd positions, up at even ones, so "abc" (97, 98, 99) becomes 96,
    // 100, 96.
    void transformaClave_data()
    {
        QTest::addColumn<QString>("clara");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("vacia") << QString() << QString();
        QTest::newRow("un caracter baja 1") << "a" << codigos({96});
        QTest::newRow("dos: baja 1, sube 2") << "ab" << codigos({96, 100});
        QTest::newRow("abc") << "abc" << codigos({96, 100, 96});
        // The shift works on Windows-1252 codes: Ñ 0xD1 - 1 = 0xD0, a + 2 = c, n - 3 = k, d + 4 =
        // h, ú 0xFA - 5 = 0xF5.
        QTest::newRow("acentos de Windows-1252") << QStringLiteral("Ñandú") << codigos({0xD0, 'c', 'k', 'h', 0xF5});
        // 126 + 2 = 128, which Windows-1252 reads as the euro sign.
        QTest::newRow("codigo 128 es el euro") << "a~" << codigos({96, 0x20AC});
        // The euro sign is 0x80 in the page, not its Unicode value: 0x80 - 1 = 0x7F, and '1' (49)
        // + 2 = 51, '3'.
        QTest::newRow("euro en la clave") << QStringLiteral("€1") << codigos({0x7F, '3'});
        // 125 + 4 = 129, a code the page leaves undefined: kept as U+0081.
        QTest::newRow("codigo sin definir") << "abc}" << codigos({96, 100, 96, 0x81});
    }
    void transformaClave()
    {
        QFETCH(QString, clara);
        QFETCH(QString, guardada);
        const std::optional<QString> escrita = TransformaClave(true, clara);
        QVERIFY(escrita);
        QCOMPARE(*escrita, guardada);
        const std::optional<QString> leida = TransformaClave(false, guardada);
        QVERIFY(leida);
        QCOMPARE(*leida, clara);
    }

    void transformaClaveGuardaLaLongitud()
    {
        // The shift grows with the position, so the tenth character moves furthest: ~ goes from
        // 126 to 136, still one character of the page.
        const QString clave = QStringLiteral("Ab9·ñÇ!zZ~");
        QCOMPARE(clave.size(), 10);
        const auto escrita = TransformaClave(true, clave);
        QVERIFY(escrita);
        QCOMPARE(escrita->size(), 10);
        QCOMPARE(TransformaClave(false, *escrita).value_or(QString()), clave);
    }

    void transformaClaveRechazaLoQueNoCabe_data()
    {
        QTest::addColumn<bool>("modo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("fuera de Windows-1252") << true << QStringLiteral("clave€ł");
        QTest::newRow("ideogramas") << true << QStringLiteral("日本");
        QTest::newRow("emoji") << true << QStringLiteral("a😀");
        // ÿ is 255; in second place it would become 257, which no single byte holds.
        QTest::newRow("pasa de 255") << true << QStringLiteral("aÿ");
        // Code 1 in first place would become 0, and a NUL is refused too.
        QTest::newRow("baja a 0") << true << codigos({1});
        // Reading reverses the signs: the first character goes up, so 255 would become 256, and in
        // the next row the second goes down, 2 - 2 = 0.
        QTest::newRow("leida pasa de 255") << false << QStringLiteral("ÿ");
        QTest::newRow("leida baja a 0") << false << codigos({'a', 2});
    }
    void transformaClaveRechazaLoQueNoCabe()
    {
        QFETCH(bool, modo);
        QFETCH(QString, texto);
        QVERIFY(!TransformaClave(modo, texto).has_value());
    }

    void dialogoAceptaSoloLaClaveExacta_data()
    {
        QTest::addColumn<QStringList>("fallos");
        QTest::newRow("a la primera") << QStringList();
        QTest::newRow("mayusculas distintas") << QStringList{QStringLiteral("secreta")};
        QTest::newRow("blanco final") << QStringList{QStringLiteral("Secreta ")};
        QTest::newRow("tres fallos y la buena")
            << QStringList{QStringLiteral("SECRETA"), QStringLiteral(" Secreta"), QStringLiteral("Secret")};
    }
    void dialogoAceptaSoloLaClaveExacta()
    {
        QFETCH(QStringList, fallos);
        // The dialog is shown directly here, without PideClave, so the test supplies the text to
        // match.
        gstrClaveComparar = QStringLiteral("Secreta");
        AccesoFrm d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* caja = d.findChild<QLineEdit*>(QStringLiteral("TxtClave"));
        QVERIFY(caja && caja->hasFocus());

        for (const QString& fallo : fallos) {
            // Nothing clears the box between attempts: each text overwrites the selected one
            // before it, and so does the right password after the loop.
            QTest::keyClicks(caja, fallo);
            QTest::keyClick(caja, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QVERIFY(!gblnClaveCorrecta);
            // The refused text stays, all selected, so typing replaces it.
            QVERIFY(caja->hasFocus());
            QCOMPARE(caja->text(), fallo);
            QCOMPARE(caja->selectedText(), fallo);
        }
        QCOMPARE(guion->textos, QStringList(QList<QString>(fallos.size(), NoValida)));
        for (qsizetype i = 0; i < fallos.size(); ++i) {
            QCOMPARE(guion->botones[i], int(vbOKOnly));
            QCOMPARE(guion->titulos[i], QStringLiteral("Torvanela"));
        }

        QTest::keyClicks(caja, QStringLiteral("Secreta"));
        QTest::keyClick(caja, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(gblnClaveCorrecta);
    }

    void dialogoMuestraAsteriscosYAdmiteVeinte()
    {
        AccesoFrm d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Introducir la CLAVE de ACCESO"));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* caja = d.findChild<QLineEdit*>(QStringLiteral("TxtClave"));
        QCOMPARE(caja->echoMode(), QLineEdit::Password);
        // The masking character belongs to the style, not to the line edit, so it is asked of the
        // style in use.
        QCOMPARE(caja->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, caja), int('*'));
        // Twenty-four digits are typed and the first twenty stay; the excess is dropped, not
        // wrapped or refused as a whole.
        QTest::keyClicks(caja, QStringLiteral("123456789012345678901234"));
        QCOMPARE(caja->text(), QStringLiteral("12345678901234567890"));
        // Each opening starts with an empty box.
        d.hide();
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(caja->text(), QString());
    }

    void dialogoSeCancelaConEscBotonOCierre_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Cancelar") << 1;
        QTest::newRow("cierre de la ventana") << 2;
    }
    void dialogoSeCancelaConEscBotonOCierre()
    {
        QFETCH(int, como);
        gstrClaveComparar = QStringLiteral("x");
        AccesoFrm d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* caja = d.findChild<QLineEdit*>(QStringLiteral("TxtClave"));
        QTest::keyClicks(caja, QStringLiteral("x")); // even the right text
        if (como == 0)
            QTest::keyClick(caja, Qt::Key_Escape);
        else if (como == 1)
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
        else
            d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // A right text counts only once it is confirmed; leaving the dialog discards it without a
        // message.
        QVERIFY(!gblnClaveCorrecta);
        QVERIFY(guion->textos.isEmpty());
    }

    void pideClaveSinClaveNoPregunta()
    {
        gstrPalabraClave.clear();
        bool abierto = false;
        // Queued before PideClave, this would run inside a modal loop if one were started, and
        // would then see the dialog.
        QTimer::singleShot(0, [&] { abierto = QApplication::activeModalWidget() != nullptr; });
        QVERIFY(PideClave());
        QVERIFY(!gblnClaveCorrecta);
        // With no dialog the timer has not fired yet. It must run before the function ends, since
        // it writes to a local variable by reference.
        QCoreApplication::processEvents();
        QVERIFY(!abierto);
        QVERIFY(guion->textos.isEmpty());
    }

    void pideClaveConElDialogo_data()
    {
        QTest::addColumn<QStringList>("tecleos"); // each ends with Enter
        QTest::addColumn<int>("fin");             // 0 Enter on the last, 1 Esc, 2 close box
        QTest::addColumn<bool>("resultado");
        QTest::newRow("buena") << QStringList{QStringLiteral("Clave1")} << 0 << true;
        QTest::newRow("mala y luego buena") << QStringList{QStringLiteral("clave1"), QStringLiteral("Clave1")} << 0 << true;
        QTest::newRow("mala y Esc") << QStringList{QStringLiteral("clave1")} << 1 << false;
        QTest::newRow("cierre de la ventana") << QStringList() << 2 << false;
    }
    void pideClaveConElDialogo()
    {
        QFETCH(QStringList, tecleos);
        QFETCH(int, fin);
        QFETCH(bool, resultado);
        gstrPalabraClave = QStringLiteral("Clave1");
        CuandoSeAbraElDialogo([&](AccesoFrm& d, QLineEdit& caja) {
            for (const QString& t : tecleos) {
                QTest::keyClicks(&caja, t);
                QTest::keyClick(&caja, Qt::Key_Return);
            }
            if (fin == 1)
                QTest::keyClick(&caja, Qt::Key_Escape);
            else if (fin == 2)
                d.close();
        });
        QCOMPARE(PideClave(), resultado);
        QVERIFY(!gblnClaveCorrecta); // back to false once read
        QCOMPARE(gstrClaveComparar, QStringLiteral("Clave1"));
        // Each entry but a final accepted one costs a message: wrong then right gives 2 - 1 = 1,
        // wrong then Esc gives 1, and closing at once gives 0.
        const qsizetype malas = resultado ? tecleos.size() - 1 : tecleos.size();
        QCOMPARE(guion->textos, QStringList(QList<QString>(malas, NoValida)));
    }
};

QTEST_MAIN(TestAcceso)
#include "tst_acceso.moc"
