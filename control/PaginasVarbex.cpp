/*
 * Shows a barcode control's properties on four tabs and writes back the ones that were changed.
 * The constructor builds and connects the widgets, then carga reads the values, keeps them in
 * m_originales and fills the boxes. The handlers for type, check digit and nominal size refresh
 * the derived figures in the dialog and leave the control alone. OK and Apply both go through
 * Aplica, which lets recoge check the boxes as a whole before the first value is written; a broken
 * rule leaves the control untouched and a message in the error label.
 */
#include "PaginasVarbex.h"
#include "DibujoCodigo.h"
#include "Nopzir.h"
#include "VarbexCtrl.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* caja(const QString& nombre, QWidget* padre, bool soloLectura = false)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setReadOnly(soloLectura);
    return c;
}

QCheckBox* casilla(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    return c;
}

// One decimal, padded on the left to five characters: 25.93 becomes " 25.9". recoge trims the
// padding before it parses the box.
QString formatoTamano(double v)
{
    return QString::asprintf("%5.1f", v);
}

// The reverse of ColorOle for plain colours: red 255, green 128, blue 0 give 0x000080FF. Alpha is
// dropped, and a system colour cannot be recovered from the colour it is shown as.
quint32 colorOle(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace

// The control must not be null, because carga, called at the end, reads its properties. It may be
// a CVarbexCtrl or another object with properties of the same names.
PaginasVarbex::PaginasVarbex(QObject* control, QWidget* parent)
    : QDialog(parent)
    , m_control(control)
{
    setObjectName(QStringLiteral("PaginasVarbex"));
    setWindowTitle(QStringLiteral("Varbex Control Properties"));
    m_pestanas = new QTabWidget(this);

    // Code page.
    auto* codigo = new QWidget;
    codigo->setObjectName(QStringLiteral("CVarbexPropPage"));
    codigo->setWindowTitle(QStringLiteral("Varbex Property Page"));
    TxtCode = caja(QStringLiteral("TxtCode"), codigo);
    TxtCode->setMaxLength(CVarbexCtrl::LargoMaximoCaption);
    CmbCodeType = new QComboBox(codigo);
    CmbCodeType->setObjectName(QStringLiteral("CmbCodeType"));
    TxtRequired = caja(QStringLiteral("TxtRequired"), codigo, true);
    TxtProvided = caja(QStringLiteral("TxtProvided"), codigo, true);
    CmbOrientation = new QComboBox(codigo);
    CmbOrientation->setObjectName(QStringLiteral("CmbOrientation"));
    TxtHeight = caja(QStringLiteral("TxtHeight"), codigo);
    TxtWidth = caja(QStringLiteral("TxtWidth"), codigo);
    TxtX = caja(QStringLiteral("TxtX"), codigo);
    ChkNominal = casilla(QStringLiteral("ChkNominal"), QStringLiteral("Use nominal size"), codigo);
    ChkNominal->setLayoutDirection(Qt::RightToLeft); // text on the left
    ChkAutoCheck = casilla(QStringLiteral("ChkAutoCheck"), QStringLiteral("Auto check digit"), codigo);

    auto* rejilla = new QGridLayout(codigo);
    auto* lblCode = new QLabel(QStringLiteral("Code"), codigo);
    lblCode->setBuddy(TxtCode);
    rejilla->addWidget(lblCode, 0, 0, Qt::AlignRight);
    rejilla->addWidget(TxtCode, 0, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Code type"), codigo), 1, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Required chars"), codigo), 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Provided"), codigo), 1, 2);
    rejilla->addWidget(CmbCodeType, 2, 0);
    rejilla->addWidget(TxtRequired, 2, 1);
    rejilla->addWidget(TxtProvided, 2, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Orientation"), codigo), 3, 0);
    rejilla->addWidget(CmbOrientation, 4, 0);
    rejilla->addWidget(ChkAutoCheck, 5, 0);
    auto* grupo = new QGroupBox(QStringLiteral("Target Size mm "), codigo);
    auto* tamanos = new QGridLayout(grupo);
    tamanos->addWidget(new QLabel(QStringLiteral("Height"), grupo), 0, 0, Qt::AlignRight);
    tamanos->addWidget(new QLabel(QStringLiteral("Width"), grupo), 0, 1, Qt::AlignRight);
    tamanos->addWidget(new QLabel(QStringLiteral("X (mils)"), grupo), 0, 2);
    // The three boxes were created as children of codigo; adding them to the layout of grupo moves
    // them under the group box, so they show and hide with it.
    tamanos->addWidget(TxtHeight, 1, 0);
    tamanos->addWidget(TxtWidth, 1, 1);
    tamanos->addWidget(TxtX, 1, 2);
    tamanos->addWidget(ChkNominal, 2, 0, 1, 3, Qt::AlignCenter);
    rejilla->addWidget(grupo, 3, 1, 3, 3);
    m_pestanas->addTab(codigo, QStringLiteral("Code"));

    // Details page.
    auto* detalles = new QWidget;
    detalles->setObjectName(QStringLiteral("CAddtlPropPage"));
    detalles->setWindowTitle(QStringLiteral("Details Page"));
    ChkShowText = casilla(QStringLiteral("ChkShowText"), QStringLiteral("Show Text"), detalles);
    ChkShowCheck = casilla(QStringLiteral("ChkShowCheck"), QStringLiteral("Show Check digit"), detalles);
    ChkNoBackground = casilla(QStringLiteral("ChkNoBackground"), QStringLiteral("No Background"), detalles);
    ChkBearers = casilla(QStringLiteral("ChkBearers"), QStringLiteral("Horizontal bearers"), detalles);
    ChkMargins = casilla(QStringLiteral("ChkMargins"), QStringLiteral("Margin Indicators"), detalles);
    TxtBarReduction = caja(QStringLiteral("TxtBarReduction"), detalles);
    TxtBorder = caja(QStringLiteral("TxtBorder"), detalles);
    TxtCharSpacing = caja(QStringLiteral("TxtCharSpacing"), detalles);
    TxtTextGap = caja(QStringLiteral("TxtTextGap"), detalles);
    TxtBarRatio = caja(QStringLiteral("TxtBarRatio"), detalles);
    ChkExtra1 = casilla(QStringLiteral("ChkExtra1"), QStringLiteral("Extra1"), detalles);
    ChkExtra2 = casilla(QStringLiteral("ChkExtra2"), QStringLiteral("Extra2"), detalles);
    auto* rejillaD = new QGridLayout(detalles);
    const QList<QCheckBox*> casillas{ChkShowText, ChkShowCheck, ChkNoBackground, ChkBearers, ChkMargins};
    for (int i = 0; i < casillas.size(); ++i)
        rejillaD->addWidget(casillas[i], i, 0);
    const QList<std::pair<QString, QLineEdit*>> numeros{{QStringLiteral("Bar Reduction"), TxtBarReduction},
                                                        {QStringLiteral("Border"), TxtBorder},
                                                        {QStringLiteral("Char spacing"), TxtCharSpacing},
                                                        {QStringLiteral("Text gap"), TxtTextGap},
                                                        {QStringLiteral("Wide/Narrow * 10"), TxtBarRatio}};
    // Matched to numeros by index, so a number added there needs a unit here, or the loop below
    // reads past the end.
    const QStringList unidades{QStringLiteral("%"), QStringLiteral("Pts."), QStringLiteral("%"), QStringLiteral("Pts."), QString()};
    for (int i = 0; i < numeros.size(); ++i) {
        auto* etiqueta = new QLabel(numeros[i].first, detalles);
        etiqueta->setBuddy(numeros[i].second);
        rejillaD->addWidget(etiqueta, i, 1, Qt::AlignRight);
        rejillaD->addWidget(numeros[i].second, i, 2);
        rejillaD->addWidget(new QLabel(unidades[i], detalles), i, 3);
    }
    rejillaD->addWidget(ChkExtra1, 5, 1);
    rejillaD->addWidget(ChkExtra2, 5, 2);
    m_pestanas->addTab(detalles, QStringLiteral("Details"));

    // Qt's own font and colour dialogs, as pages.
    m_fuente = new QFontDialog;
    m_fuente->setObjectName(QStringLiteral("PaginaFuente"));
    // The buttons are left out because the dialog's own serve all the pages, and the native dialog
    // is declined because it cannot be placed inside a tab. Qt::Widget then takes away its window
    // frame; the colour dialog below is treated the same way.
    m_fuente->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fuente->setWindowFlags(Qt::Widget);
    m_pestanas->addTab(m_fuente, QStringLiteral("Font"));
    auto* colores = new QWidget;
    colores->setObjectName(QStringLiteral("PaginaColores"));
    CmbColorProperty = new QComboBox(colores);
    CmbColorProperty->setObjectName(QStringLiteral("CmbColorProperty"));
    // The order is that of m_colores, index 0 the ink and index 1 the background, because the
    // combo's index is used directly as the array index.
    CmbColorProperty->addItems({QStringLiteral("ForeColor"), QStringLiteral("BackColor")});
    m_color = new QColorDialog(colores);
    m_color->setObjectName(QStringLiteral("PaginaColor"));
    m_color->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_color->setWindowFlags(Qt::Widget);
    auto* capaColores = new QFormLayout(colores);
    capaColores->addRow(QStringLiteral("Property"), CmbColorProperty);
    capaColores->addRow(m_color);
    m_pestanas->addTab(colores, QStringLiteral("Color"));

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("LblError"));
    m_error->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(botones, &QDialogButtonBox::accepted, this, &PaginasVarbex::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has a role of its own and does not emit accepted, so it is connected by itself; it
    // leaves the dialog open.
    connect(botones->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PaginasVarbex::Aplica);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(m_pestanas);
    capa->addWidget(m_error);
    capa->addWidget(botones);

    // textChanged fires for setText as well as for typing, so the count also follows when carga
    // fills the box.
    connect(TxtCode, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_provided = int(t.size());
        TxtProvided->setText(QString::number(m_provided));
    });
    // activated and clicked are not emitted when code sets the value, so the setCurrentIndex and
    // setChecked calls in carga do not start these handlers.
    connect(CmbCodeType, &QComboBox::activated, this, &PaginasVarbex::tipoElegido);
    connect(ChkAutoCheck, &QCheckBox::clicked, this, &PaginasVarbex::autoParidadPulsada);
    connect(ChkNominal, &QCheckBox::clicked, this, &PaginasVarbex::nominalPulsado);
    connect(CmbOrientation, &QComboBox::activated, this, &PaginasVarbex::orientacionElegida);
    connect(CmbColorProperty, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_color->setCurrentColor(ColorOle(m_colores[i]));
    });
    connect(m_color, &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
        const int i = CmbColorProperty->currentIndex();
        // Showing a colour in the dialog also lands here. Writing only when the shown colour
        // differs keeps a stored system colour as such: 0x80000008 is shown as black, and the echo
        // of that black does not turn it into a plain 0.
        if (i >= 0 && ColorOle(m_colores[i]) != c)
            m_colores[i] = colorOle(c);
    });
    carga();
}

