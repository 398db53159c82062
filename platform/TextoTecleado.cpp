/*
 * Cleans control characters out of what the user types or pastes. One event filter on the
 * application waits for Polish, which Qt sends to a widget before it is first shown, and connects
 * each QLineEdit or QPlainTextEdit to a handler. The handler passes the text through SinControles
 * and, if that changed it, writes it back and restores the cursor.
 */
#include "TextoTecleado.h"

#include "Mensajes.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace {

bool esSaltoOTabulador(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t';
}

// Whether the text holds a control character that no box takes.
bool llevaOtrosControles(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control && !esSaltoOTabulador(c); });
}

} // namespace

QString SinControles(const QString& texto, bool varias)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (esSaltoOTabulador(c)) {
            if (varias)
                limpio += c;
            else if (!(c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n'))
                limpio += u' '; // CR LF is one break, one space
        } else if (c.category() != QChar::Other_Control) {
            limpio += c;
        }
    }
    return limpio;
}

namespace {

const QString kSinControles = QStringLiteral("No se admiten caracteres de control en el texto: se han quitado.");

// Connects each text box, the first time it is shown, to the clean-up of
// what the user types or pastes into it.
class RechazoControles : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The property marks a box already connected, so a second Polish does not make it clean
        // and warn twice.
        if (evento->type() != QEvent::Polish || objeto->property("sinControles").toBool())
            return false;
        if (auto* linea = qobject_cast<QLineEdit*>(objeto)) {
            linea->setProperty("sinControles", true);
            // textEdited is not emitted by setText, so neither the program's own texts nor the
            // correction below come in here.
            connect(linea, &QLineEdit::textEdited, linea, [linea](const QString& texto) {
                const QString limpio = SinControles(texto);
                if (limpio == texto)
                    return;
                // Takes the removed characters as standing before the cursor, as after a paste:
                // four characters with one escape leave the cursor at 4 - 1 = 3.
                const int cursor = linea->cursorPosition() - int(texto.size() - limpio.size());
                linea->setText(limpio);
                linea->setCursorPosition(std::max(0, cursor));
                // A pasted address or list is whole on its one line: that needs no word.
                if (llevaOtrosControles(texto))
                    MsgBox(kSinControles, vbExclamation);
            });
        } else if (auto* lineas = qobject_cast<QPlainTextEdit*>(objeto)) {
            lineas->setProperty("sinControles", true);
            connect(lineas, &QPlainTextEdit::textChanged, lineas, [lineas] {
                // textChanged also fires for setPlainText, so the focus is what tells the user's
                // changes from the program's.
                if (!lineas->hasFocus())
                    return; // set by code
                const QString texto = lineas->toPlainText();
                const QString limpio = SinControles(texto, true);
                // With several lines characters are only dropped, never replaced, so an equal size
                // means an equal text.
                if (limpio.size() == texto.size())
                    return;
                const int cursor = lineas->textCursor().position() - int(texto.size() - limpio.size());
                // Fires textChanged again; that inner call finds the text clean and returns. It
                // also sends the cursor to the start, hence the lines below.
                lineas->setPlainText(limpio);
                QTextCursor c = lineas->textCursor();
                c.setPosition(std::clamp(cursor, 0, int(limpio.size())));
                lineas->setTextCursor(c);
                MsgBox(kSinControles, vbExclamation);
            });
        }
        return false;
    }
};

} // namespace

void InstalaRechazoControles()
{
    static RechazoControles* filtro = nullptr;
    if (filtro || !qApp)
        return;
    // The application object owns the filter.
    filtro = new RechazoControles(qApp);
    qApp->installEventFilter(filtro);
}
