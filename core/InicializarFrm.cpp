/*
 * Lets the user empty chosen groups of tables or reset one basic value on the articles, in both
 * cases only after a Yes to a warning question. The ticked boxes become a SeleccionReinicio, which
 * is checked, put into words, confirmed and handed to BorraSeleccion; the article buttons go
 * through reinicia, which does the same for a single clause. Database work runs inside ejecuta on
 * the shared gConexion: a failure becomes an error box and an empty optional, so the deleting and
 * resetting code looks for a value before it reports success.
 */
#include "core/InicializarFrm.h"
#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/DesenlaceIncierto.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/ReinicioDatos.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Sistema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <type_traits>

namespace {
enum { PaginaAyuda = 10 };

QPushButton* boton(const char* nombre, const QString& texto, const QString& ayuda = QString())
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them; here that could start a deletion.
    b->setAutoDefault(false);
    return b;
}

// Runs a database step; on failure the error is reported in the program's
// database error box and nothing is returned.
// The question before emptying tables: what goes, in the order it goes.
QString PreguntaBorrado(const SeleccionReinicio& s)
{
    QStringList partes;
    if (s[CasFacturas])
        partes << QStringLiteral("las Facturas");
    if (s[CasVentas])
        partes << QStringLiteral("las Ventas (tickets, sus líneas y los cierres de caja)");
    if (s[CasArticulos])
        partes << QStringLiteral("los Artículos");
    if (s[CasProveedores])
        partes << QStringLiteral("los Proveedores");
    if (s[CasClientes])
        partes << QStringLiteral("los Clientes (menos el cliente 1)");
    // Needs at least one part, since takeLast must not be called on an empty list; BtnGrabar_Click
    // returns before this when nothing is ticked. The last part is taken off to be joined with " y
    // ": Facturas, Ventas and Artículos give "las Facturas, las Ventas (…) y los Artículos", while
    // a single part stands alone.
    QString lista = partes.takeLast();
    if (!partes.isEmpty())
        lista = partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + lista;
    return QStringLiteral("¿Seguro que desea borrar por completo %1? Se borrarán todos sus datos y no se podrán recuperar.")
        .arg(lista);
}

// A step, its error told. A step whose commit's answer was lost is asked
// about again: stored all the same, it is done, with `sinRespuesta` for the
// result it could not hand back.
template <class F, class T = std::invoke_result_t<F&>>
std::optional<T> ejecuta(F&& paso, T sinRespuesta = T{})
{
    try {
        // Lives only inside the try block, so it is already destroyed when the handler below opens
        // an error box.
        CursorEspera reloj;
        return paso();
    } catch (const ErrorBD& e) {
        // An empty result means the step was stored after all, so the caller gets a value just as
        // on success; only a real failure yields nullopt.
        const std::optional<ErrorBD> fallo = ErrorSiNoGrabada(*gConexion, e);
        if (!fallo)
            return sinRespuesta;
        MuestraErrorCapturado(*fallo);
        return std::nullopt;
    }
}
}