QString PaginasVarbex::Error() const
{
    return m_error->text();
}

void PaginasVarbex::carga()
{
    const QStringList nombres{QStringLiteral("Caption"), QStringLiteral("CodeType"), QStringLiteral("Orientation"),
                              QStringLiteral("ImageHeight"), QStringLiteral("ImageWidth"), QStringLiteral("Xunit"),
                              QStringLiteral("NominalSize"), QStringLiteral("AutoParity"), QStringLiteral("LineReduce"),
                              QStringLiteral("BorderSize"), QStringLiteral("Bearers"), QStringLiteral("LightMargins"),
                              QStringLiteral("Transparent"), QStringLiteral("ShowText"), QStringLiteral("TextGap"),
                              QStringLiteral("charSpacing"), QStringLiteral("ShowCheckDigit"), QStringLiteral("Extra1"),
                              QStringLiteral("Extra2"), QStringLiteral("BarRatio"), QStringLiteral("CodeFont"),
                              QStringLiteral("ForeColor"), QStringLiteral("BackColor")};
    // A CVarbexCtrl is read through Lee and later written through Escribe; another object goes
    // through Qt's property system under the same names.
    auto* varbex = qobject_cast<CVarbexCtrl*>(m_control);
    for (const QString& n : nombres)
        m_originales.insert(n, varbex ? varbex->Lee(n) : m_control->property(n.toLatin1()));
    const QVariantMap& v = m_originales;
    m_codeType = v.value(QStringLiteral("CodeType")).toInt();
    m_orientation = v.value(QStringLiteral("Orientation")).toInt();
    m_height = v.value(QStringLiteral("ImageHeight")).toDouble();
    m_width = v.value(QStringLiteral("ImageWidth")).toDouble();
    m_nominal = v.value(QStringLiteral("NominalSize")).toBool();
    m_autoParity = v.value(QStringLiteral("AutoParity")).toBool();
    m_colores[0] = v.value(QStringLiteral("ForeColor")).toUInt();
    m_colores[1] = v.value(QStringLiteral("BackColor")).toUInt();

    const QString caption = v.value(QStringLiteral("Caption")).toString();
    m_provided = int(caption.size());
    BarcodeParams info;
    // Counts up from 0 to the first number BarInfo refuses, so the combo's index is the type
    // number. setCurrentIndex below and tipoElegido rely on that; sorting the list would break
    // them.
    for (int tipo = 0; BarInfo(GhNopzir(), tipo, &info) >= 0; ++tipo)
        CmbCodeType->addItem(QString::fromLatin1(info.nombre));
    CmbOrientation->addItems({QStringLiteral("Normal"), QStringLiteral("Left"), QStringLiteral("Right")});
    calculaRequeridos(false);
    if (m_nominal)
        tomaTamanoNominal();

    TxtCode->setText(caption);
    TxtProvided->setText(QString::number(m_provided));
    TxtRequired->setText(QString::number(m_required));
    CmbCodeType->setCurrentIndex(m_codeType);
    CmbOrientation->setCurrentIndex(m_orientation);
    TxtHeight->setText(QString::number(m_height));
    TxtWidth->setText(QString::number(m_width));
    TxtX->setText(v.value(QStringLiteral("Xunit")).toString());
    ChkNominal->setChecked(m_nominal);
    ChkAutoCheck->setChecked(m_autoParity);
    TxtBarReduction->setText(v.value(QStringLiteral("LineReduce")).toString());
    TxtBorder->setText(v.value(QStringLiteral("BorderSize")).toString());
    TxtCharSpacing->setText(v.value(QStringLiteral("charSpacing")).toString());
    TxtTextGap->setText(v.value(QStringLiteral("TextGap")).toString());
    TxtBarRatio->setText(v.value(QStringLiteral("BarRatio")).toString());
    ChkShowText->setChecked(v.value(QStringLiteral("ShowText")).toBool());
    ChkShowCheck->setChecked(v.value(QStringLiteral("ShowCheckDigit")).toBool());
    ChkNoBackground->setChecked(v.value(QStringLiteral("Transparent")).toBool());
    ChkBearers->setChecked(v.value(QStringLiteral("Bearers")).toBool());
    ChkMargins->setChecked(v.value(QStringLiteral("LightMargins")).toBool());
    ChkExtra1->setChecked(v.value(QStringLiteral("Extra1")).toBool());
    ChkExtra2->setChecked(v.value(QStringLiteral("Extra2")).toBool());
    m_fuente->setCurrentFont(v.value(QStringLiteral("CodeFont")).value<QFont>());
    // Taken after setCurrentFont and before the user can act, because recoge compares with it to
    // see whether a font was chosen.
    m_fuenteMostrada = m_fuente->currentFont();
    m_color->setCurrentColor(ColorOle(m_colores[0]));
}

