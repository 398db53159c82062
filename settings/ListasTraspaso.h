#pragma once
// What the import and export screens share: the two field lists with the
// four buttons between them, the separator box, and closing a child window.
#include "settings/ImportarDatos.h"

#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

struct ListasCampos {
    QListWidget* lista1;          // LstCampos1, the fields not included
    QListWidget* lista2;          // LstCampos2, the fields included, in order
    QList<QPushButton*> botones;  // BtnCampos 0 to 3: ">>", ">", "<", "<<"
    QGridLayout* capa;            // the frame's layout, for what a screen adds below
};

// Fills the frame with Lbls(1) (`tituloLista1`) over LstCampos1, the four
// buttons, and Lbls(2) "Campos incluidos" over LstCampos2; the buttons start
// disabled.
ListasCampos CreaListasCampos(QWidget* marco, const QString& tituloLista1);

// The table box CmbTabla, offering the tables that can be moved to and from
// a text file with none chosen, as the buddy of its caption.
QComboBox* CreaTablaTraspaso(QWidget* padre, QLabel* titulo);

// Each button of `botones` calls `alPulsar` with its index; a double click
// on a list moves its selected entry when the matching button (1 or 2) is
// enabled.
void ConectaBotonesCampos(QWidget* pantalla, const ListasCampos& listas, const QList<QPushButton*>& botones,
                          const std::function<void(int)>& alPulsar);

// A table, an included field and a separator are chosen; otherwise tells the
// user what is missing and answers false.
bool SeleccionTraspasoCompleta(const QComboBox* tabla, const QListWidget* incluidos, const QComboBox* separador);

// The editable separator box CmbSep, offering ",", ";", "|" and "Tab" and
// holding ",".
QComboBox* CreaSeparador(QWidget* padre);

// An entry of a field list: the name shown, with the column it stands for
// and its type name kept beside it.
void AnadeCampo(QListWidget* lista, const QString& nombre, const QString& columna, const QString& tipo);

// Moves every entry (todos) or the selected one from `desde` to the end of
// `hacia`, each with its column and type; nothing when none is selected.
void MueveCampos(QListWidget* desde, QListWidget* hacia, bool todos);

// Buttons 0 and 1 enabled exactly when lista1 holds an entry, 2 and 3
// exactly when lista2 does.
void AjustaBotonesCampos(const QListWidget* lista1, const QListWidget* lista2, const QList<QPushButton*>& botones);

// The entries of a list as fields, in order.
QList<CampoImportacion> CamposIncluidos(const QListWidget* lista);

