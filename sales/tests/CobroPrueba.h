#pragma once
// A shop ready for checkout tests: the sale tests' shop plus two clerks, two
// customers with tax ids, a card payment method, no drawer, tickets printed
// to a text file, and helpers for a ticket waiting to be charged.
#include "Venta.h"

#include "core/GeneralMod.h"
#include "platform/LienzoPagina.h"
#include "platform/Sistema.h"
#include "sales/VentasCobrarFrm.h"
#include "testsupport/ProgramaPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

// Both objects of the Zelk2 plugin (next codes and list filling), loaded
// once from the build's program folder.
inline bool CargaBibliotecasCobro()
{
    const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
    if (antes.isEmpty())
        qputenv("TORVANELA_PROGRAMA",
                QFile::encodeName(CarpetaProgramaCompilada()));
    const bool hay = Gen2() != nullptr && Combos() != nullptr;
    qputenv("TORVANELA_PROGRAMA", antes);
    return hay;
}

struct TiendaCobro : Tienda {
    explicit TiendaCobro(const QString& motor)
        : Tienda(motor)
    {
        Llena(*this);
    }

    // The rows and settings checkout needs, on gConexion.
    static void Llena(Tienda& t)
    {
        const QString alta = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
        for (const QString& sql : {
                 // This shop's own staff, without the clerk a new database brings.
                 QStringLiteral("DELETE FROM DEPENDIENTES WHERE COD_DEPENDIENTE = 1"),
                 QStringLiteral("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) VALUES (3, 'LUIS', %1, 'N')"),
                 QStringLiteral("INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) VALUES (5, 'ANA', %1, 'N')"),
                 QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) "
                                "VALUES (2, 'GARCÍA', 'Pepe', '11111111A', %1, 'N')"),
                 QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) "
                                "VALUES (3, 'O''NEILL', 'Ana', '22222222B', %1, 'N')"),
                 QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (3, 'Tarjeta')"),
             })
            gConexion->Execute(sql.contains(QLatin1String("%1")) ? sql.arg(alta) : sql);
        t.articulo(QStringLiteral("A"), QStringLiteral("Lápiz"), 1, 10);
        t.articulo(QStringLiteral("B"), QStringLiteral("Goma"), 2, 10);
        Ajusta();
    }

    // More customers than a look-up offers: thirty GARCÍA (codes 100 to
    // 129, "Cliente 00" to "Cliente 29"), ÁLVAREZ Rosa (90) and MUÑOZ Íñigo (91).
    static void muchosClientes()
    {
        const QString alta = gConexion->dialecto().Fecha(QDate(2026, 1, 1));
        const QString sql = QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) "
                                           "VALUES (%1, '%2', '%3', 'X%1', %4, 'N')");
        for (int i = 0; i < 30; ++i)
            gConexion->Execute(sql.arg(100 + i).arg(QStringLiteral("GARCÍA"), QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0')), alta));
        gConexion->Execute(sql.arg(90).arg(QStringLiteral("ÁLVAREZ"), QStringLiteral("Rosa"), alta));
        gConexion->Execute(sql.arg(91).arg(QStringLiteral("MUÑOZ"), QStringLiteral("Íñigo"), alta));
    }

    // The settings checkout is tested with.
    static void Ajusta()
    {
        gbytNumCaja = 1;
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        gstrDependienteActual = QStringLiteral("3");
        gstrFormaPagoDefecto = QStringLiteral("1");
        gstrClienteDefecto = QStringLiteral("1");
        gstrOpcionCIF = QStringLiteral("CIF");
        gstrPuertoCajon = QStringLiteral("Sin Cajón");
        gintLineasParaCorte = 0;
        gblnAnularTickets = true;
        gstrPuertoImpresion = archivoTicket();
    }

    static QString archivoTicket() { return Sistema::CarpetaPrograma() + QStringLiteral("ticket.txt"); }
    static QString impreso()
    {
        QFile f(archivoTicket());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Ticket n of 2026 waiting to be charged: its placeholder and two lines.
    static void porCobrar(int numero)
    {
        ticket(2026, numero);
        linea(2026, numero, QStringLiteral("A"), 2, 1);
        linea(2026, numero, QStringLiteral("B"), 1, 2);
    }

    // One column of one ticket of 2026 and this till.
    static QVariant columna(int numero, const char* col)
    {
        return valor(QStringLiteral("select %1 from TICKETS where ANHO = 2026 and NUM_CAJA = %2 and NUM_TICKET = %3")
                         .arg(QLatin1String(col))
                         .arg(gbytNumCaja)
                         .arg(numero));
    }
    static double importe(int numero, const char* col) { return Redondea(columna(numero, col).toDouble(), 2); }
};

// The program's main window started on a checkout shop, as the cashier
// finds it: the shop, a script answering its messages, the parameters, the
// checkout settings and the clock at 10 March 2026, 10:30. The test has
// failed when the main window did not start.
inline void ArrancaTiendaCobro(const QString& motor, std::unique_ptr<TiendaCobro>& tienda, std::unique_ptr<GuionMensajes>& guion)
{
    tienda = std::make_unique<TiendaCobro>(motor);
    guion = std::make_unique<GuionMensajes>();
    LlenaParametros(*gConexion);
    LlenaParametrosHard(*gConexion);
    ArrancaVentanaPrincipal(motor, tienda->bd.origen());
    if (QTest::currentTestFailed())
        return;
    TiendaCobro::Ajusta();
    Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
}

// The checkout of ticket `numero` of 2026, shown and active.
inline std::unique_ptr<VentasCobrarFrm> AbreCobro(bool vale = false, const QString& total = QStringLiteral("12,30"),
                                                  int numero = 41, bool modificando = false)
{
    auto w = std::make_unique<VentasCobrarFrm>();
    w->mblnValeDto = vale;
    w->mstrAnho = QStringLiteral("2026");
    w->mlngNumTic = numero;
    w->mstrTotalVenta = total;
    w->mblnModificando = modificando;
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("sin ventana activa");
    return w;
}

// The page printer replaced by recordings, one per ticket printed.
struct ImpresoraGrabada {
    std::vector<std::unique_ptr<GrabacionPagina>> trabajos;
    ImpresoraGrabada()
    {
        InstalaFabricaLienzo([this] {
            trabajos.push_back(std::make_unique<GrabacionPagina>());
            return std::unique_ptr<LienzoPagina>(new LienzoGrabacion(trabajos.back().get()));
        });
    }
    ~ImpresoraGrabada() { InstalaFabricaLienzo(nullptr); }
    QString texto(size_t i) const
    {
        QString r;
        for (const auto& t : trabajos[i]->trazos)
            r += t.texto + QLatin1Char('\n');
        return r;
    }
};

// The invoice window as far as the sale screen and the browsers fill it in:
// its number, year and series boxes, the series chosen by whoever opens it;
// Refrescar notes what they hold.
class FacturaFalsa : public QWidget {
public:
    FacturaFalsa()
    {
        setObjectName(QStringLiteral("InfFacturaFrm"));
        auto* capa = new QVBoxLayout(this);
        for (const char* n : {"TxtNumFac", "TxtAnho"}) {
            auto* c = new QLineEdit;
            c->setObjectName(QLatin1String(n));
            capa->addWidget(c);
        }
        auto* serie = new QComboBox;
        serie->setObjectName(QStringLiteral("CmbSerie"));
        serie->addItems({QStringLiteral("A"), QStringLiteral("B")});
        serie->setCurrentIndex(-1);
        capa->addWidget(serie);
        auto* refrescar = new QPushButton(QStringLiteral("Refrescar"));
        refrescar->setObjectName(QStringLiteral("BtnRefrescar"));
        capa->addWidget(refrescar);
        QObject::connect(refrescar, &QPushButton::clicked, this, [this] {
            vistas << findChild<QLineEdit*>("TxtNumFac")->text() + ' ' + findChild<QLineEdit*>("TxtAnho")->text() + ' '
                    + findChild<QComboBox*>("CmbSerie")->currentText();
        });
    }
    static inline QStringList vistas; // what each Refrescar saw, in order
};

// A helper process of the tests' own folder, started with the build's
// program folder (where its plugins are) and killed if still running when
// the object goes.
struct Hijo {
    QProcess proceso;
    Hijo(const QString& nombre, const QStringList& argumentos)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TORVANELA_PROGRAMA"),
                       CarpetaProgramaCompilada());
        proceso.setProcessEnvironment(entorno);
        proceso.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + nombre, argumentos);
    }
    ~Hijo()
    {
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished();
        }
    }
};

