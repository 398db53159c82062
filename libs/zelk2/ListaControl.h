#pragma once
// A combo box or a list box seen the same way: the few members the fillers use.
#include <QString>
#include <QVariant>

class QObject;
class QComboBox;
class QListWidget;

class ListaControl {
public:
    // Throws ErrorBD 438 when the object is neither a QComboBox nor a QListWidget.
    explicit ListaControl(QObject* control);

    // While quiet, clearing and adding raise no change signals (as adding
    // items never fired the screen's events); selections made afterwards do.
    void Silencia(bool callado);
    void Clear();
    // Style 0: a combo whose text can be typed; its text is emptied.
    void VaciaTextoSiEditable();
    // A combo whose text can be typed: what is typed, and where the cursor
    // stands, taken now and put back by Recupera.
    struct TextoTecleado {
        bool hay = false;
        QString texto;
        int cursor = 0;
    };
    TextoTecleado TomaTexto() const;
    void Recupera(const TextoTecleado& tecleado);
    void AddItem(const QString& texto);
    int NewIndex() const { return ListCount() - 1; }
    void SetItemData(int indice, qint32 dato);
    QVariant ItemData(int indice) const;
    int ListCount() const;
    void SetListIndex(int indice);

private:
    QComboBox* m_combo = nullptr;
    QListWidget* m_lista = nullptr;
};
