#include "platform/ErrorFichero.h"
#include "platform/Regional.h"
#include "platform/TextoTecleado.h"
#include "masterdata/ClientesFrm.h"
#include "masterdata/tests/Mantenimiento.h"
#include "settings/ExportarDatos.h"
#include "settings/ExportarFrm.h"
#include "settings/FicheroTraspaso.h"
#include "settings/ImportarDatos.h"
#include "settings/tests/BaseAjustes.h"
#include "testsupport/SesionCortada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

QByteArray leeFichero(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// Three articles: one with a time in its date, one with no purchase price,
// texts with an apostrophe and accents.
void llenaArticulos(Conexion& c)
{
    const Dialecto& d = c.dialecto();
    c.Execute("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)");
    const QString ins = QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, "
                                       "DTO, STOCK, STOCK_MIN, COD_IVA, FECHA_ALTA) values ");
    c.Execute(ins + "('A1', 'Tornillo', 0.1, 12.5, 0, 10, 1, 1, " + d.Fecha(QDate(2025, 3, 7)) + ")");
    c.Execute(ins + "('A2', 'Clavo de O''Neil', Null, 4.5, 2.5, 3, 0, 1, " +
              d.FechaHora(QDateTime(QDate(2025, 3, 8), QTime(10, 30))) + ")");
    c.Execute(ins + "('A3', 'Ñandú', 1000.25, 1234, 0, -2, 0, 1, " + d.Fecha(QDate(2024, 12, 31)) + ")");
}

void escribeAnterior(const QString& ruta)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("anterior\r\n");
}

// The fields of a table as the import offers them, in the order given.
QList<CampoImportacion> camposDe(const QString& tabla, const QStringList& columnas)
{
    QList<CampoImportacion> r;
    for (const QString& col : columnas)
        for (const CampoImportacion& x : CamposImportables(tabla, {}))
            if (x.columna == col)
                r << x;
    return r;
}

// The files of a folder whose name starts with the table's file name: the
// file itself and any temporary one left beside it.
QStringList ficherosDe(const QString& carpeta, const QString& tabla)
{
    return QDir(carpeta).entryList({tabla + QStringLiteral(".txt*")}, QDir::Files | QDir::Hidden);
}

// The same, every date without a time: the import reads a day, not a moment.
void llenaArticulosSinHora(Conexion& c)
{
    llenaArticulos(c);
    c.Execute("update ARTICULOS set FECHA_ALTA = " + c.dialecto().Fecha(QDate(2025, 3, 8)) + " where COD_ARTICULO = 'A2'");
}

ColumnaExportacion columna(Conexion& c, const QString& tabla, const QString& nombre)
{
    for (const ColumnaExportacion& col : ColumnasExportables(c, tabla))
        if (col.nombre == nombre)
            return col;
    return {};
}

template <class T>
T* control(const QWidget* w, const char* nombre, int indice = -1) { return Control<T>(w, nombre, indice); }

void eligeCombo(QComboBox* cmb, const QString& texto)
{
    cmb->setFocus();
    QTest::keyClick(cmb, Qt::Key_Home);
    for (int i = 0; i < cmb->count() + 1 && cmb->currentText() != texto; ++i)
        QTest::keyClick(cmb, Qt::Key_Down);
    QCOMPARE(cmb->currentText(), texto);
}

} // namespace

class TestExportar : public QObject {
    Q_OBJECT

private slots:
    // The maintenance screens' libraries come from the build's program
    // folder, loaded before a test points the program folder at its own.
    void initTestCase() { QVERIFY(CargaBibliotecas()); }
    void init() { Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.')); }

    void columnasYTipos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void columnasYTipos()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        QVERIFY(ColumnasExportables(b.c(), "ARTICULOS").isEmpty()); // no rows, no columns
        llenaArticulos(b.c());
        const auto cols = ColumnasExportables(b.c(), "ARTICULOS");
        QCOMPARE(cols.mid(0, 5), (QList<ColumnaExportacion>{{"COD_ARTICULO", "String"}, {"DESCRIPCION", "String"},
                                                             {"PRECIO_COMPRA", "Numeric.Dec"}, {"PRECIO_VENTA", "Numeric.Dec"},
                                                             {"DTO", "Numeric.Dec"}}));
        QCOMPARE(cols[5], (ColumnaExportacion{"STOCK", "Numeric.Int"}));
        QCOMPARE(columna(b.c(), "ARTICULOS", "FECHA_ALTA").tipo, QStringLiteral("Date"));
        QCOMPARE(cols.size(), b.c().Columnas("ARTICULOS").size());
    }

