/*
 * Builds and drives the dialog that checks the user's short-date format and writes the right one.
 * The constructor lays out the labels and buttons, connects the clicks and ends with
 * CompruebaFormato, which shows a sample date with a tick or a warning. Configura writes through
 * FormatoRegional; if the current user's write held, it goes on to OfreceReinicio, which closes
 * the dialog as accepted, and otherwise the window stays open. Cancela takes the warning icon as
 * the record of a wrong format, so it depends on the latest check.
 */
#include "ConfigFrm.h"
#include "FormatoRegional.h"

#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Producto = QStringLiteral("TORVANELA");
const QString Titulo = QStringLiteral("Config");
// Uses Producto, so it must stay below it: constants like these are initialised in the order they
// are written. The one arg call fills both places marked %1.
const QString ReiniciarPregunta =
    QStringLiteral("Debe reiniciar %1 para que los cambios surtan efecto.\n\n¿Desea reiniciar %1 ahora?").arg(Producto);

// The index tells apart labels that share a name, as the two called "LblFecha" do; a negative one
// sets no property.
QLabel* Etiqueta(QWidget* padre, const QString& nombre, int indice, const QString& texto = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    if (indice >= 0)
        l->setProperty("Index", indice);
    return l;
}

QPixmap Tick()
{
    QPixmap p(24, 24);
    // A new pixmap starts with undefined contents, so it is cleared before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
    return p;
}

QPixmap Aviso()
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangulo;
    triangulo.addPolygon(QPolygonF({QPointF(12, 1), QPointF(23, 22), QPointF(1, 22), QPointF(12, 1)}));
    g.fillPath(triangulo, Qt::red);
    // The round cap turns the single point into a dot as wide as the pen; under the short line it
    // completes an exclamation mark.
    g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(12, 8), QPointF(12, 14));
    g.drawPoint(QPointF(12, 18.5));
    return p;
}
}

