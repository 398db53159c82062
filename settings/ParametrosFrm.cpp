/*
 * Shows and edits the single PARAMETROS row together with this machine's two ticket options. The
 * constructor builds the controls, lays them out, connects their rules, fills the lists and then
 * loads the row, or a set of starting values when there is none. Arrays of controls share their
 * index with tables of column names, so loading loops over tags while saving copies the controls
 * into one ValoresParametros. Dependiente, forma de pago and cliente each tie a code box to a
 * visible list of names and a hidden list of codes, matched row by row. Saving checks that value
 * set, writes it and closes the dialog only on success.
 */
#include "settings/ParametrosFrm.h"

#include "core/AyudaFrm.h"
#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/ListaBuscada.h"
#include "core/Medidas.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "core/ControlesAjustes.h"
#include "core/FilaUnica.h"
#include "settings/ParametrosDatos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

REGISTRA_PANTALLA(ParametrosFrm, [] { return new ParametrosFrm; });

namespace {
// Help page handed to MuestraAyuda when F1 is pressed.
enum { PaginaAyuda = 10 };
// Indexes into Txts and, in the same order, kTxts. PrimerCodigo starts a run of three code boxes,
// 4, 5 and 6, reached as PrimerCodigo + par, so these three must stay adjacent. The labels in Lbls
// follow another numbering from 8 on.
enum { Clave = 0, Repeticion = 1, MaxRows = 2, Cantidad = 3, PrimerCodigo = 4, FormatoArt = 7, Lineas = 8,
       FraseFinal = 9, OpcionIVA = 10, OpcionTicket = 11, FraseFinal2 = 12, OpcionCIF = 13 };
// One number per pair of option buttons, shared by kPares, m_pares and Fra. The buttons of pair p
// are Opt[2p] for yes and Opt[2p+1] for no: ParAnular, 3, has Opt[6] and Opt[7].
enum { ParPreguntar = 0, ParPrecio = 1, ParArqueo = 2, ParAnular = 3, ParAutonumerico = 4, ParStock = 5 };
// The par of the code and name methods. It indexes m_nombres, m_codigos and kNombresDefecto, and
// is added to PrimerCodigo to find the code box.
enum { Dependiente = 0, FormaPago = 1, Cliente = 2 };

// The column of PARAMETROS that a text box shows, kept on the box as its Tag, and the length given
// to the box.
struct DefCaja {
    const char* tag;
    int longitud;
};
// Must keep the order of the Txts indexes above. PALABRA_CLAVE stands twice because the password
// box and its repeat box are both loaded from that column.
const DefCaja kTxts[14] = {{"PALABRA_CLAVE", 10},      {"PALABRA_CLAVE", 10},       {"MAXROWS", 6},
                           {"CANTIDAD_VENTA_DEFECTO", 2}, {"DEPENDIENTE_DEFECTO", 12}, {"FORMA_PAGO_DEFECTO", 12},
                           {"CLIENTE_DEFECTO", 12},     {"FORMATO_ART", 9},          {"LINEAS_PARA_CORTE", 2},
                           {"FRASE_FINAL", 255},        {"OPCION_IVA", 8},           {"OPCION_TICKET", 40},
                           {"FRASE_FINAL_2", 255},      {"OPCION_CIF", 8}};
// Rows and columns are whole numbers, width and height decimals. The code tells them apart by
// index, below 2 or not, so the order matters both for the key filters and for loading.
const DefCaja kTxtEti[4] = {{"PAPEL_FILAS", 2}, {"PAPEL_COL", 1}, {"PAPEL_ANCHO", 5}, {"PAPEL_ALTO", 5}};
const char* const kPares[6] = {"PREGUNTA_IMPRIMIR_TICKET", "PRECIO_MODIFICABLE", "ARQUEO_CIEGO",
                               "ANULAR_TICKETS",           "COD_ART_AUTO",       "AVISAR_STOCK"};
// Captions in the order of ColumnasAcceso(), which is also the order of ValoresParametros::acceso.
// Moving one entry alone would put a caption on another screen's restriction.
const char* const kRest[12] = {"Artículos",   "Clientes",      "Exportar Datos", "Informes",
                               "Ver Tickets antiguos", "Entrada Mercancía", "Pantalla Venta", "Cierre Caja",
                               "Ver Cierres de Caja", "Proveedores", "Acceso sólo a Ventas", "Anular Facturas"};
// Names looked up in the three lists when the table has no row yet. The comparison is exact and
// case-sensitive, so the space at the end of the last one counts.
const char* const kNombresDefecto[3] = {"TIENDA", "CONTADO", "VARIOS "};

// For literals with accents. QLatin1String, used here for column and object names, would read the
// two UTF-8 bytes of an í as two separate characters.
QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

// A decimal as the user types it: the regional separator, no trailing zeros.
QString textoMedida(const QVariant& valor)
{
    return Formato::Numero(Redondea(valor.toDouble(), 2), QString());
}

// A Null column becomes an empty box.
QString textoColumna(const QVariant& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

// Tells typed characters from commands. Ctrl, Alt and Meta combinations are not text, and neither
// are keys such as Backspace, whose text is a control character, so the format box's filter lets
// editing keys and shortcuts through.
bool esTeclaDeTexto(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).category() != QChar::Other_Control;
}

// A check box without a columna gets no Tag. That is the case of ChkDto and ChkSeparacion, which
// are loaded from global variables and not from the row.
QCheckBox* casilla(const char* nombre, const QString& texto, QWidget* padre, const char* columna = nullptr)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    if (columna)
        c->setProperty("Tag", QLatin1String(columna));
    return c;
}
}

