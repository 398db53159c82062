// Every screen, opened with a shop's data at its first size on the display
// the check runs on (1024×768 and 1280×800, each a run of its own), in the
// desktop's type and in a larger one, shows each caption whole, keeps each
// control inside its window, never lays one control over another, keeps each
// label beside the box it names, opens inside the display's available area
// and shows every code in its grids whole. Each child screen is also opened
// as the menus open it, inside the main window, and left by each of its ways
// out (Esc, Salir/Cerrar, its frame): no frame may stay behind, nor its entry
// in the Ventana menu. The screens come from the registry, so a screen
// registered later is checked without a new test; the screens that others
// open (checkout, look-up, total window…) are listed here. Each screen is
// saved as a PNG in the build folder's "pantallas", named with the display's
// size.
#include "core/AcercaDeFrm.h"
#include "core/AccesoFrm.h"
#include "core/AyudaFrm.h"
#include "core/InicializarFrm.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/Ajustes.h"
#include "libs/tests/Plugins.h"
#include "platform/Formato.h"
#include "platform/Fuentes.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BuscarDNIFrm.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasCobrarNuevoCliFrm.h"
#include "setup/ConfigFrm.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/ProgramaPrueba.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// The screens other screens open, made as their callers make them.
const QList<QPair<QString, std::function<QWidget*()>>>& subpantallas()
{
    static const QList<QPair<QString, std::function<QWidget*()>>> lista{
        {QStringLiteral("DisplayFrm"),
         [] {
             auto* w = new DisplayFrm;
             w->LblTotal->setText(Formato::Numero(12345678.9, QStringLiteral("#,##0.00")));
             w->LblCambio->setText(Formato::Numero(1234567.5, QStringLiteral("#,##0.00")));
             return w;
         }},
        {QStringLiteral("ArticulosBuscarFrm"), [] { return new ArticulosBuscarFrm; }},
        {QStringLiteral("VentasCobrarFrm"),
         [] {
             auto* w = new VentasCobrarFrm;
             w->mstrAnho = QStringLiteral("2026");
             w->mlngNumTic = 1;
             w->mstrTotalVenta = Formato::Numero(12345.67, QStringLiteral("#,##0.00"));
             return w;
         }},
        {QStringLiteral("VentasCobrarNuevoCliFrm"), [] { return new VentasCobrarNuevoCliFrm; }},
        {QStringLiteral("BuscarDNIFrm"), [] { return new BuscarDNIFrm; }},
        {QStringLiteral("AccesoFrm"), [] { return new AccesoFrm; }},
        {QStringLiteral("AyudaFrm"), [] { return new AyudaFrm; }},
        {QStringLiteral("AcercaDeFrm"), [] { return new AcercaDeFrm; }},
        {QStringLiteral("AcercaDe2Frm"), [] { return new AcercaDe2Frm; }},
        {QStringLiteral("AvisoFrm"), [] { return new AvisoFrm; }},
        {QStringLiteral("InicializarFrm"), [] { return new InicializarFrm; }},
        {QStringLiteral("ConfigFrm"), [] { return new ConfigFrm; }},
    };
    return lista;
}