// Starts the helper, waits for it to say "FASE 1" and kills it there
// outright. Empty when so; otherwise what went wrong.
inline QString MataEnFase(const QString& nombre, const QStringList& argumentos)
{
    Hijo caja(nombre, argumentos);
    QByteArray salida;
    while (!salida.contains('\n') && caja.proceso.waitForReadyRead(60000))
        salida += caja.proceso.readAllStandardOutput();
    if (!salida.startsWith("FASE 1"))
        return QString::fromLocal8Bit(salida + caja.proceso.readAllStandardError());
    caja.proceso.kill();
    if (!caja.proceso.waitForFinished())
        return QStringLiteral("no termina");
    if (caja.proceso.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("no murió a la fuerza");
    return QString();
}

// The same for the crash helpers on the database `origen`: killed after their
// commit when `confirmado`, with every row written but not committed otherwise.
inline QString MataEnFase(const QString& nombre, const QString& origen, bool confirmado)
{
    return MataEnFase(nombre, {origen, confirmado ? QStringLiteral("confirmado") : QStringLiteral("escrito")});
}

// Runs `accion` on the modal window that opens next, once it is active.
inline void AlAbrirModal(std::function<void(QWidget*)> accion)
{
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, intento] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && QApplication::activeWindow() == modal) {
            accion(modal);
            return;
        }
        QTimer::singleShot(10, *intento);
    };
    QTimer::singleShot(0, *intento);
}
