#include "platform/Idioma.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class TestIdioma : public QObject {
    Q_OBJECT

private slots:
    // A text box's own context menu speaks Spanish, as the rest of the program.
    void menuDeUnaCaja()
    {
        QVERIFY2(TraduceQt(), "Qt's Spanish translation (qt6-translations-l10n) is not installed");
        QLineEdit caja(QStringLiteral("texto"));
        caja.selectAll();
        std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
        QStringList textos;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(textos.contains(QStringLiteral("Copiar")) && textos.contains(QStringLiteral("Pegar")), qPrintable(textos.join('|')));
    }
};

QTEST_MAIN(TestIdioma)
#include "tst_idioma.moc"
