#pragma once
// A coded row chosen on a screen: a code box beside a drop-down list of names
// and its hidden list of codes, kept index for index. A name chosen writes its
// code into the box; a code typed chooses its name. What is written to the
// database is the chosen entry of the code list, never the box's text.
#include <QString>

class QComboBox;
class QLineEdit;
class QObject;

// One list of such a row, named `nombre`: the names list shown on the yellow
// of a box to fill in, the codes list hidden.
QComboBox* CreaListaDeCodigo(const char* nombre, bool visible);

class ListaConCodigo {
public:
    ListaConCodigo() = default;
    ListaConCodigo(QLineEdit* caja, QComboBox* codigos, QComboBox* nombres);

    // From now on a name chosen gives the code list the same entry and the
    // box its code (or empties the box when no name is chosen).
    void Conecta(QObject* contexto);
    // The entry of `codigo`, with the box showing it; a code not in the list
    // leaves it in the box with no entry chosen, silently.
    void PonDefecto(const QString& codigo);
    // The box checked on leaving it or on Enter: empty chooses nothing; a
    // code in the list chooses its entry; any other is refused with "No se
    // encontró el código.", the box emptied and nothing chosen. False when
    // refused (the caller keeps the focus in the box).
    bool Valida();
    // True when an entry is chosen and the box shows its code.
    bool Elegido() const;
    // The chosen code, "" when none.
    QString Codigo() const;

private:
    QLineEdit* m_caja = nullptr;
    QComboBox* m_codigos = nullptr;
    QComboBox* m_nombres = nullptr;
};