ConfigFrm::ConfigFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigFrm"));
    setWindowTitle(QStringLiteral("Programa de Configuración de ") + Producto);

    LblTitulo = Etiqueta(this, QStringLiteral("LblTitulo"), -1,
                         QStringLiteral("Este programa configura su equipo para el correcto funcionamiento de la aplicación ")
                             + Producto + QStringLiteral(" en los siguientes apartados:"));
    LblTitulo->setWordWrap(true);

    auto* guion = new QLabel(QStringLiteral("-"), this);
    LblFecha1 = Etiqueta(this, QStringLiteral("LblFecha"), 1,
                         QStringLiteral("El formato de la fecha corta se establece a cuatro dígitos en el año.")
                             + QString(44, QLatin1Char(' '))
                             + QStringLiteral("Es decir, el 1 de Enero de 1998 se mostrará como \"01/01/1998\" y no como \"01/01/98\"."));
    LblFecha1->setWordWrap(true);
    auto* actual = new QLabel(QStringLiteral("Su formato de fecha actual para el día  01/01/2000 :"), this);
    LblFecha3 = Etiqueta(this, QStringLiteral("LblFecha"), 3);
    ImgOk = Etiqueta(this, QStringLiteral("ImgOk"), 0);
    ImgOk->setPixmap(Tick());
    ImgNo = Etiqueta(this, QStringLiteral("ImgNo"), 0);
    ImgNo->setPixmap(Aviso());
    ImgNo->hide();

    Label7 = Etiqueta(this, QStringLiteral("Label7"), -1, QStringLiteral("Presione el botón CONFIGURAR para configurar su sistema"));
    QFont negrita = Label7->font();
    negrita.setBold(true);
    Label7->setFont(negrita);

    BtnAceptar = new QPushButton(QStringLiteral("Configurar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* seccion = new QGridLayout;
    seccion->addWidget(guion, 0, 0, Qt::AlignTop);
    seccion->addWidget(LblFecha1, 0, 1, 1, 4);
    seccion->addWidget(actual, 1, 1);
    seccion->addWidget(LblFecha3, 1, 2);
    seccion->addWidget(ImgOk, 1, 3);
    // Shares its cell with ImgOk, which works because CompruebaFormato shows just one of them.
    seccion->addWidget(ImgNo, 1, 3);
    seccion->setColumnStretch(4, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    botones->addStretch();

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(LblTitulo);
    raiz->addLayout(seccion);
    raiz->addSpacing(12);
    raiz->addWidget(Label7, 0, Qt::AlignHCenter);
    raiz->addLayout(botones);

    connect(BtnAceptar, &QPushButton::clicked, this, &ConfigFrm::Configura);
    connect(BtnCancelar, &QPushButton::clicked, this, &ConfigFrm::Cancela);

    // Comes last because it writes to labels created above.
    CompruebaFormato();
}

void ConfigFrm::CompruebaFormato()
{
    const QString muestra = FormatoRegional::FechaDePrueba();
    LblFecha3->setText(muestra);
    // A format of "d/M/yy" gives "1/1/00", not "01/01/2000", so the warning shows. One flag drives
    // both icons, which keeps them opposite.
    const bool correcta = FormatoRegional::EsCorrecta(muestra);
    ImgOk->setVisible(correcta);
    ImgNo->setVisible(!correcta);
}

void ConfigFrm::Configura()
{
    // Establece tries both writes even when the first fails, so the outcomes are sorted out here,
    // the current user's first.
    const FormatoRegional::Resultado r = FormatoRegional::Establece();
    if (!r.usuarioActual) {
        // Without the user's own format the program still refuses to start:
        // say so and stay, so the user can try again or cancel.
        QString texto = QStringLiteral("No se ha podido establecer el formato de fecha corta del usuario actual. "
                                       "El programa %1 no funcionará hasta que se establezca.")
                            .arg(Producto);
        if (!r.usuariosNuevos)
            texto += QStringLiteral("\n\nTampoco se ha podido escribir en %1 para los usuarios nuevos.")
                         .arg(Regional::ArchivoUsuariosNuevos());
        MsgBox(texto, vbCritical, Titulo);
        return;
    }
    // Only the new users' write failed: the current user's format did change, so the restart is
    // still offered, with a warning.
    if (!r.usuariosNuevos) {
        OfreceReinicio(QStringLiteral("El formato de fecha corta se ha establecido para el usuario actual, pero no para los "
                                      "usuarios nuevos: no se ha podido escribir en %1 (puede necesitar permisos de "
                                      "administrador).\n\n")
                               .arg(Regional::ArchivoUsuariosNuevos())
                           + ReiniciarPregunta,
                       vbExclamation);
        return;
    }
    OfreceReinicio(QStringLiteral("Proceso completado correctamente. ") + ReiniciarPregunta, vbQuestion);
}

void ConfigFrm::OfreceReinicio(const QString& texto, int icono)
{
    // The && starts the program only after a "Yes", and the second message appears only if that
    // start fails. The dialog is accepted in all three cases, since the user's format is already
    // written.
    if (MsgBox(texto, vbYesNo | icono | vbDefaultButton1, Titulo) == vbYes
        && !Sistema::ArrancaPrograma(QStringLiteral("torvanela")))
        MsgBox(QStringLiteral("No se ha podido arrancar %1. Arránquelo de nuevo usted mismo.").arg(Producto),
               vbExclamation, Titulo);
    accept();
}

void ConfigFrm::Cancela()
{
    // isVisibleTo looks at the icon's own state, so the answer holds even while the dialog itself
    // is hidden. "No" is the default button, and any answer but "Yes" keeps the window open.
    if (ImgNo->isVisibleTo(this)
        && MsgBox(QStringLiteral("¿Está seguro de que desea cancelar? Si no tiene configurado su equipo correctamente, "
                                 "el programa no funcionará."),
                  vbYesNo | vbQuestion | vbDefaultButton2, Titulo)
            != vbYes)
        return;
    reject();
}

bool ConfigFrm::event(QEvent* e)
{
    // Checks again on each return to the window, so a format changed elsewhere meanwhile is shown
    // and Cancela judges by it.
    if (e->type() == QEvent::WindowActivate)
        CompruebaFormato();
    return QDialog::event(e);
}

void ConfigFrm::keyPressEvent(QKeyEvent* e)
{
    // Esc answers "Cancelar" with its question; only the window's own close asks nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // The click goes through Cancela; QDialog's own handling of Esc would reject at once,
        // hence also the return.
        BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
