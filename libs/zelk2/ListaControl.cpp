/*
 * Passes each call on to the one widget the constructor recognised. Exactly one of m_combo and
 * m_lista is set, because the constructor throws when both casts fail, so the methods test m_combo
 * and take the list otherwise. The methods about typed text do nothing on a list.
 */
#include "ListaControl.h"

#include "platform/ErrorBD.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

ListaControl::ListaControl(QObject* control)
    : m_combo(qobject_cast<QComboBox*>(control)), m_lista(qobject_cast<QListWidget*>(control))
{
    if (!m_combo && !m_lista)
        throw ErrorBD(438, QStringLiteral("El objeto no admite esta propiedad o método: %1.AddItem")
                               .arg(control ? control->objectName() : QStringLiteral("(ninguno)")));
}

void ListaControl::Silencia(bool callado)
{
    if (m_combo)
        m_combo->blockSignals(callado);
    else
        m_lista->blockSignals(callado);
}

void ListaControl::Clear()
{
    if (m_combo)
        m_combo->clear();
    else
        m_lista->clear();
}

void ListaControl::VaciaTextoSiEditable()
{
    if (m_combo && m_combo->isEditable())
        m_combo->clearEditText();
}

ListaControl::TextoTecleado ListaControl::TomaTexto() const
{
    // A combo that cannot be typed in has no line edit. The empty result has hay false, which
    // makes Recupera leave the control alone.
    if (!m_combo || !m_combo->lineEdit())
        return {};
    return {true, m_combo->lineEdit()->text(), m_combo->lineEdit()->cursorPosition()};
}

void ListaControl::Recupera(const TextoTecleado& tecleado)
{
    if (!tecleado.hay || !m_combo || !m_combo->lineEdit())
        return;
    // The text goes first: setting it moves the cursor to the end, so a position set earlier would
    // be lost.
    m_combo->setEditText(tecleado.texto);
    m_combo->lineEdit()->setCursorPosition(tecleado.cursor);
}

void ListaControl::AddItem(const QString& texto)
{
    if (m_combo)
        m_combo->addItem(texto);
    else
        m_lista->addItem(texto);
}

void ListaControl::SetItemData(int indice, qint32 dato)
{
    // Qt::UserRole is also the combo's default role. A row outside the list has no item and is
    // ignored.
    if (m_combo)
        m_combo->setItemData(indice, dato);
    else if (QListWidgetItem* item = m_lista->item(indice))
        item->setData(Qt::UserRole, dato);
}

QVariant ListaControl::ItemData(int indice) const
{
    if (m_combo)
        return m_combo->itemData(indice);
    const QListWidgetItem* item = m_lista->item(indice);
    return item ? item->data(Qt::UserRole) : QVariant();
}

int ListaControl::ListCount() const
{
    return m_combo ? m_combo->count() : m_lista->count();
}

void ListaControl::SetListIndex(int indice)
{
    // An index of -1 leaves nothing chosen in either widget.
    if (m_combo)
        m_combo->setCurrentIndex(indice);
    else
        m_lista->setCurrentRow(indice);
}
