/*
 * Builds a menu screen from the table kBotones, whose position i is at once a button's place in
 * BtnMenu, its "Index" property and the row that says what it runs. A mouse click and a function
 * key end in the same path: eventFilter hands a key to teclaPulsada, which clicks the button, and
 * BtnMenu_Click passes that row's menu and entry to the callback given at construction. The
 * constructor creates the controls but leaves the bottom row unplaced until Posiciona is called.
 * CtrlCodBarras stands apart from the buttons and makes its control when first asked.
 */
#include "core/Menufrm.h"
#include "core/Accesos.h"
#include "core/AyudaFrm.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Fuentes.h"
#include "platform/Objetos.h"
#include "platform/Sistema.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// One row per button. The row order is the button index, so moving a row also changes what
// BtnMenu_Click(n) runs.
struct BotonMenu {
    const char* titulo;
    int x, y, ancho, alto; // twips, as laid out
    Menu menu;
    // Entry number inside `menu`, not the button's own index: button 2 carries entry 10.
    int indice;
    // Looked up by ActualizaBotones to decide whether the button is enabled; it takes no part in
    // opening the screen.
    const char* pantalla;
    int tecla;
};

// The buttons by index, each with the menu entry it runs.
const BotonMenu kBotones[] = {
    {"   Apertura de     Caja (F9)", 420, 420, 1620, 1005, Menu::Movimientos, 0, "AperturaCajaFrm", Qt::Key_F9},
    {"Entrada de Mercancía (F2)", 2700, 420, 1620, 1005, Menu::Movimientos, 5, "EntradaArticulosFrm", Qt::Key_F2},
    {"Ventas (F3)", 5040, 420, 1620, 1005, Menu::Movimientos, 10, "VentasFrm", Qt::Key_F3},
    {"      Cierre de      Caja (F11)", 7380, 420, 1620, 1005, Menu::Movimientos, 15, "CierreCajaFrm", Qt::Key_F11},
    {"Artículos (F5)", 1500, 1920, 1740, 1005, Menu::Datos, 0, "ArticulosFrm", Qt::Key_F5},
    {"Clientes (F6)", 3840, 1920, 1740, 1005, Menu::Datos, 5, "ClientesFrm", Qt::Key_F6},
    {"Proveedores (F7)", 6180, 1920, 1740, 1005, Menu::Datos, 7, "ProveedoresFrm", Qt::Key_F7},
};

// The barcode control's settings as stored with this screen: Code 128 in a
// 48 x 15 mm picture, with text, quiet zones and bearers.
QVariantMap DisenoCodBarras()
{
    // CtrlCodBarras sets ForeColor and BackColor again after handing this map over, so a colour
    // changed here alone is replaced there.
    return {
        {QStringLiteral("CodeType"), 10}, {QStringLiteral("ImageWidth"), 48}, {QStringLiteral("ImageHeight"), 15},
        {QStringLiteral("ShowText"), true}, {QStringLiteral("LightMargins"), true}, {QStringLiteral("Bearers"), true},
        {QStringLiteral("NominalSize"), false}, {QStringLiteral("AutoParity"), false}, {QStringLiteral("ShowCheck"), false},
        {QStringLiteral("Transparent"), false}, {QStringLiteral("Extra1"), false}, {QStringLiteral("Extra2"), false},
        {QStringLiteral("Orientation"), 0}, {QStringLiteral("BorderSize"), 0}, {QStringLiteral("LineReduce"), 0},
        {QStringLiteral("Xunit"), 0}, {QStringLiteral("BarRatio"), 0}, {QStringLiteral("LiftText"), 0},
        {QStringLiteral("Characters"), 0}, {QStringLiteral("Parity"), 0}, {QStringLiteral("ErrorCode"), 0},
        {QStringLiteral("ForeColor"), 0u}, {QStringLiteral("BackColor"), 0x8000000Fu},
        {QStringLiteral("CodeFont"), QFont(QStringLiteral("Small Fonts"), 6, QFont::Normal).toString()},
    };
}

// The last button of the top row ends at 7380 + 1620 = 9000, which leaves 495 twips to its right.
constexpr int kAncho = 9495;       // twips
// Height given up at the bottom: the constructor takes it from 6900 and Posiciona from the main
// window's height.
constexpr int kMargenInferior = 1300;
constexpr int kSeparacion = 20;

