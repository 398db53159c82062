/*
 * Creates a customer from inside the checkout and hands its code back to the caller. Carga fills
 * in the provinces, today's date and a preview of the next code, which is renewed when the code
 * box gets the focus. Leaving one of the watched boxes runs Valida, which refuses a repeated code
 * or a bad date and merely warns about other repeats. BtnAceptar_Click gathers the fields for
 * GrabaNuevoCliente and writes the resulting code in TxtOb[0]. The caller tests mblnNuevo after
 * exec and then reads Codigo().
 */
#include "sales/VentasCobrarNuevoCliFrm.h"

#include "core/CajaFecha.h"
#include "core/CifrasCodigo.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/LocalidadesDatos.h"
#include "core/Medidas.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "sales/CobroClientes.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The colour marks the required boxes, and the message in BtnAceptar_Click refers to them as the
// yellow ones, so the two must change together.
const QString kAmarillo = QStringLiteral("background-color: #FFFFE6;");
const QString kConsejoLista = QStringLiteral("Para vaciar la casilla hacer doble click sobre el nombre");
constexpr int kLargoComentarios = 2000;

// The length limits what can be typed, and also cuts text set by code; ponCodigo has to allow for
// that. The column name travels in the Tag property.
QLineEdit* caja(const char* nombre, int indice, const char* columna, int largo)
{
    auto* c = new QLineEdit;
    c->setObjectName(QLatin1String(nombre));
    c->setProperty("Index", indice);
    c->setProperty("Tag", QLatin1String(columna));
    c->setMaxLength(largo);
    return c;
}

QLabel* etiqueta(const char* nombre, int indice, const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setObjectName(QLatin1String(nombre));
    l->setProperty("Index", indice);
    return l;
}

} // namespace

