#pragma once
#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

// "Impresión de Códigos de Barras": the queue of labels to print (shared by
// every till and kept between runs), its totals, this machine's margins, and
// the printing of the whole queue on sheets of labels.
class ArticulosGeneraCodBarrasFrm : public QWidget {
    Q_OBJECT
public:
    explicit ArticulosGeneraCodBarrasFrm(QWidget* parent = nullptr);

    // The barcode control the sheets take their pictures from: the menu
    // screen's unless a test puts another.
    std::function<QObject*()> mControlCodBarras;

    Q_INVOKABLE void BtnAcumular_Click();
    Q_INVOKABLE void DBGridArt_DblClick();
    Q_INVOKABLE void DBGridDatos_DblClick(); // opens the quantity editor on the current row
    Q_INVOKABLE void GuardaCantidad();       // Enter in the quantity editor
    Q_INVOKABLE void BtnDelArt_Click();
    Q_INVOKABLE void BtnVaciar_Click();
    Q_INVOKABLE void BtnImprimir_Click();
    Q_INVOKABLE void BtnSalir_Click();
    Q_INVOKABLE bool CompruebaCodigo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void carga();
    void RefrescaLista();
    void CalculaTotales();
    void Opt_Click(int indice);
    void filaCola();
    int filaActual() const;
    QVariant valorCola(int fila, const char* campo) const;

    QList<QRadioButton*> Opt;
    QGroupBox* FraGrupo;
    QGroupBox* FraArt;
    QList<QLineEdit*> TxtOb; // 0 article, 1 and 2 the group's ends
    QLabel* LblDesc;
    QLineEdit* TxtCtd;
    QPushButton* BtnAcumular;
    QTableView* DBGridArt;
    QTableView* DBGridDatos;
    QLineEdit* TxtValor; // the quantity editor
    QPushButton* BtnDelArt;
    QPushButton* BtnVaciar;
    QLabel* LblTotal;
    QLabel* LblPag;
    QList<QLineEdit*> TxtEti; // rows, columns, width, height, labels per sheet
    QList<QLineEdit*> TxtMargen; // top, left
    QCheckBox* ChkSaltar;
    QPushButton* BtnImprimir;
    QPushButton* BtnSalir;

    QSqlQueryModel* mCola;
    QSqlQueryModel* mArticulos;
    bool mHayDiseno = false;
    int mFilas = 0;
    int mColumnas = 0;
    double mAncho = 0;
    double mAlto = 0;
};
