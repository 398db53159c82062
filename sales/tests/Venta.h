#pragma once
// A shop for the sale tests: a program folder of its own, a fresh database on
// the row's engine behind gConexion, this till 1, a fixed clock and a few
// articles with their VAT types.
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/ObjetosSoporte.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "sales/VentasFrm.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProcesoHijo.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

// The next-number library is a plugin of the build's program folder; it is
// loaded once, before a test points the program folder at its own.
inline bool CargaBibliotecaCodigos()
{
    const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
    if (antes.isEmpty())
        qputenv("TORVANELA_PROGRAMA",
                QFile::encodeName(CarpetaProgramaCompilada()));
    const bool hay = Gen2() != nullptr;
    qputenv("TORVANELA_PROGRAMA", antes);
    return hay;
}

// The sale screen's entry box of that index (0 the code, 3 the quantity).
inline QLineEdit* caja(VentasFrm& w, int indice)
{
    for (QLineEdit* c : w.findChild<QGroupBox*>("FraCab")->findChildren<QLineEdit*>("TxtOb"))
        if (c->property("Index").toInt() == indice)
            return c;
    return nullptr;
}

// The lines stored, as "ticket:codexquantity", in ticket and entry order.
inline QString LineasGrabadas(const QString& donde = QStringLiteral("1 = 1"))
{
    QStringList r;
    Recordset rs(QStringLiteral("select NUM_TICKET, COD_ARTICULO, CANTIDAD from TICKETS_ARTICULOS where %1 "
                                "order by NUM_TICKET, ORDEN")
                     .arg(donde),
                 *gConexion);
    for (; !rs.Eof(); rs.MoveNext())
        r << QStringLiteral("%1:%2x%3").arg(rs.Campo(0).toInt()).arg(rs.Campo(1).toString()).arg(rs.Campo(2).toInt());
    return r.join(QLatin1Char(' '));
}

struct Tienda : BaseProgramaPrueba {
    explicit Tienda(const QString& motor)
        : BaseProgramaPrueba(motor)
    {
        ReiniciaConfiguracion();
        gbytNumCaja = 1;
        gintCantidadVentaDefecto = 1;
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        for (const char* sql : {
                 "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)",
                 "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Sin recargo', 21, 0)",
                 "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (3, 'Reducido', 10, 0)",
             })
            gConexion->Execute(QString::fromUtf8(sql));
    }
    ~Tienda()
    {
        gConexion.reset();
        Reloj::Fija(QDateTime());
        ReiniciaConfiguracion();
    }

    void articulo(const QString& codigo, const QString& descripcion, double precio, int stock, int minimo = 0,
                  int codIva = 1, double dto = 0, const QString& baja = QStringLiteral("N"))
    {
        gConexion->Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, "
                                          "STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) VALUES ('%1', '%2', %3, %4, %5, %6, %7, '%8', %9)")
                               .arg(QString(codigo).replace('\'', "''"), QString(descripcion).replace('\'', "''"))
                               .arg(precio, 0, 'f', 2)
                               .arg(dto, 0, 'f', 2)
                               .arg(stock)
                               .arg(minimo)
                               .arg(codIva)
                               .arg(baja, gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
    }

    // The first column of the first row of a query.
    static QVariant valor(const QString& sql)
    {
        Recordset rs(sql, *gConexion);
        return rs.Eof() ? QVariant() : rs.Campo(0);
    }
    static int stock(const QString& codigo)
    {
        return valor(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = '%1'").arg(QString(codigo).replace('\'', "''"))).toInt();
    }
    static int cuenta(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1"))
    {
        return valor(QStringLiteral("select count(*) from %1 where %2").arg(tabla, condicion)).toInt();
    }
    // A ticket row of this till as checkout or a crash leaves it.
    static void ticket(int anho, int numero, const QString& descripcion = QStringLiteral("EN GENERACION"))
    {
        gConexion->Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                          "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                          "VALUES (%1, %2, %3, %4, '%5', 0, 1, 1, 0, 0, 0, 'C', 'P')")
                               .arg(anho)
                               .arg(gbytNumCaja)
                               .arg(numero)
                               .arg(gConexion->dialecto().Fecha(QDate(anho, 12, 31)), descripcion));
    }
    // A line already taken out of stock, as a committed sale line is.
    static void linea(int anho, int numero, const QString& codigo, int cantidad, int orden)
    {
        gConexion->Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                          "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                          "VALUES (%1, %2, %3, '%4', 'x', %5, 1, 0.21, 0, 0, 1.21, %6)")
                               .arg(anho)
                               .arg(gbytNumCaja)
                               .arg(numero)
                               .arg(codigo)
                               .arg(cantidad)
                               .arg(orden));
        gConexion->Execute(QStringLiteral("UPDATE ARTICULOS SET STOCK = STOCK - %1 WHERE COD_ARTICULO = '%2'").arg(cantidad).arg(codigo));
    }
    // Makes every stock move of article `codigo` fail in the database itself.
    static void bloqueaStock(const QString& motor, const QString& codigo)
    {
        fallaAlEscribir(*gConexion, motor, QStringLiteral("ARTICULOS"), QStringLiteral("UPDATE OF STOCK"),
                        QStringLiteral("stock bloqueado"), QStringLiteral("OLD.COD_ARTICULO = '%1'").arg(codigo));
    }
};
