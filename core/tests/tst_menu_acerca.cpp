/*
 * Checks the AcercaDeFrm box: its fixed texts, the hover look of a link label, the links it opens
 * and the keys that close it. A click goes from the label through QDesktopServices to Receptor,
 * which keeps the address for comparison. The handlers must therefore be in place before the first
 * click. Labels are looked up by object name, so those names are part of what the test depends on.
 */
#include "core/AcercaDeFrm.h"
#include "testsupport/Entorno.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// Takes the links the box opens instead of the machine's programs.
class Receptor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    // QDesktopServices calls this by its name, given as the string "abre", so it must stay a slot
    // taking a single QUrl.
    void abre(const QUrl& url) { abiertas << url; }
};

class TestMenuAcerca : public QObject {
    Q_OBJECT
private slots:
    void titulosYVersion()
    {
        AcercaDeFrm acerca;
        QCOMPARE(acerca.windowTitle(), QStringLiteral("Acerca de Torvanela"));
        QCOMPARE(acerca.findChild<QLabel*>(QStringLiteral("LblVersion"))->text(), QStringLiteral("Versión 1.9.4"));
        QCOMPARE(acerca.findChild<QLabel*>(QStringLiteral("LblTexto"))->text(), QStringLiteral("Torvanela  -  Terminal Punto de Venta"));
        QCOMPARE(acerca.findChild<QLabel*>(QStringLiteral("LblDescripcion"))->text(),
                 QStringLiteral("Programa de TPV de uso fácil, sin complicadas opciones de gestión"));
    }

    void enlacesSeMarcanYSeAbren()
    {
        Receptor receptor;
        // Handlers are set per scheme; a link with another scheme would still go to the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &receptor, "abre");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &receptor, "abre");
        AcercaDeFrm acerca;
        acerca.show();
        QVERIFY(QTest::qWaitForWindowActive(&acerca));
        auto* email = acerca.findChild<QLabel*>(QStringLiteral("LblEmail"));
        auto* web = acerca.findChild<QLabel*>(QStringLiteral("LblWeb"));
        QVERIFY(!email->font().underline());

        QEvent entra(QEvent::Enter);
        // sendEvent delivers at once, so the look can be checked on the next line without moving
        // the real pointer.
        QCoreApplication::sendEvent(email, &entra);
        QVERIFY(email->font().underline());
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(68, 109, 217));
        QCOMPARE(email->cursor().shape(), Qt::WhatsThisCursor);
        QEvent sale(QEvent::Leave);
        QCoreApplication::sendEvent(email, &sale);
        QVERIFY(!email->font().underline());
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(email->cursor().shape(), Qt::ArrowCursor);
        // The same event object serves again, leaving the label marked when the click comes.
        QCoreApplication::sendEvent(email, &entra);
        QVERIFY(email->font().underline());

        QTest::mouseClick(email, Qt::LeftButton);
        QTest::mouseClick(web, Qt::LeftButton);
        // Compares order and count too: the e-mail first, then the web, each opened once.
        QCOMPARE(receptor.abiertas, (QList<QUrl>{QUrl(QStringLiteral("mailto:") + AcercaDeFrm::Email()), QUrl(AcercaDeFrm::Web())}));
        QVERIFY(acerca.isVisible());

        // Enter and Esc both close the box.
        QTest::keyClick(&acerca, Qt::Key_Return);
        QVERIFY(!acerca.isVisible());
        // The same object is shown again, so closing it with Return must hide it without
        // destroying it.
        acerca.show();
        QVERIFY(QTest::qWaitForWindowActive(&acerca));
        QTest::keyClick(&acerca, Qt::Key_Escape);
        QVERIFY(!acerca.isVisible());
        // Handlers are registered for the whole process, while receptor lives only until this
        // function ends.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
};

QTEST_MAIN(TestMenuAcerca)
#include "tst_menu_acerca.moc"