// The count is the type's required characters plus its further ones, less the check digit when the
// engine adds it: 13 required, with a check digit and AutoParity on, give 12. A type with 0
// required would come to -1, which sinNegativos raises to 0. An unknown type leaves m_required as
// it was.
void PaginasVarbex::calculaRequeridos(bool sinNegativos)
{
    BarcodeParams info;
    const QByteArray texto = TxtCode->text().toLatin1();
    std::strncpy(info.texto, texto.constData(), sizeof info.texto - 1);
    info.autoParidad = m_autoParity;
    if (BarInfo(GhNopzir(), m_codeType, &info) < 0)
        return;
    m_required = info.requeridos + info.adicionales - (info.tieneControl && m_autoParity ? 1 : 0);
    if (sinNegativos && m_required < 0)
        m_required = 0;
}

// Nominal sizes come in 0.01 mm, so 2593 becomes 25.93. A 0 means the type has none, and that side
// keeps its size. Only the members change here; writing the boxes is left to the caller.
void PaginasVarbex::tomaTamanoNominal()
{
    BarcodeParams info;
    if (BarInfo(GhNopzir(), m_codeType, &info) < 0)
        return;
    if (info.anchoNominal > 0)
        m_width = info.anchoNominal * 0.01;
    if (info.altoNominal > 0)
        m_height = info.altoNominal * 0.01;
}

