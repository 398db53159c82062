#pragma once
// A barcode scanner and a person's hand at the keyboard, on a clock the test
// moves: a scan is the code's characters and Enter with no time between
// them; a hand leaves a pause before each key it types. Deterministic on a
// loaded machine, where the real clock may stretch a burst of keys. Header
// only: the rule is the program's own code.
#include "core/Escaneo.h"

#include <QApplication>
#include <QTest>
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
    RelojEscaner() += kParonMs * 2;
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