VentasCobrarNuevoCliFrm::VentasCobrarNuevoCliFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VentasCobrarNuevoCliFrm"));
    setWindowTitle(QStringLiteral("Crear un NUEVO CLIENTE"));

    TxtOb << caja("TxtOb", 0, "COD_CLIENTE", CifrasCodigoTercero) << caja("TxtOb", 1, "APELLIDOS", 60) << caja("TxtOb", 2, "CIF", 15)
          << caja("TxtOb", 3, "FECHA_ALTA", 10);
    for (QLineEdit* c : TxtOb)
        c->setStyleSheet(kAmarillo);
    auto* comentarios = new QPlainTextEdit;
    comentarios->setObjectName(QStringLiteral("TxtPres"));
    comentarios->setProperty("Index", 0);
    comentarios->setProperty("Tag", QStringLiteral("COMENTARIOS"));
    comentarios->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would put a tab character in the comments instead of moving on to the next
    // box.
    comentarios->setTabChangesFocus(true);
    // A QPlainTextEdit has no maximum length, so the excess is cut after the fact. Pasting 2005
    // characters sets the first 2000, which fires the signal again; that second pass finds nothing
    // over the limit and ends.
    connect(comentarios, &QPlainTextEdit::textChanged, comentarios, [comentarios] {
        if (comentarios->toPlainText().size() > kLargoComentarios)
            comentarios->setPlainText(comentarios->toPlainText().left(kLargoComentarios));
    });
    // Index 0 is a multi-line editor and the rest are line edits, so the list holds plain widgets
    // and textoPres reads them through TextoControl.
    TxtPres << comentarios << caja("TxtPres", 1, "DIRECCION", 80) << caja("TxtPres", 2, "COD_POSTAL", 5)
            << caja("TxtPres", 3, "NOMBRE", 30) << caja("TxtPres", 4, "TLFN1", 15) << caja("TxtPres", 5, "TLFN2", 15)
            << caja("TxtPres", 6, "FAX", 15) << caja("TxtPres", 7, "MAIL", 40);

    CmbLocalidad = new QComboBox;
    CmbLocalidad->setObjectName(QStringLiteral("CmbLocalidad"));
    CmbLocalidad->setProperty("Tag", QStringLiteral("LOCALIDAD"));
    // The towns are found as the user types: the list never holds them all.
    new ListaBuscada(CmbLocalidad, {QStringLiteral("LOCALIDADES"), QString(), QStringLiteral("LOCALIDAD")}, 40);
    CmbProvincia = new QComboBox;
    CmbProvincia->setObjectName(QStringLiteral("CmbProvincia"));
    CmbProvincia->setProperty("Tag", QStringLiteral("PROVINCIA"));
    for (QComboBox* c : {CmbLocalidad, CmbProvincia})
        c->setToolTip(kConsejoLista);
    BtnCmb0 = new QPushButton(QStringLiteral("N"));
    BtnCmb0->setObjectName(QStringLiteral("BtnCmb"));
    BtnCmb0->setProperty("Index", 0);
    BtnCmb0->setToolTip(QStringLiteral("Añadir un nuevo elemento"));
    // Enter in a box has to press "C&rear", the default button. Auto-default is turned off here
    // and on Cancelar so that neither takes its place when focused.
    BtnCmb0->setAutoDefault(false);
    BtnAceptar = new QPushButton(QStringLiteral("C&rear"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);

    LblOb << etiqueta("LblOb", 0, QStringLiteral("Código")) << etiqueta("LblOb", 1, QStringLiteral("Apellidos/RS"))
          << etiqueta("LblOb", 2, gstrOpcionCIF) << etiqueta("LblOb", 3, QStringLiteral("Fecha Alta"));
    Lbls << etiqueta("Lbls", 0, QStringLiteral("Localidad")) << etiqueta("Lbls", 1, QStringLiteral("Provincia"));
    for (QLabel* l : Lbls)
        l->setToolTip(kConsejoLista);
    // One caption for both phones, the dashes standing between their boxes.
    auto* telefonos = etiqueta("LblPres", 4, QStringLiteral("Teléfonos") + QString(45, QLatin1Char(' ')) + QStringLiteral("------"));

    auto* r = new QGridLayout;
    int fila = 0;
    // Puts a caption and its control in the current row and moves on to the next. A control
    // without a companion spans two columns; with one, as the town has, it leaves the third column
    // free for it.
    const auto linea = [&](QLabel* l, QWidget* w, QWidget* extra = nullptr) {
        l->setBuddy(w);
        r->addWidget(l, fila, 0);
        r->addWidget(w, fila, 1, 1, extra ? 1 : 2);
        if (extra)
            r->addWidget(extra, fila, 2);
        ++fila;
    };
    linea(LblOb[0], TxtOb[0]);
    linea(LblOb[1], TxtOb[1]);
    linea(etiqueta("LblPres", 3, QStringLiteral("Nombre")), TxtPres[3]);
    linea(LblOb[2], TxtOb[2]);
    linea(etiqueta("LblPres", 1, QStringLiteral("Dirección")), TxtPres[1]);
    linea(Lbls[0], CmbLocalidad, BtnCmb0);
    linea(etiqueta("LblPres", 2, QStringLiteral("Cód.Postal")), TxtPres[2]);
    linea(Lbls[1], CmbProvincia);
    // The phones share one row, so they are placed by hand. The caption must be added before
    // fila++ or it would fall one row below its boxes.
    auto* fonos = new QHBoxLayout;
    fonos->addWidget(TxtPres[4]);
    fonos->addWidget(SeparaEtiqueta(telefonos, TxtPres[5]));
    fonos->addWidget(TxtPres[5]);
    telefonos->setBuddy(TxtPres[4]);
    r->addWidget(telefonos, fila, 0);
    r->addLayout(fonos, fila++, 1, 1, 2);
    linea(etiqueta("LblPres", 6, QStringLiteral("Fax")), TxtPres[6]);
    linea(etiqueta("LblPres", 7, QStringLiteral("e-Mail")), TxtPres[7]);
    linea(etiqueta("LblPres", 0, QStringLiteral("Comentarios")), TxtPres[0]);
    linea(LblOb[3], TxtOb[3]);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(r);
    capa->addLayout(botones);

    // BtnCmb0 comes last although it stands beside the town, so Tab goes from the town straight to
    // the postal code.
    const QList<QWidget*> orden{TxtOb[0], TxtOb[1], TxtPres[3], TxtOb[2], TxtPres[1], CmbLocalidad, TxtPres[2],
                                CmbProvincia, TxtPres[4], TxtPres[5], TxtPres[6], TxtPres[7], TxtPres[0], TxtOb[3],
                                BtnAceptar, BtnCancelar, BtnCmb0};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    InstalaFiltro(TxtOb[0], Filtro::Numero);
    InstalaFiltro(TxtPres[2], Filtro::Numero);
    InstalaFiltro(TxtOb[3], Filtro::Fecha);
    for (QLineEdit* c : TxtOb)
        InstalaSeleccionaTexto(c);
    for (QWidget* c : TxtPres)
        InstalaSeleccionaTexto(c);
    // Only these need watching: the boxes that Valida has a check for, the code box for its
    // preview, and the two captions for the double click that empties their lists.
    for (QWidget* w : QList<QWidget*>{TxtOb[0], TxtOb[1], TxtOb[2], TxtOb[3], TxtPres[7], Lbls[0], Lbls[1]})
        w->installEventFilter(this);

    connect(BtnAceptar, &QPushButton::clicked, this, &VentasCobrarNuevoCliFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &VentasCobrarNuevoCliFrm::reject);
    connect(BtnCmb0, &QPushButton::clicked, this, [this] { BtnCmb_Click(0); });
    alMostrarPorPrimeraVez(this, [this] { Carga(); });
}

