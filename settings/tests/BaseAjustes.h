#pragma once
// What the settings and company-data tests share: a program folder of their
// own, scripted message boxes, a fresh database on the row's engine with
// gConexion open on it, and a driver for modal dialogs that start exec().
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/ObjetosSoporte.h"
#include "libs/tests/Plugins.h"
#include "testsupport/Entorno.h"
#include "testsupport/Teclado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class BaseAjustes {
public:
    explicit BaseAjustes(const QString& motor)
    {
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno.carpeta());
        CreaEsquema(bd->conexion());
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd->origen());
    }
    ~BaseAjustes()
    {
        gConexion.reset();
        ReiniciaConfiguracion();
    }
    Conexion& c() { return bd->conexion(); }
    // The rows of a query, each value as the text the screens would show.
    QList<QVariantList> filas(const QString& sql)
    {
        QList<QVariantList> r;
        for (const auto& f : c().Consulta(sql).filas)
            r << QVariantList(f.begin(), f.end());
        return r;
    }

    EntornoPrueba entorno;
    GuionMensajes guion;
    std::unique_ptr<BaseDatosPrueba> bd;
};

// The list filler is a plugin of the build's program folder: create the
// program's one object from there before a test moves the program folder.
inline bool PreparaListas()
{
    const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
    qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaBibliotecas()));
    const bool ok = Combos() != nullptr;
    qputenv("TORVANELA_PROGRAMA", antes);
    return ok;
}

// Acts on each modal dialog once, as it opens (exec() does not return to the
// test until the dialog closes): the action given for its objectName runs,
// or the dialog is closed unanswered. Records the names in order.
class ConductorModales {
public:
    using Accion = std::function<void(QDialog*)>;
    ConductorModales()
    {
        m_reloj.setInterval(5);
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { mira(); });
        m_reloj.start();
    }
    void al(const QString& nombre, Accion accion) { m_acciones.insert(nombre, std::move(accion)); }
    QStringList abiertos;

private:
    void mira()
    {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == m_ultimo || m_ocupado)
            return;
        m_ultimo = d;
        abiertos << (d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName());
        m_ocupado = true;
        if (const Accion a = m_acciones.value(d->objectName()))
            a(d);
        else
            d->reject();
        m_ocupado = false;
    }
    QTimer m_reloj;
    QMap<QString, Accion> m_acciones;
    QPointer<QDialog> m_ultimo;
    bool m_ocupado = false;
};

// The control `nombre` with dynamic property Index `indice` (or the only one).
template <class T>
T* Control(const QWidget* pantalla, const char* nombre, int indice = -1)
{
    for (T* w : pantalla->findChildren<T*>(QLatin1String(nombre)))
        if (indice < 0 || w->property("Index").toInt() == indice)
            return w;
    return nullptr;
}

// Presses a button from the keyboard: focus, then the space bar.
inline void Pulsa(QAbstractButton* boton)
{
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
}