// The order of the calls matters. The connections come before carga so that loading runs the
// control rules, for instance ticking ChkTick enables the two print options. The lists are filled
// before carga because it selects rows in them.
ParametrosFrm::ParametrosFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ParametrosFrm"));
    setWindowTitle(QStringLiteral("Configuración de la Aplicación  --  F1 = Ayuda -- Cursor sobre opción para mostrar info"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    creaControles();
    colocaControles();
    conecta();
    llenaListas();
    carga();
    CentraForm(this, nullptr);
    Txts[Clave]->setFocus();
}

void ParametrosFrm::creaControles()
{
    // Captions by label number, not by box number. Label 8 serves both OpcionIVA and OpcionCIF,
    // label 9 goes with Lineas (box 8) and label 10 with FraseFinal (box 9). The last entry is
    // null, so thirteen labels are made for fourteen boxes, and the null must stay last for Lbls
    // positions to equal label numbers.
    const char* titulos[14] = {"Palabra Clave", "Repetir Palabra Clave",
                               "Nº máximo de registros a visualizar en los mantenimientos (0 = todos)",
                               "Cantidad de venta por defecto", "Dependiente por defecto", "Forma de Pago por defecto",
                               "Cliente por defecto", "Formato", "Sustituir textos-> IVA por                        CIF por",
                               "Líneas a añadir para corte del ticket", "Frase de saludo final", "En ticket mostrar...",
                               "Segundo texto final opcional", nullptr};
    for (int i = 0; i < 14; ++i) {
        QLineEdit* caja = CreaCajaArray("Txts", i, QLatin1String(kTxts[i].tag), kTxts[i].longitud, this);
        InstalaSeleccionaTexto(caja);
        Txts << caja;
        if (titulos[i])
            Lbls << CreaEtiquetaArray("Lbls", i, u(titulos[i]), this);
    }
    Txts[Clave]->setEchoMode(QLineEdit::Password);
    Txts[Repeticion]->setEchoMode(QLineEdit::Password);
    // The repeat box stays closed until a key with text is pressed in the password box or that box
    // is empty. An unchanged password therefore needs no retyping, since loading puts the same
    // text in both.
    Txts[Repeticion]->setEnabled(false);
    Lbls[Repeticion]->setEnabled(false);
    for (int i : std::initializer_list<int>{MaxRows, Cantidad, PrimerCodigo, PrimerCodigo + 1, PrimerCodigo + 2, Lineas})
        InstalaFiltro(Txts[i], Filtro::Numero);
    for (int i : std::initializer_list<int>{MaxRows, Cantidad, FormatoArt, Lineas})
        FondoInformacion(Txts[i]);
    const QFont fija(QStringLiteral("Courier New"));
    Txts[FraseFinal]->setFont(fija);
    Txts[FraseFinal2]->setFont(fija);

    for (int i = 0; i < 4; ++i) {
        QLineEdit* caja = CreaCajaArray("TxtEti", i, QLatin1String(kTxtEti[i].tag), kTxtEti[i].longitud, this);
        InstalaSeleccionaTexto(caja);
        InstalaFiltro(caja, i < 2 ? Filtro::Numero : Filtro::Decimal);
        FondoColor(caja, QColor(255, 255, 230));
        TxtEti << caja;
    }
    // The design's own values, kept when a stored size cannot be read.
    const QChar coma = Regional::SeparadorDecimal();
    TxtEti[0]->setText(QStringLiteral("11"));
    TxtEti[1]->setText(QStringLiteral("4"));
    TxtEti[2]->setText(QStringLiteral("4") + coma + QStringLiteral("85"));
    TxtEti[3]->setText(QStringLiteral("2") + coma + QStringLiteral("54"));
    LblEti << CreaEtiquetaArray("LblEti", 0, QStringLiteral("Hoja: Nº de Filas           Col"), this)
           << CreaEtiquetaArray("LblEti", 1, QStringLiteral("Etiq: cms Ancho                 Alto"), this);

    // The Tag comes from ColumnasAcceso() at the same index as the caption, and cargaFila later
    // finds the column through that Tag.
    for (int i = 0; i < 12; ++i) {
        QCheckBox* c = casilla("ChkRest", u(kRest[i]), this, ColumnasAcceso()[size_t(i)]);
        c->setProperty("Index", i);
        ChkRest << c;
    }
    ChkTick = casilla("ChkTick", QStringLiteral("Imprimir Tickets"), this, "IMPRIMIR_TICKETS");
    ChkDisplay = casilla("ChkDisplay", QStringLiteral("Mostrar Total"), this, "MOSTRAR_TOTAL");
    ChkCopia = casilla("ChkCopia", QStringLiteral("2ª Copia"), this, "IMPRIMIR_COPIA_TICKET");
    ChkIVADesglosado = casilla("ChkIVADesglosado", QStringLiteral("Desglosar IVA"), this, "IVA_DESGLOSADO");
    ChkPrecio = casilla("ChkPrecio", QStringLiteral("Imprimir Descr/Precio en etiqueta"), this, "PRECIO_COD_BARRAS");
    ChkDto = casilla("ChkDto", QStringLiteral("Mostrar Dto"), this);
    ChkSeparacion = casilla("ChkSeparacion", QStringLiteral("Separación"), this);

    // The empty titles belong to frames 1, 3 and 5, which are headed by a label from LblFra inside
    // them, and to frame 0, whose contents speak for themselves.
    const char* titulosFra[6] = {"", "", "Arqueo Ciego", "", "Códigos de Artículos autonuméricos", ""};
    for (int i = 0; i < 6; ++i) {
        auto* marco = new QGroupBox(u(titulosFra[i]), this);
        PonEnArray(marco, "Fra", i);
        Fra << marco;
    }
    FraRest = new QGroupBox(QStringLiteral("Restringir el acceso mediante la Palabra Clave a las siguientes pantallas"), this);
    FraRest->setObjectName(QStringLiteral("FraRest"));
    FraEti = new QGroupBox(QStringLiteral("Tipo de Papel para Códigos de Barras"), this);
    FraEti->setObjectName(QStringLiteral("FraEti"));
    LblFra << CreaEtiquetaArray("LblFra", 0, QStringLiteral("Precio editable en Venta"), this)
           << CreaEtiquetaArray("LblFra", 1, QStringLiteral("Avisar Stocks en Venta"), this)
           << CreaEtiquetaArray("LblFra", 2, QStringLiteral("Anulación de Tickets"), this);

    for (int par = 0; par < 6; ++par) {
        // Each pair has its own group, so choosing one button releases only its partner. Without
        // it, Qt would make all the radio buttons under one parent exclude each other. eligeOpcion
        // also needs the group to clear both buttons.
        auto* grupo = new QButtonGroup(this);
        for (int k = 0; k < 2; ++k) {
            // Pair 4 with k = 1 gives Opt[9], the "No" of the automatic article codes.
            const int i = 2 * par + k;
            const QString texto = par == ParPreguntar ? (k == 0 ? QStringLiteral("Preguntar") : QStringLiteral("No Preguntar"))
                                                      : (k == 0 ? QStringLiteral("Si") : QStringLiteral("No"));
            auto* opcion = new QRadioButton(texto, this);
            PonEnArray(opcion, "Opt", i);
            opcion->setProperty("Tag", QLatin1String(kPares[par]));
            grupo->addButton(opcion);
            Opt << opcion;
        }
        m_pares << grupo;
    }
    // Matches ChkTick's unticked state at creation. imprimirCambiado opens them when the box is
    // ticked.
    Opt[0]->setEnabled(false);
    Opt[1]->setEnabled(false);

    const char* nombres[3] = {"CmbDep", "CmbFPago", "CmbCli"};
    const char* codigos[3] = {"CmbCodDep", "CmbCodFPago", "CmbCodCli"};
    for (int par = 0; par < 3; ++par) {
        auto* nombre = new QComboBox(this);
        nombre->setObjectName(QLatin1String(nombres[par]));
        // Hidden partner of the list of names: row n holds the code of the name in row n.
        // nombreElegido and validaCodigo translate between the two by position, so both must be
        // filled together and in the same order.
        auto* codigo = new QComboBox(this);
        codigo->setObjectName(QLatin1String(codigos[par]));
        codigo->setVisible(false);
        m_nombres << nombre;
        m_codigos << codigo;
    }

    BtnGrabar = new QPushButton(QStringLiteral("&Grabar"), this);
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setAutoDefault(false); // Enter in a box does not save
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    BtnSalir->setAutoDefault(false);
    BtnSalir->setFocusPolicy(Qt::TabFocus); // leaving never checks the box the user was in

    // Tool tips.
    Txts[Clave]->setToolTip(QStringLiteral("La clave que aquí se escriba se empleará para acceder a pantallas restringidas"));
    Txts[Repeticion]->setToolTip(QStringLiteral("Debe coincidir con la palabra clave"));
    for (int i = 0; i < 12; ++i)
        ChkRest[i]->setToolTip(i == 10 ? QStringLiteral("Marque la casilla si desea que se permita el acceso única y exclusivamente a esta pantalla")
                                       : QStringLiteral("Marque la casilla si desea restringir el acceso a esta pantalla"));
    Fra[2]->setToolTip(QStringLiteral("Permite visualizar los totales de ventas en el cierre de caja o impedir que se vean"));
    Txts[Cantidad]->setToolTip(QStringLiteral("En la pantalla de Ventas, la cantidad que se muestra por defecto"));
    Txts[4]->setToolTip(QStringLiteral("Al entrar en la apliación, el dependiente que aparece por defecto al cobrar una venta"));
    Txts[5]->setToolTip(QStringLiteral("La forma de pago que aparece por defecto al cobrar una venta"));
    Txts[6]->setToolTip(QStringLiteral("El Cliente que aparece por defecto al cobrar una venta"));
    Txts[Lineas]->setToolTip(QStringLiteral("Líneas en blanco que se añaden al ticket para que se pueda cortar limpiamente"));
    Txts[FraseFinal]->setToolTip(QStringLiteral("Frase que puede imprimir al final del ticket si lo desea, sin límite de caracteres"));
    Txts[FraseFinal2]->setToolTip(QStringLiteral("Frase que puede imprimir al final del ticket si lo desea."));
    const QString impuesto = QStringLiteral("En las Islas Canarias o en otros países no existe el IVA, pero existe otro impuesto similar. Escribir aquí la palabra que debe aparecer en lugar de IVA (8 letras)");
    Txts[OpcionIVA]->setToolTip(impuesto);
    Txts[OpcionCIF]->setToolTip(impuesto);
    Txts[OpcionTicket]->setToolTip(QStringLiteral("A partir de 2013 en España desaparecen los Ticket y se transforman en \"Factura Simplificada\". Si desea cambiar esa frase, hágalo aquí."));
    ChkIVADesglosado->setToolTip(QStringLiteral("Se indicará el IVA desglosado en el total del ticket, además del total"));
    FraEti->setToolTip(QStringLiteral("Configuración del papel para la impresión de Códigos de Barras"));
    TxtEti[0]->setToolTip(QStringLiteral("Total de Etiquetas por alto de un papel"));
    TxtEti[1]->setToolTip(QStringLiteral("Total de Etiquetas por ancho de un papel"));
    TxtEti[2]->setToolTip(QStringLiteral("Medida en centímetros del ancho de cada etiqueta"));
    TxtEti[3]->setToolTip(QStringLiteral("Medida en centímetros del alto de cada etiqueta"));
    ChkPrecio->setToolTip(QStringLiteral("Indica si se imprimirá en la etiqueta del código de barras generado la descripción y el precio del artículo"));
    Fra[4]->setToolTip(QStringLiteral("Al dar de alta artículos ofrece el siguiente número al mayor introducido. El formato indica el nº de dígitos de los que consta el código, por ejemplo 000000"));
    Fra[1]->setToolTip(QStringLiteral("En las ventas, permite modificar el precio al que se venderá un artículo para el ticket actual"));
    LblFra[0]->setToolTip(QStringLiteral("Permite la edición del precio y la descripción de un artículo en la pantalla de Ventas"));
    Fra[5]->setToolTip(QStringLiteral("En las ventas, si no hay suficiente stock avisa o no"));
    LblFra[1]->setToolTip(QStringLiteral("Avisa al llegar tanto al stock 0 como al mínimo de un artículo en la pantalla de Ventas"));
    Fra[3]->setToolTip(QStringLiteral("Permite la anulación de tickets desde la pantalla de ventas"));
    LblFra[2]->setToolTip(QStringLiteral("Permite la anulación de Tickets desde la pantalla de Ventas"));
    ChkTick->setToolTip(QStringLiteral("Indica si se imprimirá un ticket al realizar una venta"));
    Fra[0]->setToolTip(QStringLiteral("Al realizar una venta, da opción de preguntar si se desea imprimir el ticket o si se imprime directamente"));
    ChkCopia->setToolTip(QStringLiteral("Saca una segunda copia del ticket automáticamente."));
    ChkDisplay->setToolTip(QStringLiteral("Al terminar el ticket mostrará por pantalla, en grande, el total del mismo, a modo de display."));
    ChkDto->setToolTip(QStringLiteral("Muestra el dto aplicado a cada artículo en el ticket de venta"));
    ChkSeparacion->setToolTip(QStringLiteral("Deja una línea en blanco por cada artículo impreso"));
}

void ParametrosFrm::colocaControles()
{
    // Each label names the box beside it (label, box).
    const std::pair<int, int> nombres[] = {{0, Clave},        {1, Repeticion},       {2, MaxRows},
                                           {3, Cantidad},     {4, PrimerCodigo},     {5, PrimerCodigo + 1},
                                           {6, PrimerCodigo + 2}, {7, FormatoArt},   {8, OpcionIVA},
                                           {9, Lineas},       {10, FraseFinal},      {11, OpcionTicket},
                                           {12, FraseFinal2}};
    for (const auto& [etiqueta, caja] : nombres)
        Lbls[etiqueta]->setBuddy(Txts[caja]);
    LblEti[0]->setBuddy(TxtEti[0]);
    LblEti[1]->setBuddy(TxtEti[2]);
    // Short boxes as wide as what they hold, so the window fits a small desktop.
    const auto mide = [](QLineEdit* caja, QChar muestra) {
        // At least three characters wide, so a box with maxLength 1, such as the number of
        // columns, still gets the width of "000". Digits are measured with 0 and free text with
        // the wide letter M.
        caja->setMaximumWidth(AnchoParaTexto(caja, QString(qMax(caja->maxLength(), 3), muestra)));
    };
    for (int i : std::initializer_list<int>{MaxRows, Cantidad, PrimerCodigo, PrimerCodigo + 1, PrimerCodigo + 2, Lineas})
        mide(Txts[i], QLatin1Char('0'));
    for (QLineEdit* caja : TxtEti)
        mide(caja, QLatin1Char('0'));
    for (int i : std::initializer_list<int>{Clave, Repeticion, FormatoArt, OpcionIVA, OpcionCIF})
        mide(Txts[i], QLatin1Char('M'));

    auto* capa = new QVBoxLayout(this);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    capa->setSizeConstraint(QLayout::SetFixedSize);

    auto* linea1 = new QHBoxLayout;
    linea1->addWidget(Lbls[Clave]);
    linea1->addWidget(Txts[Clave]);
    linea1->addWidget(Lbls[Repeticion]);
    linea1->addWidget(Txts[Repeticion]);
    linea1->addStretch();
    linea1->addWidget(ChkRest[10]);
    capa->addLayout(linea1);

    // Four to a row: the screen fits a display of 1024×768 in a larger type.
    auto* rest = new QGridLayout(FraRest);
    // Box 9, Proveedores, is moved up beside Clientes, and box 10 is left out because it already
    // sits in the first line. Position i goes to row i / 4 and column i % 4: the seventh entry, i
    // = 6, is box 5 and lands in row 1, column 2. The tab order below repeats this sequence and
    // has to change with it.
    const int enOrden[] = {0, 1, 9, 2, 3, 4, 5, 6, 7, 8, 11};
    for (int i = 0; i < int(std::size(enOrden)); ++i)
        rest->addWidget(ChkRest[enOrden[i]], i / 4, i % 4);
    capa->addWidget(FraRest);

    auto* cuerpo = new QHBoxLayout;
    auto* izquierda = new QGridLayout;
    // Current grid row. The last widget of each row advances it through f++, so a widget added to
    // a row must go before that one.
    int f = 0;
    // The long caption runs over the code boxes' column, not beside it, so
    // the column of captions stays as narrow as its short ones.
    izquierda->addWidget(Lbls[MaxRows], f, 0, 1, 3);
    izquierda->addWidget(Txts[MaxRows], f++, 3);
    for (int par = 0; par < 3; ++par) {
        izquierda->addWidget(Lbls[PrimerCodigo + par], f, 0);
        izquierda->addWidget(Txts[PrimerCodigo + par], f, 1);
        izquierda->addWidget(m_nombres[par], f++, 2, 1, 2);
    }
    izquierda->addWidget(Lbls[Cantidad], f, 0);
    izquierda->addWidget(Txts[Cantidad], f++, 1);
    izquierda->addWidget(Lbls[10], f, 0);
    izquierda->addWidget(Txts[FraseFinal], f++, 1, 1, 3);
    izquierda->addWidget(Lbls[12], f, 0);
    izquierda->addWidget(Txts[FraseFinal2], f++, 1, 1, 3);
    auto* impuestos = new QHBoxLayout;
    impuestos->addWidget(Lbls[8]);
    impuestos->addWidget(Txts[OpcionIVA]);
    // Label 8 carries two captions in one text, parted by a run of spaces. SeparaEtiqueta receives
    // the label and the second box, and the widget it returns is placed just before that box. The
    // paper-size labels are handled the same way.
    impuestos->addWidget(SeparaEtiqueta(Lbls[8], Txts[OpcionCIF]));
    impuestos->addWidget(Txts[OpcionCIF]);
    impuestos->addWidget(ChkIVADesglosado);
    impuestos->addStretch();
    izquierda->addLayout(impuestos, f++, 0, 1, 4);
    izquierda->addWidget(Lbls[11], f, 0);
    izquierda->addWidget(Txts[OpcionTicket], f++, 1, 1, 3);
    // These lists are hidden, so this row takes up no visible space.
    for (int i = 0; i < 3; ++i)
        izquierda->addWidget(m_codigos[i], f, i);
    cuerpo->addLayout(izquierda);

    auto* derecha = new QVBoxLayout;
    auto* eti = new QGridLayout(FraEti);
    eti->addWidget(LblEti[0], 0, 0);
    eti->addWidget(TxtEti[0], 0, 1);
    eti->addWidget(SeparaEtiqueta(LblEti[0], TxtEti[1]), 0, 2);
    eti->addWidget(TxtEti[1], 0, 3);
    eti->addWidget(LblEti[1], 1, 0);
    eti->addWidget(TxtEti[2], 1, 1);
    eti->addWidget(SeparaEtiqueta(LblEti[1], TxtEti[3]), 1, 2);
    eti->addWidget(TxtEti[3], 1, 3);
    eti->addWidget(ChkPrecio, 2, 0, 1, 4);
    derecha->addWidget(FraEti);
    auto* auto4 = new QGridLayout(Fra[4]);
    auto4->addWidget(Opt[8], 0, 0);
    auto4->addWidget(Opt[9], 0, 1);
    auto4->addWidget(Lbls[FormatoArt], 1, 0);
    auto4->addWidget(Txts[FormatoArt], 1, 1);
    derecha->addWidget(Fra[4]);
    // Beside the ticket's texts rather than after the quantity: the screen
    // fits a display of 1024×768 in a larger type.
    auto* corte = new QHBoxLayout;
    corte->addWidget(Lbls[9]);
    corte->addWidget(Txts[Lineas]);
    corte->addStretch();
    derecha->addLayout(corte);
    derecha->addStretch();
    cuerpo->addLayout(derecha);
    capa->addLayout(cuerpo);

    // The small frames, each headed by its label.
    auto* pequenos = new QHBoxLayout;
    // Frame number and the number of its heading label: Precio, Stock and Anular, from left to
    // right.
    const std::pair<int, int> marcos[] = {{1, 0}, {5, 1}, {3, 2}};
    // Indexed by frame number. Frame 5 gives ParStock, hence Opt[10] and Opt[11]. The zeros at 0,
    // 2 and 4 are fillers, because those frames are laid out separately and do not occur in
    // marcos.
    const int parDe[] = {0, ParPrecio, 0, ParAnular, 0, ParStock};
    for (const auto& [marco, etiqueta] : marcos) {
        auto* m = new QVBoxLayout(Fra[marco]);
        m->addWidget(LblFra[etiqueta]);
        auto* botones = new QHBoxLayout;
        botones->addWidget(Opt[2 * parDe[marco]]);
        botones->addWidget(Opt[2 * parDe[marco] + 1]);
        m->addLayout(botones);
        pequenos->addWidget(Fra[marco]);
    }
    capa->addLayout(pequenos);

    auto* abajo = new QHBoxLayout;
    auto* imprimir = new QGridLayout(Fra[0]);
    imprimir->addWidget(ChkTick, 0, 0);
    imprimir->addWidget(Opt[0], 0, 1);
    imprimir->addWidget(Opt[1], 0, 2);
    imprimir->addWidget(ChkCopia, 1, 0);
    imprimir->addWidget(ChkDisplay, 1, 1);
    imprimir->addWidget(ChkDto, 1, 2);
    imprimir->addWidget(ChkSeparacion, 1, 3);
    abajo->addWidget(Fra[0]);
    auto* arqueo = new QHBoxLayout(Fra[2]);
    arqueo->addWidget(Opt[4]);
    arqueo->addWidget(Opt[5]);
    abajo->addWidget(Fra[2]);
    abajo->addStretch();
    abajo->addWidget(BtnGrabar);
    abajo->addWidget(BtnSalir);
    capa->addLayout(abajo);

    // The tab sequence, following the screen from top to bottom. A control added to the layout has
    // to be added here as well, or it falls outside this chain.
    QList<QWidget*> orden{Txts[Clave], Txts[Repeticion], ChkRest[10]};
    for (int i : {0, 1, 9, 2, 3, 4, 5, 6, 7, 8, 11})
        orden << ChkRest[i];
    orden << Txts[MaxRows] << Txts[4] << m_nombres[0] << Txts[5] << m_nombres[1] << Txts[6] << m_nombres[2]
          << Txts[Cantidad] << Txts[Lineas] << Txts[FraseFinal] << Txts[FraseFinal2] << Txts[OpcionIVA]
          << Txts[OpcionCIF] << ChkIVADesglosado << Txts[OpcionTicket] << Opt[2] << Opt[3] << Opt[10] << Opt[11]
          << Opt[6] << Opt[7] << ChkTick << Opt[0] << Opt[1] << ChkCopia << ChkDisplay << ChkDto << ChkSeparacion
          << Opt[4] << Opt[5] << Opt[8] << Opt[9] << Txts[FormatoArt] << TxtEti[0] << TxtEti[1] << TxtEti[2]
          << TxtEti[3] << ChkPrecio << BtnGrabar << BtnSalir;
    // setTabOrder only places its second widget after its first, so the chain is built link by
    // link from the start.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void ParametrosFrm::conecta()
{
    connect(BtnGrabar, &QPushButton::clicked, this, &ParametrosFrm::BtnGrabar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(Txts[Clave], &QLineEdit::textChanged, this, &ParametrosFrm::claveCambiada);
    connect(Txts[FormatoArt], &QLineEdit::textChanged, this, &ParametrosFrm::formatoCambiado);
    // A change of choice makes both buttons of the pair emit toggled. Reacting only to the one
    // switched on runs the rule once per change, and not at all when eligeOpcion clears both.
    connect(Opt[8], &QRadioButton::toggled, this, [this](bool activo) { if (activo) autonumericoCambiado(); });
    connect(Opt[9], &QRadioButton::toggled, this, [this](bool activo) { if (activo) autonumericoCambiado(); });
    connect(ChkTick, &QCheckBox::toggled, this, &ParametrosFrm::imprimirCambiado);
    // Fires for a choice by the user and also for setCurrentIndex in the code, so selecting a name
    // is enough to bring the code box into line.
    for (int par = 0; par < 3; ++par)
        connect(m_nombres[par], &QComboBox::currentIndexChanged, this, [this, par] { nombreElegido(par); });
    // The customers' list is set up for searching here, which is why llenaListas fills only the
    // other two.
    BuscaClientes(m_nombres[Cliente], m_codigos[Cliente], Txts[PrimerCodigo + Cliente]);

    // Key preview for F1, and the boxes' own rules.
    instalaTeclaPrevia(this);
}

// Sees the events of the controls before they do. Returning true keeps a key from its box;
// everything else goes on to QDialog.
bool ParametrosFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F1) {
            MuestraAyuda(PaginaAyuda);
            return true;
        }
        // Any key that carries text opens the repeat box. Cursor keys carry none. Tab does carry a
        // tab character, so it is excluded by its key code; otherwise merely passing through the
        // password box would open the repeat box.
        if (objeto == Txts[Clave] && !tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab
            && tecla->key() != Qt::Key_Backtab) {
            Txts[Repeticion]->setEnabled(true);
            Lbls[Repeticion]->setEnabled(true);
        } else if (objeto == Txts[FormatoArt] && esTeclaDeTexto(tecla) && tecla->text() != QLatin1String("0")) {
            return true; // the format is zeros only; anything else is dropped quietly
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // A code is checked when the focus leaves its box, but not while the dialog is hidden, nor
        // when the focus goes only because another window is activated or a popup such as a
        // context menu opens. In those cases the user has not finished with the box.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        for (int par = 0; par < 3; ++par)
            if (objeto == Txts[PrimerCodigo + par] && isVisible() && razon != Qt::ActiveWindowFocusReason
                && razon != Qt::PopupFocusReason)
                validaCodigo(par);
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- Control rules ---------------------------------------------------------

void ParametrosFrm::claveCambiada()
{
    // Only an emptied password matters here. The repeat box is then opened and emptied too, so
    // that both hold the same empty text.
    if (!Txts[Clave]->text().isEmpty())
        return;
    Txts[Repeticion]->setEnabled(true);
    Lbls[Repeticion]->setEnabled(true);
    Txts[Repeticion]->clear();
}

void ParametrosFrm::autonumericoCambiado()
{
    // Read from the "Si" button and not from the signal, so one method serves both buttons.
    const bool si = Opt[8]->isChecked();
    Lbls[FormatoArt]->setEnabled(si);
    Txts[FormatoArt]->setEnabled(si);
    // The clear sets off formatoCambiado, which finds Opt[8] unchecked and leaves the box empty.
    // Switching on puts in "0" only when there is no format yet, so one already loaded, such as
    // "000000", is kept.
    if (!si)
        Txts[FormatoArt]->clear();
    else if (Txts[FormatoArt]->text().isEmpty())
        Txts[FormatoArt]->setText(QStringLiteral("0"));
}

void ParametrosFrm::formatoCambiado()
{
    // While automatic codes are on, the format cannot stay empty: deleting its last zero puts one
    // back. That setText calls this method again, but the box is no longer empty, so it stops
    // there.
    if (Txts[FormatoArt]->text().isEmpty() && Opt[8]->isChecked())
        Txts[FormatoArt]->setText(QStringLiteral("0"));
}

void ParametrosFrm::imprimirCambiado()
{
    Opt[0]->setEnabled(ChkTick->isChecked());
    Opt[1]->setEnabled(ChkTick->isChecked());
}

// Selects the first button for true, the second for false and neither for nullopt. The buttons'
// signals are not blocked, so their rules run here too.
void ParametrosFrm::eligeOpcion(int par, std::optional<bool> primera)
{
    if (primera) {
        Opt[2 * par + (*primera ? 0 : 1)]->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared and then restored.
    m_pares[par]->setExclusive(false);
    Opt[2 * par]->setChecked(false);
    Opt[2 * par + 1]->setChecked(false);
    m_pares[par]->setExclusive(true);
}

void ParametrosFrm::nombreElegido(int par)
{
    // Copies the chosen name's code into the code box by way of the hidden list. An index of -1
    // must leave the box alone, because validaCodigo deselects the name while it still needs the
    // text that was typed. A blank name gives an empty code.
    const int indice = m_nombres[par]->currentIndex();
    if (indice < 0)
        return;
    m_codigos[par]->setCurrentIndex(indice);
    Txts[PrimerCodigo + par]->setText(m_nombres[par]->currentText().isEmpty() ? QString() : m_codigos[par]->currentText());
}

// A list over a growing table holds only the rows found: the code is looked
// up first.
void ParametrosFrm::buscaCodigo(int par, const QString& codigo)
{
    // Does nothing for a list that has no ListaBuscada attached, since its rows are already all
    // there from llenaListas.
    if (ListaBuscada* lista = ListaBuscada::De(m_nombres[par]))
        lista->MuestraCodigo(codigo);
}

// Checks a typed code and brings both lists into line with it. True means found or empty, as an
// empty code stands for "none". Otherwise the user is told, the box is emptied and false is
// returned.
bool ParametrosFrm::validaCodigo(int par)
{
    QLineEdit* caja = Txts[PrimerCodigo + par];
    buscaCodigo(par, caja->text());
    // An empty box is not searched for, so it can never match a blank row in the list.
    const int indice = caja->text().isEmpty() ? -1 : m_codigos[par]->findText(caja->text());
    if (indice >= 0) {
        // Leads to nombreElegido, which moves the hidden list to the same row and writes the same
        // code back into the box.
        m_nombres[par]->setCurrentIndex(indice);
        return true;
    }
    m_nombres[par]->setCurrentIndex(-1);
    m_codigos[par]->setCurrentIndex(-1);
    if (caja->text().isEmpty())
        return true;
    MsgBox(QStringLiteral("No se encontró el código."), vbInformation);
    caja->clear();
    // Focus goes back once the move that left the box has finished.
    QMetaObject::invokeMethod(caja, [caja] { caja->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    return false;
}

// ---- Load ------------------------------------------------------------------

void ParametrosFrm::llenaListas()
{
    // Filling a list selects nothing and must not write into the code boxes.
    std::vector<std::unique_ptr<QSignalBlocker>> bloqueos;
    // The blockers live until the method returns, so they also cover the deselection at the end.
    // Without them, the first row added to an empty list would become current and nombreElegido
    // would write its code into the box.
    for (QComboBox* c : m_nombres + m_codigos)
        bloqueos.push_back(std::make_unique<QSignalBlocker>(c));
    // Each list has its own try, so a failure with the first is reported and the second is still
    // filled.
    try {
        gclsCombos->LlenaCombos(*gConexion, m_codigos[Dependiente], m_nombres[Dependiente], QStringLiteral("DEPENDIENTES"),
                                QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("NOMBRE"), QString(),
                                QStringLiteral("COD_DEPENDIENTE > 0"));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    try {
        gclsCombos->LlenaCombos(*gConexion, m_codigos[FormaPago], m_nombres[FormaPago], QStringLiteral("FORMAS_PAGO"),
                                QStringLiteral("COD_FORMA_PAGO"), QStringLiteral("DESCRIPCION"),
                                QStringLiteral("COD_FORMA_PAGO"));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // Back to no selection, as carga is the one to choose the rows.
    for (QComboBox* c : m_nombres + m_codigos)
        c->setCurrentIndex(-1);
}

void ParametrosFrm::carga()
{
    // A failed read is reported and the screen still opens. The steps after the try run in every
    // case, because they depend only on the password box and the two global variables.
    try {
        const std::optional<QVariantMap> fila = LeeFilaUnica(*gConexion, QStringLiteral("PARAMETROS"));
        if (fila)
            cargaFila(*fila);
        else
            cargaPorDefecto();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    claveCambiada(); // no password stored: the repeat box is open and empty
    // This machine's ticket options as the program holds them (not ticked on a first start).
    ChkDto->setChecked(gblnDtoTicket);
    ChkSeparacion->setChecked(gblnSeparacionArt);
}

// Selects by name, where seleccionaCodigo selects by code; it is used for the starting values. An
// unknown name is reported and both the list and the code box stay as they were.
void ParametrosFrm::seleccionaNombre(int par, const QString& nombre)
{
    // The customers are found by the name's beginning: the name itself comes
    // first among those it begins.
    if (ListaBuscada::De(m_nombres[par])) {
        // If this search fails, the error is shown and findText still runs over whatever the list
        // holds.
        try {
            gclsCombos->BuscaCombos(*gConexion, m_codigos[par], m_nombres[par], QStringLiteral("CLIENTES"),
                                    QStringLiteral("COD_CLIENTE"), NombreClienteSQL(), nombre, ListaBuscada::kFilas);
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
    }
    const int indice = m_nombres[par]->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice < 0) {
        MuestraFallo(QStringLiteral("\"%1\" no está en la lista.").arg(nombre));
        return;
    }
    m_nombres[par]->setCurrentIndex(indice);
}

void ParametrosFrm::cargaPorDefecto()
{
    Txts[Clave]->clear();
    Txts[Repeticion]->clear();
    Txts[MaxRows]->setText(QStringLiteral("0"));
    Txts[Cantidad]->setText(QStringLiteral("1"));
    for (int par = 0; par < 3; ++par) {
        // This "1" remains only if the name is not found. When it is, nombreElegido replaces it
        // with the real code: if CONTADO stands beside code 3, the box ends up with "3".
        Txts[PrimerCodigo + par]->setText(QStringLiteral("1"));
        seleccionaNombre(par, QLatin1String(kNombresDefecto[par]));
    }
    Txts[FormatoArt]->setText(QStringLiteral("000000"));
    Txts[Lineas]->setText(QStringLiteral("8"));
    Txts[FraseFinal]->setText(QString(10, QLatin1Char(' ')) + QStringLiteral("Gracias por su visita"));
    Txts[OpcionIVA]->setText(QStringLiteral("IVA"));
    ChkIVADesglosado->setChecked(false);
    Txts[OpcionTicket]->setText(QStringLiteral("Factura Simplificada"));
    Txts[FraseFinal2]->clear();
    Txts[OpcionCIF]->setText(QStringLiteral("CIF"));
    // Whole numbers, so the text is the same under any regional decimal separator.
    const char* papel[4] = {"11", "4", "4", "2"};
    for (int i = 0; i < 4; ++i)
        TxtEti[i]->setText(QLatin1String(papel[i]));
    ChkPrecio->setChecked(false);
    // Ticking it runs imprimirCambiado, which opens the Preguntar pair whose choice is set below.
    ChkTick->setChecked(true);
    ChkDisplay->setChecked(true);
    eligeOpcion(ParPreguntar, false);
    eligeOpcion(ParPrecio, false);
    eligeOpcion(ParArqueo, false);
    eligeOpcion(ParAnular, true);
    // Enables the format box through autonumericoCambiado, which keeps the "000000" set above
    // because the box is not empty.
    eligeOpcion(ParAutonumerico, true);
    eligeOpcion(ParStock, true);
    for (QCheckBox* c : ChkRest)
        c->setChecked(false);
}

void ParametrosFrm::cargaFila(const QVariantMap& fila)
{
    // Each failing step is reported and the next one runs.
    const auto columna = [&](const QString& nombre) -> std::optional<QVariant> {
        // A column absent from the row is reported by name and gives nullopt, on which the callers
        // skip that control and leave its value alone. A column that is present but Null comes
        // back as a null QVariant, and each caller decides what that means.
        if (!fila.contains(nombre)) {
            MuestraFallo(QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre solicitado (%1)").arg(nombre));
            return std::nullopt;
        }
        return fila.value(nombre);
    };
    const auto tag = [](const QWidget* w) { return w->property("Tag").toString(); };

    // Fills both password boxes with the scrambled text and the three code boxes with their codes.
    // The blocks below work on these texts, so this loop has to come first.
    for (QLineEdit* caja : Txts)
        if (const auto v = columna(tag(caja)))
            caja->setText(textoColumna(*v));
    if (!Txts[Clave]->text().isEmpty()) {
        // The false asks for the way back from the scrambled text to the clear one. nullopt means
        // the stored text cannot be turned back.
        if (const std::optional<QString> clara = TransformaClave(false, Txts[Clave]->text())) {
            Txts[Clave]->setText(*clara);
        } else {
            // Scrambling it again on saving would change it: show it as missing.
            MuestraFallo(QString::fromUtf8(MensajeClaveNoAdmitida));
            Txts[Clave]->clear();
        }
        // The repeat box gets the same text, or nothing if the password was cleared, so a save
        // without touching either box finds them equal.
        Txts[Repeticion]->setText(Txts[Clave]->text());
    }
    // Only "S" ticks the box; Null or any other text unticks it.
    for (QCheckBox* c : ChkRest)
        if (const auto v = columna(tag(c)))
            c->setChecked(v->toString() == QLatin1String("S"));
    for (int par = 0; par < 3; ++par)
        seleccionaCodigo(par);
    // An empty replacement word is shown as its usual one, which a later save then stores.
    if (Txts[OpcionIVA]->text().isEmpty())
        Txts[OpcionIVA]->setText(QStringLiteral("IVA"));
    if (Txts[OpcionCIF]->text().isEmpty())
        Txts[OpcionCIF]->setText(QStringLiteral("CIF"));
    if (Txts[OpcionTicket]->text().isEmpty())
        Txts[OpcionTicket]->setText(QStringLiteral("Factura Simplificada"));
    for (int i = 0; i < 4; ++i) {
        const auto v = columna(tag(TxtEti[i]));
        if (!v)
            continue;
        // A Null size is reported and the design's value from creaControles remains. Rows and
        // columns are shown as stored, while width and height go through textoMedida, so 4.850
        // appears as 4.85 with the regional separator.
        if (v->isNull())
            MuestraFallo(QStringLiteral("Uso no válido de Null (%1)").arg(tag(TxtEti[i])));
        else
            TxtEti[i]->setText(i < 2 ? v->toString() : textoMedida(*v));
    }
    for (int par = 0; par < 6; ++par) {
        const auto v = columna(QLatin1String(kPares[par]));
        if (!v)
            continue;
        // There is no continue here: Null turns into an empty text, which is neither "S" nor "N",
        // so both buttons end up unselected. A missing column, by contrast, leaves the pair as it
        // was.
        if (v->isNull())
            MuestraFallo(QStringLiteral("Uso no válido de Null (%1)").arg(QLatin1String(kPares[par])));
        const QString s = v->toString();
        eligeOpcion(par, s == QLatin1String("S") ? std::optional<bool>(true)
                         : s == QLatin1String("N") ? std::optional<bool>(false) : std::nullopt);
    }
    // ChkTick comes after the pairs. Its signal only enables or disables the print options and
    // leaves their choice as loaded. ChkDto and ChkSeparacion have no column, so carga sets them.
    for (QCheckBox* c : {ChkTick, ChkDisplay, ChkCopia, ChkIVADesglosado, ChkPrecio})
        if (const auto v = columna(tag(c)))
            c->setChecked(v->toString() == QLatin1String("S"));
}

// Finds the name for a code read from the row. Unlike validaCodigo, it keeps an unknown code in
// the box after reporting it, so the stored value remains in view. An empty code is left without a
// name.
void ParametrosFrm::seleccionaCodigo(int par)
{
    const QString codigo = Txts[PrimerCodigo + par]->text();
    if (codigo.isEmpty())
        return;
    buscaCodigo(par, codigo);
    const int indice = m_codigos[par]->findText(codigo);
    if (indice < 0) {
        MuestraFallo(QStringLiteral("El código %1 no está en la lista.").arg(codigo));
        return;
    }
    // The name's signal runs nombreElegido, which writes the same code again, so the box does not
    // change.
    m_codigos[par]->setCurrentIndex(indice);
    m_nombres[par]->setCurrentIndex(indice);
}

// ---- Save ------------------------------------------------------------------

ValoresParametros ParametrosFrm::valores() const
{
    ValoresParametros v;
    v.palabraClave = Txts[Clave]->text();
    v.repeticion = Txts[Repeticion]->text();
    v.maxRows = Txts[MaxRows]->text();
    v.cantidadVenta = Txts[Cantidad]->text();
    v.dependiente = Txts[4]->text();
    v.formaPago = Txts[5]->text();
    v.cliente = Txts[6]->text();
    v.formatoArt = Txts[FormatoArt]->text();
    v.lineasCorte = Txts[Lineas]->text();
    v.fraseFinal = Txts[FraseFinal]->text();
    v.fraseFinal2 = Txts[FraseFinal2]->text();
    v.opcionIVA = Txts[OpcionIVA]->text();
    v.opcionCIF = Txts[OpcionCIF]->text();
    v.opcionTicket = Txts[OpcionTicket]->text();
    for (int i = 0; i < 4; ++i)
        v.papel[size_t(i)] = TxtEti[i]->text();
    v.imprimirTickets = ChkTick->isChecked();
    v.mostrarTotal = ChkDisplay->isChecked();
    v.copiaTicket = ChkCopia->isChecked();
    v.ivaDesglosado = ChkIVADesglosado->isChecked();
    v.precioCodBarras = ChkPrecio->isChecked();
    // The even button is the first of each pair, so the indexes are twice the pair number: Opt[8]
    // is pair 4, the automatic codes. Only that button is read, so a pair with neither selected
    // gives false, just as the second button does.
    v.preguntaImprimir = Opt[0]->isChecked();
    v.precioModificable = Opt[2]->isChecked();
    v.arqueoCiego = Opt[4]->isChecked();
    v.anularTickets = Opt[6]->isChecked();
    v.codArtAuto = Opt[8]->isChecked();
    v.avisarStock = Opt[10]->isChecked();
    // Same index as ColumnasAcceso(), which ties each flag to its column.
    for (int i = 0; i < 12; ++i)
        v.acceso[size_t(i)] = ChkRest[i]->isChecked();
    v.dtoTicket = ChkDto->isChecked();
    v.separacionArt = ChkSeparacion->isChecked();
    return v;
}

void ParametrosFrm::BtnGrabar_Click()
{
    // The save can start while the user is still in a searching list. Resuelve gets the chance to
    // settle that entry first, before valores reads the code box; if it returns false, nothing is
    // saved.
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
        return;
    // The check and the write use this same copy, so what is stored is what was checked.
    const ValoresParametros v = valores();
    const QString fallo = CompruebaParametros(v);
    if (!fallo.isEmpty()) {
        MsgBox(fallo, vbInformation);
        return;
    }
    // Comes after the check and before the write, so it is not shown for rejected values but does
    // appear even if the write then fails.
    if (v.codArtAuto)
        MsgBox(NotaCodigosAutonumericos(), vbInformation);
    try {
        GrabaParametros(*gConexion, v);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        MsgBox(QStringLiteral("Este error es posible que sea debido a que la versión de su programa y de su base de datos "
                              "no sean la misma. Consulte con su distribuidor."),
               vbInformation);
        return; // the screen keeps what was typed
    }
    MsgBox(QStringLiteral("Datos actualizados. Reinicie la aplicación para que los cambios surtan efecto."), vbInformation,
           QStringLiteral("Configuración de la Aplicación"));
    // Reached only after a successful write. BtnSalir closes through reject and writes nothing.
    accept();
}
