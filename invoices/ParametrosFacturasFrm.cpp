/*
 * Dialog that edits the invoice footer phrase and two switches, and changes height as the notes
 * about the logo appear or hide. The constructor builds and connects the controls, fills them
 * through carga() and then calls ChkLogo_Click() once, so that notes and height match the loaded
 * values. Saving goes to the database first and to the settings in memory only after that
 * succeeded; on failure the dialog stays open with what was typed.
 */
#include "invoices/ParametrosFacturasFrm.h"

#include "core/AyudaFrm.h"
#include "core/Caracteres.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "core/ConfiguracionAplicacion.h"
#include "invoices/ParametrosFacturasDatos.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_PANTALLA(ParametrosFacturasFrm, [] { return new ParametrosFacturasFrm; });

namespace {

// Preferred heights with and without the notes; ChkLogo_Click goes above them when the layout
// needs more room.
constexpr int kAltoConNotas = 5760; // twips
constexpr int kAltoSinNotas = 2565;

// Each entry becomes one wrapped label. The long runs of spaces never reach the screen: the
// constructor passes every text through simplified(), which also drops the space before each dash.
const char* const kNotas[] = {
    "NOTAS para el empleo de un LOGOTIPO:",
    "Si desea emplear un logotipo para las facturas de su empresa en lugar de los textos descriptivos que aparecen, deberá tener "
    "en cuenta los siguientes puntos:",
    " - Deberá crear una imagen con su logotipo y los datos de su empresa, para que figuren en la factura.",
    " - La imagen deberá llamarse obligatoriamente \"Logo.bmp\", siendo un tipo de archivo de 'Mapa de bits' o BMP.",
    " - Deberá guardar la imagen en el directorio donde instaló la aplicación, normalmente                                            "
    "\"C:\\Archivos de Programa\\Torvanela\".",
    " - No se preocupe si en la previsualización del informe, antes de ser impreso, parece que los colores se               "
    "visualicen mal, cuando lo imprima en papel saldrá con el color correcto.",
    " - La factura está configurada para un tamaño fijo y el sitio para el logotipo también. Si su logotipo es más          "
    "pequeño que el área destinada a él, se agrandará automáticamente hasta rellenar el hueco, o se                     "
    "estrechará si es más grande. Efectue algunas pruebas para que su tamaño se adecue más o menos al             "
    "destinado, y no quede deformado.",
};

} // namespace

ParametrosFacturasFrm::ParametrosFacturasFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ParametrosFacturasFrm"));
    setWindowTitle(QStringLiteral("Configuración de las Facturas"));

    auto* lblFrase = new QLabel(QStringLiteral("Frase para el Pie de Factura"), this);
    Txts0 = new QPlainTextEdit(this);
    Txts0->setObjectName(QStringLiteral("Txts"));
    Txts0->setProperty("Index", 0);
    Txts0->setProperty("Tag", QStringLiteral("FRASE_PIE_FACTURA"));
    Txts0->setToolTip(QStringLiteral("Frase que aparecerá en el pie de las facturas si se activa la opción"));
    Txts0->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the check boxes instead of typing a tab character into the phrase.
    Txts0->setTabChangesFocus(true);
    Txts0->setFixedHeight(Txts0->fontMetrics().lineSpacing() * 3 + 12);
    lblFrase->setBuddy(Txts0);
    // At most the characters the column holds, counted as it counts them.
    connect(Txts0, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Txts0->toPlainText();
        // setPlainText fires textChanged again from inside this handler; the nested call finds the
        // text within the limit and does nothing, which ends the recursion. Replacing the text
        // also puts the cursor at the start, so it is sent to the end, even if the user was typing
        // in the middle.
        if (Caracteres(t) > LongitudFrasePie) {
            Txts0->setPlainText(CortaCaracteres(t, LongitudFrasePie));
            Txts0->moveCursor(QTextCursor::End);
        }
    });
    ChkIncluir = new QCheckBox(QStringLiteral("Incluir frase en las Facturas"), this);
    ChkIncluir->setObjectName(QStringLiteral("ChkIncluir"));
    ChkIncluir->setToolTip(QStringLiteral("Indica si se imprimirá la frase grabada al pie de la factura"));
    ChkLogo = new QCheckBox(QStringLiteral("Emplear un Logotipo "), this);
    ChkLogo->setObjectName(QStringLiteral("ChkLogo"));
    ChkLogo->setToolTip(QStringLiteral("Indica si se imprimirá un logotipo en lugar de la descripción de la empresa"));

    m_notas = new QWidget(this);
    auto* capaNotas = new QVBoxLayout(m_notas);
    capaNotas->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const char* nota : kNotas) {
        auto* l = new QLabel(QString::fromUtf8(nota).simplified(), m_notas);
        l->setObjectName(QStringLiteral("LblTexto"));
        l->setProperty("Index", i++);
        // Wrapping makes a label's height depend on its width, which is why ChkLogo_Click asks the
        // layout for a height at the current width.
        l->setWordWrap(true);
        capaNotas->addWidget(l);
    }

    BtnGrabar = new QPushButton(QStringLiteral("&Grabar"), this);
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    // QDialog passes to this button an Enter that the focused control has not used.
    BtnGrabar->setDefault(true);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    // Focused, it takes Enter itself: Enter on "&Salir" never saves.
    BtnSalir->setAutoDefault(true);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnGrabar);
    botones->addWidget(BtnSalir);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(lblFrase);
    capa->addWidget(Txts0);
    capa->addWidget(ChkIncluir);
    capa->addWidget(ChkLogo);
    capa->addWidget(m_notas, 1);
    capa->addLayout(botones);

    setTabOrder(Txts0, ChkIncluir);
    setTabOrder(ChkIncluir, ChkLogo);
    setTabOrder(ChkLogo, BtnGrabar);
    setTabOrder(BtnGrabar, BtnSalir);

    // The signal is clicked, which setChecked does not emit: loading the values in carga() leaves
    // the notes as they were, and the constructor has to call the slot itself.
    connect(ChkLogo, &QCheckBox::clicked, this, &ParametrosFacturasFrm::ChkLogo_Click);
    connect(BtnGrabar, &QPushButton::clicked, this, &ParametrosFacturasFrm::BtnGrabar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    InstalaSeleccionaTexto(Txts0);
    instalaTeclaPrevia(this);

    // The width must be settled before ChkLogo_Click measures the wrapped notes against it, and
    // centring comes last because it depends on the final size. 9600 twips are 640 pixels at 96
    // dpi.
    setMinimumWidth(Twips::APixeles(9600));
    carga();
    ChkLogo_Click();
    CentraForm(this, nullptr);
}

