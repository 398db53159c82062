#pragma once
// Typing into the program's boxes as a cashier does, from the keyboard.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

// The widget with the focus, and keys sent to it wherever it is.
inline QWidget* foco() { return QApplication::focusWidget(); }
inline void teclea(const QString& texto) { QTest::keyClicks(foco(), texto); }
inline void pulsa(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(foco(), tecla, mod); }

// Types the text key by key into the widget, accented letters included
// (QTest::keyClicks takes ASCII only): a letter beyond ASCII goes as the text
// of an unnamed key, as a keyboard layout delivers it. A line break goes in
// as pasted, since Enter moves to the next box on the program's screens.
inline void Teclea(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        if (ch == QLatin1Char('\n') && qobject_cast<QPlainTextEdit*>(w))
            qobject_cast<QPlainTextEdit*>(w)->insertPlainText(QString(ch));
        else if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Replaces what a box holds by the text: focus, the whole text selected and
// deleted, then the keys. An empty text leaves the box empty.
inline void escribe(QWidget* caja, const QString& texto)
{
    caja->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(caja))
        l->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caja))
        p->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    Teclea(caja, texto);
}

// Types the text into a list found as the user types, over what it shows,
// and picks the first name it offers as the user does: the arrow down and
// Enter in the suggestions open below the box.
inline void eligeEnLista(QComboBox* lista, const QString& texto)
{
    lista->setFocus(Qt::MouseFocusReason);
    lista->lineEdit()->selectAll();
    QTest::keyClick(foco(), Qt::Key_Delete);
    Teclea(foco(), texto);
    for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Return}) {
        QWidget* sugerencias = QApplication::activePopupWidget();
        QTest::keyClick(sugerencias ? sugerencias : foco(), tecla);
    }
}
