#pragma once
// The program started for a test as a shop would start it: the settings rows a
// configured shop has, then the real start-up up to the main window.
// Header only: it needs the program's own code, which the support library
// does not link.
#include "core/Arranque.h"
#include "core/InicioMDIFrm.h"
#include "platform/Ajustes.h"
#include "platform/Conexion.h"

#include <QMap>
#include <QStringList>
#include <QTest>

// A PARAMETROS row as the settings screen leaves it: flags 'N', numbers 0,
// texts empty; `valores` gives the SQL literal of any column set otherwise.
inline void LlenaParametros(Conexion& c, const QMap<QString, QString>& valores = {})
{
    const QStringList numericas{"MAXROWS", "CANTIDAD_VENTA_DEFECTO", "DEPENDIENTE_DEFECTO", "FORMA_PAGO_DEFECTO",
                                "CLIENTE_DEFECTO", "PAPEL_FILAS", "PAPEL_COL", "PAPEL_ANCHO", "PAPEL_ALTO",
                                "LINEAS_PARA_CORTE"};
    const QStringList textos{"PALABRA_CLAVE", "FORMATO_ART", "FRASE_FINAL", "FRASE_FINAL_2", "OPCION_IVA",
                             "OPCION_CIF", "OPCION_TICKET", "FRASE_PIE_FACTURA"};
    QStringList columnas, literales;
    for (const QString& col : c.Columnas(QStringLiteral("PARAMETROS"))) {
        columnas << col;
        const auto dado = valores.constFind(col.toUpper());
        literales << (dado != valores.constEnd()                    ? *dado
                      : numericas.contains(col, Qt::CaseInsensitive) ? QStringLiteral("0")
                      : textos.contains(col, Qt::CaseInsensitive)    ? QStringLiteral("Null")
                                                                     : QStringLiteral("'N'"));
    }
    c.Execute(QStringLiteral("insert into PARAMETROS (%1) values (%2)").arg(columnas.join(','), literales.join(',')));
}

// Till 1's PARAMETROS_HARD row: the ticket printer and the drawer on the ports
// given, both at 9600,N,8,1.
inline void LlenaParametrosHard(Conexion& c, const QString& impresora = QStringLiteral("LPT1"),
                                const QString& cajon = QStringLiteral("Sin Cajón"))
{
    c.Execute(QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION, PUERTO_CAJON, "
                             "PARAMETROS_PUERTO_CAJON) values (1, '%1', '9600,N,8,1', '%2', '9600,N,8,1')")
                  .arg(impresora, cajon));
}

// Runs the program's start-up on the database at `origen` (a SQLite file in
// the program folder is found there; another engine is named in the
// settings) and checks that it reaches the main window.
inline void ArrancaVentanaPrincipal(const QString& motor, const QString& origen)
{
    if (motor != QLatin1String("sqlite"))
        SaveSetting(QStringLiteral("Config"), QStringLiteral("BaseDatos"), origen);
    QCOMPARE(Main(), ResultadoArranque::Continua);
    QVERIFY(qobject_cast<InicioMDIFrm*>(VentanaPrincipal()));
}