QString VentasCobrarNuevoCliFrm::Codigo() const { return TxtOb[0]->text(); }
QString VentasCobrarNuevoCliFrm::Apellidos() const { return TxtOb[1]->text(); }
QString VentasCobrarNuevoCliFrm::Nombre() const { return textoPres(3); }
QString VentasCobrarNuevoCliFrm::textoPres(int indice) const { return TextoControl(TxtPres[indice]); }

void VentasCobrarNuevoCliFrm::Carga()
{
    // Until now a focus-in on the code box was ignored, so showing the form did not ask for a code
    // before the load.
    mblnCargado = true;
    {
        CursorEspera reloj;
        LblOb[2]->setText(gstrOpcionCIF);
        // A failure here leaves the province list unfilled but the form usable, as the province is
        // not a required field.
        try {
            gclsCombos->LlenaComboSimple(*gConexion, CmbProvincia, QStringLiteral("PROVINCIAS"), QStringLiteral("PROVINCIA"));
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
        TxtOb[3]->setText(Formato::Fecha(Reloj::Hoy(), QStringLiteral("Short Date")));
    }
    MuestraCodigo();
    TxtOb[0]->setFocus();
}

// The code shown is a preview: "C&rear" takes a fresh one.
void VentasCobrarNuevoCliFrm::MuestraCodigo()
{
    // The code is asked for afresh on each call, since another till may have taken the previous
    // one in the meantime. It also replaces whatever had been typed in the box.
    ponCodigo(gclsGen2->NuevoCodigo(*gConexion, QStringLiteral("COD_CLIENTE"), QStringLiteral("CLIENTES")));
    SeleccionaTexto(TxtOb[0]);
}

// A code the box cannot show whole shows no code at all, never one cut to
// another customer's ("C&rear" refuses it, saying so).
void VentasCobrarNuevoCliFrm::ponCodigo(qint32 codigo)
{
    TxtOb[0]->setText(CodigoCabe(codigo, CifrasCodigoTercero) ? QString::number(codigo) : QString());
}

bool VentasCobrarNuevoCliFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == Lbls[0]) {
            // Both calls are needed for the town. With the index already at -1 the first changes
            // nothing, and text typed without choosing an entry would remain.
            CmbLocalidad->setCurrentIndex(-1);
            CmbLocalidad->clearEditText();
        }
        else if (objeto == Lbls[1])
            CmbProvincia->setCurrentIndex(-1);
        return false;
    }
    // mblnValidando tells a return forced by a failed check from a real entry. Without it, a
    // refused code would be replaced by a new preview before the cashier could correct it.
    if (evento->type() == QEvent::FocusIn && objeto == TxtOb[0] && mblnCargado && !mblnValidando) {
        MuestraCodigo();
        return false;
    }
    if (evento->type() != QEvent::FocusOut || mblnValidando)
        return false;
    // The message boxes opened by Valida take the focus by activating another window, so this
    // reason also keeps them from starting further checks.
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    // Leaving for Cancelar, another window or a list's popup checks nothing.
    if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason || QApplication::focusWidget() == BtnCancelar)
        return false;
    auto* caja = static_cast<QWidget*>(objeto);
    // The focus is still changing hands while this event is handled, so the return to the box
    // waits for the event loop. Passing the box as context drops the call if the box is destroyed
    // first.
    if (!Valida(caja))
        QTimer::singleShot(0, caja, [this, caja] {
            mblnValidando = true; // back in the box, not entering it afresh
            caja->setFocus();
            mblnValidando = false;
        });
    return false;
}