    // The header line, the sort, Null as nothing, numbers with the regional
    // comma, dates day-first with the time only when there is one, CR LF on
    // every line; and the file without header reads back through the import.
    void formatosCabeceraYVuelta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void formatosCabeceraYVuelta()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        llenaArticulos(b.c());
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        PeticionExportacion p{"ARTICULOS",
                              {"DESCRIPCION", "COD_ARTICULO", "PRECIO_COMPRA", "PRECIO_VENTA", "STOCK", "FECHA_ALTA"},
                              {}, "DESCRIPCION", ";", true};
        const QString fecha = motor == QLatin1String("sqlite") ? QStringLiteral("FECHA_ALTA")
                                                              : QStringLiteral("to_char(FECHA_ALTA, 'YYYY-MM-DD HH24:MI:SS.MS')");
        QCOMPARE(ConsultaExportacion(p, b.c().dialecto()),
                 QStringLiteral("select DESCRIPCION,COD_ARTICULO,CAST(PRECIO_COMPRA AS TEXT),CAST(PRECIO_VENTA AS TEXT),"
                                "STOCK,%1 from ARTICULOS order by ARTICULOS.DESCRIPCION").arg(fecha));
        QCOMPARE(Exporta(b.c(), p, ruta), 3);
        QCOMPARE(QString::fromUtf8(leeFichero(ruta)),
                 QStringLiteral("DESCRIPCION;COD_ARTICULO;PRECIO_COMPRA;PRECIO_VENTA;STOCK;FECHA_ALTA\r\n"
                                "Clavo de O'Neil;A2;;4,5;3;08/03/2025 10:30:00\r\n"
                                "Tornillo;A1;0,1;12,5;10;07/03/2025\r\n"
                                "Ñandú;A3;1000,25;1234;-2;31/12/2024\r\n"));

