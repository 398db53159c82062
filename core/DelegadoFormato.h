#pragma once
#include <QStyledItemDelegate>

// A grid column that shows its numbers through a mask of the regional
// formatter ("#,##0.00", "#,##0", "0.##"), or with no mask in their plain
// regional form, and keeps the alignment it is given. A cell never ends in
// the decimal separator: "0.##" shows 10 as "10", not "10,".
class DelegadoFormato : public QStyledItemDelegate {
public:
    DelegadoFormato(const QString& mascara, Qt::Alignment alineacion, QObject* padre);
    QString displayText(const QVariant& valor, const QLocale& locale) const override;
    Qt::Alignment alineacion() const { return m_alineacion; }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override;

private:
    QString m_mascara;
    Qt::Alignment m_alineacion;
};
