#include "core/GeneralPantallas.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/DelegadoFormato.h"
#include "core/ListaBuscada.h"
#include "platform/Sistema.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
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
    Qt::Alignment alineacion() const { return m_alineacion; }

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

namespace {

// Sizes a browsing grid's columns to what a person reads in them: each column
// as wide as its caption and the cells in view (never the whole list, which
// may be read in blocks as the grid shows it); a code whole, a text up to a
// sensible width; what is left of the grid's width goes to the text columns,
// and a horizontal scroll bar reaches the columns that do not fit. The
// measure is taken again when the rows, the captions, the grid's size or its
// font change, and when other rows scroll into view (a column then only
// grows, so that it does not jump under the reader). Across a re-read that
// drops the columns and brings them back, the columns keep what they were
// (hidden ones stay hidden, moved ones where they were moved).
class AjusteColumnas : public QObject {
public:
    explicit AjusteColumnas(QTableView* grid)
        : QObject(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("AjusteColumnas"));
        m_pendiente.setSingleShot(true);
        m_pendiente.setInterval(0);
        connect(&m_pendiente, &QTimer::timeout, this, &AjusteColumnas::ajusta);
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &AjusteColumnas::pide);
        connect(grid->horizontalHeader(), &QHeaderView::sectionCountChanged, this, &AjusteColumnas::restaura);
        // A width the user gives a column by hand is kept from then on.
        grid->horizontalHeader()->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
            if (m_aMano && ancho > 0)
                m_manuales.insert(columna, ancho);
        });
    }

    void vigila(QAbstractItemModel* modelo)
    {
        if (modelo == m_modelo)
            return;
        if (m_modelo)
            disconnect(m_modelo, nullptr, this, nullptr);
        m_modelo = modelo;
        m_contenido.clear();
        if (!modelo)
            return;
        connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, &AjusteColumnas::recuerda);
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
            m_contenido.clear();
            pide();
        });
        connect(modelo, &QAbstractItemModel::rowsInserted, this, &AjusteColumnas::pide);
        connect(modelo, &QAbstractItemModel::columnsInserted, this, &AjusteColumnas::pide);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &AjusteColumnas::pide);
        connect(modelo, &QAbstractItemModel::dataChanged, this, &AjusteColumnas::pide);
        connect(modelo, &QAbstractItemModel::headerDataChanged, this, &AjusteColumnas::pide);
        pide();
    }

    void minimo(int columna, int pixeles)
    {
        if (m_minimos.value(columna) == pixeles)
            return;
        m_minimos.insert(columna, pixeles);
        pide();
    }

    void pide() { m_pendiente.start(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (m_grid && objeto == m_grid->horizontalHeader()->viewport()) {
            if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick)
                m_aMano = true;
            else if (evento->type() == QEvent::MouseButtonRelease)
                m_aMano = false;
            return QObject::eventFilter(objeto, evento);
        }
        switch (evento->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            pide();
            break;
        default:
            break;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    // A code tells one row from another; a text is read, and may be cut
    // (with "…") when the grid has not the room.
    bool esCodigo(int columna) const
    {
        return campoDeColumna(m_modelo, columna).section(QLatin1Char('_'), 0, 0).compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0;
    }
    bool esTexto(int columna) const
    {
        if (esCodigo(columna))
            return false;
        QAbstractItemDelegate* delegado = m_grid->itemDelegateForColumn(columna);
        Qt::Alignment alineacion = alineacionDeCampo(campoDeColumna(m_modelo, columna));
        if (auto* propio = dynamic_cast<DelegadoAlineado*>(delegado))
            alineacion = propio->alineacion();
        else if (auto* formato = dynamic_cast<DelegadoFormato*>(delegado))
            alineacion = formato->alineacion();
        return (alineacion & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    }

    // The rows the grid shows now, or would show at its size before it is shown.
    QPair<int, int> filasALaVista() const
    {
        const int filas = m_modelo->rowCount();
        if (filas == 0)
            return {0, -1};
        const int alto = m_grid->viewport()->height();
        const int primera = qMax(0, m_grid->rowAt(0));
        int ultima = m_grid->rowAt(alto - 1);
        if (ultima < 0)
            ultima = primera + alto / qMax(1, m_grid->verticalHeader()->defaultSectionSize());
        // A grid taller than a display never holds more than this in view.
        return {primera, std::min({ultima, filas - 1, primera + 150})};
    }

    void ajusta()
    {
        if (!m_grid || !m_modelo || m_grid->model() != m_modelo)
            return;
        QHeaderView* cabecera = m_grid->horizontalHeader();
        const int columnas = qMin(cabecera->count(), m_modelo->columnCount());
        // A screen that chose a column to take the room arranges its own.
        for (int c = 0; c < columnas; ++c)
            if (cabecera->sectionResizeMode(c) == QHeaderView::Stretch)
                return;
        const auto [primera, ultima] = filasALaVista();
        const int linea = m_grid->showGrid() ? 1 : 0;
        const int tope = m_grid->fontMetrics().averageCharWidth() * 32;
        QList<int> titulo(columnas), natural(columnas), ancho(columnas);
        QList<bool> texto(columnas);
        int suma = 0;
        for (int c = 0; c < columnas; ++c) {
            if (cabecera->isSectionHidden(c))
                continue;
            int contenido = m_contenido.value(c);
            for (int f = primera; f <= ultima; ++f)
                if (!m_grid->isRowHidden(f))
                    contenido = qMax(contenido, m_grid->sizeHintForIndex(m_modelo->index(f, c)).width() + linea);
            m_contenido.insert(c, contenido);
            // The caption is drawn bold while a row is selected.
            titulo[c] = qMax(cabecera->sectionSizeHint(c) + 2, m_minimos.value(c));
            natural[c] = qMax(titulo[c], contenido);
            texto[c] = esTexto(c);
            ancho[c] = texto[c] ? qMax(titulo[c], qMin(natural[c], tope)) : natural[c];
            if (m_manuales.contains(c)) {
                // The user's width stands: the column neither grows nor shrinks.
                natural[c] = ancho[c] = m_manuales.value(c);
                texto[c] = false;
            }
            suma += ancho[c];
        }
        // What is left goes first to the texts that are cut, then to every text.
        int libre = m_grid->viewport()->width() - suma;
        if (libre > 0) {
            int faltan = 0;
            for (int c = 0; c < columnas; ++c)
                if (texto[c] && !cabecera->isSectionHidden(c))
                    faltan += natural[c] - ancho[c];
            if (faltan > 0) {
                const int reparto = qMin(libre, faltan);
                int dado = 0;
                for (int c = 0; c < columnas; ++c) {
                    if (!texto[c] || cabecera->isSectionHidden(c) || natural[c] == ancho[c])
                        continue;
                    const int parte = int(qint64(reparto) * (natural[c] - ancho[c]) / faltan);
                    ancho[c] += parte;
                    dado += parte;
                }
                for (int c = columnas - 1; c >= 0 && dado < reparto; --c)
                    if (texto[c] && !cabecera->isSectionHidden(c) && ancho[c] < natural[c]) {
                        const int parte = qMin(reparto - dado, natural[c] - ancho[c]);
                        ancho[c] += parte;
                        dado += parte;
                    }
                libre -= dado;
            }
            int textos = 0;
            for (int c = 0; c < columnas; ++c)
                if (texto[c] && !cabecera->isSectionHidden(c))
                    textos += ancho[c];
            if (libre > 0 && textos > 0) {
                int dado = 0, ultimo = -1;
                const QList<int> antes = ancho;
                for (int c = 0; c < columnas; ++c)
                    if (texto[c] && !cabecera->isSectionHidden(c)) {
                        const int parte = int(qint64(libre) * antes[c] / textos);
                        ancho[c] += parte;
                        dado += parte;
                        ultimo = c;
                    }
                ancho[ultimo] += libre - dado;
            }
        }
        bool cambia = false;
        for (int c = 0; c < columnas; ++c)
            if (!cabecera->isSectionHidden(c) && cabecera->sectionSize(c) != ancho[c]) {
                cabecera->resizeSection(c, ancho[c]);
                cambia = true;
            }
        // The scroll bar follows now rather than at the grid's next layout.
        if (cambia)
            QMetaObject::invokeMethod(m_grid, "updateGeometries");
    }

    // Before a re-read: what the columns are, should it take them away.
    void recuerda()
    {
        QHeaderView* cabecera = m_grid->horizontalHeader();
        if (cabecera->count() == 0)
            return;
        m_recuerdo.ocultas.clear();
        m_recuerdo.orden.clear();
        for (int v = 0; v < cabecera->count(); ++v)
            m_recuerdo.orden << cabecera->logicalIndex(v);
        for (int c = 0; c < cabecera->count(); ++c)
            m_recuerdo.ocultas << cabecera->isSectionHidden(c);
    }

    // The same columns back after a re-read: as they were.
    void restaura(int antes, int ahora)
    {
        if (antes == ahora || ahora != m_recuerdo.ocultas.size())
            return;
        QHeaderView* cabecera = m_grid->horizontalHeader();
        for (int v = 0; v < ahora; ++v)
            cabecera->moveSection(cabecera->visualIndex(m_recuerdo.orden[v]), v);
        for (int c = 0; c < ahora; ++c)
            cabecera->setSectionHidden(c, m_recuerdo.ocultas[c]);
    }

    QPointer<QTableView> m_grid;
    QPointer<QAbstractItemModel> m_modelo;
    QHash<int, int> m_minimos;
    QHash<int, int> m_contenido; // the widest cell seen since the rows were read
    QHash<int, int> m_manuales;  // widths the user gave by hand
    bool m_aMano = false;        // a mouse button is down on the captions
    QTimer m_pendiente;
    struct {
        QList<bool> ocultas;
        QList<int> orden;
    } m_recuerdo;
};

AjusteColumnas* ajusteDe(QTableView* grid)
{
    if (auto* ajuste = grid->findChild<AjusteColumnas*>(QStringLiteral("AjusteColumnas"), Qt::FindDirectChildrenOnly))
        return ajuste;
    return new AjusteColumnas(grid);
}

} // namespace

void ConfiguraGrid(QTableView* grid, bool sinMarca)
{
    if (!grid)
        return;
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The columns a window's width cannot hold stay within reach.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    for (int columna = 0; columna < modelo->columnCount(); ++columna) {
        const QString campo = campoDeColumna(modelo, columna);
        QAbstractItemDelegate* anterior = grid->itemDelegateForColumn(columna);
        grid->setItemDelegateForColumn(columna, new DelegadoAlineado(alineacionDeCampo(campo), grid));
        if (dynamic_cast<DelegadoAlineado*>(anterior))
            anterior->deleteLater();
    }
    // No column takes the room by itself: the columns are sized to what
    // they show (a screen may still choose one column to stretch).
    grid->horizontalHeader()->setStretchLastSection(false);
    ajusteDe(grid)->vigila(grid->model());
}

void AnchoMinimoColumna(QTableView* grid, int columna, int pixeles)
{
    if (grid)
        ajusteDe(grid)->minimo(columna, pixeles);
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