// A shop with the rows a screen shows: settings, a till, clerks, customers,
// payment methods and articles whose codes and names use their whole length.
struct TiendaCompleta : BaseProgramaPrueba {
    TiendaCompleta()
        : BaseProgramaPrueba(QStringLiteral("sqlite"))
    {
        ReiniciaConfiguracion();
        gbytNumCaja = 1;
        gintCantidadVentaDefecto = 1;
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        gstrOpcionIVA = QStringLiteral("IVA");
        gstrOpcionCIF = QStringLiteral("CIF");
        gstrOpcionTicket = QStringLiteral("Factura Simplificada");
        Conexion& c = bd.conexion();
        LlenaParametros(c, {{"PALABRA_CLAVE", "'clave'"}, {"FRASE_FINAL", "'GRACIAS POR SU VISITA'"}});
        LlenaParametrosHard(c);
        const QString alta = c.dialecto().Fecha(QDate(2026, 1, 1));
        const QStringList filas{
            "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)",
            "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (3, 'Reducido', 10, 0)",
            "INSERT INTO DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) VALUES (3, 'MARÍA DEL CARMEN', %1, 'N')",
            "INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) "
            "VALUES (2, 'FERNÁNDEZ DE CÓRDOBA', 'María José', '11111111A', %1, 'N')",
            "INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (3, 'Tarjeta de crédito')",
            "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
            "BAJA, FECHA_ALTA) VALUES ('84123456789012345678', 'PAPEL HIGIÉNICO DOBLE CAPA EXTRA SUAVE WWWWWWWWWWW', "
            "98765.43, 99999.99, 12.5, 123456, 1000, 1, 'N', %1)",
            "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
            "BAJA, FECHA_ALTA) VALUES ('1', 'Lápiz', 0.1, 0.25, 0, 5, 1, 3, 'N', %1)",
            "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
            "BAJA, FECHA_ALTA) VALUES ('8410001000123', 'GALLETAS MARÍA INTEGRALES SIN AZÚCAR AÑADIDO 800 G', 1.5, 2.75, 0, 48, 6, 3, 'N', %1)",
            "INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('8410001000123', 12)",
            "INSERT INTO IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) VALUES ('84123456789012345678', 3)",
            // What a shop's lists hold: long names, an e-mail, a CIF, a
            // town and a day's closings in thousands.
            "INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, DIRECCION, LOCALIDAD, PROVINCIA, TLFN1, MAIL, "
            "FECHA_ALTA, BAJA) VALUES (3, 'ÁLVAREZ DE TOLEDO Y MENDOZA', 'Francisco Javier', '12345678Z', "
            "'Calle de la Virgen de los Peligros 12', 'Torrejón de Ardoz', 'Madrid', '916 543 210', "
            "'clientefiel@correoejemplo.es', %1, 'N')",
            "INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, LOCALIDAD, TLFN1, FECHA_ALTA, BAJA) "
            "VALUES (1, 'Distribuciones Peñalara S.L.', 'B12345678', 'San Sebastián de los Reyes', '918 765 432', %1, 'N')",
            "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (4, 'Superreducido', 4, 0.5)",
            "INSERT INTO LOCALIDADES (LOCALIDAD) VALUES ('San Sebastián de los Reyes')",
            "INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA) "
            "VALUES (1, %2, 1, 'CONTADO', 3450, 5182.19, 0, 8632.19, 3450)",
            "INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA) "
            "VALUES (1, %2, 3, 'Tarjeta de crédito', 0, 1234.56, 0, 1234.56, 1234.56)",
        };
        const QString cierre = c.dialecto().FechaHora(QDateTime(QDate(2026, 3, 9), QTime(21, 30, 5)));
        for (const QString& sql : filas)
            c.Execute(sql.contains(QLatin1String("%2")) ? sql.arg(cierre) : sql.contains(QLatin1String("%1")) ? sql.arg(alta) : sql);
    }
    ~TiendaCompleta()
    {
        gConexion.reset();
        Reloj::Fija(QDateTime());
        ReiniciaConfiguracion();
    }
};

bool dentroDe(const QWidget* w, const QList<const QMetaObject*>& clases)
{
    for (const QMetaObject* m : clases)
        if (w->metaObject()->inherits(m))
            return true;
    return false;
}

// Parts of a composite control (a combo's editor, a grid's scroll bars, the
// rows scrolled inside a list) are that control's business, not the screen's.
bool esParteDeOtro(const QWidget* w, const QWidget* pantalla)
{
    static const QList<const QMetaObject*> compuestos{&QComboBox::staticMetaObject, &QAbstractSpinBox::staticMetaObject,
                                                      &QAbstractScrollArea::staticMetaObject, &QTabBar::staticMetaObject};
    for (const QWidget* p = w->parentWidget(); p && p != pantalla; p = p->parentWidget())
        if (dentroDe(p, compuestos))
            return true;
    return false;
}

