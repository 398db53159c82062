#include "core/ListaVer.h"

#include "core/GeneralMod.h"
#include "platform/ModeloRecordset.h"
#include "core/DelegadoFormato.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

void PreparaColumnas(QTableView* grid, ModeloRecordset* modelo, const QList<ColumnaLista>& columnas)
{
    if (modelo->columnCount() == 0)
        return;
    if (!grid->property("columnasPreparadas").toBool()) {
        grid->setProperty("columnasPreparadas", true);
        ConfiguraGrid(grid, false);
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].mascara)
                grid->setItemDelegateForColumn(
                    i, new DelegadoFormato(QString::fromLatin1(columnas[i].mascara), Qt::AlignRight, grid));
    }
    for (int i = 0; i < columnas.size() && i < modelo->columnCount(); ++i)
        modelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(columnas[i].titulo));
    // Columns beyond those named are carried for the screen's own rules.
    for (int i = int(columnas.size()); i < modelo->columnCount(); ++i)
        grid->setColumnHidden(i, true);
}

namespace {

// Moves the labels of a row under their columns whenever the grid's columns
// or the row itself change place or size.
class AlineaColumnas : public QObject {
public:
    AlineaColumnas(QTableView* grid, QWidget* fila, QList<QLabel*> etiquetas, int primera)
        : QObject(fila), m_grid(grid), m_fila(fila), m_etiquetas(std::move(etiquetas)), m_primera(primera)
    {
        QHeaderView* cabecera = grid->horizontalHeader();
        connect(cabecera, &QHeaderView::sectionResized, this, &AlineaColumnas::coloca);
        connect(cabecera, &QHeaderView::sectionMoved, this, &AlineaColumnas::coloca);
        connect(cabecera, &QHeaderView::geometriesChanged, this, &AlineaColumnas::coloca);
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &AlineaColumnas::coloca);
        fila->installEventFilter(this);
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Move || evento->type() == QEvent::Show
            || evento->type() == QEvent::LayoutRequest)
            coloca();
        return QObject::eventFilter(objeto, evento);
    }

    // A label's text, its cell's margins and a blank's gap: what its column must hold.
    void pideAnchos()
    {
        for (int i = 0; i < m_etiquetas.size(); ++i) {
            QLabel* l = m_etiquetas[i];
            const QMargins m = l->contentsMargins();
            const int ancho = l->fontMetrics().horizontalAdvance(l->text() + QLatin1Char(' ')) + 2 * m.right() + m.left();
            AnchoMinimoColumna(m_grid, m_primera + i, ancho);
        }
    }

    void coloca()
    {
        if (!m_grid || !m_fila)
            return;
        pideAnchos();
        QHeaderView* cabecera = m_grid->horizontalHeader();
        QWidget* visor = m_grid->viewport();
        for (int i = 0; i < m_etiquetas.size(); ++i) {
            const int columna = m_primera + i;
            QLabel* l = m_etiquetas[i];
            if (columna >= cabecera->count() || cabecera->isSectionHidden(columna)) {
                l->hide();
                continue;
            }
            // Under a column wholly in view only: a sum is never shown cut,
            // nor beyond the grid; it comes with its column as the grid scrolls.
            const int desde = cabecera->sectionViewportPosition(columna);
            const int hasta = desde + cabecera->sectionSize(columna);
            if (desde < 0 || hasta > visor->width()) {
                l->hide();
                continue;
            }
            const QPoint origen = m_fila->mapFromGlobal(visor->mapToGlobal(QPoint(desde, 0)));
            l->setGeometry(origen.x(), 0, hasta - desde, m_fila->height());
            l->show();
        }
    }

private:
    QPointer<QTableView> m_grid;
    QPointer<QWidget> m_fila;
    QList<QLabel*> m_etiquetas;
    int m_primera;
};

} // namespace

QWidget* FilaBajoColumnas(QTableView* grid, const QList<QLabel*>& etiquetas, int primera)
{
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("FilaTotales"));
    int alto = 0;
    // The text as far from its column's edge as the cells' text is.
    const int margen = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1 + (grid->showGrid() ? 1 : 0);
    for (QLabel* l : etiquetas) {
        l->setParent(fila);
        l->setContentsMargins(0, 0, margen, 0);
        alto = qMax(alto, l->sizeHint().height());
    }
    fila->setFixedHeight(alto);
    new AlineaColumnas(grid, fila, etiquetas, primera);
    return fila;
}