void PaginasVarbex::escribeTamano()
{
    TxtHeight->setText(formatoTamano(m_height));
    TxtWidth->setText(formatoTamano(m_width));
}

// Takes the choice into the dialog only; the control gets it through Aplica. For a known type the
// required count is renewed, and the size as well when nominal size is on. The boxes are rewritten
// from the members in either case.
void PaginasVarbex::tipoElegido(int indice)
{
    m_codeType = indice;
    BarcodeParams info;
    if (indice < 0 || BarInfo(GhNopzir(), indice, &info) < 0)
        return;
    calculaRequeridos(true);
    TxtRequired->setText(QString::number(m_required));
    if (m_nominal)
        tomaTamanoNominal();
    escribeTamano();
}

// A digit the engine adds is one the user need not type, so for a type with a check digit ticking
// the box lowers the count by one, though not below 0.
void PaginasVarbex::autoParidadPulsada()
{
    m_autoParity = ChkAutoCheck->isChecked();
    BarcodeParams info;
    if (BarInfo(GhNopzir(), m_codeType, &info) < 0)
        return;
    calculaRequeridos(true);
    TxtRequired->setText(QString::number(m_required));
}

// Ticking takes the type's nominal size. Unticking brings no earlier size back: the boxes are
// rewritten with what m_height and m_width hold.
void PaginasVarbex::nominalPulsado()
{
    m_nominal = ChkNominal->isChecked();
    BarcodeParams info;
    if (BarInfo(GhNopzir(), m_codeType, &info) < 0)
        return;
    if (m_nominal)
        tomaTamanoNominal();
    escribeTamano();
}