// What the user reads or works: the widgets whose text or frame can clip or
// overlap another's.
QList<QWidget*> controles(QWidget* pantalla)
{
    static const QList<const QMetaObject*> clases{
        &QLabel::staticMetaObject,         &QAbstractButton::staticMetaObject, &QLineEdit::staticMetaObject,
        &QComboBox::staticMetaObject,      &QAbstractSpinBox::staticMetaObject, &QAbstractScrollArea::staticMetaObject,
        &QGroupBox::staticMetaObject,      &QTabBar::staticMetaObject};
    QList<QWidget*> r;
    for (QWidget* w : pantalla->findChildren<QWidget*>()) {
        if (w->window() != pantalla->window() || !w->isVisibleTo(pantalla) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (dentroDe(w, clases) && !esParteDeOtro(w, pantalla))
            r << w;
    }
    return r;
}

QString nombre(const QWidget* w)
{
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (w->property("Index").isValid())
        n += QStringLiteral("(%1)").arg(w->property("Index").toInt());
    return n;
}

// The width a control's own text needs, and the width it has for it; 0, 0
// when the control shows no text that could clip.
QPair<int, int> anchoNecesario(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap())
            return {0, 0};
        return {l->minimumSizeHint().width(), l->width()};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty())
            return {0, 0};
        // The text against the part of the button the style draws it in.
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        opcion.icon = b->icon();
        opcion.iconSize = b->iconSize();
        if (b->isDefault() || b->autoDefault())
            opcion.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
        const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return {b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + icono, dentro.width()};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QToolButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty())
            return {0, 0};
        return {b->sizeHint().width(), b->width()};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return {0, 0};
        QStyleOptionGroupBox opcion;
        opcion.initFrom(g);
        opcion.text = g->title();
        opcion.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opcion.subControls |= QStyle::SC_GroupBoxCheckBox;
        opcion.rect = QRect(0, 0, 100000, g->height());
        const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
        return {titulo.right() + 1 + titulo.left(), g->width()};
    }
    return {0, 0};
}

// A grid's column captions against their columns.
QStringList cabecerasCortadas(QAbstractItemView* vista)
{
    QStringList r;
    auto* tabla = qobject_cast<QTableView*>(vista);
    if (!tabla || !tabla->model() || tabla->horizontalHeader()->isHidden())
        return r;
    QHeaderView* cab = tabla->horizontalHeader();
    const int margen = 2 * cab->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab);
    const int flecha = cab->isSortIndicatorShown() ? cab->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, cab) + margen : 0;
    QFont fuente = cab->font();
    fuente.setBold(fuente.bold() || cab->highlightSections());
    const QFontMetrics fm(fuente);
    for (int s = 0; s < cab->count(); ++s) {
        if (cab->isSectionHidden(s) || cab->sectionSize(s) == 0)
            continue;
        const QString texto = tabla->model()->headerData(s, Qt::Horizontal).toString();
        const int necesita = fm.horizontalAdvance(texto) + margen + flecha;
        if (necesita > cab->sectionSize(s))
            r << QStringLiteral("%1: columna \"%2\" necesita %3 px y tiene %4").arg(nombre(vista), texto).arg(necesita).arg(cab->sectionSize(s));
    }
    return r;
}

bool antecesor(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// A label names the box it stands beside: its buddy is the next control to
// its right on its line, or the next one below it.
QStringList etiquetasSueltas(const QList<QWidget*>& lista, const QList<QRect>& rects)
{
    QStringList r;
    const auto solapaV = [](const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); };
    const auto solapaH = [](const QRect& a, const QRect& b) { return a.left() < b.right() && b.left() < a.right(); };
    for (int i = 0; i < lista.size(); ++i) {
        auto* etiqueta = qobject_cast<QLabel*>(lista[i]);
        const int j = etiqueta ? lista.indexOf(etiqueta->buddy()) : -1;
        if (j < 0)
            continue;
        const QRect& l = rects[i];
        const QRect& b = rects[j];
        const bool alLado = b.left() >= l.right() && solapaV(l, b);
        const bool debajo = b.top() >= l.bottom() && solapaH(l, b);
        bool entreMedias = false;
        for (int k = 0; k < lista.size() && (alLado || debajo); ++k) {
            const QRect& c = rects[k];
            if (k == i || k == j || lista[k]->isAncestorOf(lista[i]) || lista[k]->isAncestorOf(lista[j]))
                continue;
            entreMedias = entreMedias
                          || (alLado && solapaV(l, c) && c.left() >= l.right() && c.right() <= b.left())
                          || (debajo && solapaH(l, c) && c.top() >= l.bottom() && c.bottom() <= b.top());
        }
        if ((!alLado && !debajo) || entreMedias)
            r << QStringLiteral("%1 (\"%2\") no está junto a su caja %3").arg(nombre(etiqueta), etiqueta->text(), nombre(lista[j]));
    }
    return r;
}

QStringList rejillasIlegibles(QWidget* pantalla);

