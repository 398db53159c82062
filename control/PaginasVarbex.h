#pragma once
// The control's property pages in one dialog: "Code", "Details", and Qt's
// font and colour dialogs for CodeFont, ForeColor and BackColor. The pages
// take the control's values when they open and write the changed ones back,
// by property name, only when applied and only when every rule holds; a
// broken rule is shown on the dialog and keeps it open.
#include <QDialog>
#include <QFont>
#include <QMap>
#include <QVariant>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QTabWidget;

class PaginasVarbex : public QDialog {
    Q_OBJECT
public:
    PaginasVarbex(QObject* control, QWidget* parent = nullptr);

    // Checks every rule in the apply order and writes the changed values;
    // false, with the reason shown, when a rule fails.
    Q_INVOKABLE bool Aplica();
    QString Error() const;

    void accept() override;

private:
    void carga();
    // The Code type list closed on `indice` (-1: no choice).
    void tipoElegido(int indice);
    void autoParidadPulsada();
    void nominalPulsado();
    void orientacionElegida(int indice);
    // Takes the boxes into the page's values with the rules' checks.
    bool recoge(QVariantMap& valores);
    // Required from the engine's counts; at opening a negative count stays.
    void calculaRequeridos(bool sinNegativos);
    void tomaTamanoNominal();
    void escribeTamano();
    bool falla(QLineEdit* caja, const QString& texto);

    QObject* m_control;
    QTabWidget* m_pestanas;
    QLabel* m_error;

    // Code page.
    QLineEdit* TxtCode;
    QComboBox* CmbCodeType;
    QLineEdit* TxtRequired;
    QLineEdit* TxtProvided;
    QComboBox* CmbOrientation;
    QLineEdit* TxtHeight;
    QLineEdit* TxtWidth;
    QLineEdit* TxtX;
    QCheckBox* ChkNominal;
    QCheckBox* ChkAutoCheck;
    // Details page.
    QCheckBox* ChkShowText;
    QCheckBox* ChkShowCheck;
    QCheckBox* ChkNoBackground;
    QCheckBox* ChkBearers;
    QCheckBox* ChkMargins;
    QLineEdit* TxtBarReduction;
    QLineEdit* TxtBorder;
    QLineEdit* TxtCharSpacing;
    QLineEdit* TxtTextGap;
    QLineEdit* TxtBarRatio;
    QCheckBox* ChkExtra1;
    QCheckBox* ChkExtra2;
    // Font and colours.
    QFontDialog* m_fuente;
    QComboBox* CmbColorProperty;
    QColorDialog* m_color;

    // The page's own values, besides the boxes.
    int m_codeType = 0;
    int m_orientation = 0;
    bool m_autoParity = false;
    bool m_nominal = false;
    double m_height = 0;
    double m_width = 0;
    int m_required = 0;
    int m_provided = 0;
    quint32 m_colores[2] = {0, 0}; // ForeColor, BackColor
    QVariantMap m_originales;      // the control's values at opening or at the last apply
    QFont m_fuenteMostrada;        // what the font page showed at opening, for a font nobody touched
};
