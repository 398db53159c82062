#include "core/GeneralPantallas.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/ListaBuscada.h"
#include "platform/Sistema.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>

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

QMdiArea* areaDe(QWidget* ventana)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana))
        return sub->mdiArea();
    return nullptr;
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

void coloca(QWidget* formulario, QWidget* padre, bool arriba)
{
    if (!formulario)
        return;
    const int haciaIzquierda = Twips::APixeles(100);

    // A child window moves its sub-window within the main window's area.
    QWidget* ventana = formulario;
    if (qobject_cast<QMdiSubWindow*>(formulario->parentWidget()))
        ventana = formulario->parentWidget();
    if (QMdiArea* area = areaDe(ventana)) {
        const QSize fuera = area->viewport()->size();
        const QSize propio = ventana->size();
        if (fuera.width() > 0 && fuera.height() > 0) {
            ventana->move(dentroDe({(fuera.width() - propio.width()) / 2 - haciaIzquierda,
                                    arriba ? 0 : (fuera.height() - propio.height()) / 2},
                                   propio, QRect(QPoint(0, 0), fuera)));
            return;
        }
    }

    const QSize propio = ventana->frameGeometry().size();
    if (padre && padre->width() > 0 && padre->height() > 0) {
        const QRect p = padre->isWindow() ? padre->frameGeometry()
                                          : QRect(padre->mapToGlobal(QPoint(0, 0)), padre->size());
        QPoint destino(p.x() + (p.width() - propio.width()) / 2 - haciaIzquierda,
                       arriba ? p.y() : p.y() + (p.height() - propio.height()) / 2);
        if (QScreen* pantalla = padre->screen())
            destino = dentroDe(destino, propio, pantalla->availableGeometry());
        if (!ventana->isWindow() && ventana->parentWidget())
            destino = ventana->parentWidget()->mapFromGlobal(destino);
        ventana->move(destino);
        return;
    }

    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect g = pantalla->geometry();
    ventana->move(dentroDe({g.x() + (g.width() - propio.width()) / 2, arriba ? g.y() : g.y() + (g.height() - propio.height()) / 2},
                           propio, g));
}

} // namespace

// ---- SQL literals of controls ----------------------------------------------

QString ValorSQL(const QLineEdit* caja, bool sinComillas)
{
    return ValorSQL(caja ? caja->text() : QString(), sinComillas);
}

QString ValorSQL(const QComboBox* lista, bool sinComillas)
{
    return ValorSQL(lista ? lista->currentText() : QString(), sinComillas);
}

QString ValorCheck(const QCheckBox* chk)
{
    return chk && chk->checkState() == Qt::Checked ? QStringLiteral("'S'") : QStringLiteral("'N'");
}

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
    const QAbstractItemModel* modelo = grid->model();
    if (!modelo)
        return;
    for (int columna = 0; columna < modelo->columnCount(); ++columna) {
        QAbstractItemDelegate* anterior = grid->itemDelegateForColumn(columna);
        grid->setItemDelegateForColumn(columna, new DelegadoAlineado(alineacionDeCampo(campoDeColumna(modelo, columna)), grid));
        if (dynamic_cast<DelegadoAlineado*>(anterior))
            anterior->deleteLater();
    }
}

void CentraForm(QWidget* formulario, QWidget* padre)
{
    coloca(formulario, padre, false);
}

void CentraFormArriba(QWidget* formulario, QWidget* padre)
{
    coloca(formulario, padre, true);
}