// A box holding more than it can show shows where its text starts, as a
// person reads it (a surname before the rest, a town's first word), unless the
// caret is in it for typing.
QStringList cajasPorElFinal(QWidget* pantalla)
{
    QStringList r;
    for (QLineEdit* caja : pantalla->findChildren<QLineEdit*>()) {
        if (!caja->isVisibleTo(pantalla) || caja->hasFocus() || caja->echoMode() != QLineEdit::Normal)
            continue;
        QStyleOptionFrame marco;
        marco.initFrom(caja);
        marco.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &marco, caja) : 0;
        const QMargins margenes = caja->textMargins();
        // The box's own margin of 2 px a side, as it lays its text out.
        const int cabe = caja->style()->subElementRect(QStyle::SE_LineEditContents, &marco, caja).width()
            - margenes.left() - margenes.right() - 4;
        if (caja->fontMetrics().horizontalAdvance(caja->text()) > cabe && caja->cursorPosition() != 0)
            r << QStringLiteral("%1 muestra el final de «%2»").arg(nombre(caja), caja->text());
    }
    return r;
}

// Everything wrong with the screen as it is shown now.
QStringList fallos(QWidget* pantalla)
{
    QStringList r;
    const QList<QWidget*> lista = controles(pantalla);
    QList<QRect> rects;
    for (QWidget* w : lista) {
        const QRect enVentana(w->mapTo(pantalla, QPoint(0, 0)), w->size());
        rects << enVentana;
        // Inside every container up to the window: a parent clips what sticks out.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect enPadre(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(enPadre)) {
                r << QStringLiteral("%1 sale de %2: %3 fuera de %4x%5")
                         .arg(nombre(w), nombre(p))
                         .arg(QStringLiteral("(%1,%2 %3x%4)").arg(enPadre.x()).arg(enPadre.y()).arg(enPadre.width()).arg(enPadre.height()))
                         .arg(p->width())
                         .arg(p->height());
                break;
            }
            if (p == pantalla)
                break;
        }
        const auto [necesita, tiene] = anchoNecesario(w);
        if (necesita > tiene)
            r << QStringLiteral("%1: el texto necesita %2 px y tiene %3").arg(nombre(w)).arg(necesita).arg(tiene);
        if (auto* vista = qobject_cast<QAbstractItemView*>(w))
            r << cabecerasCortadas(vista);
    }
    r << etiquetasSueltas(lista, rects);
    r << rejillasIlegibles(pantalla);
    r << cajasPorElFinal(pantalla);
    for (int i = 0; i < lista.size(); ++i)
        for (int j = i + 1; j < lista.size(); ++j)
            if (!antecesor(lista[i], lista[j]) && !antecesor(lista[j], lista[i]) && rects[i].intersects(rects[j]))
                r << QStringLiteral("%1 y %2 se solapan").arg(nombre(lista[i]), nombre(lista[j]));
    return r;
}

// The application's type while alive: the desktop's own, or a larger face
// of other metrics (what another desktop or a user's setting gives).
class LetraDePrueba {
public:
    explicit LetraDePrueba(bool grande)
        : m_antes(QApplication::font())
        , m_grande(grande)
    {
        if (grande)
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    }
    ~LetraDePrueba() { QApplication::setFont(m_antes); }
    QString sufijo() const { return m_grande ? QStringLiteral("_grande") : QString(); }

private:
    QFont m_antes;
    bool m_grande;
};

QString carpetaCapturas()
{
    const QString carpeta = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../pantallas")).absolutePath();
    QDir().mkpath(carpeta);
    return carpeta + QLatin1Char('/');
}

// The display's area a window may use, and its size as the PNGs name it.
QRect zonaPantalla()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString medidaPantalla()
{
    const QSize m = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(m.width()).arg(m.height());
}