InicializarFrm::InicializarFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InicializarFrm"));
    setWindowTitle(QStringLiteral("Reinicialización de la aplicación"));

    auto* explicacion = new QLabel(QStringLiteral(
        "Aquí puede realizar un borrado de datos selectivo de las tablas de la aplicación, de forma que si ya tiene "
        "configurada su aplicación con artículos puede borrar todas las ventas de prueba realizadas para empezar a trabajar."));
    explicacion->setWordWrap(true);
    auto* consejo = new QLabel(QStringLiteral("Se aconseja realizar una copia de seguridad antes de ejecutar cualquiera de estos procesos"));
    consejo->setWordWrap(true);

    auto* marco = new QGroupBox(QStringLiteral("Seleccione las tablas que desea borrar por completo"));
    auto* capaMarco = new QGridLayout(marco);
    // The position in this list is the box's index in Chk and in SeleccionReinicio, so the order
    // has to agree with the Cas… constants and with the indices CasillasArrastradas returns.
    const char* titulos[] = {"Artículos", "Clientes", "Proveedores", "Ventas", "Facturas"};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(titulos[i]));
        c->setObjectName(QStringLiteral("Chk"));
        c->setProperty("Index", i);
        connect(c, &QCheckBox::toggled, this, [this, i](bool marcada) { casillaCambiada(i, marcada); });
        Chk << c;
        capaMarco->addWidget(c, i, 0);
    }
    BtnGrabar = boton("BtnGrabar", QStringLiteral("&Borrar"));
    BtnSalir = boton("BtnSalir", QStringLiteral("&Salir"));
    capaMarco->addWidget(BtnGrabar, 0, 1);
    capaMarco->addWidget(BtnSalir, 1, 1);

    auto* marcoArticulos = new QGroupBox(QStringLiteral("Si desea reiniciar solo los datos básicos de artículos, elija aquí una opción"));
    auto* capaArticulos = new QGridLayout(marcoArticulos);
    BtnStocks = boton("BtnStocks", QStringLiteral("Stocks a 0"), QStringLiteral("Pone los stocks de todos los artículos a cero"));
    BtnStats = boton("BtnStats", QStringLiteral("Estadísticas a 0"), QStringLiteral("Pone las estadísticas de todos los artículos a cero"));
    BtnBajas = boton("BtnBajas", QStringLiteral("Quitar Bajas"), QStringLiteral("Quita la BAJA de todos los artículos"));
    BtnIVA = boton("BtnIVA", QStringLiteral("Cambiar IVA a"),
                   QStringLiteral("Cambia el IVA de todos los artículos al indicado. El precio de venta final se verá afectado"));
    CmbIVA = new QComboBox;
    CmbIVA->setObjectName(QStringLiteral("CmbIVA"));
    CmbCodIVA = new QComboBox;
    CmbCodIVA->setObjectName(QStringLiteral("CmbCodIVA"));
    CmbCodIVA->setVisible(false); // the codes run parallel to the descriptions
    capaArticulos->addWidget(BtnStocks, 0, 0);
    capaArticulos->addWidget(BtnStats, 0, 1);
    capaArticulos->addWidget(BtnBajas, 0, 2);
    capaArticulos->addWidget(BtnIVA, 1, 0);
    capaArticulos->addWidget(CmbIVA, 1, 1, 1, 2);
    capaArticulos->addWidget(CmbCodIVA, 2, 0);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(explicacion);
    capa->addWidget(consejo);
    capa->addWidget(marco);
    capa->addWidget(marcoArticulos);

    connect(BtnGrabar, &QPushButton::clicked, this, &InicializarFrm::BtnGrabar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnStocks, &QPushButton::clicked, this, &InicializarFrm::BtnStocks_Click);
    connect(BtnStats, &QPushButton::clicked, this, &InicializarFrm::BtnStats_Click);
    connect(BtnBajas, &QPushButton::clicked, this, &InicializarFrm::BtnBajas_Click);
    connect(BtnIVA, &QPushButton::clicked, this, &InicializarFrm::BtnIVA_Click);
    // The two combos drive each other, so the hidden code always follows the description chosen.
    // The loop ends by itself because currentIndexChanged is emitted only when the index really
    // changes.
    connect(CmbIVA, &QComboBox::currentIndexChanged, CmbCodIVA, &QComboBox::setCurrentIndex);
    connect(CmbCodIVA, &QComboBox::currentIndexChanged, CmbIVA, &QComboBox::setCurrentIndex);

    llenaTiposIVA();

    // F1 anywhere on the screen: the help page of the settings.
    instalaTeclaPrevia(this);
    adjustSize();
    CentraForm(this, nullptr);
}

