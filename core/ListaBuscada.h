#pragma once
// A drop-down over a table that grows (suppliers, towns): it never holds the
// whole table, so a screen opens in the same time with ten rows or a
// hundred thousand. As the user types a name, the list holds the first rows
// whose name begins with the text (ignoring case and accents) and offers
// them below the box, as wide as the longest name, to pick with the arrows
// and Enter; a name chosen shows from its first letter. Beside a hidden list
// of codes and a code box (as core/ListaConCodigo pairs them), a name picked
// writes its code into the box, and a code typed shows its name.
#include <QObject>
#include <QString>

class QComboBox;
class QCompleter;
class QLineEdit;

class ListaBuscada : public QObject {
    Q_OBJECT
public:
    // Where the names come from: the table, its code column (empty for a
    // list of names that are their own key) and its name column.
    struct Origen {
        QString tabla;
        QString campoCodigo;
        QString campoNombre;
    };
    // The rows a look-up offers at most.
    static constexpr int kFilas = 20;

    // Makes `nombres` a box the user types in, held to `largo` characters.
    // `codigos` (hidden) and `caja` may be null.
    ListaBuscada(QComboBox* nombres, Origen origen, int largo, QComboBox* codigos = nullptr, QLineEdit* caja = nullptr);
    // The look-up of a list built here, or null.
    static ListaBuscada* De(const QObject* nombres);

    // The row of a code shown by a look-up by its code: its name chosen and
    // the code box left as it is. False, nothing chosen, when no row has
    // that code (or it is not a 32-bit whole number); an empty code chooses
    // nothing.
    bool MuestraCodigo(const QString& codigo);
    // What the user typed and did not pick becomes a row of the list, as a
    // drop-down list chooses by its first letters. Blanks around the text
    // are dropped; the name typed whole (case and accents aside) is that
    // name, even when longer names begin with it; otherwise the box shows the
    // first name the text begins, or, when none does, what it showed before
    // (and says so). An emptied box chooses nothing. True when the box keeps
    // the name as typed; false when it now shows another, which a save must
    // not store unseen: the save stops and the user sees the box. Run on
    // leaving the box (silently) and before a save.
    bool Resuelve();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool resuelve(bool avisa);
    int buscaFilas(const QString& texto);
    void busca(const QString& texto);
    void elige(int fila);
    void elegido(int indice);
    void muestraDesdeElPrincipio();
    void vuelveAlAnterior();

    QComboBox* m_nombres;
    QComboBox* m_codigos;
    QLineEdit* m_caja;
    Origen m_origen;
    QCompleter* m_sugerencias;
    bool m_tecleando = false; // typed and not yet picked nor resolved
    bool m_callado = false;   // a choice made here, not by the user: the code box stays
    QString m_mostrado;       // what the box shows, while not typing
    QString m_anterior;       // what the box showed before the typing
};