QString texto(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The codes of the shop's rows that a grid must show whole.
const QStringList kCodigos{QStringLiteral("84123456789012345678"), QStringLiteral("8410001000123")};

// Each grid cell in view that holds one of the shop's codes, against the
// width its column gives it and the part of the grid in view.
QStringList codigosCortados(QWidget* pantalla)
{
    QStringList r;
    for (QTableView* vista : pantalla->findChildren<QTableView*>()) {
        if (!vista->isVisibleTo(pantalla) || !vista->model())
            continue;
        const QAbstractItemModel* m = vista->model();
        const int rejilla = vista->showGrid() ? 1 : 0;
        for (int fila = 0; fila < m->rowCount(); ++fila) {
            if (vista->isRowHidden(fila) || vista->rowViewportPosition(fila) > vista->viewport()->height())
                continue;
            for (int columna = 0; columna < m->columnCount(); ++columna) {
                if (vista->isColumnHidden(columna))
                    continue;
                const QModelIndex i = m->index(fila, columna);
                const QString valor = i.data().toString().trimmed();
                if (!kCodigos.contains(valor))
                    continue;
                const int necesita = vista->sizeHintForIndex(i).width() + rejilla;
                const int tiene = vista->columnWidth(columna);
                const int derecha = vista->columnViewportPosition(columna) + tiene;
                if (necesita > tiene || derecha > vista->viewport()->width())
                    r << QStringLiteral("%1: el código %2 necesita %3 px y su columna tiene %4 (hasta %5 de %6 a la vista)")
                             .arg(nombre(vista), valor)
                             .arg(necesita)
                             .arg(tiene)
                             .arg(derecha)
                             .arg(vista->viewport()->width());
            }
        }
    }
    return r;
}

// What a person reads in a grid: each cell in view whole unless the grid
// has no room to give it (a column wider than what it shows, or width left
// after the last column, is room withheld), and every column within reach,
// in view or by a horizontal scroll bar.
QStringList rejillasIlegibles(QWidget* pantalla)
{
    QStringList r;
    for (QTableView* vista : pantalla->findChildren<QTableView*>()) {
        if (!vista->isVisibleTo(pantalla) || !vista->model())
            continue;
        const QAbstractItemModel* m = vista->model();
        QHeaderView* cab = vista->horizontalHeader();
        const int rejilla = vista->showGrid() ? 1 : 0;
        const int holgura = vista->fontMetrics().averageCharWidth(); // rounding, a caption's bold
        QStringList cortadas, sobrantes;
        int total = 0;
        for (int columna = 0; columna < m->columnCount(); ++columna) {
            if (vista->isColumnHidden(columna))
                continue;
            const int tiene = vista->columnWidth(columna);
            total += tiene;
            int necesita = cab->sectionSizeHint(columna);
            for (int fila = 0; fila < m->rowCount(); ++fila) {
                if (vista->isRowHidden(fila) || vista->rowViewportPosition(fila) > vista->viewport()->height())
                    continue;
                const QModelIndex i = m->index(fila, columna);
                const int celda = vista->sizeHintForIndex(i).width() + rejilla;
                necesita = qMax(necesita, celda);
                if (celda > tiene)
                    cortadas << QStringLiteral("\"%1\" (%2 px en %3)").arg(i.data().toString()).arg(celda).arg(tiene);
            }
            if (tiene - necesita > holgura)
                sobrantes << QStringLiteral("columna \"%1\" %2 px de más")
                                 .arg(m->headerData(columna, Qt::Horizontal).toString())
                                 .arg(tiene - necesita);
        }
        const int visor = vista->viewport()->width();
        if (visor - total > holgura)
            sobrantes << QStringLiteral("%1 px tras la última columna").arg(visor - total);
        if (!cortadas.isEmpty() && !sobrantes.isEmpty())
            r << QStringLiteral("%1: corta %2 con sitio libre: %3")
                     .arg(nombre(vista), cortadas.join(QStringLiteral(", ")), sobrantes.join(QStringLiteral(", ")));
        QScrollBar* barra = vista->horizontalScrollBar();
        if (total > visor && (!barra->isVisibleTo(pantalla) || barra->maximum() <= 0))
            r << QStringLiteral("%1: columnas de %2 px en %3 a la vista, sin barra para alcanzarlas").arg(nombre(vista)).arg(total).arg(visor);
    }
    return r;
}

// A window whose frame leaves the display's available area.
QString fueraDePantalla(const QString& quien, const QWidget* ventana)
{
    const QRect marco = ventana->frameGeometry();
    if (zonaPantalla().contains(marco))
        return QString();
    return QStringLiteral("%1 en %2 no cabe en la pantalla (%3)").arg(quien, texto(marco), texto(zonaPantalla()));
}

} // namespace

class TestPantallasCaben : public QObject {
    Q_OBJECT

