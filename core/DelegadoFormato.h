#pragma once
#include <QStyledItemDelegate>

// A grid column that shows its numbers through a mask of the regional
// formatter ("#,##0.00", "#,##0"), or with no mask in their plain regional
// form, and keeps the alignment it is given.
class DelegadoFormato : public QStyledItemDelegate {
public:
    DelegadoFormato(const QString& mascara, Qt::Alignment alineacion, QObject* padre);
    QString displayText(const QVariant& valor, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override;

private:
    QString m_mascara;
    Qt::Alignment m_alineacion;
};
