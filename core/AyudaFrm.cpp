/*
 * Keeps the user guide as a table of texts and shows it in a modal dialog with one tab per entry.
 * The constructor walks the table in order and turns each entry into a scrolling page of labels,
 * so an entry's position is its page number, the same number a caller gives to MuestraAyuda.
 * MuestraAyuda builds a new dialog, selects the page and waits for the user to close it; nothing
 * is kept between calls. Inserting or moving an entry renumbers the pages after it, so the
 * callers' numbers have to change with the table.
 */
#include "core/AyudaFrm.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One tab of the guide. It holds pointers to literals and owns no text; the QString copies are
// made when the dialog is built.
struct PaginaAyuda {
    // The ampersand marks the Alt letter of the tab: "&General" answers to Alt+G and "C&ierre de
    // Caja" to Alt+I. The marked characters differ across the table; a repeated one would make its
    // shortcut ambiguous.
    const char* titulo;
    // An initializer_list does not own its elements. It works here because the table is
    // brace-initialized at namespace scope, which keeps the arrays alive as long as the table; an
    // entry returned from a function would be left pointing at a dead array.
    std::initializer_list<const char*> parrafos; // "• " opens a bullet
};

// The guide, one entry per page in the order of the tabs.
const PaginaAyuda kPaginas[] = {
    {"&General",
     {"Torvanela es un programa para el control de existencias y la venta en mostrador, tanto a clientes registrados como a clientes anónimos.",
      "Con él puede:",
      "• Mantener clientes, artículos, proveedores, formas de pago y dependientes.",
      "• Dar entrada a la mercancía recibida y vender en el mostrador.",
      "• Cerrar la caja cuantas veces quiera al día, con arqueo ciego o sin él, y consultar los cierres anteriores.",
      "• Obtener listados, imprimir códigos de barras propios y emitir facturas.",
      "Los importes se escriben con el punto como separador decimal, de modo que sirve el teclado numérico."}},
    {"&Teclado",
     {"Todo el programa puede manejarse con el teclado:",
      "• Tab pasa a la casilla siguiente y Mayúsculas+Tab vuelve a la anterior.",
      "• Intro realiza la acción de la pantalla o pasa a la casilla siguiente.",
      "• Esc sale de la pantalla; desde el menú principal, sale del programa.",
      "• S y N responden Sí y No en las preguntas.",
      "• F1 muestra la ayuda de la pantalla en la que está (desde el menú principal, esta ayuda general).",
      "• Alt con la letra subrayada de un botón o pestaña lo pulsa."}},
    {"&Mantenimientos",
     {"Las pantallas de mantenimiento (clientes, artículos, proveedores...) comparten una misma forma de trabajo.",
      "• Las casillas amarillas son obligatorias; las blancas, opcionales.",
      "• Barra de botones: Cerrar (Esc), Nuevo (N), Editar (E), Borrar (B), Aceptar (Intro), Anular (Esc), Buscar (U) e Imprimir (I).",
      "• Tras una búsqueda, Esc vuelve a mostrar todos los registros.",
      "• Un clic en el título de una columna ordena de menor a mayor; un segundo clic, de mayor a menor."}},
    {"Entrada de &Artículos",
     {"Para dar entrada a la mercancía recibida:",
      "• Escriba el código del artículo (F3 para buscarlo) y la cantidad; pase con Intro o Tab.",
      "• Intro suma la cantidad al stock y muestra la descripción del último artículo.",
      "• F7 deshace la última entrada; también puede corregirla con una cantidad negativa.",
      "• F8 imprime etiquetas del último artículo (de 1 a 999; se propone la cantidad recibida).",
      "Los artículos nuevos se crean antes en el mantenimiento de artículos."}},
    {"&Venta",
     {"Los tickets se numeran por año.",
      "• Escriba el código del artículo (o búsquelo con F3) y la cantidad; si lo desea, el precio y el descuento.",
      "• Si el artículo ya está en el ticket, el programa pregunta si suma la cantidad.",
      "• La última línea escrita aparece la primera de la lista.",
      "• Ctrl+Supr quita la línea seleccionada sin preguntar.",
      "• F5 termina el ticket y abre el cobro: dependiente, forma de pago, cliente, cliente nuevo y factura.",
      "• F7 anula tickets hasta el último cierre de caja.",
      "• Esc sale de la venta; si hay líneas escritas, pregunta antes."}},
    {"C&ierre de Caja",
     {"Puede cerrar la caja cuantas veces quiera al día.",
      "• El programa suma las ventas y los gastos desde el cierre anterior y los muestra, salvo en el arqueo ciego.",
      "• Escriba lo contado en cada forma de pago.",
      "• F12 o el botón de cierre cierran la caja e imprimen el resultado; Esc cancela.",
      "• Los cierres anteriores pueden consultarse y reimprimirse (Imprimir, F12 o doble clic)."}},
    {"A&rtículos",
     {"• Los códigos pueden ser automáticos (hasta 9 cifras) o escritos por usted (hasta 20 letras y cifras).",
      "• Cada artículo tiene un tipo de IVA.",
      "• El programa guarda por sí mismo algunas fechas: la baja, el último stock a cero, la última compra y la última venta.",
      "• Desde la ficha puede imprimir la etiqueta del artículo.",
      "• Los precios de venta pueden cambiarse en bloque con un porcentaje."}},
    {"Códigos de &Barras",
     {"Puede trabajar con los códigos de barras de los proveedores, con códigos propios o con ambos, siempre que cada artículo tenga un único código."}},
    {"Adjudicación de Có&digos",
     {"Consejos para los códigos propios:",
      "• Agrupe los artículos en familias por las primeras cifras del código.",
      "• Decida cuántas cifras tendrá cada familia y manténgalas.",
      "• Prefiera los códigos numéricos: se escriben más deprisa con el teclado numérico.",
      "• Si no quiere familias, deje que el programa asigne códigos automáticos."}},
    {"Imprimir Códigos de Barra&s",
     {"Para imprimir hojas de etiquetas:",
      "• La lista muestra los artículos y el número de etiquetas de cada uno.",
      "• Puede añadir un intervalo de códigos o quitar una entrada de la lista.",
      "• Al imprimir, el programa recuerda que cargue el papel de etiquetas.",
      "• Dos contadores muestran las etiquetas y las hojas que se imprimirán."}},
    {"Configuración (&1)",
     {"Primera parte de la configuración de la aplicación:",
      "• La contraseña del programa: se escribe dos veces y distingue mayúsculas de minúsculas.",
      "• El máximo de filas de las listas y la cantidad de venta por defecto.",
      "• El dependiente, la forma de pago y el cliente por defecto.",
      "• Las líneas que avanza el papel para cortar el ticket (8 por defecto).",
      "• El papel de etiquetas, la frase final del ticket y la palabra que nombra el impuesto."}},
    {"Configuración (&2)",
     {"Segunda parte de la configuración de la aplicación:",
      "• Imprimir el ticket, preguntando o no antes (por defecto no), y mostrar el total en grande.",
      "• Arqueo ciego en el cierre de caja.",
      "• Permitir anular tickets (por defecto sí).",
      "• Códigos de artículo automáticos.",
      "• Avisar del stock (por defecto sí) y permitir cambiar el precio en la venta (por defecto no)."}},
    {"Impresión de Tic&kets",
     {"Para reimprimir tickets antiguos:",
      "• Escriba una fecha; Tab o Intro muestran los tickets de ese año desde esa fecha.",
      "• Elija con las flechas; Intro, Alt+I o doble clic lo imprimen.",
      "• También puede hacer la factura de un ticket antiguo."}},
    {"&Listados",
     {"Los listados se muestran en pantalla para imprimirlos en A4:",
      "• Artículos y stock, valorado a precio de compra, entre dos códigos.",
      "• Clientes, entre dos códigos, y proveedores.",
      "• Ventas entre dos fechas de un mismo año.",
      "• Reimpresión de una factura.",
      "Los tres primeros pueden exportarse a un archivo de texto. Si así está configurado, los listados piden la contraseña."}},
    {"Empleo de Vales de Com&pra",
     {"Una devolución se escribe con cantidades negativas y se paga con la forma de pago 2: el cliente recibe un vale de compra.",
      "• Para vender con un vale, pulse F9 en lugar de F5; el cobro pide el importe del vale.",
      "• Una venta con vale genera tres tickets seguidos: la venta, la corrección de caja y el vale.",
      "Ejemplo: una compra de 30,00 con un vale de 10,00 cobra 20,00; en el cierre de caja la forma de pago de la venta suma 20,00 y el vale aparece en la forma de pago 2."}},
    {"Gast&os",
     {"• F11 en la pantalla de venta, con el ticket vacío, abre la entrada de un gasto: importe y descripción.",
      "• El gasto es un pago: aparece en PAGOS en el cierre de caja.",
      "• Se anula con F7 como cualquier ticket."}},
    {"Configuración del &Hardware",
     {"Se configura la primera vez que se arranca el programa en cada puesto:",
      "• Dónde está la impresora de tickets: LPT1, un puerto COM con su configuración, o un archivo de texto (por defecto COM2).",
      "• La configuración del puerto serie (por defecto 9600,N,8,1) o el nombre del archivo.",
      "• Dónde está el cajón: un puerto COM, sin cajón, o a través de la impresora (por defecto Sin Cajón).",
      "• Los códigos que abren el cajón (por defecto 27 112 0 128 128).",
      "• El número de caja del puesto, de 1 a 99, distinto en cada puesto de una red."}},
    {"Apertura de Caja &Facturas",
     {"Apertura de caja: el dinero con que empieza la caja se suma al total del cierre; déjelo a 0 si no lo usa.",
      "Facturas:",
      "• Cada factura corresponde a un ticket; se numeran desde 1 cada año y son comunes a todas las cajas.",
      "• Se hacen al cobrar o desde un ticket antiguo.",
      "• Una factura no se cambia ni se borra: se anula con una factura rectificativa.",
      "• La frase del pie y el logotipo se eligen en la configuración de facturas.",
      "• Se reimprimen desde los listados."}},
};
// Stops the build when the table and the enum disagree, because setPagina limits its argument by
// NumeroPaginas. It checks the count, not the order of the pages.
static_assert(std::size(kPaginas) == AyudaFrm::NumeroPaginas);

