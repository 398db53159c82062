// Every child screen the menus open, inside the main window: each of its own
// letters (a button's, a label's, a frame's, a tab's), pressed with Alt, acts
// on the screen and never on the menu bar, whose letters A, D, M, I, O, L,
// C, V and U the screens share (Alt+C on a "&Cerrar" must not open the
// backup). The screens come from the registry, so a screen registered later
// is checked without a new test.
#include "core/Arranque.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/InicioMDIFrm.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "libs/tests/Plugins.h"
#include "platform/Ajustes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/ProgramaPrueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

// A shop with what the screens show: settings, a VAT type, a clerk, a
// payment method, a customer and an article.
struct Tienda : BaseProgramaPrueba {
    Tienda()
        : BaseProgramaPrueba(QStringLiteral("sqlite"))
    {
        ReiniciaConfiguracion();
        gbytNumCaja = 1;
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        Conexion& c = bd.conexion();
        LlenaParametros(c);
        LlenaParametrosHard(c);
        const QString alta = c.dialecto().Fecha(QDate(2026, 1, 1));
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"),
                 QStringLiteral("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) VALUES (3, 'MARÍA', %1, 'N')"),
                 QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) VALUES (2, 'PÉREZ', 'Ana', "
                                "'11111111A', %1, 'N')"),
                 QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                "COD_IVA, BAJA, FECHA_ALTA) VALUES ('8410001000123', 'GALLETAS', 1.5, 2.75, 0, 48, 6, 1, 'N', %1)"),
             })
            c.Execute(sql.contains(QLatin1String("%1")) ? sql.arg(alta) : sql);
    }
    ~Tienda()
    {
        gConexion.reset();
        Reloj::Fija(QDateTime());
        ReiniciaConfiguracion();
    }
};

// The letter of a caption, as its mnemonic: "" when it has none.
QString letra(const QString& texto)
{
    return QKeySequence::mnemonic(texto).toString();
}

// What a letter of a screen should do: a button pressed, or the caret
// taken to a control.
struct Destino {
    QString nombre;
    QAbstractButton* boton = nullptr; // pressed
    QWidget* foco = nullptr;          // or takes the caret (a frame: into it)
    QTabBar* pestanas = nullptr;      // or shows its tab
    int pestana = -1;
};

QString nombreDe(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        + (w->property("Index").isValid() ? QStringLiteral("(%1)").arg(w->property("Index").toInt()) : QString());
}

// The screen's letters, each with what it reaches.
QMultiMap<QString, Destino> letrasDe(QWidget* pantalla)
{
    QMultiMap<QString, Destino> r;
    for (QWidget* w : pantalla->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !letra(b->text()).isEmpty()) {
            r.insert(letra(b->text()), {nombreDe(b) + QStringLiteral(" \"") + b->text() + QLatin1Char('"'), b});
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled() && !letra(l->text()).isEmpty()) {
            Destino d{nombreDe(l) + QStringLiteral(" \"") + l->text() + QLatin1Char('"')};
            if (auto* b = qobject_cast<QAbstractButton*>(l->buddy()))
                d.boton = b;
            else
                d.foco = l->buddy();
            r.insert(letra(l->text()), d);
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !letra(g->title()).isEmpty()) {
            r.insert(letra(g->title()), {nombreDe(g) + QStringLiteral(" \"") + g->title() + QLatin1Char('"'), nullptr, g});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && !letra(t->tabText(i)).isEmpty())
                    r.insert(letra(t->tabText(i)), {nombreDe(t) + QStringLiteral(" \"") + t->tabText(i) + QLatin1Char('"'), nullptr,
                                                    nullptr, t, i});
        }
    }
    return r;
}

} // namespace

class TestMenuLetras : public QObject {
    Q_OBJECT