void InicializarFrm::llenaTiposIVA()
{
    // The result is ignored: if the read fails the error has been told, the screen still opens,
    // and BtnIVA_Click refuses to go on while no type is selected. The lambda returns a bool
    // because ejecuta needs a value to put in its optional.
    ejecuta([this] {
        Recordset rs(QStringLiteral("select COD_IVA, DESCRIPCION from TIPOS_IVA order by COD_IVA"), *gConexion);
        for (; !rs.Eof(); rs.MoveNext()) {
            CmbCodIVA->addItem(rs.Campo(QStringLiteral("COD_IVA")).toString());
            CmbIVA->addItem(rs.Campo(QStringLiteral("DESCRIPCION")).toString());
        }
        return true;
    });
    if (CmbIVA->count() > 0)
        CmbIVA->setCurrentIndex(0);
}

bool InicializarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        MuestraAyuda(PaginaAyuda);
        // Swallows the key so that the focused widget does not handle F1 as well.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void InicializarFrm::casillaCambiada(int indice, bool marcada)
{
    if (!marcada)
        return; // unticking never changes another box
    // Ticking a box here emits toggled and so enters this method again for that box, which brings
    // in its own dependants. A box already ticked emits nothing, and that ends the chain.
    for (int otra : CasillasArrastradas(indice))
        Chk[otra]->setChecked(true);
}

void InicializarFrm::BtnGrabar_Click()
{
    SeleccionReinicio s{};
    bool alguna = false;
    for (int i = 0; i < 5; ++i) {
        s[size_t(i)] = Chk[i]->isChecked();
        alguna = alguna || s[size_t(i)];
    }
    if (!alguna) {
        MsgBox(QStringLiteral("No ha seleccionado nada para borrar."), vbInformation);
        return;
    }
    // Ticking pulls other boxes along but unticking does not, so the user can still leave a
    // combination that is not accepted. An empty text means the selection may proceed; otherwise
    // the text is the message to show.
    const QString rechazo = CompruebaSeleccion(s);
    if (!rechazo.isEmpty()) {
        MsgBox(rechazo, vbInformation);
        return;
    }
    // Nothing is emptied without a deliberate Yes: Enter or a slip answers No.
    if (MsgBox(PreguntaBorrado(s), vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return;
    const auto hecho = ejecuta(
        [&] {
            BorraSeleccion(*gConexion, s);
            return true;
        },
        true);
    // Tests whether there is a value, not whether it is true: only a reported failure leaves the
    // optional empty.
    if (!hecho)
        return; // nothing deleted; the screen stays open
    MsgBox(QStringLiteral("Proceso terminado."), vbInformation);
    accept();
}

void InicializarFrm::reinicia(const ReinicioArticulos& r)
{
    if (MsgBox(r.pregunta, vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
        return;
    // Three outcomes: no value when the step failed and the error was already shown, -1 when it
    // was stored but its count was lost, and otherwise the number of rows. Zero is a genuine count
    // and is reported as "0 registros afectados". Unlike BtnGrabar_Click, the screen stays open
    // afterwards.
    const auto filas = ejecuta([&] { return ReiniciaArticulos(*gConexion, r.clausula); }, -1);
    if (filas && *filas < 0) // stored, its answer lost: how many rows is not known
        MsgBox(QStringLiteral("Proceso terminado."), vbInformation);
    else if (filas)
        MsgBox(QStringLiteral("Proceso terminado. %1 registros afectados.").arg(*filas), vbInformation);
}

void InicializarFrm::BtnStocks_Click() { reinicia(ReinicioStocks()); }
void InicializarFrm::BtnStats_Click() { reinicia(ReinicioEstadisticas()); }
void InicializarFrm::BtnBajas_Click() { reinicia(ReinicioBajas()); }

void InicializarFrm::BtnIVA_Click()
{
    bool ok = false;
    // Reads the code from the hidden combo, which stands at the same index as the description.
    // With no types loaded its text is empty, toInt sets ok to false and nothing is changed.
    const int codigo = CmbCodIVA->currentText().toInt(&ok);
    if (CmbIVA->currentIndex() < 0 || !ok) {
        MsgBox(QStringLiteral("Seleccione el tipo de IVA que desea poner a todos los artículos."), vbInformation);
        return;
    }
    reinicia(ReinicioIVA(CmbIVA->currentText(), codigo));
}
