/*
 * Vets key presses before they reach an input box, and checks or clears the texts of a screen's
 * boxes. An event filter owned by the box passes the typed characters through the rule chosen at
 * installation, then lets the event go on, swallows it with a beep, or sends a changed key in its
 * place. Boxes sharing a name are gathered into a map by index, on which the search for empty
 * boxes and the clearing both work. The focus helpers depend on a `validando` flag held by the
 * caller, which is true while the focus is being moved back.
 */
#include "core/FiltrosTeclado.h"

#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <algorithm>

namespace {
constexpr QChar Retroceso(u'\b');

// Compares with 0 to 9 directly, where QChar::isDigit would also take the digits of other scripts.
// DigitosControlCuenta relies on this when it subtracts '0' from the character code.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QChar teclaDecimal(QChar tecla, const QString& texto, bool admiteSigno)
{
    if (esDigito(tecla) || tecla == Retroceso || (admiteSigno && tecla == u'-'))
        return tecla;
    // Either key gives the regional separator: with a decimal comma, "12" and a typed "." make
    // "12,". With "12,5" already in the box both keys give the null character, which callers take
    // as a refusal.
    if (tecla == u'.' || tecla == u',') {
        const QChar separador = Regional::SeparadorDecimal();
        return texto.contains(separador) ? QChar() : separador;
    }
    return QChar();
}

// Keys that edit or move rather than type: they are never filtered.
bool esTeclaDeControl(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const QString texto = e->text();
    // Arrows carry no text, while Backspace, Tab and Enter carry a control character, so this test
    // covers both kinds. The Backspace cases in the Tecla functions therefore matter to code that
    // calls those functions directly.
    return texto.isEmpty() || texto.at(0).category() == QChar::Other_Control;
}

class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* caja, Filtro filtro) : QObject(caja), m_filtro(filtro) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (esTeclaDeControl(tecla))
            return false;
        const QString tecleado = tecla->text();
        const QString actual = TextoControl(qobject_cast<QWidget*>(objeto));
        QString resultado;
        for (QChar c : tecleado) { // one character, but an input method may send more
            // Characters already accepted from this event count as part of the text, so a decimal
            // filter refuses ",," at the second comma, as it would two separate keys. One refused
            // character drops the whole event, including what was accepted before it.
            const QChar r = filtra(c, actual + resultado);
            if (r.isNull()) {
                QApplication::beep();
                return true;
            }
            resultado += r;
        }
        // A resent key also ends here: under a decimal comma "." becomes ",", comes back as ","
        // and maps to itself. A rule whose output it would change again on the next pass would
        // make sendEvent re-enter this filter over and over.
        if (resultado == tecleado)
            return false;
        // A changed key (a "." made the regional separator) reaches the box
        // as if that key had been typed. It passes this filter unchanged.
        QKeyEvent cambiada(QEvent::KeyPress, resultado.size() == 1 ? int(resultado.at(0).unicode()) : 0,
                           tecla->modifiers(), resultado, tecla->isAutoRepeat(), tecla->count());
        // sendEvent returns after the key has been handled, so the event can live on the stack.
        // The true that follows stops the original key, which would otherwise be typed as well.
        QCoreApplication::sendEvent(objeto, &cambiada);
        return true;
    }

private:
    QChar filtra(QChar c, const QString& texto) const
    {
        switch (m_filtro) {
        case Filtro::Fecha: return TeclaFecha(c);
        case Filtro::Numero: return TeclaNumero(c);
        case Filtro::Entero: return TeclaEntero(c);
        case Filtro::Decimal: return TeclaDecimal(c, texto);
        case Filtro::DecimalSigno: return TeclaDecimalSigno(c, texto);
        }
        return QChar();
    }

    Filtro m_filtro;
};

class FiltroSeleccion : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            SeleccionaTexto(qobject_cast<QWidget*>(objeto));
        // False even after selecting, so that the control still handles its own focus event.
        return false;
    }
};

void ponTexto(QWidget* control, const QString& texto)
{
    // A combo box that cannot be edited takes no free text: it loses its selection and `texto` is
    // not used. LimpiaCampos passes an empty text, for which having no selection is the
    // equivalent.
    if (auto* l = qobject_cast<QLineEdit*>(control))
        l->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->isEditable() ? c->setCurrentText(texto) : c->setCurrentIndex(-1);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(texto);
    else if (control)
        control->setProperty("text", texto);
}