void PaginasVarbex::orientacionElegida(int indice)
{
    // The boxes are taken first, as applying does; a broken rule is shown
    // and the choice is still taken.
    QVariantMap valores;
    // The collected values are dropped; the call is made for its effects, the message and the
    // sizes it stores in m_height and m_width.
    recoge(valores);
    if (indice >= 0)
        m_orientation = indice;
}

// Returns false so that a check can report and fail in one statement. The message stays until the
// next recoge clears it, and the offending text is selected for retyping.
bool PaginasVarbex::falla(QLineEdit* caja, const QString& texto)
{
    m_error->setText(texto);
    if (caja) {
        caja->setFocus();
        caja->selectAll();
    }
    return false;
}

// Collects the boxes into valores and stops at the first that breaks a rule, leaving valores
// partly filled, so it is to be used only when true comes back. A size that passes is stored in
// its member at once, even if a later box fails.
bool PaginasVarbex::recoge(QVariantMap& valores)
{
    m_error->clear();
    // Trims, then asks for a whole number within the limits, both included: with -50 to 50, "50"
    // passes while "51" and "5.5" do not.
    const auto entero = [&](QLineEdit* c, const char* nombre, int minimo, int maximo) {
        bool ok = false;
        const int n = c->text().trimmed().toInt(&ok);
        if (!ok)
            return falla(c, QStringLiteral("Please enter an integer."));
        if (n < minimo || n > maximo)
            return falla(c, QStringLiteral("Please enter an integer between %1 and %2.").arg(minimo).arg(maximo));
        valores.insert(QLatin1String(nombre), n);
        return true;
    };
    const auto decimal = [&](QLineEdit* c, const char* nombre, double& destino) {
        bool ok = false;
        const double n = c->text().trimmed().toDouble(&ok);
        if (!ok)
            return falla(c, QStringLiteral("Please enter a number."));
        if (!(n >= 1 && n <= 100)) // a "nan" typed in parses, and compares false both ways
            return falla(c, QStringLiteral("Please enter a number between 1 and 100."));
        destino = n;
        valores.insert(QLatin1String(nombre), n);
        return true;
    };
    // In the order the pages take their values.
    valores.insert(QStringLiteral("AutoParity"), ChkAutoCheck->isChecked());
    valores.insert(QStringLiteral("Caption"), TxtCode->text().left(CVarbexCtrl::LargoMaximoCaption));
    valores.insert(QStringLiteral("NominalSize"), ChkNominal->isChecked());
    // Type and orientation come from the members, not the combos. Their handlers keep them
    // current, except that during the call from orientacionElegida m_orientation still holds the
    // former choice.
    valores.insert(QStringLiteral("Orientation"), m_orientation);
    valores.insert(QStringLiteral("CodeType"), m_codeType);
    // The || stops at the first box that fails, so its message is not replaced by that of a later
    // one.
    if (!decimal(TxtHeight, "ImageHeight", m_height) || !decimal(TxtWidth, "ImageWidth", m_width)
        || !entero(TxtX, "Xunit", -32768, 32767))
        return false;
    if (!entero(TxtBarReduction, "LineReduce", -50, 50) || !entero(TxtBorder, "BorderSize", 0, 144))
        return false;
    valores.insert(QStringLiteral("Bearers"), ChkBearers->isChecked());
    valores.insert(QStringLiteral("LightMargins"), ChkMargins->isChecked());
    valores.insert(QStringLiteral("Transparent"), ChkNoBackground->isChecked());
    valores.insert(QStringLiteral("ShowText"), ChkShowText->isChecked());
    if (!entero(TxtTextGap, "TextGap", -50, 50) || !entero(TxtCharSpacing, "charSpacing", 0, 100))
        return false;
    valores.insert(QStringLiteral("ShowCheckDigit"), ChkShowCheck->isChecked());
    valores.insert(QStringLiteral("Extra1"), ChkExtra1->isChecked());
    valores.insert(QStringLiteral("Extra2"), ChkExtra2->isChecked());
    if (!entero(TxtBarRatio, "BarRatio", -32768, 32767))
        return false;
    // The font page shows an installed face: a stored one it lacks ("Small
    // Fonts") comes back as another face and weight, so an untouched page
    // keeps the control's font.
    const QFont fuente = m_fuente->currentFont();
    valores.insert(QStringLiteral("CodeFont"), fuente == m_fuenteMostrada ? m_originales.value(QStringLiteral("CodeFont")) : fuente);
    valores.insert(QStringLiteral("ForeColor"), uint(m_colores[0]));
    valores.insert(QStringLiteral("BackColor"), uint(m_colores[1]));
    m_autoParity = ChkAutoCheck->isChecked();
    m_nominal = ChkNominal->isChecked();
    return true;
}