    void compruebaPantalla(const QString& nombrePantalla, const std::function<QWidget*()>& crea)
    {
        TiendaCompleta tienda;
        GuionMensajes guion;
        std::unique_ptr<QWidget> w(crea());
        QVERIFY(w);
        // A dialog the screen opens by itself while loading is closed, so the
        // check never waits on it (message boxes are answered by the script).
        QTimer vigia;
        vigia.setInterval(20);
        connect(&vigia, &QTimer::timeout, w.get(), [&w] {
            auto* otro = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (otro && otro != w.get()) {
                qWarning("%s se abrió al cargar la pantalla y se cierra", qPrintable(otro->objectName()));
                otro->reject();
            }
        });
        vigia.start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        vigia.stop();
        QVERIFY2(w->isVisible(), qPrintable(QStringLiteral("%1 se cerró al abrirse; mensajes: %2")
                                                .arg(nombrePantalla, guion.textos.join(QStringLiteral(" | ")))));
        revisa(nombrePantalla, w.get(), {});
        w->hide();
    }

    // Checks a window shown at its first size, where it must lie inside the
    // display and show its codes whole, then filling the display's
    // available area; `partes` are screens inside it (the menu screen in the
    // main window), checked on their own as well.
    void revisa(const QString& nombrePantalla, QWidget* w, const QList<QPair<QString, QWidget*>>& partes)
    {
        const QString capturas = carpetaCapturas() + nombrePantalla + QLatin1Char('_') + medidaPantalla() + QLatin1Char('_');
        QStringList todos;
        const auto revisaA = [&](const QString& medida) {
            QCoreApplication::processEvents();
            w->grab().save(capturas + medida + QStringLiteral(".png"));
            for (const QString& f : fallos(w))
                todos << medida + QStringLiteral(": ") + f;
            for (const auto& [nombre, parte] : partes)
                for (const QString& f : fallos(parte))
                    todos << medida + QStringLiteral(": ") + nombre + QStringLiteral(": ") + f;
        };
        QCoreApplication::processEvents();
        // In the desktop's own type; a maximised window is the window
        // system's to place.
        if (!nombrePantalla.endsWith(QLatin1String("_grande")) && !w->isMaximized())
            if (const QString fuera = fueraDePantalla(nombrePantalla, w); !fuera.isEmpty())
                todos << QStringLiteral("inicial: ") + fuera;
        for (const QString& f : codigosCortados(w))
            todos << QStringLiteral("inicial: ") + f;
        revisaA(QStringLiteral("inicial"));
        w->setWindowState(Qt::WindowNoState);
        w->resize(zonaPantalla().size() - (w->frameGeometry().size() - w->size()));
        revisaA(QStringLiteral("pantalla"));
        QVERIFY2(todos.isEmpty(), qPrintable(nombrePantalla + QStringLiteral(":\n  ") + todos.join(QStringLiteral("\n  "))));
    }

    // The program started on the shop's database, as a shop starts it,
    // with the main window where a larger display left it.
    static InicioMDIFrm* arrancaPrograma(TiendaCompleta& tienda)
    {
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Estado"), QStringLiteral("0"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoLeft"), QStringLiteral("0"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoTop"), QStringLiteral("0"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoWidth"), QString::number(1280 * 15));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoHeight"), QString::number(780 * 15));
        gConexion.reset();
        if (Main() != ResultadoArranque::Continua)
            return nullptr;
        Q_UNUSED(tienda);
        auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
        if (principal)
            QTest::qWaitForWindowExposed(principal);
        QCoreApplication::processEvents();
        return principal;
    }

    static void terminaPrograma()
    {
        delete VentanaPrincipal();
        LiberaCaja();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
    }

    // The child frames in the main window besides the menu screen's, and
    // the windows the Ventana menu lists.
    static QList<QMdiSubWindow*> marcos(InicioMDIFrm* principal)
    {
        QList<QMdiSubWindow*> r = principal->areaMDI()->subWindowList();
        r.removeIf([](QMdiSubWindow* s) { return s->objectName() == QLatin1String("MenufrmVentana"); });
        return r;
    }
    static QStringList listadasEnVentana(InicioMDIFrm* principal)
    {
        auto* menu = principal->findChild<QMenu*>(QStringLiteral("MenuVentana"));
        if (!menu)
            return {QStringLiteral("(sin menú Ventana)")};
        emit menu->aboutToShow();
        QStringList r;
        for (QAction* a : menu->actions())
            if (a->isCheckable())
                r << a->text();
        emit menu->aboutToHide();
        return r;
    }