// The checks on leaving a box; false keeps the cashier in it. Warnings about
// a repeated surname, tax id or e-mail let the cashier go on.
bool VentasCobrarNuevoCliFrm::Valida(QWidget* caja)
{
    auto* linea = qobject_cast<QLineEdit*>(caja);
    // An empty box passes, so the cashier can move about freely; the required ones are looked at
    // in BtnAceptar_Click.
    if (!linea || linea->text().isEmpty())
        return true;
    const QString codigo = TxtOb[0]->text();
    // Leaves the code on show out of the search for repeats: with 37 in the box the condition is
    // COD_CLIENTE <> 37. Without a numeric code there is no condition and every customer is
    // compared.
    const QString otro = EsNumerico(codigo, false) && !codigo.isEmpty() ? QStringLiteral("COD_CLIENTE <> ") + codigo : QString();
    const QString clientes = QStringLiteral("CLIENTES");
    if (linea == TxtOb[0]) {
        if (gclsGen2->Busca(*gConexion, codigo, QStringLiteral("COD_CLIENTE"), clientes, true)) {
            MsgBox(QStringLiteral("Ese código ya existe."), vbInformation);
            return false;
        }
    } else if (linea == TxtOb[1]) {
        if (gclsGen2->Busca(*gConexion, linea->text(), QStringLiteral("APELLIDOS"), clientes, false, otro))
            MsgBox(QStringLiteral("Ese APELLIDO/RS ya existe."), vbInformation);
    } else if (linea == TxtOb[2]) {
        if (gclsGen2->Busca(*gConexion, linea->text(), QStringLiteral("CIF"), clientes, false, otro))
            MsgBox(QStringLiteral("Ese ") + gstrOpcionCIF + QStringLiteral(" ya existe."), vbInformation);
    } else if (linea == TxtPres[7]) {
        // Put in lower case before the search so that it is compared in the form in which
        // BtnAceptar_Click stores it.
        linea->setText(linea->text().toLower());
        if (gclsGen2->Busca(*gConexion, linea->text(), QStringLiteral("MAIL"), clientes))
            MsgBox(QStringLiteral("Ese e-mail ya existe."), vbInformation);
    } else if (linea == TxtOb[3]) {
        return CompruebaCajaFecha(linea);
    }
    return true;
}

void VentasCobrarNuevoCliFrm::BtnAceptar_Click()
{
    int vacio = 0;
    ArrayControles obligatorias;
    // Starts at 1 because the code box may be empty: the code on show is not what gets stored.
    for (int i = 1; i <= 3; ++i)
        obligatorias.insert(i, TxtOb[i]);
    if (HayCampoVacio(obligatorias, vacio, 1, 3)) {
        MsgBox(QStringLiteral("El campo ") + LblOb[vacio]->text()
                   + QStringLiteral(" está vacío. Ningún campo amarillo puede quedar vacío."),
               vbExclamation, QStringLiteral("Faltan datos"));
        // HayCampoVacio leaves the index of the empty box in vacio, which serves both for its
        // caption in the message and for the focus.
        TxtOb[vacio]->setFocus();
        return;
    }
    // Has to come before the date is read: further down *fecha is taken without asking whether it
    // holds a value.
    if (!CompruebaCajaFecha(TxtOb[3])) {
        TxtOb[3]->setFocus();
        return;
    }
    // A town still being searched for must be settled first, or the customer would be stored
    // without it.
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
        return;
    const auto fecha = LeeFechaTecleada(TxtOb[3]->text());
    NuevoCliente c;
    c.apellidos = TxtOb[1]->text();
    c.cif = TxtOb[2]->text();
    c.fechaAlta = *fecha;
    c.comentarios = textoPres(0);
    c.direccion = textoPres(1);
    c.codPostal = textoPres(2);
    c.nombre = textoPres(3);
    c.tlfn1 = textoPres(4);
    c.tlfn2 = textoPres(5);
    c.fax = textoPres(6);
    c.mail = textoPres(7).toLower();
    // Only an entry selected in the list counts. Text typed without a selection is stored as an
    // empty town, and the same goes for the province.
    c.localidad = CmbLocalidad->currentIndex() >= 0 ? CmbLocalidad->currentText() : QString();
    c.provincia = CmbProvincia->currentIndex() >= 0 ? CmbProvincia->currentText() : QString();

    qint32 intentado = 0;
    const auto codigo = GrabaNuevoCliente(c, &intentado);
    mblnValidando = true; // the code box shows what was stored or tried, not a new preview
    // On success this is the code that Codigo() returns to the checkout, so it must be in the box
    // before accept(). On failure the code that was tried is shown and the form stays open with
    // its data.
    ponCodigo(codigo ? *codigo : intentado);
    mblnValidando = false;
    if (!codigo)
        return;
    mblnNuevo = true;
    accept();
}

void VentasCobrarNuevoCliFrm::BtnCmb_Click(int Index)
{
    if (Index != 0)
        return;
    // No value means that no town was added, and the list stays as it was.
    const auto localidad = AnadeLocalidad(InputBox(QStringLiteral("¿Nombre del elemento a añadir?"), QStringLiteral("Añadir nuevo elemento")));
    if (!localidad)
        return;
    CmbLocalidad->addItem(*localidad);
    // The new town goes at the end, so with three entries after adding it is index 2. Selecting it
    // matters, since BtnAceptar_Click ignores a town that is not selected.
    CmbLocalidad->setCurrentIndex(CmbLocalidad->count() - 1);
}

void VentasCobrarNuevoCliFrm::reject()
{
    // The caller looks at this flag and not at the result of exec, so cancelling has to leave it
    // false.
    mblnNuevo = false;
    QDialog::reject();
}
