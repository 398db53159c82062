// Every modal screen, when it closes, gives the keyboard back to the window
// it came from, whatever window the window manager left active meanwhile.
#include "core/Pantalla.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// A screen with two boxes, the second one holding the keyboard.
struct Ventana : QWidget {
    QLineEdit* primera = new QLineEdit(this);
    QLineEdit* segunda = new QLineEdit(this);
    Ventana()
    {
        auto* capa = new QVBoxLayout(this);
        capa->addWidget(primera);
        capa->addWidget(segunda);
        alMostrarPorPrimeraVez(this, nullptr, false);
    }
};

// Runs `accion` once the modal window that opens next is up.
void alAbrir(std::function<void(QWidget*)> accion)
{
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, intento] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            accion(modal);
            return;
        }
        QTimer::singleShot(5, *intento);
    };
    QTimer::singleShot(0, *intento);
}

} // namespace

class TestPantalla : public QObject {
    Q_OBJECT

private slots:
    // A dialog run with exec and a real message box, each closed while
    // another window holds the activation (as a window manager may leave it).
    void tecladoDevuelto()
    {
        InstalaRespuestas(nullptr);
        Ventana origen;
        origen.show();
        origen.segunda->setFocus();
        QApplication::setActiveWindow(&origen);
        QVERIFY(QTest::qWaitForWindowActive(&origen));
        QWidget otra;
        otra.setWindowTitle(QStringLiteral("otra"));
        const auto activaOtra = [&] {
            otra.show();
            otra.activateWindow();
            QTRY_VERIFY(otra.isActiveWindow());
        };

        QDialog dialogo(&origen);
        alAbrir([&](QWidget* m) {
            activaOtra();
            static_cast<QDialog*>(m)->accept();
        });
        dialogo.exec();
        QTRY_VERIFY(origen.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), origen.segunda);

        alAbrir([&](QWidget* m) {
            activaOtra();
            QTest::keyClick(m, Qt::Key_Escape);
        });
        QCOMPARE(MsgBox(QStringLiteral("¿Seguro?"), vbYesNo), vbNo);
        QTRY_VERIFY(origen.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), origen.segunda);

        // A window the caller opens once the dialog has closed keeps the keyboard.
        QDialog otroDialogo(&origen);
        alAbrir([](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
        otroDialogo.exec();
        QWidget nueva;
        nueva.show();
        nueva.activateWindow();
        QTRY_VERIFY(nueva.isActiveWindow());
        QTRY_VERIFY(!TecladoPorDevolver());
        QVERIFY(nueva.isActiveWindow());
    }
};

QTEST_MAIN(TestPantalla)
#include "tst_pantalla.moc"
