#pragma once
// A shop for the maintenance-screen tests: a fresh database on the row's
// engine behind gConexion, the two support libraries loaded from the build's
// program folder, scripted message boxes, and helpers that work a screen
// with real keys.
#include "core/ConfiguracionAplicacion.h"
#include "core/ObjetosSoporte.h"
#include "masterdata/MantenimientoFrm.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "testsupport/BaseProgramaPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// The libraries are plugins of the build's program folder; they are loaded
// once, before a test points the program folder at its own.
inline bool CargaBibliotecas()
{
    const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
    if (antes.isEmpty())
        qputenv("TORVANELA_PROGRAMA",
                QFile::encodeName(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../programa")).absolutePath() + QLatin1Char('/')));
    const bool hay = Teln() && Gen2() && Combos();
    qputenv("TORVANELA_PROGRAMA", antes);
    return hay;
}

struct Tienda : BaseProgramaPrueba {
    GuionMensajes guion;
    explicit Tienda(const QString& motor) : BaseProgramaPrueba(motor)
    {
        ReiniciaConfiguracion();
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        // The short date a configured shop has (start-up insists on it).
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
    }
    ~Tienda()
    {
        Reloj::Fija(QDateTime());
        ReiniciaConfiguracion();
    }
    static void ejecuta(const QString& sql) { gConexion->Execute(sql); }
    static QVariant valor(const QString& sql)
    {
        Recordset rs(sql, *gConexion);
        return rs.Eof() ? QVariant() : rs.Campo(0);
    }
    static int cuenta(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1"))
    {
        return valor(QStringLiteral("select count(*) from %1 where %2").arg(tabla, condicion)).toInt();
    }
};

inline bool Muestra(QWidget& w)
{
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

// A key as the user presses it, to whatever has the focus, or to the list
// of suggestions open below a box, which takes the keys while it shows.
inline void Tecla(QWidget& w, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget* foco = QApplication::activePopupWidget();
    if (!foco)
        foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : &w, Qt::Key(tecla), mod);
}

// Types into the focused box, accented letters included.
inline void Escribe(const QString& texto)
{
    QWidget* w = QApplication::focusWidget();
    for (QChar ch : texto) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Moves the focus to the box of a column, as a click would, and types there
// over what it holds.
inline void EscribeEn(MantenimientoFrm& w, const QString& columna, const QString& texto)
{
    QWidget* c = w.control(columna);
    QVERIFY2(c, qPrintable(columna));
    c->setFocus(Qt::MouseFocusReason);
    if (auto* linea = qobject_cast<QLineEdit*>(c))
        linea->selectAll();
    else if (auto* lineas = qobject_cast<QPlainTextEdit*>(c))
        lineas->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    Escribe(texto);
}

inline QString Estado(MantenimientoFrm& w) { return w.findChild<QLabel*>(QStringLiteral("LblDatos"))->text(); }