// Returns true when the boxes passed, even if nothing had changed. What has been applied stays
// applied when the dialog is cancelled afterwards.
bool PaginasVarbex::Aplica()
{
    QVariantMap valores;
    if (!recoge(valores))
        return false;
    // Each changed value goes to its property, whose change reaction runs, in
    // the order the pages take them.
    const QStringList orden{QStringLiteral("AutoParity"), QStringLiteral("Caption"), QStringLiteral("NominalSize"),
                            QStringLiteral("Orientation"), QStringLiteral("CodeType"), QStringLiteral("ImageHeight"),
                            QStringLiteral("ImageWidth"), QStringLiteral("Xunit"), QStringLiteral("LineReduce"),
                            QStringLiteral("BorderSize"), QStringLiteral("Bearers"), QStringLiteral("LightMargins"),
                            QStringLiteral("Transparent"), QStringLiteral("ShowText"), QStringLiteral("TextGap"),
                            QStringLiteral("charSpacing"), QStringLiteral("ShowCheckDigit"), QStringLiteral("Extra1"),
                            QStringLiteral("Extra2"), QStringLiteral("BarRatio"), QStringLiteral("CodeFont"),
                            QStringLiteral("ForeColor"), QStringLiteral("BackColor")};
    auto* varbex = qobject_cast<CVarbexCtrl*>(m_control);
    // A QVariantMap is sorted by name, so the writing order has to come from the list. recoge
    // supplies a value for each name listed; a new property needs an entry in both, and in carga,
    // or an invalid value would be written.
    for (const QString& n : orden) {
        const QVariant nuevo = valores.value(n);
        // A copy, because the comparison below converts it in place to the new value's type.
        QVariant antes = m_originales.value(n);
        // Sizes are compared as floats with a relative tolerance, since the box shows rounded
        // text: 25.930001 shown as 25.93 counts as unchanged. Other values are equal when the old
        // one converts to the new one's type and matches; one that cannot be converted counts as
        // changed.
        const bool igual = n == QLatin1String("ImageHeight") || n == QLatin1String("ImageWidth")
            ? qFuzzyCompare(float(antes.toDouble()), float(nuevo.toDouble()))
            : (antes.convert(nuevo.metaType()) && antes == nuevo);
        if (igual)
            continue;
        if (varbex)
            varbex->Escribe(n, nuevo);
        else
            m_control->setProperty(n.toLatin1(), nuevo);
        // Remembers what was sent, so a second Apply writes only what has changed since.
        m_originales.insert(n, nuevo);
    }
    return true;
}

// Closes only when the values passed; otherwise the dialog stays open with the message on show.
void PaginasVarbex::accept()
{
    if (Aplica())
        QDialog::accept();
}
