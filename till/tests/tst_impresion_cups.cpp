// The page printer against a real print system: a scheduler of its own, started
// from a temporary configuration on a private socket (never the machine's),
// with a receipt-sized queue as the default. A job goes out on the queue's own
// paper and completes; a queue that refuses jobs is reported.
#include "platform/LienzoPagina.h"
#include "testsupport/Entorno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The refusal test spells this name out inside the expected message, so a change here has to be
// made there as well.
const QString kCola = QStringLiteral("Recibos");

// Runs a tool to its end and tells whether it finished normally with exit code 0. Its error output
// is merged into the standard one, so a failing check can show the tool's own words. A tool that
// does not start, or takes over 30 seconds, gives false and leaves salida as it was.
bool ejecuta(const QString& programa, const QStringList& argumentos, QString* salida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000))
        return false;
    if (salida)
        *salida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// initTestCase builds and starts one scheduler for the whole class, the two tests print to its
// queue, and cleanupTestCase stops it. The tests share that queue, so one that changes its state
// has to put it back.
class TestImpresionCups : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/cups.XXXXXX")};
    // Declared after the folder, so it is destroyed first: the process is gone before its working
    // folder is deleted.
    QProcess m_cupsd;
    // The file that the queue writes its output to. It is set in initTestCase, and its size later
    // shows that a job went through.
    QString m_salida;

    QString ruta(const QString& r) const { return m_dir.path() + QLatin1Char('/') + r; }

