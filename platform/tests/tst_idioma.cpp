/*
 * Checks that the texts Qt supplies itself come out in Spanish, in a text box's context menu and
 * in a message box with details. Each test calls TraduceQt first, since the widgets it then builds
 * take their texts from the loaded translation. The message test runs a modal box, so a timer
 * queued beforehand reads and closes it from inside.
 */
#include "platform/Idioma.h"
#include "platform/Mensajes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestIdioma : public QObject {
    Q_OBJECT

private slots:
    // A text box's own context menu speaks Spanish, as the rest of the program.
    void menuDeUnaCaja()
    {
        QVERIFY2(TraduceQt(), "Qt's Spanish translation (qt6-translations-l10n) is not installed");
        QLineEdit caja(QStringLiteral("texto"));
        caja.selectAll();
        // The caller owns the menu Qt returns, so the pointer deletes it, before the box it acts
        // on.
        std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
        QStringList textos;
        // Mnemonic and shortcut are stripped: "&Copiar\tCtrl+C" is compared as "Copiar".
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(textos.contains(QStringLiteral("Copiar")) && textos.contains(QStringLiteral("Pegar")), qPrintable(textos.join('|')));
    }

    // A message with details shows the sentence alone; the details wait
    // behind Qt's own button, in Spanish.
    void mensajeConDetalles()
    {
        QVERIFY(TraduceQt());
        const QString frase = QStringLiteral("La base de datos está ocupada por otro puesto: no se ha grabado nada.");
        const QString motor = QStringLiteral("ERROR:  canceling statement due to lock timeout [55P03]");
        QString texto, detalles;
        QStringList botones;
        // Queued before MsgBox blocks, this runs in the box's own event loop; the captured locals
        // outlive it because MsgBox returns later.
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            texto = caja->text();
            detalles = caja->detailedText();
            for (QAbstractButton* b : caja->buttons())
                botones << b->text();
            // Chosen by role, not by text, so the details button is left unpressed and a wrong
            // translation still reaches the checks below.
            for (QAbstractButton* b : caja->buttons())
                if (caja->buttonRole(b) == QMessageBox::AcceptRole)
                    b->click();
        });
        QCOMPARE(MsgBox(frase, vbOKOnly | vbInformation, QString(), motor), int(vbOK));
        QCOMPARE(texto, frase);
        QCOMPARE(detalles, motor);
        QVERIFY2(botones.contains(QStringLiteral("Aceptar")), qPrintable(botones.join('|')));
        QVERIFY2(std::any_of(botones.begin(), botones.end(),
                             [](const QString& b) { return b.startsWith(QStringLiteral("Mostrar")) && b.contains(QStringLiteral("detalles")); }),
                 qPrintable(botones.join('|')));
    }
};

QTEST_MAIN(TestIdioma)
#include "tst_idioma.moc"
