/*
 * Builds the setting a till test runs in and gives the test the means to fill it and read it back.
 * Building a CajaPrueba resets the program's global settings and seeds VAT types, payment methods
 * and a shop assistant. The insert helpers then add rows through the test's own connection, the
 * code under test runs, and valor(), cuenta() and impreso() fetch what it stored or printed.
 * Settings, clock and gConexion belong to the whole process, so one object must be gone before the
 * next is made. The lists at the end are the texts that output is compared with.
 */
#pragma once
// A shop's database for the till tests: a fresh schema on one engine, the
// program's connection on it, print settings to a text file, and helpers that
// put tickets and closings in with plain SQL.
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "platform/Dialecto.h"
#include "platform/ErrorBD.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/Entorno.h"
#include "core/TextoImpresion.h"

#include <QFile>
#include <QTest>
#include <memory>

// A closing's row from plain figures.
inline FilaCierre FilaDeCierre(int cod, const QString& descripcion, double apertura, double cobros, double pagos, double total,
                               double caja)
{
    // The braces fill FilaCierre by position. The total is taken as given, not worked out from the
    // other figures, so the caller must pass one that fits: 150 + 30.5 - 5.25 = 175.25.
    return {cod, descripcion, Importe::DeDouble(apertura), Importe::DeDouble(cobros), Importe::DeDouble(pagos),
            Importe::DeDouble(total), Importe::DeDouble(caja)};
}

struct CajaPrueba : BaseProgramaPrueba {
    explicit CajaPrueba(const QString& motor)
        : BaseProgramaPrueba(motor)
    {
        // Stays ahead of the assignments below, which a later reset would undo.
        ReiniciaConfiguracion();
        Err::Clear();
        // Pins the short date so that printed dates read 07/03/2026, as the sample texts expect,
        // whatever the machine's regional settings.
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        gbytNumCaja = 1;
        gstrOpcionTicket = QStringLiteral("Factura Simplificada");
        gstrOpcionCIF = QStringLiteral("CIF");
        gstrOpcionIVA = QStringLiteral("IVA");
        gblnSeparacionArt = true;
        gintLineasParaCorte = 3;
        gintTamanoFuenteUSB = 7;
        // Sends printing to the file that impreso() reads. A test that wants the page printer sets
        // another port after this.
        gstrPuertoImpresion = archivo();

        sql("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)");
        sql("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Superreducido', 4, 0.5)");
        // An UPDATE, because the row of assistant 1 is expected to be there already; ticket()
        // sells under that code.
        sql("UPDATE DEPENDIENTES SET NOMBRE = 'ANA', FECHA_ALTA = %1 WHERE COD_DEPENDIENTE = 1",
            d().Fecha(QDate(2026, 1, 1)));
        sql("UPDATE FORMAS_PAGO SET DESCRIPCION = 'Efectivo' WHERE COD_FORMA_PAGO = 1");
        sql("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (3, 'Tarjeta')");
        // The doubled quote stores one apostrophe: Cheque d'Or. This method has the highest code
        // but the first name in the alphabet, so a list ordered by code and one ordered by name
        // come out differently.
        sql("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (4, 'Cheque d''Or')");
    }
    ~CajaPrueba()
    {
        // Runs before the base class is destroyed, so the program's connection is closed while the
        // test database still exists.
        gConexion.reset();
        Reloj::Fija(QDateTime());
    }

