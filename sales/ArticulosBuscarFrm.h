#pragma once
#include "platform/Recordset.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QTableView;
class ModeloRecordset;

// The SQL of a look-up: the articles whose `campo` holds `texto` anywhere,
// without regard to case (accented capitals included), ordered by that
// column; with an empty text every article, ordered by code. Withdrawn
// articles only when `verBajas`.
QString SqlBuscaArticulos(const QString& campo, const QString& texto, bool verBajas);

class ArticulosBuscarFrm;

// The look-up opened from a screen's code box: made on first use as a child
// of `pantalla` and kept in `buscador`, then shown modally; the code picked
// goes into the box, which gets the focus back when it can take it. True
// when a row was picked this time, not the code remembered from before.
bool BuscaArticuloEnCaja(ArticulosBuscarFrm*& buscador, QWidget* pantalla, QLineEdit* caja);

// The article look-up: the cashier finds an article by part of its code or
// of its description and picks it from the list with Esc or a double click.
// The code picked stays in mstrArt for as long as the dialog object lives,
// across showings; the caller reads it after the dialog closes.
class ArticulosBuscarFrm : public QDialog {
    Q_OBJECT
public:
    explicit ArticulosBuscarFrm(QWidget* parent = nullptr);

    QString mstrArt;

    // Enter: lists the articles that match the box holding text.
    Q_INVOKABLE void Busca();
    // Esc and double click: takes the current row's code and closes accepted;
    // with no row marked, closes as the close button does.
    Q_INVOKABLE void Elige();

public slots:
    void reject() override; // the close button: closes without picking

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abre(const QString& sql);
    void suelta();
    void mueve(int paso);
    void descripcionesEnteras();
    int filaActual() const;

    QList<QLineEdit*> TxtOb; // 0 by code, 1 by description; their Tag names the column
    QCheckBox* ChkBaja;
    QTableView* DBGridDatos;
    // The matching articles are read in blocks as the list shows them.
    Recordset mRec;
    ModeloRecordset* mModelo;
    int mAnchoDescripcion = 0;
};
