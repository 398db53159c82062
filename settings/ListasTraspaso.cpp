/*
 * Builds the field lists and choice boxes of the transfer screens and moves fields between the
 * lists. The list entries are the only record of the selection: the text is the name shown, two
 * data roles carry the column and type, and a move passes the entry itself from one list to the
 * other. A screen creates and connects the widgets, fills the first list, and after each move
 * calls AjustaBotonesCampos. Before a run, SeleccionTraspasoCompleta checks the choices and
 * CamposIncluidos reads the second list back as fields.
 */
#include "settings/ListasTraspaso.h"

#include "core/ControlesAjustes.h"
#include "settings/FicheroTraspaso.h"
#include "platform/Mensajes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// AnadeCampo writes these two roles and CamposIncluidos reads them; with different roles the
// fields would come back with empty columns or types and no error.
constexpr int RolColumna = Qt::UserRole;
constexpr int RolTipo = Qt::UserRole + 1;
}

// The widgets are children of `marco`, which deletes them; the returned struct only borrows the
// pointers.
ListasCampos CreaListasCampos(QWidget* marco, const QString& tituloLista1)
{
    ListasCampos r;
    QLabel* l1 = CreaEtiquetaArray("Lbls", 1, tituloLista1, marco);
    QLabel* l2 = CreaEtiquetaArray("Lbls", 2, QStringLiteral("Campos incluidos"), marco);
    r.lista1 = new QListWidget(marco);
    r.lista1->setObjectName(QStringLiteral("LstCampos1"));
    r.lista2 = new QListWidget(marco);
    r.lista2->setObjectName(QStringLiteral("LstCampos2"));
    l1->setBuddy(r.lista1);
    l2->setBuddy(r.lista2);
    // The row number is the button index that MueveCampos callers, the double clicks and
    // AjustaBotonesCampos rely on, so the order cannot change here alone.
    const char* const textos[][2] = {{">>", "Añadir todos"},
                                     {">", "Añadir elemento seleccionado"},
                                     {"<", "Quitar elemento seleccionado"},
                                     {"<<", "Quitar todos"}};
    auto* columnaBotones = new QVBoxLayout;
    columnaBotones->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i][0]), marco);
        PonEnArray(b, "BtnCampos", i);
        b->setToolTip(QString::fromUtf8(textos[i][1]));
        b->setEnabled(false);
        b->setAutoDefault(false);
        columnaBotones->addWidget(b);
        r.botones << b;
    }
    columnaBotones->addStretch();
    r.capa = new QGridLayout(marco);
    r.capa->addWidget(l1, 0, 0);
    r.capa->addWidget(l2, 0, 2);
    r.capa->addWidget(r.lista1, 1, 0);
    r.capa->addLayout(columnaBotones, 1, 1);
    r.capa->addWidget(r.lista2, 1, 2);
    r.capa->setRowStretch(1, 1);
    return r;
}

QComboBox* CreaTablaTraspaso(QWidget* padre, QLabel* titulo)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("CmbTabla"));
    c->addItems(TablasTraspaso());
    // Adding items to an empty box makes the first one current; -1 undoes that, so the user has to
    // choose a table.
    c->setCurrentIndex(-1);
    titulo->setBuddy(c);
    return c;
}

// The lambdas copy `botones` and `alPulsar` because they outlive this call, and `pantalla` as
// context ends the connections when the screen is destroyed.
void ConectaBotonesCampos(QWidget* pantalla, const ListasCampos& listas, const QList<QPushButton*>& botones,
                          const std::function<void(int)>& alPulsar)
{
    for (int i = 0; i < botones.size(); ++i)
        QObject::connect(botones[i], &QPushButton::clicked, pantalla, [alPulsar, i] { alPulsar(i); });
    QObject::connect(listas.lista1, &QListWidget::itemDoubleClicked, pantalla, [botones, alPulsar] {
        if (botones[1]->isEnabled())
            alPulsar(1);
    });
    QObject::connect(listas.lista2, &QListWidget::itemDoubleClicked, pantalla, [botones, alPulsar] {
        if (botones[2]->isEnabled())
            alPulsar(2);
    });
}

bool SeleccionTraspasoCompleta(const QComboBox* tabla, const QListWidget* incluidos, const QComboBox* separador)
{
    if (tabla->currentIndex() < 0 || incluidos->count() == 0) {
        MsgBox(QStringLiteral("No ha seleccionado ningún campo para incluir en el fichero."), vbInformation);
        return false;
    }
    // The text is tested, not the index, because the box is editable and a typed separator need
    // not be one of its entries.
    if (separador->currentText().isEmpty()) {
        MsgBox(QStringLiteral("No ha seleccionado ningún separador de campos."), vbInformation);
        return false;
    }
    return true;
}

QComboBox* CreaSeparador(QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("CmbSep"));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(SeparadoresOfrecidos());
    c->setCurrentText(QStringLiteral(","));
    return c;
}

void AnadeCampo(QListWidget* lista, const QString& nombre, const QString& columna, const QString& tipo)
{
    auto* item = new QListWidgetItem(nombre, lista);
    item->setData(RolColumna, columna);
    item->setData(RolTipo, tipo);
}

// takeItem gives up ownership and addItem hands it to the other list, so no entry is copied or
// lost. Taking from the front keeps the order: A, B moved behind X gives X, A, B.
void MueveCampos(QListWidget* desde, QListWidget* hacia, bool todos)
{
    if (todos) {
        while (desde->count() > 0)
            hacia->addItem(desde->takeItem(0));
        return;
    }
    const int fila = desde->currentRow();
    // A row can be current without being selected, so both are required before anything moves.
    if (fila < 0 || !desde->item(fila)->isSelected())
        return;
    hacia->addItem(desde->takeItem(fila));
    // Taking the current entry out makes a neighbour current. Clearing it stops a second press
    // from moving a field the user did not pick.
    desde->setCurrentRow(-1);
}

void AjustaBotonesCampos(const QListWidget* lista1, const QListWidget* lista2, const QList<QPushButton*>& botones)
{
    const bool hay1 = lista1->count() > 0;
    const bool hay2 = lista2->count() > 0;
    botones[0]->setEnabled(hay1);
    botones[1]->setEnabled(hay1);
    botones[2]->setEnabled(hay2);
    botones[3]->setEnabled(hay2);
}

QList<CampoImportacion> CamposIncluidos(const QListWidget* lista)
{
    QList<CampoImportacion> r;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        r << CampoImportacion{item->data(RolColumna).toString(), item->text(), item->data(RolTipo).toString()};
    }
    return r;
}

