/*
 * Drives the set-up dialog through its own widgets and checks the messages, the files on disk and
 * the launches that result. init gives each test a new EntornoPrueba and a launcher that records
 * paths instead of starting anything; cleanup takes both away. Most tests first store a short-date
 * format, then build the window, open it with abre and act by key or mouse. A GuionMensajes,
 * created before the window, supplies the answers to the message boxes in order and keeps their
 * texts, buttons and titles for the checks.
 */
#include "setup/ConfigFrm.h"

#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "testsupport/Entorno.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {
QLabel* Control(QWidget& w, const QString& nombre, int indice)
{
    // A name can belong to several labels, so the "Index" property decides. A label without it
    // reads as 0; null means that none matched.
    for (QLabel* l : w.findChildren<QLabel*>(nombre))
        if (l->property("Index").toInt() == indice)
            return l;
    return nullptr;
}

// The user's own settings file of the regional layer.
QString ArchivoUsuarioActual()
{
    // Built only to ask for the path QSettings derives from these two names; no value is set, so
    // nothing is written.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Torvanela"), QStringLiteral("Regional"))
        .fileName();
}

// What reached the disk, read past any settings cache.
QString ValorEnDisco(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The line "sShortDate=dd/MM/yyyy" yields "dd/MM/yyyy", whatever section it is in. An empty
    // result can mean an unreadable file, a missing key or an empty value.
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.trimmed().startsWith("sShortDate="))
            return QString::fromUtf8(linea.trimmed().mid(int(qstrlen("sShortDate="))));
    return QString();
}

const QString PreguntaCancelar = QStringLiteral("¿Está seguro de que desea cancelar? Si no tiene configurado su equipo "
                                                "correctamente, el programa no funcionará.");
}

class TestConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    // Paths the window asked to launch during the current test.
    QStringList lanzados;

    void abre(ConfigFrm& w)
    {
        // Showing is not enough: ConfigFrm checks the format again when it is activated, and that
        // should be over before the test goes on.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        lanzados.clear();
        // Returning true makes the window believe that the program started, while no process is
        // run.
        Sistema::InstalaLanzador([this](const QString& ruta) {
            lanzados << ruta;
            return true;
        });
    }
    void cleanup()
    {
        // The launcher's lambda holds this object and fills lanzados, so it must not outlive the
        // test that installed it.
        Sistema::InstalaLanzador(nullptr);
        entorno.reset();
    }

    void ventanaMuestraSusTextos()
    {
        QVERIFY(Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy")));
        // The window is not shown here: the constructor alone sets all these texts.
        ConfigFrm w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Programa de Configuración de TORVANELA"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblTitulo"))->text(),
                 QStringLiteral("Este programa configura su equipo para el correcto funcionamiento de la aplicación "
                                "TORVANELA en los siguientes apartados:"));
        QVERIFY(Control(w, QStringLiteral("LblFecha"), 1)->text().contains(QStringLiteral("\"01/01/1998\" y no como \"01/01/98\".")));
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label7"))->font().bold());
        auto* aceptar = w.findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
        QCOMPARE(aceptar->text(), QStringLiteral("Configurar"));
        QVERIFY(aceptar->isDefault());
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("Cancelar"));
    }

    void compruebaElFormatoActual_data()
    {
        // 1 January has a one-digit day and month, so "d" and "dd" give different samples:
        // "1/1/2000" against "01/01/2000". Only the exact text of the first row counts as right.
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<bool>("correcto");
        QTest::newRow("cuatro cifras") << "dd/MM/yyyy" << "01/01/2000" << true;
        QTest::newRow("año de dos cifras") << "dd/MM/yy" << "01/01/00" << false;
        QTest::newRow("día y mes de una cifra") << "d/M/yyyy" << "1/1/2000" << false;
        QTest::newRow("todo corto") << "d/M/yy" << "1/1/00" << false;
        QTest::newRow("otro separador") << "dd-MM-yyyy" << "01-01-2000" << false;
        QTest::newRow("año delante") << "yyyy/MM/dd" << "2000/01/01" << false;
    }
    void compruebaElFormatoActual()
    {
        QFETCH(QString, formato);
        QFETCH(QString, muestra);
        QFETCH(bool, correcto);
        QVERIFY(Regional::GuardaFormatoFechaCorta(formato));
        ConfigFrm w;
        abre(w);
        QCOMPARE(Control(w, QStringLiteral("LblFecha"), 3)->text(), muestra);
        // isVisible is true only inside a window that is itself shown, hence the call to abre
        // first.
        QCOMPARE(Control(w, QStringLiteral("ImgOk"), 0)->isVisible(), correcto);
        QCOMPARE(Control(w, QStringLiteral("ImgNo"), 0)->isVisible(), !correcto);
    }

    // Esc and the button behave alike; only a wrong format makes them ask.
    void cancelarPreguntaSoloSiElFormatoEstaMal_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("conEsc");
        QTest::newRow("correcto, botón") << "dd/MM/yyyy" << false;
        QTest::newRow("correcto, Esc") << "dd/MM/yyyy" << true;
        QTest::newRow("mal, botón") << "d/M/yy" << false;
        QTest::newRow("mal, Esc") << "d/M/yy" << true;
    }
    void cancelarPreguntaSoloSiElFormatoEstaMal()
    {
        QFETCH(QString, formato);
        QFETCH(bool, conEsc);
        QVERIFY(Regional::GuardaFormatoFechaCorta(formato));
        const bool mal = formato != QLatin1String("dd/MM/yyyy");
        GuionMensajes guion;
        // The answers are used in order: "No" to the first question leaves the window open, "Yes"
        // to the second closes it. With a right format neither is needed.
        guion.Responde(vbNo);
        guion.Responde(vbYes);
        ConfigFrm w;
        abre(w);
        const auto cancela = [&] {
            if (conEsc)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnCancelar")), Qt::LeftButton);
        };
        cancela();
        if (mal) {
            // Comparing the whole list also proves that just one question was asked.
            QCOMPARE(guion.textos, QStringList{PreguntaCancelar});
            QCOMPARE(guion.botones.first(), vbYesNo | vbQuestion | vbDefaultButton2);
            QCOMPARE(guion.titulos.first(), QStringLiteral("Config"));
            QVERIFY2(w.isVisible(), "No deja la ventana abierta");
            cancela();
            QCOMPARE(guion.textos.size(), 2);
        } else {
            QVERIFY(guion.textos.isEmpty());
        }
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(lanzados.isEmpty());
        QCOMPARE(Regional::FormatoFechaCorta(), formato); // nothing was written
    }

    void cerrarLaVentanaNoPregunta()
    {
        QVERIFY(Regional::GuardaFormatoFechaCorta(QStringLiteral("d/M/yy")));
        GuionMensajes guion;
        ConfigFrm w;
        abre(w);
        // No answer is scripted, because close() reaches QDialog's own rejection without passing
        // through Cancela, even though the format is wrong.
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(guion.textos.isEmpty());
    }

    // Enter presses "Configurar"; both stores get the format and the restart
    // starts the program again, never the machine.
    void configurarEscribeYOfreceReiniciar_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("sí") << int(vbYes);
        QTest::newRow("no") << int(vbNo);
    }
    void configurarEscribeYOfreceReiniciar()
    {
        QFETCH(int, respuesta);
        QVERIFY(Regional::GuardaFormatoFechaCorta(QStringLiteral("d/M/yy")));
        GuionMensajes guion;
        guion.Responde(respuesta);
        ConfigFrm w;
        abre(w);
        QTest::keyClick(&w, Qt::Key_Return);

        // Read from the files first and then through Regional, so that both the stored text and
        // the value the program gets back are checked.
        QCOMPARE(ValorEnDisco(ArchivoUsuarioActual()), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(ValorEnDisco(Regional::ArchivoUsuariosNuevos()), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(Regional::FormatoFechaCorta(), QStringLiteral("dd/MM/yyyy"));

        QCOMPARE(guion.textos, QStringList{QStringLiteral(
                                   "Proceso completado correctamente. Debe reiniciar TORVANELA para que los cambios surtan "
                                   "efecto.\n\n¿Desea reiniciar TORVANELA ahora?")});
        QCOMPARE(guion.botones.first(), vbYesNo | vbQuestion | vbDefaultButton1);
        QCOMPARE(guion.titulos.first(), QStringLiteral("Config"));
        // The expected path is the test folder followed by the name ConfigFrm passes to
        // ArrancaPrograma. "No" launches nothing, yet the dialog ends as accepted either way.
        QCOMPARE(lanzados, respuesta == vbYes ? QStringList{entorno->carpeta() + QStringLiteral("torvanela")} : QStringList{});
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // A folder where a settings file should be makes its write fail (even for root).
    void escrituraFallidaSeAvisaSinDarlaPorBuena_data()
    {
        QTest::addColumn<bool>("fallaUsuario");
        QTest::addColumn<bool>("fallanNuevos");
        QTest::newRow("usuarios nuevos") << false << true;
        QTest::newRow("usuario actual") << true << false;
        QTest::newRow("los dos") << true << true;
    }
    void escrituraFallidaSeAvisaSinDarlaPorBuena()
    {
        QFETCH(bool, fallaUsuario);
        QFETCH(bool, fallanNuevos);
        QVERIFY(Regional::GuardaFormatoFechaCorta(QStringLiteral("d/M/yy")));
        if (fallaUsuario) {
            // GuardaFormatoFechaCorta has just created this file, so it has to go before a folder
            // can take its name. Nothing in this test has written the new users' file yet, so that
            // one needs no removal.
            QVERIFY(QFile::remove(ArchivoUsuarioActual()));
            QVERIFY(QDir().mkpath(ArchivoUsuarioActual()));
        }
        if (fallanNuevos)
            QVERIFY(QDir().mkpath(Regional::ArchivoUsuariosNuevos()));

        GuionMensajes guion;
        // Needed only when the current user's write holds; otherwise the message is vbCritical
        // alone and asks nothing.
        guion.Responde(vbYes);
        ConfigFrm w;
        abre(w);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAceptar")), Qt::LeftButton);

        QCOMPARE(guion.textos.size(), 1);
        const QString texto = guion.textos.first();
        QVERIFY2(!texto.contains(QStringLiteral("correctamente")), qPrintable(texto));
        // The message names this path exactly when its own write failed: in the row "usuario
        // actual" it must be absent, in "los dos" present.
        QCOMPARE(texto.contains(Regional::ArchivoUsuariosNuevos()), fallanNuevos);
        if (fallaUsuario) {
            QVERIFY2(texto.startsWith(QStringLiteral("No se ha podido establecer el formato de fecha corta del usuario actual")),
                     qPrintable(texto));
            QCOMPARE(guion.botones.first(), vbCritical);
            QVERIFY(lanzados.isEmpty());
            QVERIFY2(w.isVisible(), "La ventana se cierra como si todo hubiera ido bien");
        } else {
            // The user's own format did change: the restart is still worth offering.
            QCOMPARE(ValorEnDisco(ArchivoUsuarioActual()), QStringLiteral("dd/MM/yyyy"));
            QVERIFY(texto.contains(QStringLiteral("no para los usuarios nuevos")));
            QVERIFY(texto.endsWith(QStringLiteral("¿Desea reiniciar TORVANELA ahora?")));
            QCOMPARE(guion.botones.first(), vbYesNo | vbExclamation);
            QCOMPARE(lanzados.size(), 1);
            QVERIFY(!w.isVisible());
        }
        // One failed write must not stop the other: in the row "usuario actual" the new users'
        // file still gets the format.
        if (!fallanNuevos)
            QCOMPARE(ValorEnDisco(Regional::ArchivoUsuariosNuevos()), QStringLiteral("dd/MM/yyyy"));
    }

    void programaQueNoArrancaSeAvisa()
    {
        // Replaces the launcher from init with one that reports failure; cleanup takes it out
        // again.
        Sistema::InstalaLanzador([](const QString&) { return false; });
        GuionMensajes guion;
        guion.Responde(vbYes);
        ConfigFrm w;
        abre(w);
        QTest::keyClick(&w, Qt::Key_Return);
        // The restart question, then the notice of the failed start. The format is written by
        // then, so the window still closes.
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos.at(1), QStringLiteral("No se ha podido arrancar TORVANELA. Arránquelo de nuevo usted mismo."));
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
