/*
 * Reads key events and input method text as the characters a scanner sent, and sorts widgets by
 * whether typing goes into them as text. A dead key can arrive as its own key event or already
 * merged into a letter, so CaracterDe and ComoTecleado bring both forms to the same signs: ^ then
 * A, or a composed Â, both read as ^A. The functions keep no state between calls.
 */
#include "core/EscaneoTeclas.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QLineEdit* CajaDeTexto(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l;
    // In a combo that is not editable a character picks an item instead of being written, so it
    // has no box.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
        return c->lineEdit();
    return nullptr;
}

// Wider than CajaDeTexto: spin boxes and multi-line editors give true here yet nullptr there, so
// true does not promise a box.
bool EscribeTexto(QWidget* w)
{
    return CajaDeTexto(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
           || qobject_cast<QTextEdit*>(w);
}

bool EsModificador(int tecla)
{
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool EsIntro(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

namespace {

// The character of a dead key, which under a Spanish layout a scanner types
// for these signs of a code.
QString caracterMuerto(int tecla)
{
    switch (tecla) {
    case Qt::Key_Dead_Circumflex: return QStringLiteral("^");
    case Qt::Key_Dead_Grave: return QStringLiteral("`");
    case Qt::Key_Dead_Acute: return QStringLiteral("´");
    case Qt::Key_Dead_Diaeresis: return QStringLiteral("¨");
    case Qt::Key_Dead_Tilde: return QStringLiteral("~");
    default: return {};
    }
}

// The spacing sign of a dead key's combining mark, or empty.
QString signoDe(QChar marca)
{
    switch (marca.unicode()) {
    case 0x0300: return QStringLiteral("`");
    case 0x0301: return QStringLiteral("´");
    case 0x0302: return QStringLiteral("^");
    case 0x0308: return QStringLiteral("¨");
    default: return {};
    }
}

} // namespace

QString CaracterDe(const QKeyEvent* tecla)
{
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Asked before text(), which is usually empty for a dead key.
    if (const QString muerto = caracterMuerto(tecla->key()); !muerto.isEmpty())
        return muerto;
    const QString texto = tecla->text();
    // Control characters such as those of Enter, Backspace or Esc are not printable and give an
    // empty string.
    return !texto.isEmpty() && (texto.at(0).isPrint() || texto.at(0) == QLatin1Char(' ')) ? texto : QString();
}

QString ComoTecleado(const QString& compuesto)
{
    static const QString superindices = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString r;
    for (QChar c : compuesto) {
        // Superscripts have no canonical decomposition, hence the table above, where a digit's
        // position is its value: ² gives ^2.
        const QString partes = c.decompositionTag() == QChar::Canonical ? c.decomposition() : QString();
        // The sign goes first, as its key was pressed before the letter; ñ, whose mark signoDe
        // does not list, stays whole.
        if (const qsizetype cifra = superindices.indexOf(c); cifra >= 0)
            r += QLatin1Char('^') + QString::number(cifra);
        else if (partes.size() == 2 && !signoDe(partes.at(1)).isEmpty())
            r += signoDe(partes.at(1)) + partes.at(0);
        else
            r += c;
    }
    return r;
}