// Position and size are converted one by one, so a rounded right edge may differ by a pixel from x
// + ancho converted as one value.
QRect rectTwips(int x, int y, int ancho, int alto)
{
    return QRect(Twips::APixeles(x), Twips::APixeles(y), Twips::APixeles(ancho), Twips::APixeles(alto));
}
}

// The main window is kept as a plain pointer and is not made the parent; whoever embeds the screen
// gives it one, and Posiciona reads it from parentWidget().
Menufrm::Menufrm(QWidget* principal, AbreEntrada abre)
    : QWidget(nullptr)
    , m_principal(principal)
    , m_abre(std::move(abre))
{
    setObjectName(QStringLiteral("Menufrm"));
    setWindowTitle(QStringLiteral("Menú Principal"));
    // A child widget paints its palette's window colour only with this set; without it the white
    // below would not show inside a frame.
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);

    const QFont verdana = FuenteDiseno(QStringLiteral("Verdana"), 10, QFont::Bold);
    for (int i = 0; i < int(std::size(kBotones)); ++i) {
        const BotonMenu& b = kBotones[i];
        auto* boton = new QPushButton(this);
        boton->setObjectName(QStringLiteral("BtnMenu"));
        boton->setProperty("Index", i);
        // The blanks of the design broke the caption onto two lines.
        boton->setText(QString::fromUtf8(b.titulo).simplified().replace(QStringLiteral(" de "), QStringLiteral(" de\n")));
        boton->setAccessibleName(QString::fromUtf8(b.titulo));
        boton->setGeometry(rectTwips(b.x, b.y, b.ancho, b.alto));
        // Set before the caption is measured, because fontMetrics() answers for the font the
        // button has at that moment.
        boton->setFont(verdana);
        // Where the face is wider than the designed one, the key goes on a line of its own.
        int ancho = 0;
        // "   Apertura de     Caja (F9)" has become "Apertura de" and "Caja (F9)" by now; the
        // wider line decides.
        for (const QString& linea : boton->text().split(QLatin1Char('\n')))
            ancho = std::max(ancho, boton->fontMetrics().horizontalAdvance(linea));
        // The 8 pixels leave room for the button's edges. At 15 twips to the pixel a 1620 button
        // is 108 wide, so a line over 100 turns "Mercancía (F2)" into "Mercancía" with "(F2)"
        // below.
        if (ancho > boton->width() - 8)
            boton->setText(boton->text().replace(QStringLiteral(" ("), QStringLiteral("\n(")));
        boton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(217, 238, 255); }"));
        boton->setAutoDefault(false);
        connect(boton, &QPushButton::clicked, this, [this, i] { BtnMenu_Click(i); });
        // Appended in table order, which ActualizaBotones and teclaPulsada rely on when they use
        // one index for both lists.
        BtnMenu << boton;
    }

    BtnSalir = new QPushButton(QStringLiteral("Salir (ESC)"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    BtnSalir->resize(Twips::APixeles(1620), Twips::APixeles(765));
    BtnSalir->setAutoDefault(false);
    connect(BtnSalir, &QPushButton::clicked, this, &Menufrm::BtnSalir_Click);

    LblTitulo = new QLabel(QStringLiteral("Torvanela: Programa para TPVs"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setFont(FuenteDiseno(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette gris = LblTitulo->palette();
    gris.setColor(QPalette::WindowText, QColor(64, 64, 64));
    LblTitulo->setPalette(gris);
    // Needs the final font and text: Posiciona places the label by the height fixed here.
    LblTitulo->adjustSize();

    // Key preview: the screen sees every key before its buttons.
    setFocusPolicy(Qt::StrongFocus);
    // Runs after all the buttons exist, since it reaches just the children present now; a button
    // added below this line would keep its keys to itself.
    instalaTeclaPrevia(this);

    // A starting size of 9495 by 5600 twips, until Posiciona fits the height to the main window.
    resize(Twips::APixeles(kAncho), Twips::APixeles(6900 - kMargenInferior));
    ActualizaBotones();
}

void Menufrm::ActualizaBotones()
{
    for (int i = 0; i < BtnMenu.size(); ++i)
        BtnMenu[i]->setEnabled(PantallaRegistrada(QString::fromLatin1(kBotones[i].pantalla)));
}

void Menufrm::showEvent(QShowEvent* e)
{
    // Asked again at each showing, so a screen registered after construction gets its button
    // enabled.
    ActualizaBotones();
    QWidget::showEvent(e);
}

void Menufrm::Posiciona()
{
    QWidget* marco = parentWidget() ? parentWidget() : this; // the MDI subwindow that holds the screen
    const int alturaPrincipal = m_principal ? Twips::DesdePixeles(m_principal->height()) : 0;
    // Stops at 0 instead of going negative. With 15 twips to the pixel, a main window 700 pixels
    // high gives 10500 - 1300 = 9200 twips.
    const int alto = alturaPrincipal < kMargenInferior ? 0 : alturaPrincipal - kMargenInferior;
    marco->move(0, 0);
    // The frame's own margins, so that the screen itself gets the designed size.
    const int margenAncho = marco == this ? 0 : marco->width() - marco->contentsRect().width();
    const int margenAlto = marco == this ? 0 : marco->height() - marco->contentsRect().height();
    marco->resize(Twips::APixeles(kAncho) + margenAncho, Twips::APixeles(alto) + margenAlto);
    // The screen is sized directly as well, because the bottom row is placed from width() and
    // height(), which a frame's layout may not have brought up to date yet.
    resize(Twips::APixeles(kAncho), Twips::APixeles(alto));
    const int sep = Twips::APixeles(kSeparacion);
    LblTitulo->move(sep, height() - (LblTitulo->height() + sep));
    BtnSalir->move(width() - (BtnSalir->width() + sep), height() - (BtnSalir->height() + sep));
}

// Can be called by name with any number, so an index outside the table, or an empty callback, does
// nothing. Whether the screen exists is not asked here: a disabled button emits no click.
void Menufrm::BtnMenu_Click(int index)
{
    if (index < 0 || index >= int(std::size(kBotones)) || !m_abre)
        return;
    m_abre(kBotones[index].menu, kBotones[index].indice);
}

void Menufrm::BtnSalir_Click()
{
    if (m_principal)
        m_principal->close(); // the main window asks the leaving question
}

// True means the key is taken and goes no further; false lets it reach the control that has the
// focus. F1 and Escape are tested without regard to the modifiers.
bool Menufrm::teclaPulsada(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_F1) {
        MuestraAyuda(0);
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        BtnSalir->click();
        return true;
    }
    // Alt+F11 is left alone; every other function key works with any shift state.
    if (tecla == Qt::Key_F11 && (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier)
        return false;
    // Comes after the Alt+F11 test because F11 belongs to button 3. Only Alt by itself is let
    // through there: Ctrl+Alt+F11 still gets here and clicks that button.
    for (int i = 0; i < int(std::size(kBotones)); ++i) {
        if (kBotones[i].tecla == tecla) {
            if (BtnMenu[i]->isEnabled())
                BtnMenu[i]->click();
            // Taken even when the button is disabled, so the key does nothing rather than passing
            // on to the focused control.
            return true;
        }
    }
    return false;
}

bool Menufrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key that a button ignores travels up to the screen and passes through here again, with the
    // same answer of false.
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (teclaPulsada(k->key(), k->modifiers()))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

QObject* Menufrm::CtrlCodBarras()
{
    // Only a success is remembered: while the library is missing, each call tries to create the
    // control again.
    if (m_ctrlCodBarras)
        return m_ctrlCodBarras;
    QObject* control = CreaObjeto(QStringLiteral("VarbexLibCtl.Varbex"));
    if (!control)
        return nullptr;
    // A widget has to be adopted through QWidget::setParent, and is hidden so that it does not
    // appear over the menu. Either way the screen owns the control and deletes it.
    if (auto* w = qobject_cast<QWidget*>(control)) {
        w->setParent(this);
        w->setObjectName(QStringLiteral("CtrlCodBarras"));
        w->hide();
    } else {
        control->setParent(this);
    }
    // Called by name, since the control's class is not known here.
    QMetaObject::invokeMethod(control, "CargaBolsa", Q_ARG(QVariantMap, DisenoCodBarras()));
    // Must follow the load, which brings colours of its own.
    control->setProperty("ForeColor", 0);
    control->setProperty("BackColor", 0xFFFFFF);
    m_ctrlCodBarras = control;
    return control;
}
