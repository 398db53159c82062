#pragma once
// What the tests' helper processes share: the build's program folder, where
// the plugins are, and the settings every helper starts with.
#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

// The build's program folder seen from the tests' own folder; ends in "/".
inline QString CarpetaProgramaCompilada()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../programa")).absolutePath() + QLatin1Char('/');
}

// A helper's start: the build's program folder unless one was given, every
// message box written to standard error and answered OK (and kept in
// `mensajes` when given), the separators ',' and '.', the clock at `ahora`.
inline void PreparaHijo(const QDateTime& ahora, QStringList* mensajes = nullptr)
{
    if (qEnvironmentVariableIsEmpty("TORVANELA_PROGRAMA"))
        qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaProgramaCompilada()));
    InstalaRespuestas([mensajes](const QString& texto, int, const QString&) {
        if (mensajes)
            *mensajes << texto;
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(vbOK);
    });
    Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
    Reloj::Fija(ahora);
}

// Says "FASE <numero>" and waits there for good, to be killed.
[[noreturn]] inline void EsperaMuerteEnFase(qint32 numero)
{
    std::printf("FASE %d\n", numero);
    std::fflush(stdout);
    for (;;)
        pause();
}
