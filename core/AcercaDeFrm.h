#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's title, description and version, and two
// links (e-mail and web) that open in the machine's own programs.
class AcercaDeFrm : public QDialog {
    Q_OBJECT
public:
    explicit AcercaDeFrm(QWidget* parent = nullptr);

    // The program's version information.
    static QString Titulo();      // "Torvanela"
    static QString Descripcion(); // what the program is
    static QString Version();     // "1.9.4"
    static QString Autor();
    static QString Email();
    static QString Web();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void marcaEnlace(QLabel* enlace, bool encima);

    QLabel* LblTexto;
    QLabel* LblDescripcion;
    QLabel* LblVersion;
    QLabel* LblAutor;
    QLabel* LblEmail;
    QLabel* LblWeb;
    QPushButton* BtnAceptar;
};

// Shows the About box modally.
void MuestraAcercaDe();

// The notice that the program needs a short date with a four-digit year;
// it shows the present settings by example.
class AvisoFrm : public QDialog {
    Q_OBJECT
public:
    explicit AvisoFrm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* LblFecha;
    QLabel* LblNumero;
};

// A second About box with the maker's contact data.
class AcercaDe2Frm : public QDialog {
    Q_OBJECT
public:
    explicit AcercaDe2Frm(QWidget* parent = nullptr);
};