// Builds a column of labels, one per paragraph, inside a scroll area. The result has no parent
// yet, so the caller must hand it to an owner, as the constructor does with addTab.
QWidget* creaPagina(const PaginaAyuda& p)
{
    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    for (const char* parrafo : p.parrafos) {
        // The literals carry accents and bullets in UTF-8, and read as Latin-1 they would come out
        // garbled. The label gets its parent when it is added to the layout.
        auto* l = new QLabel(QString::fromUtf8(parrafo));
        // Every paragraph gets the same object name, so a search or a style rule by name reaches
        // them all and cannot tell one from another.
        l->setObjectName(QStringLiteral("Lbls"));
        // Without wrapping, the longest paragraph would set the width of the page and force
        // sideways scrolling.
        l->setWordWrap(true);
        // Keeps the label from guessing at rich text, so a character such as < in the guide would
        // be shown as written.
        l->setTextFormat(Qt::PlainText);
        // The test needs the bullet and the space after it. The margin belongs to the whole label,
        // so the wrapped lines of a bullet are indented along with its first one.
        if (l->text().startsWith(QStringLiteral("• ")))
            l->setContentsMargins(16, 0, 0, 0);
        capa->addWidget(l);
    }
    // Takes up the spare height, so the paragraphs of a short page stay together at the top
    // instead of spreading out.
    capa->addStretch();
    auto* desplazable = new QScrollArea;
    // Makes the content follow the width of the scroll area, which is what lets the labels wrap
    // again when the dialog is resized.
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    // Qt wants the layout in place before this call; from here the scroll area owns the content.
    desplazable->setWidget(contenido);
    return desplazable;
}
}

