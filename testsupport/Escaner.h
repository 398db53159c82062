#pragma once
// A barcode scanner and a person's hand at the keyboard, on a clock the test
// moves: a scan is the code's characters and Enter with no time between
// them; a hand leaves a pause before each key it types. Deterministic on a
// loaded machine, where the real clock may stretch a burst of keys. Header
// only: the rule is the program's own code.
#include "core/Escaneo.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>

inline qint64& RelojEscaner()
{
    static qint64 ms = 0;
    return ms;
}

// The scan rule times keys by the test's clock from here on.
inline void UsaRelojEscaner()
{
    FijaRelojEscaneo([] { return RelojEscaner(); });
}

// A person's pause, longer than any scanner's stall.
inline void PausaDeMano()
{
    RelojEscaner() += kSilencioMs * 2;
}

// A scan into the widget: the characters and Enter, no pause.
inline void Escanea(QWidget* w, const QString& codigo)
{
    QTest::keyClicks(w, codigo);
    QTest::keyClick(w, Qt::Key_Return);
}

// Typed by hand into the widget: a pause before each key and after the last.
inline void TecleaAMano(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        PausaDeMano();
        QTest::keyClicks(w, QString(c));
    }
    PausaDeMano();
}

// ---- Keys that carry the keyboard's time stamp, as a desktop delivers them

// What has the keyboard: a list's popup first, then the window in front
// of every other (a question, a dialog) and its focused control, else the
// focused widget.
inline QWidget* TieneElTeclado()
{
    QWidget* delante = QApplication::activePopupWidget();
    if (!delante)
        delante = QApplication::activeModalWidget();
    QWidget* foco = QApplication::focusWidget();
    if (delante && !(foco && (foco == delante || delante->isAncestorOf(foco))))
        return delante->focusWidget() ? delante->focusWidget() : delante;
    return foco;
}

inline int TeclaDe(QChar c)
{
    if (c.isDigit())
        return Qt::Key_0 + c.digitValue();
    if (c.unicode() < 128 && c.isLetter())
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    return c.unicode() < 128 ? int(c.unicode()) : int(Qt::Key_unknown);
}

// One key going down (or up) at `marca` ms of the keyboard's clock; a
// repeat is the desktop's own while a key is held.
inline void TeclaConMarca(QEvent::Type tipo, int tecla, const QString& texto, quint64 marca, bool repetida = false)
{
    QWidget* w = TieneElTeclado();
    if (!w)
        return;
    QKeyEvent e(tipo, tecla, Qt::NoModifier, texto, repetida);
    e.setTimestamp(marca);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}
inline void PulsaConMarca(int tecla, const QString& texto, quint64 marca, bool repetida = false)
{
    TeclaConMarca(QEvent::KeyPress, tecla, texto, marca, repetida);
}
inline void SueltaConMarca(int tecla, const QString& texto, quint64 marca, bool repetida = false)
{
    TeclaConMarca(QEvent::KeyRelease, tecla, texto, marca, repetida);
}

// Text an input method composed, into what has the keyboard.
inline void ComponeTexto(const QString& texto)
{
    if (QWidget* w = TieneElTeclado()) {
        QInputMethodEvent e;
        e.setCommitString(texto);
        QApplication::sendEvent(w, &e);
    }
}

// A scanner whose keys carry the keyboard's stamps: each character pressed
// and let go `pasoMs` after the one before, then Enter; optionally one stall:
// `paronMs` from the character at `paronEn` to the next. The keyboard's clock moves
// on with every code, a person's pause between codes.
struct EscanerConMarcas {
    int pasoMs = 3;
    int paronEn = -1;
    int paronMs = 0;
    quint64 marca = 1000000;
    // Between two lumps of its keys the program gets on with its work (a
    // loaded machine); -1: all at once.
    int tandaEn = -1;
    int tandaMs = 0;

    // The X client library marks as a repeat a key let go and pressed again
    // within one millisecond (both events), as a fast scanner types "00".
    void operator()(const QString& codigo)
    {
        marca += kSilencioMs * 2;
        bool repetida = false;
        for (int i = 0; i <= codigo.size(); ++i) {
            const bool intro = i == codigo.size();
            const int tecla = intro ? int(Qt::Key_Return) : TeclaDe(codigo.at(i));
            const QString texto = intro ? QStringLiteral("\r") : QString(codigo.at(i));
            const bool otraIgual = pasoMs == 0 && i != paronEn && i + 1 < codigo.size() && codigo.at(i + 1) == codigo.at(i);
            PulsaConMarca(tecla, texto, marca, repetida);
            SueltaConMarca(tecla, texto, marca, otraIgual);
            repetida = otraIgual;
            marca += i == paronEn ? paronMs : pasoMs;
            if (i == tandaEn)
                QTest::qWait(tandaMs);
        }
    }
};
