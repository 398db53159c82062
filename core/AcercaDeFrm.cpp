/*
 * Builds three small dialogs: the About box, a shorter one with the contact data, and a notice
 * about the regional date setting. The helpers at the top create the headings, the picture and the
 * accept button without a parent; the dialog comes to own them once they are in a layout installed
 * on it. The contact texts come from static functions of AcercaDeFrm, which AcercaDe2Frm reads
 * too. In the About box an event filter turns two plain labels into links.
 */
#include "core/AcercaDeFrm.h"
#include "core/Arranque.h"
#include "core/Esquema.h"
#include "core/GeneralMod.h"
#include "platform/Formato.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Text colour of a link while the mouse is over it.
const QColor kColorEnlace(68, 109, 217);

// Makes a bold heading. The headings share one object name, so the dynamic property "Index" is
// what tells them apart.
QLabel* cabecera(const QString& texto, int indice)
{
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("Lbls"));
    l->setProperty("Index", indice);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// padre only supplies the style that the standard icon is taken from; it doesn't become the
// label's parent here.
QLabel* imagenPrograma(QWidget* padre)
{
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("Picture1"));
    l->setPixmap(padre->style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return l;
}

// Makes the default button, which Enter presses, and wires it to accept() so that it closes the
// dialog d.
QPushButton* botonAceptar(QDialog* d)
{
    auto* b = new QPushButton(QStringLiteral("Aceptar"));
    b->setObjectName(QStringLiteral("BtnAceptar"));
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
    return b; // Esc closes a QDialog as its cancel button would
}
}

QString AcercaDeFrm::Titulo() { return QStringLiteral("Torvanela"); }
QString AcercaDeFrm::Descripcion() { return QStringLiteral("Programa de TPV de uso fácil, sin complicadas opciones de gestión"); }
// Taken from the schema version constant, so the number shown changes together with
// VersionEsquemaActual.
QString AcercaDeFrm::Version() { return QString::fromLatin1(VersionEsquemaActual); }
QString AcercaDeFrm::Autor() { return QStringLiteral("Torvanela Software"); }
QString AcercaDeFrm::Email() { return QStringLiteral("soporte@torvanela.example"); }
QString AcercaDeFrm::Web() { return QStringLiteral("https://www.torvanela.example"); }

AcercaDeFrm::AcercaDeFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AcercaDeFrm"));
    setWindowTitle(QStringLiteral("Acerca de ") + Titulo());

    LblTexto = new QLabel(QStringLiteral("Torvanela  -  Terminal Punto de Venta"));
    LblTexto->setObjectName(QStringLiteral("LblTexto"));
    LblDescripcion = new QLabel(Descripcion());
    LblDescripcion->setObjectName(QStringLiteral("LblDescripcion"));
    LblDescripcion->setWordWrap(true);
    LblVersion = new QLabel(QStringLiteral("Versión ") + Version());
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblAutor = new QLabel(Autor());
    LblAutor->setObjectName(QStringLiteral("LblAutor"));
    LblEmail = new QLabel(Email());
    LblEmail->setObjectName(QStringLiteral("LblEmail"));
    LblWeb = new QLabel(Web());
    LblWeb->setObjectName(QStringLiteral("LblWeb"));
    BtnAceptar = botonAceptar(this);

    auto* datos = new QGridLayout;
    int fila = 0;
    // Puts each heading in one row and its value in the next, all in column 0. fila moves on twice
    // per call: the first pair takes rows 0 and 1, the second 2 and 3, and the sixth ends at row
    // 11.
    const auto anade = [&](QLabel* titulo, QLabel* valor) {
        datos->addWidget(titulo, fila++, 0);
        datos->addWidget(valor, fila++, 0);
    };
    anade(cabecera(QStringLiteral("Título de la aplicación"), 0), LblTexto);
    anade(cabecera(QStringLiteral("Descripción de la aplicación"), 1), LblDescripcion);
    // The index is an identifier, not a position: 3 is shown above 2 because the order of the
    // calls sets the rows.
    anade(cabecera(QStringLiteral("Versión"), 3), LblVersion);
    anade(cabecera(QStringLiteral("Desarrollada por"), 2), LblAutor);
    anade(cabecera(QStringLiteral("e-Mail"), 4), LblEmail);
    anade(cabecera(QStringLiteral("Web"), 5), LblWeb);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(imagenPrograma(this));
    cuerpo->addLayout(datos, 1);
    // This layout is installed on the dialog, so adding cuerpo to it makes the widgets inside
    // children of the dialog, which deletes them with itself.
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cuerpo);
    capa->addWidget(BtnAceptar, 0, Qt::AlignRight);

    // The labels hold plain text, which emits no link signals, so the dialog watches their events
    // instead. Both labels must exist by now, as eventFilter compares against these pointers.
    for (QLabel* enlace : {LblEmail, LblWeb}) {
        enlace->setMouseTracking(true);
        enlace->installEventFilter(this);
    }
    // Sized before centring, so that CentraForm works with the size the contents need.
    adjustSize();
    CentraForm(this, nullptr);
}

