/*
 * Sets up a list grid in two parts, one done once per grid and one repeated at each load, and
 * closes a screen whether or not it sits in an MDI window.
 */
#include "till/ListaVer.h"

#include "core/GeneralMod.h"
#include "core/Medidas.h"
#include "platform/ModeloRecordset.h"
#include "platform/Sistema.h"
#include "core/DelegadoFormato.h"

#include <QMdiSubWindow>
#include <QTableView>

void PreparaColumnas(QTableView* grid, ModeloRecordset* modelo, const QList<ColumnaLista>& columnas)
{
    // Returning before the mark below is set leaves the one-time set-up for the first call that
    // finds columns.
    if (modelo->columnCount() == 0)
        return;
    // The mark lives on the grid itself, so reopening the list does not create another set of
    // delegates, which the grid owns until it is destroyed.
    if (!grid->property("columnasPreparadas").toBool()) {
        grid->setProperty("columnasPreparadas", true);
        ConfiguraGrid(grid, false);
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].mascara)
                grid->setItemDelegateForColumn(
                    i, new DelegadoFormato(QString::fromLatin1(columnas[i].mascara), Qt::AlignRight, grid));
    }
    for (int i = 0; i < columnas.size() && i < modelo->columnCount(); ++i) {
        modelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(columnas[i].titulo));
        // The designed width, widened where the caption needs more at this font.
        AjustaAnchoColumna(grid, i, QString());
        grid->setColumnWidth(i, qMax(grid->columnWidth(i), Twips::APixeles(columnas[i].twips)));
    }
    // Columns beyond those named are carried for the screen's own rules.
    for (int i = int(columnas.size()); i < modelo->columnCount(); ++i)
        grid->setColumnHidden(i, true);
}

void CierraPantalla(QWidget* pantalla)
{
    if (auto* ventana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()))
        ventana->close();
    else
        pantalla->close();
}
