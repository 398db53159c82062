#include "core/DelegadoFormato.h"

#include "platform/Formato.h"
#include "platform/ModeloRecordset.h"
#include "platform/Regional.h"

DelegadoFormato::DelegadoFormato(const QString& mascara, Qt::Alignment alineacion, QObject* padre)
    : QStyledItemDelegate(padre), m_mascara(mascara), m_alineacion(alineacion)
{
}

QString DelegadoFormato::displayText(const QVariant& valor, const QLocale& locale) const
{
    if (valor.isNull())
        return QString();
    if (m_mascara.isEmpty())
        return ModeloRecordset::TextoValor(valor);
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok)
        return QStyledItemDelegate::displayText(valor, locale);
    // Optional decimals that come to nothing leave no separator behind.
    QString texto = Formato::Numero(numero, m_mascara);
    if (texto.endsWith(Regional::SeparadorDecimal()))
        texto.chop(1);
    return texto;
}

void DelegadoFormato::initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opcion, indice);
    // The value itself, not the text a model may already have made of it.
    const QVariant valor = indice.data(Qt::EditRole);
    if (valor.isValid())
        opcion->text = displayText(valor, opcion->locale);
    opcion->displayAlignment = m_alineacion | Qt::AlignVCenter;
}