// Switches a label between its plain and its hovered look. The underline doubles as the record of
// the present state, so a call that changes nothing returns before touching font, palette or
// cursor.
void AcercaDeFrm::marcaEnlace(QLabel* enlace, bool encima)
{
    QFont f = enlace->font();
    if (f.underline() == encima)
        return;
    f.setUnderline(encima);
    enlace->setFont(f);
    QPalette p = enlace->palette();
    p.setColor(QPalette::WindowText, encima ? kColorEnlace : QColor(Qt::black));
    enlace->setPalette(p);
    if (encima)
        enlace->setCursor(Qt::WhatsThisCursor); // the arrow with a question mark
    else
        enlace->unsetCursor();
}

// Receives the events of the two link labels before they do. Enter and Leave only change the look
// and still go on to the base class; a mouse release opens the link and ends there.
bool AcercaDeFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* enlace = qobject_cast<QLabel*>(objeto);
    // The cast gives null for an object that isn't a QLabel, and null matches neither label, so
    // such events fall through to the base class.
    if (enlace == LblEmail || enlace == LblWeb) {
        switch (evento->type()) {
        case QEvent::Enter:
            marcaEnlace(enlace, true);
            break;
        case QEvent::Leave:
            marcaEnlace(enlace, false);
            break;
        case QEvent::MouseButtonRelease:
            // A machine without a mail program or browser just does nothing.
            QDesktopServices::openUrl(enlace == LblEmail ? QUrl(QStringLiteral("mailto:") + Email()) : QUrl(Web()));
            // Returning true marks the release as handled, so the label itself doesn't get it.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// exec() blocks until the box is closed, so the dialog can live on the stack and is destroyed on
// return.
void MuestraAcercaDe()
{
    AcercaDeFrm acerca(QApplication::activeWindow());
    acerca.exec();
}

// Lays out the notice but leaves the two sample labels empty; showEvent fills them in.
AvisoFrm::AvisoFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AvisoFrm"));
    setWindowTitle(QStringLiteral("!!! ATENCIÓN ¡¡¡"));
    auto* texto = new QLabel(QStringLiteral(
        "Esta aplicación solo funciona con una configuración regional en la que la fecha corta muestre "
        "las cuatro cifras del año (por ejemplo dd/MM/yyyy, de modo que el 1 de enero de 1998 se vea como 01/01/1998).\n\n"
        "Así se ven ahora una fecha y un número con su configuración:"));
    texto->setWordWrap(true);
    LblFecha = new QLabel;
    LblFecha->setObjectName(QStringLiteral("LblFecha"));
    LblNumero = new QLabel;
    LblNumero->setObjectName(QStringLiteral("LblNumero"));
    auto* cierre = new QLabel(QStringLiteral("Cambie la configuración y vuelva a iniciar el programa."));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(texto);
    capa->addWidget(LblFecha);
    capa->addWidget(LblNumero);
    capa->addWidget(cierre);
    capa->addWidget(botonAceptar(this), 0, Qt::AlignRight);
    adjustSize();
    CentraForm(this, VentanaPrincipal());
}

// Writes the samples at each showing, so they follow the format in force at that moment. The year
// 2000 makes the problem plain: dd/MM/yyyy gives 01/01/2000, while dd/MM/yy gives 01/01/00. The
// number is negative, above a thousand and has decimals, so sign and separators can all be seen.
void AvisoFrm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    LblFecha->setText(QDate(2000, 1, 1).toString(Regional::FormatoFechaCorta()));
    LblNumero->setText(Formato::Numero(-1000.50, QStringLiteral("#,###.00")));
}

// Has no link labels or event filter: the contact data is one plain label of three lines, built
// from the same functions as the main About box.
AcercaDe2Frm::AcercaDe2Frm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AcercaDe2Frm"));
    setWindowTitle(QStringLiteral("Acerca de ") + AcercaDeFrm::Titulo());
    auto* titulo = new QLabel(QStringLiteral("Torvanela  -  Terminal Punto de Venta"));
    auto* contacto = new QLabel(AcercaDeFrm::Autor() + QStringLiteral("\ne-Mail: ") + AcercaDeFrm::Email()
                                + QStringLiteral("\nWeb: ") + AcercaDeFrm::Web());
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(imagenPrograma(this));
    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(contacto);
    cuerpo->addLayout(textos, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cuerpo);
    capa->addWidget(botonAceptar(this), 0, Qt::AlignRight);
    // Takes off one override cursor, such as a wait cursor set before the dialog was created; Qt
    // does nothing here if none is set.
    QApplication::restoreOverrideCursor();
    adjustSize();
    CentraForm(this, nullptr);
}