    const Dialecto& d() { return bd.conexion().dialecto(); }
    QString archivo() const { return entorno.carpeta() + QStringLiteral("Impresion.txt"); }
    QByteArray impreso() const
    {
        QFile f(archivo());
        // Empty when the file cannot be opened, which includes a test where nothing was printed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void sql(const char* texto, const QString& a1 = QString())
    {
        const QString s = QString::fromUtf8(texto);
        // A null a1 leaves the text untouched, since arg() warns when there is no marker to
        // replace. An empty string that is not null is still put in.
        bd.conexion().Execute(a1.isNull() ? s : s.arg(a1));
    }
    QVariant valor(const QString& consulta)
    {
        Recordset rs(consulta, bd.conexion());
        // First column of the first row, or an invalid QVariant when the query finds none;
        // cuenta() turns that into 0, so there a missing row and a stored 0 look alike.
        return rs.Eof() ? QVariant() : rs.Campo(0);
    }
    int cuenta(const QString& consulta) { return valor(consulta).toInt(); }

    void empresa(bool conCorreo = true)
    {
        // The address carries its own quotes because %1 must also be able to become a bare NULL.
        // EmpresaEjemplo() has the e-mail line, so it matches the default call.
        bd.conexion().Execute(QStringLiteral(
            "INSERT INTO DATOS_EMPRESA (NOMBRE, DIRECCION, LOCALIDAD, COD_POSTAL, PROVINCIA, CIF, TLFN, EMAIL, WEB) "
            "VALUES ('PAPELERÍA EL SOL', 'C/ Mayor, 1', 'Villanueva', '28001', 'Madrid', 'B12345678', '912345678', %1, NULL)")
                                  .arg(conCorreo ? QStringLiteral("'sol@example.com'") : QStringLiteral("NULL")));
    }

    void articulo(const QString& cod, const QString& desc, int iva)
    {
        // Each arg() replaces the lowest markers left: the two texts take %1 and %2 together, then
        // the VAT code %3 and the date %4.
        bd.conexion().Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, "
                                             "STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) VALUES ('%1', '%2', 1, 0, 0, 0, %3, 'N', %4)")
                                  .arg(cod, desc).arg(iva).arg(d().Fecha(QDate(2026, 1, 1))));
    }

    // A negative `pagado` means paid in full: ticket(1, 2, 1, 20) stores 20.00 both as total and
    // as paid. The letter P has two meanings: as `tipo` the closing counts the ticket as a
    // pay-out, as `estado` it is still pending. ANHO is 2026 whatever `fecha` says.
    void ticket(int caja, int num, int formaPago, double total, const char* tipo = "C", const char* estado = "P",
                double pagado = -1, const QDateTime& fecha = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)))
    {
        bd.conexion().Execute(
            QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                           "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                           "VALUES (2026, %1, %2, %3, 'Venta', 1, %4, 1, %5, %6, 0, '%7', '%8')")
                .arg(caja).arg(num).arg(d().FechaHora(fecha)).arg(formaPago)
                .arg(QString::number(total, 'f', 2), QString::number(pagado < 0 ? total : pagado, 'f', 2),
                     QString::fromLatin1(tipo), QString::fromLatin1(estado)));
    }

    // Year 2026 and till 1 are fixed, so lines belong to tickets of that till. `total` is stored
    // as given, not summed from `importe` and `iva`. It comes before `dto` here but after it in
    // the INSERT, hence the order of the arg() values.
    void linea(int num, const QString& cod, const QString& desc, int cantidad, double importe, double iva, double total,
               double dto = 0)
    {
        bd.conexion().Execute(
            QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, "
                           "IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                           "VALUES (2026, 1, %1, '%2', '%3', %4, %5, %6, 0, %7, %8, 0)")
                .arg(num).arg(cod, desc).arg(cantidad)
                .arg(QString::number(importe, 'f', 4), QString::number(iva, 'f', 4), QString::number(dto, 'f', 2),
                     QString::number(total, 'f', 2)));
    }

    // Inserts a row and replaces none, so call it once per till and before opening the float
    // screen, which makes its own row when it finds none.
    void apertura(int caja, double importe)
    {
        bd.conexion().Execute(QStringLiteral("INSERT INTO APERTURA (NUM_CAJA, APERTURA) VALUES (%1, %2)")
                                  .arg(caja).arg(QString::number(importe, 'f', 2)));
    }
};

// The bytes of a text document as the ticket printer gets them.
inline QByteArray LineasImpresora(const QStringList& lineas, int lineasCorte)
{
    QByteArray r;
    for (const QString& l : lineas) {
        const bool pago = l.startsWith(QLatin1String("Forma de Pago: "));
        // Latin-1 gives an accented letter one byte. Lines end in CR CR LF except the payment
        // method's, which ends in CR LF.
        r += l.toLatin1() + (pago ? "\r\n" : "\r\r\n");
    }
    // Blank lines after the text: "Caja: 01" with lineasCorte 1 gives "Caja: 01\r\r\n\r\r\n". Zero
    // adds none.
    for (int i = 0; i < lineasCorte; ++i)
        r += "\r\r\n";
    return r;
}

// The closing report's blocks for two payment methods: cash (opening 100,00,
// in 250,50, out 50,50, expected 300,00, counted 295,00) and card (in 100,00,
// counted 100,50), in that order.
inline const QStringList BloquesCierreEjemplo{
    "Efectivo",
    "   COBROS ----- PAGOS -----  APERTURA",
    "   250,50       50,50          100,00",
    "",
    "    TOTAL -----  CAJA ----- DESCUADRE",
    "   300,00      295,00            5,00",
    "----------------------------------------",
    "Tarjeta",
    "   COBROS ----- PAGOS -----  APERTURA",
    "   100,00        0,00            0,00",
    "",
    "    TOTAL -----  CAJA ----- DESCUADRE",
    "   100,00      100,50           -0,50",
    "----------------------------------------",
};

// The shop's heading on every ticket, under the shop name given (the database
// holds it with its accent, the text tests without).
inline QStringList EmpresaEjemplo(const QString& nombre)
{
    // Mirrors the row written by empresa(), so the two change together. The last entry is a single
    // space, not an empty string.
    return QStringList{
        nombre,
        "C/ Mayor, 1",
        "Villanueva - 28001 - Madrid",
        "CIF  : B12345678     TLFN : 912345678",
        "e-mail: sol@example.com",
        "----------------------------------------",
        " ",
    };
}

// The heading of ticket 57 of till 1, sold on 07/03/2026 at 14:05:09.
inline const QStringList CabeceraTicket57{
    "Factura Simplificada 57",
    " ",
    "07/03/2026 14:05:09 - Albaran: 157",
    "Caja: 01",
    " ",
};
