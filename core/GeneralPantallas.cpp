#include "core/GeneralPantallas.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/ListaBuscada.h"
#include "platform/Sistema.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {


// Draws one column's cells with a fixed alignment.
class DelegadoAlineado : public QStyledItemDelegate {
public:
    DelegadoAlineado(Qt::Alignment alineacion, QObject* padre) : QStyledItemDelegate(padre), m_alineacion(alineacion) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        opcion->displayAlignment = m_alineacion | Qt::AlignVCenter;
    }

private:
    Qt::Alignment m_alineacion;
};

QString campoDeColumna(const QAbstractItemModel* modelo, int columna)
{
    if (const auto* consulta = qobject_cast<const QSqlQueryModel*>(modelo))
        return consulta->record().fieldName(columna);
    const QString propio = modelo->headerData(columna, Qt::Horizontal, Qt::UserRole).toString();
    return propio.isEmpty() ? modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString() : propio;
}

Qt::Alignment alineacionDeCampo(const QString& campo)
{
    // PostgreSQL hands the names back in lower case.
    const QString raiz = campo.section(QLatin1Char('_'), 0, 0).toUpper();
    static const QStringList derecha = {QStringLiteral("NUM"), QStringLiteral("COD"), QStringLiteral("CANTIDAD"),
                                        QStringLiteral("IMPORTE"), QStringLiteral("PRECIO"), QStringLiteral("TOTAL")};
    if (derecha.contains(raiz))
        return Qt::AlignRight;
    if (raiz == QLatin1String("FECHA"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Keeps a window inside a zone: one as wide as the zone or wider starts at
// its left (or top) edge rather than off it, so no part of a screen is lost
// off the display.
QPoint dentroDe(const QPoint& destino, const QSize& propio, const QRect& zona)
{
    const int x = std::max(zona.left(), std::min(destino.x(), zona.left() + zona.width() - propio.width()));
    const int y = std::max(zona.top(), std::min(destino.y(), zona.top() + zona.height() - propio.height()));
    return {x, y};
}

// The window that moves for a screen: its frame in the main window's area
// when it is a child screen, the screen itself otherwise.
QWidget* ventanaDe(QWidget* formulario)
{
    if (auto* marco = qobject_cast<QMdiSubWindow*>(formulario->parentWidget()))
        return marco;
    return formulario;
}

// The zone a window must stay in, in its parent's coordinates for a child
// window (the main window's area) and in the screen's for a top-level one.
QRect zonaDe(QWidget* ventana)
{
    if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana))
        if (QMdiArea* area = marco->mdiArea())
            return QRect(QPoint(0, 0), area->viewport()->size());
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect();
}

// What the window's frame adds to its own size (title bar, borders): known
// once the window system framed it, nothing before.
QSize margenesDe(const QWidget* ventana)
{
    if (!ventana->isWindow())
        return {0, 0};
    return ventana->frameGeometry().size() - ventana->geometry().size();
}

// Shrinks a window whose frame is larger than the zone (as far as its
// layout lets it); its size with the frame.
QSize encoge(QWidget* ventana, const QRect& zona)
{
    const QSize margenes = margenesDe(ventana);
    QSize propio = ventana->size() + margenes;
    if (zona.width() > 0 && zona.height() > 0 && (propio.width() > zona.width() || propio.height() > zona.height())) {
        ventana->resize(std::min(propio.width(), zona.width()) - margenes.width(),
                        std::min(propio.height(), zona.height()) - margenes.height());
        propio = ventana->size() + margenes;
    }
    return propio;
}

void coloca(QWidget* formulario, QWidget* padre, bool arriba);

// A screen placed before it is shown is placed again when it is shown: only
// then has its layout given it its size.
class ColocaAlMostrar : public QObject {
public:
    ColocaAlMostrar(QWidget* formulario, QWidget* padre, bool arriba)
        : QObject(formulario), m_padre(padre), m_arriba(arriba)
    {
        formulario->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto == parent()) {
            objeto->removeEventFilter(this);
            objeto->setProperty("colocaAlMostrar", QVariant());
            coloca(static_cast<QWidget*>(objeto), m_padre, m_arriba);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_padre;
    bool m_arriba;
};

void coloca(QWidget* formulario, QWidget* padre, bool arriba)
{
    if (!formulario)
        return;
    const int haciaIzquierda = Twips::APixeles(100);
    QWidget* ventana = ventanaDe(formulario);
    if (ventana == formulario && !formulario->isVisible() && !formulario->property("colocaAlMostrar").toBool()) {
        formulario->setProperty("colocaAlMostrar", true);
        new ColocaAlMostrar(formulario, padre, arriba);
    }
    const QRect zona = zonaDe(ventana);
    const QSize propio = encoge(ventana, zona);

    // A child window moves its frame within the main window's area.
    if (ventana != formulario) {
        if (zona.width() > 0 && zona.height() > 0)
            ventana->move(dentroDe({(zona.width() - propio.width()) / 2 - haciaIzquierda,
                                    arriba ? 0 : (zona.height() - propio.height()) / 2},
                                   propio, zona));
        return;
    }

    QPoint destino;
    if (padre && padre->width() > 0 && padre->height() > 0) {
        const QRect p = padre->isWindow() ? padre->frameGeometry()
                                          : QRect(padre->mapToGlobal(QPoint(0, 0)), padre->size());
        destino = QPoint(p.x() + (p.width() - propio.width()) / 2 - haciaIzquierda,
                         arriba ? p.y() : p.y() + (p.height() - propio.height()) / 2);
    } else if (zona.isValid()) {
        destino = QPoint(zona.x() + (zona.width() - propio.width()) / 2,
                         arriba ? zona.y() : zona.y() + (zona.height() - propio.height()) / 2);
    } else {
        return;
    }
    if (ventana->isWindow()) {
        if (zona.isValid())
            destino = dentroDe(destino, propio, zona);
    } else if (ventana->parentWidget()) {
        destino = ventana->parentWidget()->mapFromGlobal(destino);
    }
    ventana->move(destino);
}

} // namespace

// ---- Combo boxes -----------------------------------------------------------

QString NombreClienteSQL()
{
    return QStringLiteral("COALESCE(APELLIDOS, '') || ' ' || COALESCE(NOMBRE, '')");
}

ListaBuscada* BuscaClientes(QComboBox* nombres, QComboBox* codigos, QLineEdit* caja)
{
    // A surname of 60 characters, a blank and a first name of 30.
    return new ListaBuscada(nombres, {QStringLiteral("CLIENTES"), QStringLiteral("COD_CLIENTE"), NombreClienteSQL()}, 91,
                            codigos, caja);
}

// ---- Screens ---------------------------------------------------------------

void ConfiguraGrid(QTableView* grid, bool sinMarca)
{
    if (!grid)
        return;
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (sinMarca) {
        grid->setSelectionMode(QAbstractItemView::NoSelection);
    } else {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // One line a row: long text ends in "…" instead of wrapping into a
    // second line the row has no room for.
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideRight);
    QHeaderView* filas = grid->verticalHeader();
    filas->setMinimumSectionSize(1);
    filas->setDefaultSectionSize(grid->fontMetrics().height() + 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, grid) + 2);
    filas->setSectionResizeMode(QHeaderView::Fixed);
    const QAbstractItemModel* modelo = grid->model();
    if (!modelo)
        return;
    QHeaderView* columnas = grid->horizontalHeader();
    // A code column is measured on the rows in view (and a few more), never
    // on the whole list, which may be read in blocks.
    columnas->setResizeContentsPrecision(64);
    bool elastica = false;
    for (int columna = 0; columna < modelo->columnCount(); ++columna) {
        const QString campo = campoDeColumna(modelo, columna);
        QAbstractItemDelegate* anterior = grid->itemDelegateForColumn(columna);
        grid->setItemDelegateForColumn(columna, new DelegadoAlineado(alineacionDeCampo(campo), grid));
        if (dynamic_cast<DelegadoAlineado*>(anterior))
            anterior->deleteLater();
        // A code is what tells one row from another: its column is always
        // as wide as the codes it shows.
        if (campo.section(QLatin1Char('_'), 0, 0).compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0)
            columnas->setSectionResizeMode(columna, QHeaderView::ResizeToContents);
        elastica = elastica || columnas->sectionResizeMode(columna) == QHeaderView::Stretch;
    }
    // The grid takes the room the window gives it: the last column takes
    // what the others leave, unless the screen chose a column for that.
    if (!elastica)
        columnas->setStretchLastSection(true);
}

