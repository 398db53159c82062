#pragma once
#include "core/PantallaLista.h"

#include <QDate>
#include <QList>
#include <QWidget>

class ArticulosBuscarFrm;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Tickets expedidos": the tickets of this till, and what can be done with
// the one chosen: print it again (or as a gift ticket), make its invoice
// (series "B" with "Factura de &abono") and reopen it in the sale screen.
// This is the date browser, listing one year from a date on; the article
// browser (TicketsPorArticuloFrm) is the same screen listing the last
// tickets that hold one article.
//
// Every action works on the database as it is when its button is pressed:
// the rules that enable the buttons are applied after every load and row
// change, and a ticket is read again before it is reopened.
class TicketsFrm : public PantallaLista {
    Q_OBJECT
public:
    explicit TicketsFrm(QWidget* parent = nullptr);

    // "&Imprimir", a double click or Enter on the grid.
    Q_INVOKABLE void BtnAceptar_Click();
    // "Generar &Factura".
    Q_INVOKABLE void BtnFactura_Click();
    // "&Modificar": after the program password, the ticket in the sale screen.
    Q_INVOKABLE void BtnModificar_Click();
    // The list for the boxes as they are; a list that cannot be read is
    // reported and left empty.
    void CargaLista();
    // The rules of the current row on BtnFactura and BtnModificar.
    void AplicaReglas();

    QList<QLineEdit*> TxtOb; // date; article browser: 0 article, 1 count
    QPushButton* BtnAceptar;
    QCheckBox* ChkRegalo;
    QPushButton* BtnFactura;
    QCheckBox* ChkAbono;
    QPushButton* BtnModificar;

protected:
    TicketsFrm(bool porArticulo, QWidget* parent);

private:
    void construye();
    void carga();
    bool validaFiltro();

    const bool mPorArticulo;
    QDate mFechaLista; // the date browser's last valid date
    ArticulosBuscarFrm* mBuscar = nullptr;
};