private slots:
    void initTestCase()
    {
        SustituyeFuentes(); // as the program starts
        // The libraries the screens fill their lists and numbers from are
        // plugins of the build's program folder.
        const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
        qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaBibliotecas() + QLatin1Char('/')));
        QVERIFY(Gen2() != nullptr);
        QVERIFY(Combos() != nullptr);
        QVERIFY(Teln() != nullptr);
        qputenv("TORVANELA_PROGRAMA", antes);
    }

    // Each screen the menus open, in the desktop's type and in a larger one:
    // a layout that fits only one face's metrics fails the second.
    void registradas_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<bool>("grande");
        for (const QString& n : PantallasRegistradas())
            for (bool grande : {false, true})
                QTest::newRow(qPrintable(n + (grande ? QStringLiteral(" grande") : QString()))) << n << grande;
    }
    void registradas()
    {
        QFETCH(QString, pantalla);
        QFETCH(bool, grande);
        const LetraDePrueba letra(grande);
        compruebaPantalla(pantalla + letra.sufijo(), [pantalla] { return CreaPantalla(pantalla); });
    }

    // Each screen that another screen opens, likewise.
    void abiertasPorOtras_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("grande");
        for (int i = 0; i < subpantallas().size(); ++i)
            for (bool grande : {false, true})
                QTest::newRow(qPrintable(subpantallas()[i].first + (grande ? QStringLiteral(" grande") : QString()))) << i << grande;
    }
    void abiertasPorOtras()
    {
        QFETCH(int, indice);
        QFETCH(bool, grande);
        const LetraDePrueba letra(grande);
        const auto& [nombrePantalla, crea] = subpantallas()[indice];
        compruebaPantalla(nombrePantalla + letra.sufijo(), crea);
    }

    // Each child screen as the menus open it, inside the main window: its
    // frame inside the main window's area and the main window inside the
    // display, its codes whole; then left by each of its ways out, after
    // which no frame may remain and the Ventana menu lists only the menu
    // screen.
    void hijas_data()
    {
        QTest::addColumn<QString>("pantalla");
        for (const QString& n : PantallasRegistradas())
            QTest::newRow(qPrintable(n)) << n;
    }
    void hijas()
    {
        QFETCH(QString, pantalla);
        TiendaCompleta tienda;
        GuionMensajes guion;
        {
            std::unique_ptr<QWidget> prueba(CreaPantalla(pantalla));
            if (qobject_cast<QDialog*>(prueba.get()))
                return; // a dialog: the menus open it modally, checked above
        }
        InicioMDIFrm* principal = arrancaPrograma(tienda);
        QVERIFY(principal);
        const auto fin = qScopeGuard([] { terminaPrograma(); });
        // A dialog a screen opens by itself is closed, so the check never waits on it.
        QTimer vigia;
        vigia.setInterval(20);
        connect(&vigia, &QTimer::timeout, principal, [] {
            if (auto* otro = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                qWarning("%s se abrió y se cierra", qPrintable(otro->objectName()));
                otro->reject();
            }
        });
        vigia.start();

        QStringList todos;
        const auto abre = [&]() -> QWidget* {
            QWidget* w = principal->AbreHija(pantalla);
            if (!w)
                return nullptr;
            QCoreApplication::processEvents();
            return w;
        };
        QWidget* w = abre();
        QVERIFY2(w, qPrintable(pantalla + QStringLiteral(" no se abre")));
        auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(marco);
        principal->grab().save(carpetaCapturas() + pantalla + QLatin1Char('_') + medidaPantalla() + QStringLiteral("_en_ventana.png"));
        if (const QString fuera = fueraDePantalla(QStringLiteral("la ventana principal"), principal); !fuera.isEmpty())
            todos << fuera;
        const QRect area(QPoint(0, 0), principal->areaMDI()->viewport()->size());
        if (!area.contains(marco->geometry()))
            todos << QStringLiteral("el marco en %1 sale del área de la ventana principal (%2)").arg(texto(marco->geometry()), texto(area));
        todos << codigosCortados(w);
        todos << fallos(w);

        // Its ways out: Esc, its Salir or Cerrar buttons, and its frame.
        QStringList salidas{QStringLiteral("Esc")};
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            const QString t = b->text().remove(QLatin1Char('&')).trimmed();
            if ((t == QLatin1String("Salir") || t == QLatin1String("Cerrar")) && b->isVisibleTo(w))
                salidas << b->objectName();
        }
        salidas << QStringLiteral("marco");
        for (const QString& salida : salidas) {
            if (!w) {
                w = abre();
                QVERIFY(w);
            }
            const QPointer<QWidget> vigilada = w;
            if (salida == QLatin1String("Esc")) {
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco && w->isAncestorOf(foco) ? foco : w, Qt::Key_Escape);
            } else if (salida == QLatin1String("marco")) {
                qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
            } else {
                auto* boton = w->findChild<QPushButton*>(salida);
                QVERIFY(boton);
                if (boton->isEnabled())
                    boton->click();
                else
                    todos << salida + QStringLiteral(" está desactivado");
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            const QList<QMdiSubWindow*> quedan = marcos(principal);
            const bool sigueAbierta = vigilada && vigilada->isVisible() && quedan.size() == 1 && quedan[0]->widget() == vigilada;
            if (salida == QLatin1String("Esc") && sigueAbierta) {
                // Esc is not every screen's way out (a grid or a list may keep it).
                qInfo("%s: Esc no la cierra", qPrintable(pantalla));
                continue;
            }
            if (!quedan.isEmpty())
                todos << QStringLiteral("tras %1 queda %2 marco(s) en la ventana principal").arg(salida).arg(quedan.size());
            const QStringList listadas = listadasEnVentana(principal);
            if (listadas.size() != 1)
                todos << QStringLiteral("tras %1 el menú Ventana lista %2").arg(salida, listadas.join(QStringLiteral(", ")));
            for (QMdiSubWindow* s : quedan)
                s->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = vigilada;
            if (w && !w->isVisible())
                w = nullptr;
        }
        vigia.stop();
        QVERIFY2(todos.isEmpty(), qPrintable(pantalla + QStringLiteral(":\n  ") + todos.join(QStringLiteral("\n  "))));
    }

    // Each child screen, opened as the menus open it, takes the keyboard:
    // the caret stands in one of its own controls, so a code typed or
    // scanned at once, or Esc, reaches it without a click.
    void tomanElTeclado_data()
    {
        QTest::addColumn<QString>("pantalla");
        for (const QString& n : PantallasRegistradas())
            QTest::newRow(qPrintable(n)) << n;
    }
    void tomanElTeclado()
    {
        QFETCH(QString, pantalla);
        TiendaCompleta tienda;
        GuionMensajes guion;
        {
            std::unique_ptr<QWidget> prueba(CreaPantalla(pantalla));
            if (qobject_cast<QDialog*>(prueba.get()))
                return; // a dialog: exec() gives it the keyboard
        }
        InicioMDIFrm* principal = arrancaPrograma(tienda);
        QVERIFY(principal);
        const auto fin = qScopeGuard([] { terminaPrograma(); });
        QWidget* w = principal->AbreHija(pantalla);
        QVERIFY2(w, qPrintable(pantalla + QStringLiteral(" no se abre")));
        QCoreApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        QVERIFY2(foco && w->isAncestorOf(foco),
                 qPrintable(QStringLiteral("%1 se abre sin el teclado (lo tiene %2)")
                                .arg(pantalla, foco ? nombre(foco) + QLatin1Char(' ') + QString::fromLatin1(foco->metaObject()->className())
                                                    : QStringLiteral("nadie"))));
    }

    // The main window as the program starts it, with the menu screen inside.
    void ventanaPrincipal()
    {
        EntornoPrueba entorno;
        GuionMensajes guion;
        ReiniciaConfiguracion();
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        {
            BaseDatosPrueba bd(QStringLiteral("sqlite"), entorno.carpeta());
            CreaEsquema(bd.conexion());
            LlenaParametros(bd.conexion());
            LlenaParametrosHard(bd.conexion());
            // Where a larger display left it.
            SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoWidth"), QString::number(1280 * 15));
            SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoHeight"), QString::number(780 * 15));
            ArrancaVentanaPrincipal(QStringLiteral("sqlite"), bd.origen());
            auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
            if (principal) {
                QVERIFY(QTest::qWaitForWindowExposed(principal));
                revisa(QStringLiteral("InicioMDIFrm"), principal, {{QStringLiteral("Menufrm"), principal->menuPrincipal()}});
            }
            delete VentanaPrincipal();
            gConexion.reset();
        }
        Sistema::LiberaInstanciaUnica();
        ReiniciaConfiguracion();
        Reloj::Fija(QDateTime());
    }
};

QTEST_MAIN(TestPantallasCaben)
#include "tst_pantallas_caben.moc"