        // Without header and with "." for decimals, the import reads the file back.
        Regional::FijaSeparadores(QLatin1Char('.'), QLatin1Char(','));
        p = {"ARTICULOS", {"COD_ARTICULO", "DESCRIPCION", "PRECIO_VENTA", "DTO", "STOCK", "STOCK_MIN", "COD_IVA", "FECHA_ALTA"}, {}, "", "|", false};
        Exporta(b.c(), p, ruta);
        b.c().Execute("update ARTICULOS set FECHA_ALTA = " + b.c().dialecto().Fecha(QDate(2025, 3, 8))
                      + " where COD_ARTICULO = 'A2'");
        Exporta(b.c(), p, ruta);
        const QString antes = QString::fromUtf8(leeFichero(ruta));
        b.c().Execute("delete from ARTICULOS");
        QList<CampoImportacion> campos;
        for (const QString& col : p.columnas)
            for (const CampoImportacion& x : CamposImportables("ARTICULOS", {}))
                if (x.columna == col)
                    campos << x;
        const auto r = ImportaFichero(b.c(), ruta, "ARTICULOS", campos, "|", ModoErrorImportacion::Cancelar);
        QVERIFY2(r.fallos.isEmpty(), qPrintable(r.fallos.value(0).error.Description));
        Exporta(b.c(), p, ruta);
        QCOMPARE(QString::fromUtf8(leeFichero(ruta)), antes);
    }

    // Each value as the file holds it, whichever form the engine gives it
    // in: an amount to four decimals, any other decimal with every digit.
    void valoresComoLosEscribeElFichero_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("importe");
        QTest::addColumn<QString>("texto");
        const auto fila = [](const char* nombre, const QVariant& v, const char* tipo, bool importe, const char* texto) {
            QTest::newRow(nombre) << v << QString::fromLatin1(tipo) << importe << QString::fromUtf8(texto);
        };
        fila("nulo", QVariant(), "Numeric.Dec", true, "");
        fila("entero", qlonglong(-42), "Numeric.Int", false, "-42");
        fila("decimal entero", qlonglong(10), "Numeric.Dec", true, "10");
        fila("décima", 0.1, "Numeric.Dec", true, "0,1");
        fila("negativo sin entero", -0.5, "Numeric.Dec", true, "-0,5");
        fila("cuatro decimales", 1000.1234, "Numeric.Dec", true, "1000,1234");
        fila("ceros al final", 12.05, "Numeric.Dec", true, "12,05");
        fila("quinto decimal", 1.00005, "Numeric.Dec", true, "1,0001");
        fila("decimal en texto", QStringLiteral("7.25"), "Numeric.Dec", true, "7,25");
        fila("grande", 123456789012.5, "Numeric.Dec", true, "123456789012,5");
        // An amount as the server's NUMERIC gives its text: every digit kept.
        fila("importe exacto", QStringLiteral("999999999999999.9999"), "Numeric.Dec", true, "999999999999999,9999");
        fila("ceros del servidor", QStringLiteral("12.5000"), "Numeric.Dec", true, "12,5");
        fila("redondeo que lleva", QStringLiteral("9.99995"), "Numeric.Dec", true, "10");
        fila("menos que nada", QStringLiteral("-0.00004"), "Numeric.Dec", true, "0");
        fila("exponente", QStringLiteral("1.0e+15"), "Numeric.Dec", true, "1000000000000000");
        // A percentage keeps every digit of the value it holds.
        fila("tercio", 100.0 / 3, "Numeric.Dec", false, "33,333333333333336");
        fila("diezmillonésima", 1e-7, "Numeric.Dec", false, "0,0000001");
        fila("en exponente", QStringLiteral("1e-07"), "Numeric.Dec", false, "0,0000001");
        fila("porcentaje entero", 21.0, "Numeric.Dec", false, "21");
        fila("porcentaje entero negativo", -3.0, "Numeric.Dec", false, "-3");
        fila("porcentaje cero negativo", -0.0, "Numeric.Dec", false, "0");
        // An amount as SQLite writes a floating value, and odd texts.
        fila("importe de SQLite", QStringLiteral("13.0"), "Numeric.Dec", true, "13");
        fila("importe cero negativo", QStringLiteral("-0.0"), "Numeric.Dec", true, "0");
        fila("importe con ceros delante", QStringLiteral("007.50"), "Numeric.Dec", true, "7,5");
        fila("importe negativo del servidor", QStringLiteral("-1234.5600"), "Numeric.Dec", true, "-1234,56");
        fila("importe sin decimales tras el punto", QStringLiteral("12."), "Numeric.Dec", true, "12");
        fila("fecha ISO", QStringLiteral("2025-03-07"), "Date", false, "07/03/2025");
        fila("fecha y hora ISO", QStringLiteral("2025-03-08 10:30:05"), "Date", false, "08/03/2025 10:30:05");
        fila("con milésimas", QStringLiteral("2025-03-08T10:30:05.500"), "Date", false, "08/03/2025 10:30:05");
        fila("medianoche", QStringLiteral("2025-03-08 00:00:00"), "Date", false, "08/03/2025");
        fila("QDate", QDate(987, 1, 2), "Date", false, "02/01/0987");
        fila("QDateTime", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), "Date", false, "31/12/2024 23:59:58");
        fila("no es fecha", QStringLiteral("ayer"), "Date", false, "ayer");
        // As the server is asked for its moments, to the millisecond.
        fila("medianoche del servidor", QStringLiteral("2025-03-08 00:00:00.000"), "Date", false, "08/03/2025");
        fila("medio segundo tras medianoche", QStringLiteral("2025-03-08 00:00:00.500"), "Date", false, "08/03/2025 00:00:00");
        fila("hora del servidor", QStringLiteral("0987-01-02 23:59:58.999"), "Date", false, "02/01/0987 23:59:58");
        fila("día que no existe", QStringLiteral("2025-02-30"), "Date", false, "2025-02-30");
        fila("hora que no se lee", QStringLiteral("2025-03-08 1O:30:00"), "Date", false, "2025-03-08 1O:30:00");
        fila("texto", QStringLiteral("O'Neil; Ñandú"), "String", false, "O'Neil; Ñandú");
    }
    void valoresComoLosEscribeElFichero()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, tipo);
        QFETCH(bool, importe);
        QFETCH(QString, texto);
        QCOMPARE(ValorExportado(valor, tipo, importe, QLatin1Char(',')), texto);
        QCOMPARE(ValorExportado(valor, tipo, importe, QLatin1Char('.')),
                 tipo.startsWith("Numeric") ? QString(texto).replace(',', '.') : texto);
    }

    // Conditions reach the query as literals: an apostrophe in a text and a
    // decimal typed with the regional comma both work; dates and numbers
    // compare as such.
    void condiciones_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QStringList>("operadores");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigos");
        for (const QString& m : MotoresDePrueba()) {
            auto fila = [&](const char* nombre) -> QTestData& { return QTest::newRow(qPrintable(m + " " + nombre)) << m; };
            fila("apóstrofe") << QStringList{"DESCRIPCION"} << QStringList{"="} << QStringList{"Clavo de O'Neil"}
                              << "DESCRIPCION = 'Clavo de O'Neil'" << "A2";
            fila("coma decimal") << QStringList{"PRECIO_VENTA"} << QStringList{">"} << QStringList{"4,5"}
                                 << "PRECIO_VENTA > 4,5" << "A1,A3";
            fila("entero") << QStringList{"STOCK"} << QStringList{"<="} << QStringList{"3"} << "STOCK <= 3" << "A2,A3";
            fila("fecha") << QStringList{"FECHA_ALTA"} << QStringList{">="} << QStringList{"1/3/2025"}
                          << "FECHA_ALTA >= #01/03/2025#" << "A1,A2";
            fila("año de dos cifras") << QStringList{"FECHA_ALTA"} << QStringList{"<"} << QStringList{"8/3/25"}
                                      << "FECHA_ALTA < #08/03/2025#" << "A1,A3";
            fila("fecha con guiones") << QStringList{"FECHA_ALTA"} << QStringList{"<"} << QStringList{"8-3-25"}
                                      << "FECHA_ALTA < #08/03/2025#" << "A1,A3";
            fila("dos condiciones") << QStringList{"PRECIO_VENTA", "PRECIO_VENTA"} << QStringList{">", "<"}
                                    << QStringList{"4", "13"} << "PRECIO_VENTA < 13" << "A1,A2";
            fila("nada") << QStringList{"COD_ARTICULO"} << QStringList{"="} << QStringList{"ZZ"}
                         << "COD_ARTICULO = 'ZZ'" << "";
        }
    }
    void condiciones()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, columnas);
        QFETCH(QStringList, operadores);
        QFETCH(QStringList, valores);
        QFETCH(QString, texto);
        QFETCH(QString, codigos);
        BaseAjustes b(motor);
        llenaArticulos(b.c());
        PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO"}, {}, "COD_ARTICULO", ",", false};
        for (int i = 0; i < columnas.size(); ++i) {
            QString error;
            const auto k = CreaCondicion(columna(b.c(), "ARTICULOS", columnas[i]), operadores[i], valores[i], &error);
            QVERIFY2(k, qPrintable(error));
            p.condiciones << *k;
        }
        QCOMPARE(p.condiciones.last().texto, texto);
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        Exporta(b.c(), p, ruta);
        QCOMPARE(QString::fromUtf8(leeFichero(ruta)),
                 codigos.isEmpty() ? QString() : codigos.split(',').join("\r\n") + "\r\n");
    }

    void valoresQueNoSeLeen()
    {
        QString error;
        QVERIFY(!CreaCondicion({"STOCK", "Numeric.Int"}, "=", "3;drop", &error));
        QCOMPARE(error, QStringLiteral("El valor «3;drop» no es un número entero."));
        QVERIFY(!CreaCondicion({"DTO", "Numeric.Dec"}, "=", "4.5.1", &error));
        QVERIFY(!CreaCondicion({"FECHA_ALTA", "Date"}, "=", "31/02/2024", &error));
        QCOMPARE(error, QStringLiteral("Esa fecha no es válida."));
    }

    // A condition's value is checked against its column before the query:
    // beyond what the column holds, or holding a NUL, it is refused naming
    // the field.
    void valoresFueraDelCampo_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("error");
        QTest::newRow("entero enorme") << "STOCK" << "Numeric.Int" << "9223372036854775807"
                                       << "El valor «9223372036854775807» no cabe en el campo STOCK, que admite "
                                          "números enteros de -2147483648 a 2147483647.";
        QTest::newRow("entero justo fuera") << "COD_PROVEEDOR" << "Numeric.Int" << "-2147483649"
                                            << "El valor «-2147483649» no cabe en el campo COD_PROVEEDOR, que admite "
                                               "números enteros de -2147483648 a 2147483647.";
        QTest::newRow("decimal enorme") << "PRECIO_VENTA" << "Numeric.Dec" << "1000000000000000"
                                        << "El valor «1000000000000000» no cabe en el campo PRECIO_VENTA.";
        const QString nul = QStringLiteral("El valor del campo %1 lleva un carácter de control invisible (como los que "
                                           "puede dejar un texto pegado), que no se puede usar. Bórrelo y escriba el "
                                           "valor de nuevo.");
        QTest::newRow("texto con NUL") << "DESCRIPCION" << "String" << QStringLiteral("a") + QChar(0) + "b"
                                       << nul.arg("DESCRIPCION");
        QTest::newRow("desconocido con NUL") << "OTRA" << "Unknown" << QString(QChar(0)) << nul.arg("OTRA");
    }
    void valoresFueraDelCampo()
    {
        QFETCH(QString, columna);
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, error);
        QString dicho;
        QVERIFY(!CreaCondicion({columna, tipo}, "=", valor, &dicho));
        QCOMPARE(dicho, error);
        // The largest values that fit still make a condition.
        QVERIFY(CreaCondicion({columna, "Numeric.Int"}, "<", "2147483647", &dicho));
        QVERIFY(CreaCondicion({columna, "Numeric.Int"}, ">", "-2147483648", &dicho));
    }

    // A NUL that reaches the export by another way is refused before the
    // engine on both engines, and no file is written.
    void condicionConNulNoLlegaAlMotor_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void condicionConNulNoLlegaAlMotor()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        llenaArticulos(b.c());
        PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO"}, {}, "", ";", false};
        p.condiciones << CondicionExportacion{"DESCRIPCION", "=", "String", QStringLiteral("Torni") + QChar(0) + "llo", {}};
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        try {
            Exporta(b.c(), p, ruta);
            QFAIL("the export ran");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith("El texto escrito contiene un carácter de control invisible"),
                     qPrintable(e.Description));
        }
        QVERIFY(!QFile::exists(ruta));
    }

    // A file that cannot be written says why in Spanish; the system's words
    // only follow a reason that is not known.
    void ficheroQueNoSeEscribe_data()
    {
        QTest::addColumn<QString>("ruta");   // under the program folder
        QTest::addColumn<QString>("motivo"); // %1: the program folder
        QTest::newRow("sin carpeta") << "no_hay/ARTICULOS.txt" << "la carpeta %1no_hay no existe.";
        QTest::newRow("no es carpeta") << "un_fichero/ARTICULOS.txt" << "%1un_fichero no es una carpeta, sino un fichero.";
        QTest::newRow("es carpeta") << "carpeta" << "ese nombre es el de una carpeta, no el de un fichero.";
    }
    void ficheroQueNoSeEscribe()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, motivo);
        BaseAjustes b(QStringLiteral("sqlite"));
        llenaArticulos(b.c());
        const QString carpeta = b.entorno.carpeta();
        QFile f(carpeta + "un_fichero");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir(carpeta).mkpath("carpeta"));
        const PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO"}, {}, "", ";", false};
        try {
            Exporta(b.c(), p, carpeta + ruta);
            QFAIL("the file was written");
        } catch (const ErrorBD& e) {
            const QString nativa = QDir::toNativeSeparators(QDir::cleanPath(carpeta) + QLatin1Char('/'));
            QCOMPARE(e.Description, QStringLiteral("No se puede crear el fichero %1: ").arg(carpeta + ruta) + QString(motivo).replace(QStringLiteral("%1"), nativa));
        }
    }

    void motivosDelSistemaEnEspanol_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("empieza");
        QTest::newRow("disco lleno") << int(ENOSPC) << "No space left on device" << "el disco está lleno.";
        QTest::newRow("disco lleno sin número") << 0 << "No space left on device" << "el disco está lleno.";
        QTest::newRow("cupo agotado") << int(EDQUOT) << "Disk quota exceeded" << "el disco está lleno.";
        QTest::newRow("fichero demasiado grande") << int(EFBIG) << "File too large"
                                                  << "el fichero ha llegado al mayor tamaño que el sistema deja escribir";
        QTest::newRow("demasiado grande sin número") << 0 << "could not write to output file: File too large"
                                                     << "el fichero ha llegado al mayor tamaño que el sistema deja escribir";
        // The system's own words go under the message's details, never in it.
        QTest::newRow("desconocido") << int(EIO) << "Input/output error"
                                     << "el sistema no lo deja escribir, por un motivo que no se conoce. Compruebe el disco";
    }
    void motivosDelSistemaEnEspanol()
    {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QFETCH(QString, empieza);
        EntornoPrueba entorno;
        const QString motivo = MotivoErrorFichero(entorno.carpeta() + "ARTICULOS.txt", true, codigo, texto);
        QVERIFY2(motivo.startsWith(empieza), qPrintable(motivo));
        QCOMPARE(motivo.contains(texto), empieza.contains(texto));
    }

    // A failed export leaves the earlier file as it was.
    void unFalloDejaElFicheroAnterior()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        llenaArticulos(b.c());
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
        f.close();
        PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO", "NO_EXISTE"}, {}, "", ",", true};
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Exporta(b.c(), p, ruta));
        QCOMPARE(leeFichero(ruta), QByteArray("anterior\r\n"));
    }

    // A disk that takes only part of a write (full, or the file over what
    // this process may write) ends the export with the file error: the
    // earlier file stays whole and no temporary file is left beside it.
    void discoLlenoDejaElFicheroAnterior_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void discoLlenoDejaElFicheroAnterior()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        Conexion& c = b.c();
        llenaArticulos(c);
        c.Execute("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
                  "FECHA_ALTA) with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                  "select 'X' || i, 'Artículo de prueba con una descripción larga ' || i, 2.25, 0, 1, 0, 1, "
                  + c.dialecto().Fecha(QDate(2025, 1, 2)) + " from n");
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        escribeAnterior(ruta);
        const PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO", "DESCRIPCION", "PRECIO_VENTA"}, {}, "COD_ARTICULO",
                                    ";", false};

        // Files of this process may not grow beyond 60 KiB: the system takes
        // the first part of a larger write and refuses the rest, as a full
        // disk does.
        const auto antes = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
        const rlimit original = limite;
        limite.rlim_cur = 61440;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        QString error, detalle;
        try {
            Exporta(c, p, ruta);
        } catch (const ErrorBD& e) {
            error = e.Description;
            detalle = e.Detalle;
        }
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, antes);
        // The program's sentence, naming the file and what to do; the
        // system's words only under the details.
        QCOMPARE(error, QStringLiteral("No se pudo escribir el fichero %1: el fichero ha llegado al mayor tamaño que el "
                                       "sistema deja escribir a este programa. Guárdelo en otro disco, o pida a quien "
                                       "mantiene el equipo que quite ese límite, y repita la operación.")
                            .arg(ruta));
        QCOMPARE(detalle, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(leeFichero(ruta), QByteArray("anterior\r\n"));
        QCOMPARE(ficherosDe(b.entorno.carpeta(), "ARTICULOS"), QStringList{"ARTICULOS.txt"});

        // With room the same export is written whole.
        QCOMPARE(Exporta(c, p, ruta), 3003);
        QVERIFY(leeFichero(ruta).size() > 3 * 61440);
        QVERIFY(leeFichero(ruta).endsWith("X999;Artículo de prueba con una descripción larga 999;2,25\r\n"));
    }

    // A value holding the separator or a line break (stored before boxes
    // made them spaces, or by another program) is refused with the table,
    // the row's key and the field named, and no file is written; the same
    // row goes out with a separator it does not hold.
    void valorQueNoSeLeeriaSeRechaza_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("mensaje");
        const QString inicio = QStringLiteral("No se ha exportado nada: en la tabla %1, el campo %2 de la fila de %3 ");
        const QString salto = QStringLiteral("lleva un salto de línea, que partiría la fila en dos al leer el fichero. "
                                             "Corrija ese dato y repita la exportación.");
        const QString separador = QStringLiteral("lleva el separador «%1», que partiría el campo en dos al leer el "
                                                 "fichero. Elija otro separador, o corrija ese dato, y repita la "
                                                 "exportación.");
        for (const QString& m : MotoresDePrueba()) {
            auto fila = [&](const char* nombre) -> QTestData& { return QTest::newRow(qPrintable(m + " " + nombre)) << m; };
            fila("separador") << "CLIENTES" << QStringList{"COD_CLIENTE", "APELLIDOS", "DIRECCION"} << ";"
                              << inicio.arg("CLIENTES", "APELLIDOS", "COD_CLIENTE 7") + separador.arg(";");
            fila("salto sin la clave") << "CLIENTES" << QStringList{"DIRECCION"} << "|"
                                       << inicio.arg("CLIENTES", "DIRECCION", "COD_CLIENTE 8") + salto;
            fila("tabulador") << "ARTICULOS" << QStringList{"DESCRIPCION"} << "Tab"
                              << inicio.arg("ARTICULOS", "DESCRIPCION", "COD_ARTICULO T1") + separador.arg("Tab");
            fila("fecha con barras") << "ARTICULOS" << QStringList{"COD_ARTICULO", "FECHA_ALTA"} << "/"
                                     << inicio.arg("ARTICULOS", "FECHA_ALTA", "COD_ARTICULO A1") + separador.arg("/");
            // Numbers are searched too when the separator could be in them.
            fila("guion en un negativo") << "ARTICULOS" << QStringList{"COD_ARTICULO", "STOCK"} << "-"
                                         << inicio.arg("ARTICULOS", "STOCK", "COD_ARTICULO A3") + separador.arg("-");
            fila("cifras en un importe") << "ARTICULOS" << QStringList{"COD_ARTICULO", "PRECIO_COMPRA"} << "00"
                                         << inicio.arg("ARTICULOS", "PRECIO_COMPRA", "COD_ARTICULO A3") + separador.arg("00");
            fila("otro separador") << "CLIENTES" << QStringList{"COD_CLIENTE", "APELLIDOS"} << "|" << "";
        }
    }
    void valorQueNoSeLeeriaSeRechaza()
    {
        QFETCH(QString, motor);
        QFETCH(QString, tabla);
        QFETCH(QStringList, columnas);
        QFETCH(QString, separador);
        QFETCH(QString, mensaje);
        BaseAjustes b(motor);
        Conexion& c = b.c();
        llenaArticulos(c);
        const QString insCliente = QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, DIRECCION, FECHA_ALTA, CIF) "
                                                  "values (?, ?, ?, ?, 'B1')");
        c.Execute(insCliente, {7, QStringLiteral("Pérez; Gil"), QStringLiteral("Mayor 1"), QDate(2025, 1, 2)});
        c.Execute(insCliente, {8, QStringLiteral("Ruiz"), QStringLiteral("x\n9999;INYECTADO;N;X;calle"), QDate(2025, 1, 2)});
        c.Execute("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
                  "FECHA_ALTA) values (?, ?, 1, 0, 0, 0, 1, ?)",
                  {QStringLiteral("T1"), QStringLiteral("Caja\tgrande"), QDate(2025, 1, 2)});
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), tabla);
        escribeAnterior(ruta);
        const PeticionExportacion p{tabla, columnas, {}, ClaveTraspaso(tabla), SeparadorTraspaso(separador), false};
        try {
            Exporta(c, p, ruta);
            QVERIFY2(mensaje.isEmpty(), "the export ran");
            QVERIFY(leeFichero(ruta).contains("7|Pérez; Gil\r\n"));
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Description, mensaje);
            QCOMPARE(e.Number, ErrorValorNoExportable);
            QCOMPARE(leeFichero(ruta), QByteArray("anterior\r\n"));
            QCOMPARE(ficherosDe(b.entorno.carpeta(), tabla), QStringList{tabla + ".txt"});
        }
    }

    // Where the separator is the decimal mark, numbers take the other mark,
    // and the import reads the file back as it was.
    void separadorQueEsLaMarcaDecimal_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("linea");
        for (const QString& m : MotoresDePrueba()) {
            auto fila = [&](const char* nombre) -> QTestData& { return QTest::newRow(qPrintable(m + " " + nombre)) << m; };
            fila("coma y coma") << "," << "," << "A1,Tornillo,0.1,12.5,0,10,1,,1,07/03/2025";
            fila("coma y punto y coma") << "," << ";" << "A1;Tornillo;0,1;12,5;0;10;1;;1;07/03/2025";
            fila("punto y punto") << "." << "." << "A1.Tornillo.0,1.12,5.0.10.1..1.07/03/2025";
            fila("punto y coma") << "." << "," << "A1,Tornillo,0.1,12.5,0,10,1,,1,07/03/2025";
        }
    }
    void separadorQueEsLaMarcaDecimal()
    {
        QFETCH(QString, motor);
        QFETCH(QString, marca);
        QFETCH(QString, separador);
        QFETCH(QString, linea);
        Regional::FijaSeparadores(marca[0], marca == "," ? QLatin1Char('.') : QLatin1Char(','));
        BaseAjustes b(motor);
        Conexion& c = b.c();
        llenaArticulosSinHora(c);
        const QList<CampoImportacion> campos = CamposImportables("ARTICULOS", {});
        PeticionExportacion p{"ARTICULOS", {}, {}, "COD_ARTICULO", separador, false};
        for (const CampoImportacion& campo : campos)
            p.columnas << campo.columna;
        const QString todo = QStringLiteral("select * from ARTICULOS order by COD_ARTICULO");
        const auto antes = b.filas(todo);
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        QCOMPARE(Exporta(c, p, ruta), 3);
        QCOMPARE(QString::fromUtf8(leeFichero(ruta)).split("\r\n").first(), linea);
        c.Execute("delete from ARTICULOS");
        const auto r = ImportaFichero(c, ruta, "ARTICULOS", campos, separador, ModoErrorImportacion::Cancelar);
        QVERIFY2(r.fallos.isEmpty(), qPrintable(r.fallos.value(0).error.Description));
        QCOMPARE(b.filas(todo), antes);
    }

    // Sorted by an amount, the rows come in the amounts' order, not in that
    // of their text (1234 before 4,5), though the amount is read as text.
    void ordenPorImporte_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void ordenPorImporte()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        llenaArticulos(b.c());
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        const PeticionExportacion p{"ARTICULOS", {"COD_ARTICULO", "PRECIO_VENTA"}, {}, "PRECIO_VENTA", ";", false};
        QCOMPARE(Exporta(b.c(), p, ruta), 3);
        QCOMPARE(leeFichero(ruta), QByteArray("A2;4,5\r\nA1;12,5\r\nA3;1234\r\n"));
    }

    // Every digit reads back: a percentage of many decimals or a tiny one,
    // and on the server an amount of fifteen whole digits and four decimals
    // (the most SQLite's floating value holds is less).
    void decimalesVuelvenIguales_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void decimalesVuelvenIguales()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        Conexion& c = b.c();
        llenaArticulosSinHora(c);
        const bool servidor = motor == QLatin1String("postgresql");
        const QString grande = servidor ? QStringLiteral("999999999999999.9999") : QStringLiteral("99999999999.9999");
        const QString otro = servidor ? QStringLiteral("123456789012345.6789") : QStringLiteral("12345678901.2345");
        const QString ins = QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, "
                                           "DTO, STOCK, STOCK_MIN, COD_IVA, FECHA_ALTA) values (?, 'D', ?, ?, ?, 0, 0, 1, ?)");
        c.Execute(ins, {QStringLiteral("D1"), otro, grande, 100.0 / 3, QDate(2025, 1, 2)});
        c.Execute(ins, {QStringLiteral("D2"), QStringLiteral("0.0001"), QStringLiteral("-0.5"), 1e-7, QDate(2025, 1, 2)});
        const QList<CampoImportacion> campos = CamposImportables("ARTICULOS", {});
        PeticionExportacion p{"ARTICULOS", {}, {}, "COD_ARTICULO", ";", false};
        for (const CampoImportacion& campo : campos)
            p.columnas << campo.columna;
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        QCOMPARE(Exporta(c, p, ruta), 5);
        const QString texto = QString::fromUtf8(leeFichero(ruta));
        QVERIFY2(texto.contains(QStringLiteral("D1;D;%1;%2;33,333333333333336;").arg(QString(otro).replace('.', ','),
                                                                                    QString(grande).replace('.', ','))),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("D2;D;0,0001;-0,5;0,0000001;")), qPrintable(texto));

        // Compared as the database's own text for amounts, as the very
        // floating value for the percentage.
        const QString todo = QStringLiteral("select COD_ARTICULO, CAST(PRECIO_COMPRA AS TEXT), CAST(PRECIO_VENTA AS TEXT), "
                                            "DTO from ARTICULOS order by COD_ARTICULO");
        const auto antes = b.filas(todo);
        c.Execute("delete from ARTICULOS");
        const auto r = ImportaFichero(c, ruta, "ARTICULOS", campos, ";", ModoErrorImportacion::Cancelar);
        QVERIFY2(r.fallos.isEmpty(), qPrintable(r.fallos.value(0).error.Description));
        QCOMPARE(b.filas(todo), antes);
        QCOMPARE(b.filas("select DTO from ARTICULOS where COD_ARTICULO = 'D1'")[0][0].toDouble(), 100.0 / 3);
        QCOMPARE(b.filas("select DTO from ARTICULOS where COD_ARTICULO = 'D2'")[0][0].toDouble(), 1e-7);
    }

    // The export and the import go through the connection, which opens a
    // session the server has dropped anew, as every other action does.
    void trasPerderseLaSesion()
    {
        if (!MotoresDePrueba().contains(QStringLiteral("postgresql")))
            QSKIP("Needs the PostgreSQL server (TORVANELA_TEST_PG).");
        BaseAjustes b(QStringLiteral("postgresql"));
        Conexion& c = b.c();
        llenaArticulosSinHora(c);
        Conexion admin;
        admin.Open(b.bd->origen());
        const auto corta = [&] {
            QVERIFY(CortaSesion(c, admin));
        };
        const QList<CampoImportacion> campos = camposDe("ARTICULOS", {"COD_ARTICULO", "DESCRIPCION", "PRECIO_VENTA", "DTO",
                                                                      "STOCK", "STOCK_MIN", "COD_IVA", "FECHA_ALTA"});
        PeticionExportacion p{"ARTICULOS", {}, {}, "COD_ARTICULO", ";", false};
        for (const CampoImportacion& campo : campos)
            p.columnas << campo.columna;
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        corta();
        QCOMPARE(ColumnasExportables(c, "ARTICULOS").size(), c.Columnas("ARTICULOS").size());
        corta();
        QCOMPARE(Exporta(c, p, ruta), 3);
        c.Execute("delete from ARTICULOS");
        corta();
        const auto r = ImportaFichero(c, ruta, "ARTICULOS", campos, ";", ModoErrorImportacion::Cancelar);
        QVERIFY2(r.fallos.isEmpty(), qPrintable(r.fallos.value(0).error.Description));
        QCOMPARE(r.insertadas, 3);
    }

    // An address pasted with its line breaks into the customer's one-line
    // box is stored on one line; exported with a separator it does not hold
    // it reads back as the same customer and invents none; with the one it
    // holds the export is refused and the earlier file kept.
    void direccionPegadaEnLaFicha_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void direccionPegadaEnLaFicha()
    {
        QFETCH(QString, motor);
        InstalaRechazoControles(); // as the program does at start-up
        Tienda t(motor);
        ClientesFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "APELLIDOS", "Ruiz");
        EscribeEn(w, "CIF", "B2");
        EscribeEn(w, "DIRECCION", "x");
        QApplication::clipboard()->setText(QStringLiteral("\r\n9999;INYECTADO;N;X;calle\tbaja"));
        Tecla(w, Qt::Key_V, Qt::ControlModifier);
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        const QString guardada = QStringLiteral("x 9999;INYECTADO;N;X;calle baja");
        QCOMPARE(t.valor("select DIRECCION from CLIENTES where COD_CLIENTE = 2").toString(), guardada);

        const QList<CampoImportacion> campos = camposDe("CLIENTES", {"COD_CLIENTE", "APELLIDOS", "CIF", "DIRECCION", "FECHA_ALTA"});
        PeticionExportacion p{"CLIENTES", {}, {}, "COD_CLIENTE", "|", false};
        for (const CampoImportacion& campo : campos)
            p.columnas << campo.columna;
        const QString ruta = FicheroTraspaso(t.entorno.carpeta(), "CLIENTES");
        QCOMPARE(Exporta(*gConexion, p, ruta), 2);
        gConexion->Execute("delete from CLIENTES where COD_CLIENTE = 2");
        const auto r = ImportaFichero(*gConexion, ruta, "CLIENTES", campos, "|", ModoErrorImportacion::Descartar);
        QCOMPARE(r.insertadas, 1); // the counter customer is there already
        QCOMPARE(Tienda::cuenta("CLIENTES"), 2);
        QCOMPARE(t.valor("select DIRECCION from CLIENTES where COD_CLIENTE = 2").toString(), guardada);

        escribeAnterior(ruta);
        p.separador = ";";
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Exporta(*gConexion, p, ruta));
        QCOMPARE(leeFichero(ruta), QByteArray("anterior\r\n"));
    }

    // The screen with the keys: a Tab separator, a date condition typed with
    // dots, the success message; an error shown and the file kept.
    void pantalla_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void pantalla()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        llenaArticulos(b.c());
        gstrRuta = b.entorno.carpeta();
        ExportarFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QVERIFY(control<QLabel>(&frm, "Label1")->text().contains(gstrRuta));
        for (int i = 0; i < 7; ++i)
            QVERIFY(!control<QPushButton>(&frm, "BtnCampos", i)->isEnabled());
        eligeCombo(control<QComboBox>(&frm, "CmbTabla"), "ARTICULOS");
        auto* posibles = control<QListWidget>(&frm, "LstCampos1");
        QCOMPARE(posibles->item(0)->text(), QStringLiteral("COD_ARTICULO"));
        posibles->setCurrentRow(0);
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 1));
        posibles->setCurrentRow(0);
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 1));
        QCOMPARE(control<QListWidget>(&frm, "LstCampos2")->count(), 2);
        eligeCombo(control<QComboBox>(&frm, "CmbOrden"), "DESCRIPCION");

        eligeCombo(control<QComboBox>(&frm, "CmbCampos"), "FECHA_ALTA");
        auto* valor = control<QLineEdit>(&frm, "TxtOb", 0);
        valor->setFocus();
        QTest::keyClicks(valor, "1.3-2025x");
        QCOMPARE(valor->text(), QStringLiteral("1/3/2025"));
        control<QComboBox>(&frm, "CmbOpt")->setFocus(); // leaving the box rewrites the date
        QCOMPARE(valor->text(), QStringLiteral("01/03/2025"));
        eligeCombo(control<QComboBox>(&frm, "CmbOpt"), ">=");
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 4));
        QCOMPARE(control<QListWidget>(&frm, "LstCond")->item(0)->text(), QStringLiteral("FECHA_ALTA >= #01/03/2025#"));
        QVERIFY(control<QPushButton>(&frm, "BtnCampos", 6)->isEnabled());

        eligeCombo(control<QComboBox>(&frm, "CmbSep"), "Tab");
        Pulsa(control<QCheckBox>(&frm, "ChkCabecera"));
        Pulsa(control<QPushButton>(&frm, "BtnExportar"));
        QCOMPARE(b.guion.textos, QStringList{"Datos exportados correctamente."});
        QCOMPARE(leeFichero(FicheroTraspaso(gstrRuta, "ARTICULOS")),
                 QByteArray("COD_ARTICULO\tDESCRIPCION\r\nA2\tClavo de O'Neil\r\nA1\tTornillo\r\n"));

        // A value holding the separator is the shop's to mend: said as it
        // is, not as a database failure, and the file kept.
        b.c().Execute("update ARTICULOS set DESCRIPCION = ? where COD_ARTICULO = 'A1'", {QStringLiteral("Torni\tllo")});
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnExportar"));
        QCOMPARE(b.guion.textos,
                 QStringList{"No se ha exportado nada: en la tabla ARTICULOS, el campo DESCRIPCION de la fila de "
                             "COD_ARTICULO A1 lleva el separador «Tab», que partiría el campo en dos al leer el fichero. "
                             "Elija otro separador, o corrija ese dato, y repita la exportación."});
        QCOMPARE(leeFichero(FicheroTraspaso(gstrRuta, "ARTICULOS")),
                 QByteArray("COD_ARTICULO\tDESCRIPCION\r\nA2\tClavo de O'Neil\r\nA1\tTornillo\r\n"));

        // A value the column cannot take is refused where it is typed.
        eligeCombo(control<QComboBox>(&frm, "CmbCampos"), "STOCK");
        QVERIFY(valor->text().isEmpty());
        valor->setFocus();
        QTest::keyClicks(valor, "-4a2");
        QCOMPARE(valor->text(), QStringLiteral("42"));

        // No field included: nothing to export.
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 3));
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnExportar"));
        QCOMPARE(b.guion.textos, QStringList{"No ha seleccionado ningún campo para incluir en el fichero."});
    }
};

QTEST_MAIN(TestExportar)
#include "tst_exportar.moc"