AyudaFrm::AyudaFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AyudaFrm"));
    setWindowTitle(QStringLiteral("Menu de Ayuda"));
    Tab = new QTabWidget(this);
    Tab->setObjectName(QStringLiteral("Tab"));
    // With arrows the tab bar may be narrower than its titles; without them it could stretch the
    // dialog to fit them all.
    Tab->setUsesScrollButtons(true);
    // addTab appends, which keeps tab index and table position equal, and the tab control becomes
    // the owner of each page.
    for (const PaginaAyuda& p : kPaginas)
        Tab->addTab(creaPagina(p), QString::fromUtf8(p.titulo));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Tab);
    // 640 by 420 pixels at 15 twips to the pixel.
    resize(Twips::APixeles(9600), Twips::APixeles(6300));
}

int AyudaFrm::pagina() const
{
    return Tab->currentIndex();
}

// A number out of range is brought to the nearest page: -1 opens page 0 and 18 opens page 17.
// Passed on as it is, QTabWidget would ignore it and stay on the current page. The enum is cast
// because qBound needs one type for its three arguments.
void AyudaFrm::setPagina(int pagina)
{
    Tab->setCurrentIndex(qBound(0, pagina, int(NumeroPaginas) - 1));
}

void AyudaFrm::showEvent(QShowEvent* e)
{
    // Has to run first: QDialog places the window in its own showEvent, and pos() below must
    // already be that place.
    QDialog::showEvent(e);
    // A little lower and to the right of where it would open, so that the
    // screen that asked for help still shows behind it.
    if (!m_colocada) {
        // A show event can come more than once for the same dialog; without the flag each one
        // would push the window further down and right.
        m_colocada = true;
        move(pos() + QPoint(Twips::APixeles(100), Twips::APixeles(200)));
    }
}

// The dialog lives on the stack and is destroyed on return. Its parent is the window active at the
// time of the call, which keeps the help above the screen that asked; with no active window it
// opens without a parent.
void MuestraAyuda(int pagina)
{
    AyudaFrm ayuda(QApplication::activeWindow());
    ayuda.setPagina(pagina);
    ayuda.exec();
}