// The bounds of a control array as HayCampoVacio reads them.
std::pair<int, int> limites(const ArrayControles& controles, int desde, int hasta)
{
    // With keys 3 to 7, bounds 0 and 5 give 3 to 5. An empty array with both bounds 0 gives 0 to
    // -1, a range the caller's loop does not enter.
    const int menor = controles.isEmpty() ? 0 : controles.firstKey();
    const int mayor = controles.isEmpty() ? -1 : controles.lastKey();
    return {desde == 0 ? menor : desde, hasta == 0 ? mayor : hasta};
}
}

QChar TeclaFecha(QChar tecla)
{
    if (esDigito(tecla) || tecla == u'/' || tecla == Retroceso)
        return tecla;
    if (tecla == u'.' || tecla == u'-')
        return QChar(u'/');
    return QChar();
}

QChar TeclaNumero(QChar tecla)
{
    return esDigito(tecla) || tecla == Retroceso ? tecla : QChar();
}

QChar TeclaEntero(QChar tecla)
{
    return esDigito(tecla) || tecla == Retroceso || tecla == u'-' ? tecla : QChar();
}

QChar TeclaDecimal(QChar tecla, const QString& texto)
{
    return teclaDecimal(tecla, texto, false);
}

QChar TeclaDecimalSigno(QChar tecla, const QString& texto)
{
    return teclaDecimal(tecla, texto, true);
}

void InstalaFiltro(QWidget* caja, Filtro filtro)
{
    // A second call adds another filter instead of replacing the first, and a key must then pass
    // both.
    if (caja)
        caja->installEventFilter(new FiltroTeclas(caja, filtro));
}

void PonTextoEntero(QLineEdit* caja, const QString& texto, int limite)
{
    // The limit has to be set first, because setText cuts the text to the limit in force. With
    // `limite` 8, "1.234.567,89" raises it to 12; a later short text brings it back to 8.
    caja->setMaxLength(std::max(limite, int(texto.size())));
    caja->setText(texto);
}

void SeleccionaTexto(QWidget* control)
{
    if (auto* l = qobject_cast<QLineEdit*>(control))
        l->setSelection(0, int(l->text().size()));
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(control))
        s->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->selectAll();
}

void InstalaSeleccionaTexto(QWidget* control)
{
    if (control)
        control->installEventFilter(new FiltroSeleccion(control));
}

bool SalidaAComprobar(const QWidget* pantalla, const QEvent* evento, bool validando, const QWidget* salida)
{
    // The cast is unchecked, so `evento` must be a focus event. Qt has already named the new focus
    // widget when the box gets its focus-out, which is what makes the comparison with `salida`
    // work.
    const auto razon = static_cast<const QFocusEvent*>(evento)->reason();
    return !validando && pantalla->isVisible() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason
        && QApplication::focusWidget() != salida;
}

void DevuelveFoco(QWidget* caja, bool& validando)
{
    // With the box as context, the call is dropped if the box is destroyed first. setFocus
    // delivers the focus events before it returns, so SalidaAComprobar sees `validando` true
    // during them, and the guard then restores the earlier value.
    QTimer::singleShot(0, caja, [caja, &validando] {
        const QScopedValueRollback<bool> guarda(validando, true);
        caja->setFocus();
    });
}

ArrayControles ControlesDeArray(const QWidget* pantalla, const QString& nombre)
{
    ArrayControles controles;
    if (!pantalla)
        return controles;
    const auto hijos = pantalla->findChildren<QWidget*>(nombre);
    for (QWidget* w : hijos) {
        bool ok = false;
        // A widget without a numeric "Index" is left out. When two share an index, the one
        // inserted later replaces the other in the map.
        const int indice = w->property("Index").toInt(&ok);
        if (ok)
            controles.insert(indice, w);
    }
    return controles;
}

QString TextoControl(const QWidget* control)
{
    if (auto* l = qobject_cast<const QLineEdit*>(control))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    // Spin boxes and other widgets are read through their "text" property. A widget without one
    // gives an empty text, as a null pointer does.
    return control ? control->property("text").toString() : QString();
}

bool HayCampoVacio(const ArrayControles& controles, int& indice, int desde, int hasta)
{
    const auto [primero, ultimo] = limites(controles, desde, hasta);
    // The caller's variable is the loop counter itself, so it keeps the place where the search
    // stopped: in an array 0 to 2 with box 1 empty it ends as 1, and with none empty as 3.
    for (indice = primero; indice <= ultimo; ++indice) {
        const QWidget* caja = controles.value(indice);
        if (!caja) {
            qWarning("HayCampoVacio: falta el control de índice %d", indice);
            continue;
        }
        if (TextoControl(caja).isEmpty())
            return true;
    }
    return false;
}