// Starts from the settings in memory, so a database error leaves those on screen. An empty
// PARAMETROS table is not an error: it replaces them with the struct's defaults.
void ParametrosFacturasFrm::carga()
{
    ParametrosFacturas p{gstrFrasePieFactura, gblnPieFactura, gblnLogoFactura};
    try {
        p = LeeParametrosFacturas();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // shows what the program holds in memory
    }
    Txts0->setPlainText(p.frase);
    ChkIncluir->setChecked(p.incluirFrase);
    ChkLogo->setChecked(p.logo);
}

void ParametrosFacturasFrm::ChkLogo_Click()
{
    // Visibility changes before measuring, because the layout leaves hidden widgets out of its
    // height.
    m_notas->setVisible(ChkLogo->isChecked());
    const int alto = Twips::APixeles(ChkLogo->isChecked() ? kAltoConNotas : kAltoSinNotas);
    // Never lower than what the wrapped notes need at this width.
    const int necesario = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : minimumSizeHint().height();
    // Clears an earlier minimum height, which would otherwise stop the dialog from shrinking when
    // the notes go. The taller value wins: at 96 dpi 5760 twips are 384 pixels, so notes needing
    // 430 give a height of 430.
    setMinimumHeight(0);
    resize(width(), std::max(alto, necesario));
}

void ParametrosFacturasFrm::BtnGrabar_Click()
{
    // What is kept in memory is what is stored.
    const ParametrosFacturas p{CortaCaracteres(Txts0->toPlainText(), LongitudFrasePie), ChkIncluir->isChecked(),
                               ChkLogo->isChecked()};
    try {
        // False means that the update touched no row; the settings in memory stay as they were and
        // the dialog remains open.
        if (!GrabaParametrosFacturas(p)) {
            MsgBox(QStringLiteral("No se grabaron los datos: no existe la configuración de la aplicación."), vbExclamation,
                   QStringLiteral("Configuración de Facturas"));
            return;
        }
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // nothing stored, memory as it was, the screen stays open
        return;
    }
    // Both failure paths have returned by now, so the next invoice cannot pick up values that were
    // not stored.
    AplicaParametrosFacturas(p);
    MsgBox(QStringLiteral("Datos actualizados y disponibles para su uso."), vbInformation, QStringLiteral("Configuración de Facturas"));
    accept();
}

bool ParametrosFacturasFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // A null pointer means there is no key to examine and the event takes the normal route.
    // Returning true for F1 consumes it, so the focused control does not receive it as well.
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (tecla && tecla->key() == Qt::Key_F1) {
        MuestraAyuda(17);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
