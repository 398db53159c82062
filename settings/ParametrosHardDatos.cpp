#include "settings/ParametrosHardDatos.h"

#include "platform/Ajustes.h"
#include "platform/Conexion.h"
#include "platform/Transaccion.h"
#include "core/FilaUnica.h"

#include <QRegularExpression>

namespace {
enum { PrimerCodigoCajon = 3, UltimoCodigoCajon = 7 };
}

const QStringList& ColumnasTxtsHard()
{
    static const QStringList columnas{"PARAMETROS_PUERTO_IMPRESION", "PARAMETROS_PUERTO_CAJON", "PARAMETROS_PUERTO_DISPLAY",
                                      "CAJON_1", "CAJON_2", "CAJON_3", "CAJON_4", "CAJON_5",
                                      "DISPLAY_1", "DISPLAY_2", "DISPLAY_3", "DISPLAY_4", "DISPLAY_5"};
    return columnas;
}

const QStringList& ColumnasPuertosHard()
{
    static const QStringList columnas{"PUERTO_IMPRESION", "PUERTO_CAJON", "PUERTO_DISPLAY"};
    return columnas;
}

ValoresParametrosHard ParametrosHardPorDefecto()
{
    ValoresParametrosHard v;
    v.numCaja = QStringLiteral("1");
    v.puertos = {QStringLiteral("COM2"), QStringLiteral("Sin Cajón"), QStringLiteral("Sin Display")};
    const QString serie = QStringLiteral("9600,N,8,1");
    v.txts = {serie, serie, serie, "27", "112", "0", "128", "128", "", "", "", "", ""};
    return v;
}

QString CompruebaParametrosHard(const ValoresParametrosHard& v, int* indice)
{
    if (v.numCaja.isEmpty()) {
        if (indice)
            *indice = 13;
        return QStringLiteral("Seleccione el Nº de Caja (terminal) de este puesto");
    }
    // Only what the box can hold: one or two digits. Anything else (a sign,
    // an exponent, letters pasted in) would become another till at start-up.
    static const QRegularExpression cifras(QStringLiteral("^[0-9]{1,2}$"));
    if (!cifras.match(v.numCaja).hasMatch()) {
        if (indice)
            *indice = 13;
        return QStringLiteral("El Nº de Caja debe ser un número entero de 0 a 99, escrito solo con cifras.");
    }
    // A stored port the list does not hold loads as no choice (and is told);
    // saving that would store no printer or drawer at all, which fails every
    // ticket or every sale's drawer. The display list is never shown.
    const char* sinElegir[] = {"Seleccione en la lista dónde está la impresora de tickets.",
                               "Seleccione en la lista dónde está el cajón (o \"Sin Cajón\")."};
    for (int lista = 0; lista < 2; ++lista)
        if (v.puertos[size_t(lista)].isEmpty()) {
            if (indice)
                *indice = IndiceListaPuerto(lista);
            return QString::fromUtf8(sinElegir[lista]);
        }
    // Each drawer code goes to the port as one byte.
    for (int i = PrimerCodigoCajon; i <= UltimoCodigoCajon; ++i) {
        const QString& codigo = v.txts[size_t(i)];
        bool ok = true;
        const int valor = codigo.isEmpty() ? 0 : codigo.toInt(&ok);
        if (!ok || valor < 0 || valor > 255) {
            if (indice)
                *indice = i;
            return QStringLiteral("Los códigos de apertura del cajón deben ser números del 0 al 255 (cada uno se envía como un carácter).");
        }
    }
    return QString();
}

QString SentenciaParametrosHard(const ValoresParametrosHard& v, bool insertar)
{
    QStringList columnas{QStringLiteral("NUM_CAJA")};
    QStringList literales{QStringLiteral("1")};
    for (int i = 0; i < 3; ++i) {
        columnas << ColumnasPuertosHard().at(i) << ColumnasTxtsHard().at(i);
        literales << TextoSQL(v.puertos[size_t(i)]) << TextoSQL(v.txts[size_t(i)]);
    }
    for (int i = 3; i < 13; ++i) {
        columnas << ColumnasTxtsHard().at(i);
        literales << TextoSQL(v.txts[size_t(i)]);
    }
    return SentenciaFilaUnica(QStringLiteral("PARAMETROS_HARD"), columnas, literales, insertar);
}

void GrabaParametrosHard(Conexion& conexion, const ValoresParametrosHard& v)
{
    Transaccion t(conexion);
    conexion.Execute(SentenciaParametrosHard(v, SinFilaUnica(conexion, QStringLiteral("PARAMETROS_HARD"))));
    if (!SaveSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), v.numCaja))
        throw ErrorBD(75, QStringLiteral("No se pudo escribir el número de caja en la configuración del equipo."));
    t.Confirma();
}