private slots:
    void initTestCase()
    {
        // Without the tools a developer's machine skips the tests. Where CI is set the same lack
        // is a failure, so that the tests cannot go unrun there without notice. A skip or a
        // failure here keeps the tests below from running.
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(QStringLiteral("/usr/sbin/lpadmin"))) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("CI sin el sistema de impresión: instale cups y printer-driver-cups-pdf");
            QSKIP("no print system installed");
        }
        if (::geteuid() != 0)
            QSKIP("the scheduler runs its filters as another user, which only root can start");
        QVERIFY(m_dir.isValid());
        for (const char* d : {"etc", "spool/tmp", "cache", "state", "log", "out"})
            QVERIFY(QDir().mkpath(ruta(QLatin1String(d))));
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(ruta(QStringLiteral("spool/tmp"))).constData(), 01777);
        // The scheduler is configured to work as user lp, so lp has to own the folders it writes
        // to. The temporary folder is created for its owner alone, hence the 0755 above, without
        // which lp could not even enter it.
        for (const char* d : {"spool", "cache", "state", "out"})
            QVERIFY(ejecuta(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("lp:lp"), ruta(QLatin1String(d))}));
        // A Unix socket path has room for only about a hundred bytes, so the temporary folder's
        // path needs to stay short.
        const QString socket = ruta(QStringLiteral("cups.sock"));
        QFile conf(ruta(QStringLiteral("etc/cupsd.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The socket is the only address listened on. PreserveJobFiles keeps each document in the
        // spool after printing, and the paper test reads it from there.
        conf.write(QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                  "PreserveJobFiles Yes\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                       .arg(socket)
                       .toLocal8Bit());
        conf.close();
        QFile archivos(ruta(QStringLiteral("etc/cups-files.conf")));
        QVERIFY(archivos.open(QIODevice::WriteOnly));
        archivos.write(QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                                      "StateDir %1/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                      "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                      "FileDevice Yes\nSandboxing Relaxed\nUser lp\nGroup lp\n")
                           .arg(m_dir.path())
                           .toLocal8Bit());
        // Both files are closed, and so written out, before the scheduler starts and reads them.
        archivos.close();
        m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
        // With -f the scheduler stays in the foreground. Otherwise it would detach, and the
        // process held here would not be the one that cleanup has to stop.
        m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"), ruta(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
                       ruta(QStringLiteral("etc/cups-files.conf"))});
        QVERIFY(m_cupsd.waitForStarted());
        // A started process is not listening yet; the socket file appears when it is.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        // Everything of this process talks to this scheduler only.
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        m_salida = ruta(QStringLiteral("out/salida"));
        // The PDF queue's description, with A5 as its paper: a size of its
        // own, neither the locale's A4 nor Letter.
        QFile ppd(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"));
        QVERIFY(ppd.open(QIODevice::ReadOnly));
        QByteArray descripcion = ppd.readAll();
        // Four entries name the default paper and all have to agree. If the description did not
        // start out with A4, nothing would be replaced and the size check at the end of this
        // method would fail.
        for (const char* clave : {"*DefaultPageSize:", "*DefaultPageRegion:", "*DefaultImageableArea:", "*DefaultPaperDimension:"})
            descripcion.replace(QByteArray(clave) + " A4", QByteArray(clave) + " A5");
        QFile cola(ruta(QStringLiteral("recibos.ppd")));
        QVERIFY(cola.open(QIODevice::WriteOnly));
        cola.write(descripcion);
        cola.close();
        QString texto;
        // The socket can exist a moment before requests are answered, so the command is repeated
        // for up to 10 seconds. It reaches the private scheduler through CUPS_SERVER, which child
        // processes inherit. The option -E enables the queue and lets it accept jobs.
        QTRY_VERIFY_WITH_TIMEOUT(ejecuta(QStringLiteral("/usr/sbin/lpadmin"),
                                         {QStringLiteral("-p"), kCola, QStringLiteral("-E"), QStringLiteral("-v"),
                                          QStringLiteral("file://") + m_salida, QStringLiteral("-P"),
                                          ruta(QStringLiteral("recibos.ppd"))},
                                         &texto),
                                 10000);
        QVERIFY2(ejecuta(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), kCola}, &texto), qPrintable(texto));
        // Proves that Qt, and not just the command line tools, sees the private scheduler and its
        // default queue.
        QCOMPARE(QPrinterInfo::defaultPrinterName(), kCola);
        const QSize papel = QPrinterInfo::defaultPrinter().defaultPageSize().sizePoints();
        // A5 is 148 x 210 mm, about 420 x 595 points. One point either way allows for rounding; A4
        // would be 595 x 842.
        QVERIFY2(qAbs(papel.width() - 421) <= 1 && qAbs(papel.height() - 595) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(papel.width()).arg(papel.height())));
    }
    void cleanupTestCase()
    {
        // SIGTERM lets the scheduler close down in order, and the hard kill comes only after 10
        // seconds without an end. When the tests were skipped nothing was started, and nothing is
        // done.
        if (m_cupsd.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_cupsd.processId()), SIGTERM);
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    // A ticket on the default queue is submitted on the queue's own paper (A5
    // here, not the locale's A4) and the queue prints it to the end.
    void trabajoEnElPapelDeLaCola()
    {
        {
            // Made without a file name, the canvas prints to the default queue. The error is read
            // after Termina, since handing over the job can still fail once the texts are drawn.
            LienzoImpresora lienzo;
            lienzo.Fuente(FuentePagina{QStringLiteral("Courier New"), 7});
            QVERIFY2(lienzo.Texto(0, 0, QStringLiteral("PAPELERIA EL SOL")), qPrintable(lienzo.Error()));
            QVERIFY(lienzo.Texto(0, 0.4, QStringLiteral("Total 12,10")));
            lienzo.Termina();
            QVERIFY2(lienzo.Error().isEmpty(), qPrintable(lienzo.Error()));
        }
        // What the program handed over, kept by the scheduler.
        QString documento;
        // The scheduler stores a job's first document as d, the job number and -001. The search is
        // repeated until one is there; the names come sorted, so the last is the newest. The
        // assignment inside the condition keeps the path for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT(!(documento = [&] {
            const QStringList d = QDir(ruta(QStringLiteral("spool"))).entryList({QStringLiteral("d*-001")}, QDir::Files);
            return d.isEmpty() ? QString() : ruta(QStringLiteral("spool/")) + d.last();
        }()).isEmpty(), 10000);
        QString info;
        QVERIFY2(ejecuta(QStringLiteral("pdfinfo"), {documento}, &info), qPrintable(info));
        // Accepts 420 or 421 by 594 or 595 points, with or without decimals, which A4 cannot
        // match.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+42[01](\\.\\d+)? x 59[45](\\.\\d+)? pts"))),
                 qPrintable(info));
        // The job completes: the queue's output is written.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_salida).size() > 0, 30000);
        QString completados;
        // lpstat also succeeds when it has no jobs to list, so the queue's name has to appear in
        // its output too.
        QTRY_VERIFY_WITH_TIMEOUT(ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                                    QStringLiteral("-o"), kCola},
                                         &completados)
                                     && completados.contains(kCola),
                                 30000);
    }

    // A queue that refuses jobs: the job is not lost in silence.
    void colaQueRechaza()
    {
        QString texto;
        QVERIFY2(ejecuta(QStringLiteral("/usr/sbin/cupsreject"), {kCola}, &texto), qPrintable(texto));
        LienzoImpresora lienzo;
        // Drawing still succeeds on a queue that refuses jobs. The refusal shows only when Termina
        // hands the job over, and the message then names the queue; the reason after the colon is
        // left unchecked.
        QVERIFY(lienzo.Texto(0, 0, QStringLiteral("Ticket")));
        lienzo.Termina();
        QVERIFY2(lienzo.Error().startsWith(QStringLiteral("La impresora Recibos no aceptó el trabajo de impresión: ")),
                 qPrintable(lienzo.Error()));
        // Opens the queue again so that its state does not depend on this test having run.
        QVERIFY(ejecuta(QStringLiteral("/usr/sbin/cupsaccept"), {kCola}));
    }
};

QTEST_MAIN(TestImpresionCups)
#include "tst_impresion_cups.moc"