void CentraForm(QWidget* formulario, QWidget* padre)
{
    coloca(formulario, padre, false);
}

void CentraFormArriba(QWidget* formulario, QWidget* padre)
{
    coloca(formulario, padre, true);
}

namespace {
// Keeps a window inside while the window system frames it: a window manager
// adds its title bar after the window is shown, and says so by moving it.
class DentroAlEnmarcar : public QObject {
public:
    explicit DentroAlEnmarcar(QWidget* ventana) : QObject(ventana)
    {
        ventana->installEventFilter(this);
        QTimer::singleShot(3000, this, &QObject::deleteLater);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == parent() && (evento->type() == QEvent::Move || evento->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] { MeteEnPantalla(static_cast<QWidget*>(parent())); });
        return false;
    }
};
}

void MantenEnPantallaAlAbrir(QWidget* ventana)
{
    if (!ventana)
        return;
    MeteEnPantalla(ventana);
    new DentroAlEnmarcar(ventana);
}

void MeteEnPantalla(QWidget* ventana)
{
    if (!ventana)
        return;
    ventana = ventanaDe(ventana);
    // A minimised, maximised or full-screen window is the window system's to place.
    if (ventana->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect zona = zonaDe(ventana);
    if (!zona.isValid())
        return;
    const QSize propio = encoge(ventana, zona);
    const QPoint esquina = ventana->isWindow() ? ventana->frameGeometry().topLeft() : ventana->pos();
    const QPoint dentro = dentroDe(esquina, propio, zona);
    if (dentro != esquina)
        ventana->move(ventana->pos() + (dentro - esquina));
}