bool HayCampoVacio(const QWidget* pantalla, const QString& nombre, int& indice, int desde, int hasta)
{
    return HayCampoVacio(ControlesDeArray(pantalla, nombre), indice, desde, hasta);
}

bool AvisaCampoVacio(const QList<QLineEdit*>& cajas)
{
    int vacio = 0;
    ArrayControles array;
    // Keys start at 0, so the default bounds cover the whole list. A null entry is skipped with a
    // warning, and an empty list gives false.
    for (int i = 0; i < cajas.size(); ++i)
        array.insert(i, cajas[i]);
    if (!HayCampoVacio(array, vacio))
        return false;
    MsgBox(QStringLiteral("No puede quedar ningún campo vacío."), vbInformation);
    return true;
}

void LimpiaCampos(const ArrayControles& controles)
{
    for (QWidget* caja : controles)
        ponTexto(caja, QString());
}

void LimpiaCampos(const QWidget* pantalla, const QString& nombre)
{
    LimpiaCampos(ControlesDeArray(pantalla, nombre));
}

bool EsNumerico(const QString& texto, bool admitePunto)
{
    // Looks at characters, not at the number as a whole: with admitePunto "1.2.3" passes too,
    // while a sign does not.
    for (QChar c : texto)
        if (!esDigito(c) && !(admitePunto && c == u'.'))
            return false;
    return true;
}

bool SeparadorDecimalPunto()
{
    return Regional::SeparadorDecimal() == u'.' && Regional::SeparadorMiles() == u',';
}

bool ConfiguracionRegionalCorrecta()
{
    // Day, month and year in digits, in that order, the year whole: a month
    // by name ("d MMM yyyy") reads and types dates the program cannot take.
    static const QRegularExpression diaMesAnho(QStringLiteral("^d{1,2}[^A-Za-z0-9']+M{1,2}[^A-Za-z0-9']+yyyy$"));
    const QString formato = Regional::FormatoFechaCorta().trimmed();
    // Separators are required and case matters: "d/M/yyyy" passes, while "ddMMyyyy", "dd/MM/yy"
    // and "yyyy-MM-dd" do not.
    if (!diaMesAnho.match(formato).hasMatch())
        return false;
    const QString fecha = Reloj::Hoy().toString(formato);
    return fecha.size() >= 4 && EsNumerico(fecha.right(4), false);
}

QString DigitosControlCuenta(const QString& cuenta)
{
    if (cuenta.size() < 20)
        return QString();
    // Weighted sum modulo 11 of `n` digits starting at `desde`, against the
    // last `n` of the standard weights.
    static constexpr int pesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const auto digito = [&](int desde, int n) -> int {
        int suma = 0;
        for (int i = 0; i < n; ++i) {
            const QChar c = cuenta.at(desde + i);
            if (!esDigito(c))
                return -1;
            // The weights are aligned to the right: for n = 8 they start at index 2 (4, 8, 5, 10,
            // 9, 7, 3, 6), and for n = 10 the whole table is used.
            suma += (c.unicode() - u'0') * pesos[10 - n + i];
        }
        // The remainder is 0 to 10, so d runs from 1 to 11 and its two-digit values are folded
        // into one digit. 00000001 sums to 6 and gives 5; 00000002 sums to 12, leaves 1, and the
        // resulting 10 becomes 1.
        const int d = 11 - suma % 11;
        return d == 11 ? 0 : d == 10 ? 1 : d;
    };
    // Bank and branch give the first digit, the ten account digits the second. The last position
    // read is 19, which the length test above guarantees.
    const int primero = digito(0, 8);
    const int segundo = digito(10, 10);
    if (primero < 0 || segundo < 0)
        return QString();
    return QString::number(primero) + QString::number(segundo);
}

QKeyEvent* TeclaPrevia(const QWidget* pantalla, QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return nullptr;
    // For a box inside a group, the press is answered at the box; as it travels up, the group and
    // the screen no longer match and get nullptr.
    const QWidget* foco = pantalla->focusWidget();
    if (objeto != (foco ? static_cast<const QObject*>(foco) : pantalla))
        return nullptr;
    return static_cast<QKeyEvent*>(evento);
}