    static InicioMDIFrm* arrancaPrograma()
    {
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Estado"), QStringLiteral("2")); // maximised
        gConexion.reset();
        if (Main() != ResultadoArranque::Continua)
            return nullptr;
        auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
        if (principal)
            QTest::qWaitForWindowActive(principal);
        return principal;
    }

private slots:
    void initTestCase()
    {
        const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
        qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaBibliotecas() + QLatin1Char('/')));
        QVERIFY(Gen2() != nullptr);
        QVERIFY(Combos() != nullptr);
        QVERIFY(Teln() != nullptr);
        qputenv("TORVANELA_PROGRAMA", antes);
    }

    void letrasDeCadaHija_data()
    {
        QTest::addColumn<QString>("pantalla");
        for (const QString& n : PantallasRegistradas())
            QTest::newRow(qPrintable(n)) << n;
    }
    void letrasDeCadaHija()
    {
        QFETCH(QString, pantalla);
        Tienda tienda;
        GuionMensajes guion;
        {
            std::unique_ptr<QWidget> prueba(CreaPantalla(pantalla));
            if (qobject_cast<QDialog*>(prueba.get()))
                return; // a modal window of its own: the menu bar's letters do not reach it
        }
        InicioMDIFrm* principal = arrancaPrograma();
        QVERIFY(principal);
        const auto fin = qScopeGuard([] {
            delete VentanaPrincipal();
            LiberaCaja();
            gConexion.reset();
            Sistema::LiberaInstanciaUnica();
        });
        // Any window a letter opens (the backup from "&Copia...", or a
        // screen's own dialog) is recorded and closed.
        QStringList modales;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, principal, [&modales] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modales << d->objectName();
                d->reject();
            }
        });
        vigia.start(10);
        // The backup opens only from its entry in the bar: a letter that
        // reached the entry is seen as it is pressed, however late the
        // window came.
        QSignalSpy copia(principal->Accion(Menu::Copia, 0), &QAction::triggered);

        QPointer<QWidget> w = principal->AbreHija(pantalla);
        QVERIFY2(w, qPrintable(pantalla + QStringLiteral(" no se abre")));
        QCoreApplication::processEvents();
        const QMultiMap<QString, Destino> inicial = letrasDe(w);
        QStringList fallos;
        for (const QString& l : inicial.uniqueKeys()) {
            if (!w)
                w = principal->AbreHija(pantalla);
            QVERIFY(w);
            principal->AbreHija(pantalla); // in front, with the keyboard
            QCoreApplication::processEvents();
            const QList<Destino> destinos = letrasDe(w).values(l);
            if (destinos.isEmpty())
                continue; // the letter's control is hidden now (another page)
            QStringList nombres;
            for (const Destino& d : destinos)
                nombres << d.nombre;
            if (destinos.size() > 1) {
                fallos << QStringLiteral("%1 la tienen %2").arg(l, nombres.join(QStringLiteral(" y ")));
                continue;
            }
            const Destino& d = destinos.first();
            bool pulsado = false;
            const QPointer<QAbstractButton> boton = d.boton;
            QMetaObject::Connection conexion;
            if (d.boton)
                conexion = connect(d.boton, &QAbstractButton::pressed, this, [&pulsado] { pulsado = true; });
            modales.clear();
            copia.clear();
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco && w->isAncestorOf(foco), qPrintable(pantalla + QStringLiteral(" sin el teclado")));
            const QKeySequence tecla(l);
            QTest::keyClick(foco, tecla[0].key(), Qt::AltModifier);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                fallos << QStringLiteral("%1 (%2) abre el menú %3").arg(l, d.nombre, menu->title());
                while (QWidget* abierto = QApplication::activePopupWidget())
                    QTest::keyClick(abierto, Qt::Key_Escape);
                if (principal->menuBar()->activeAction())
                    QTest::keyClick(principal->menuBar(), Qt::Key_Escape);
            } else if (d.boton && !pulsado) {
                fallos << QStringLiteral("%1 no pulsa %2").arg(l, d.nombre);
            } else if (d.foco && QApplication::focusWidget() != d.foco && !d.foco->isAncestorOf(QApplication::focusWidget())) {
                fallos << QStringLiteral("%1 no lleva el cursor a la caja de %2").arg(l, d.nombre);
            } else if (d.pestanas && d.pestanas->currentIndex() != d.pestana) {
                fallos << QStringLiteral("%1 no muestra %2").arg(l, d.nombre);
            }
            disconnect(conexion);
            // A button's letter clicks it a moment later: what the click
            // does runs now, and a window it opens is closed.
            QTRY_VERIFY(!boton || !boton->isDown());
            if (!copia.isEmpty() || modales.contains(QStringLiteral("CopiaSeguridadFrm")))
                fallos << QStringLiteral("%1 (%2) abre la copia de seguridad").arg(l, d.nombre);
        }
        vigia.stop();
        QVERIFY2(fallos.isEmpty(), qPrintable(pantalla + QStringLiteral(":\n  ") + fallos.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestMenuLetras)
#include "tst_menu_letras.moc"
