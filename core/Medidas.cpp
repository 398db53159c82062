/*
 * Works out sizes from the fonts and style of the widgets themselves, so that boxes, grid columns
 * and labels fit their text. The widths are taken once, when the function is called, so fonts,
 * captions and the other columns' widths must be settled before. Only the label tied to a window
 * by CreceConVentana goes on changing, through an event filter.
 */
#include "core/Medidas.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

int AnchoParaTexto(const QLineEdit* caja, const QString& muestra)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(caja);
    opcion.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, caja) : 0;
    const QMargins margenes = caja->textMargins() + caja->contentsMargins();
    // A line edit keeps 2 pixels each side of its text, and the cursor 1 more.
    const int texto = caja->fontMetrics().horizontalAdvance(muestra) + 2 * 2 + 1 + margenes.left() + margenes.right();
    // A sample 50 pixels wide with no margins gives 55 here, and the style adds the frame.
    return caja->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, QSize(texto, caja->fontMetrics().height()), caja).width();
}

void AjustaAnchoCaja(QLineEdit* caja, const QString& muestra)
{
    caja->setMinimumWidth(AnchoParaTexto(caja, muestra));
}

// The wider of caption and sample wins. With a caption of 60, a sample of 48, a header margin of 4
// and a focus margin of 3, they need 68 and 62, so the column gets 70.
void AjustaAnchoColumna(QTableView* grid, int columna, const QString& muestra)
{
    QHeaderView* cabecera = grid->horizontalHeader();
    // The caption is drawn bold while a row is selected.
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    const QString titulo = grid->model() ? grid->model()->headerData(columna, Qt::Horizontal).toString() : QString();
    const int paraTitulo = QFontMetrics(negrita).horizontalAdvance(titulo) + margen;
    const int paraValor = grid->fontMetrics().horizontalAdvance(muestra) + margen + 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid);
    grid->setColumnWidth(columna, qMax(paraTitulo, paraValor) + 2);
}

QLabel* SeparaEtiqueta(QLabel* etiqueta, QWidget* segundaCaja)
{
    // Three or more blanks part the two captions; one or two stay inside a caption, and with no
    // such gap the second label is empty.
    static const QRegularExpression hueco(QStringLiteral("\\s{3,}"));
    const QStringList partes = etiqueta->text().split(hueco);
    etiqueta->setText(partes.value(0));
    auto* segunda = new QLabel(partes.value(1), etiqueta->parentWidget());
    // A shortcut letter in the second caption now leads to the second box.
    segunda->setBuddy(segundaCaja);
    return segunda;
}

void AjustaColumnaElastica(QTableView* grid, int columna)
{
    QHeaderView* cabecera = grid->horizontalHeader();
    // A header without columns also stops here, before the model is used.
    if (columna < 0 || columna >= cabecera->count())
        return;
    // Otherwise the last column would stretch too and share the spare width.
    cabecera->setStretchLastSection(false);
    cabecera->setSectionResizeMode(columna, QHeaderView::Stretch);
    QFont negrita = cabecera->font();
    negrita.setBold(true);
    const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    int ancho = QFontMetrics(negrita).horizontalAdvance(grid->model()->headerData(columna, Qt::Horizontal).toString()) + margen + 2;
    for (int c = 0; c < cabecera->count(); ++c)
        if (c != columna && !cabecera->isSectionHidden(c))
            ancho += cabecera->sectionSize(c);
    ancho += 2 * grid->frameWidth();
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        ancho += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (grid->verticalHeader()->isVisible())
        ancho += grid->verticalHeader()->width();
    // Below this width the elastic column would cut its caption. Caption 62, other columns 180,
    // frame 2 and scroll bar 16 make 260.
    grid->setMinimumWidth(ancho);
}

namespace {

// Owned by its label and gone with it. The first point size is kept, so each resize scales from it
// and not from the last result.
class Crecimiento : public QObject {
public:
    Crecimiento(QLabel* etiqueta, QWidget* ventana, const QSize& base)
        : QObject(etiqueta)
        , m_etiqueta(etiqueta)
        , m_base(base)
        , m_puntos(etiqueta->font().pointSizeF())
    {
        ventana->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize && m_base.width() > 0 && m_base.height() > 0) {
            const auto* ventana = static_cast<QWidget*>(objeto);
            // The tighter side decides, between 1 and 3 times: a base of 800x600 in a window of
            // 1600x900 gives 1.5, so 10 points become 15.
            const double factor = qBound(1.0, qMin(double(ventana->width()) / m_base.width(), double(ventana->height()) / m_base.height()), 3.0);
            QFont f = m_etiqueta->font();
            f.setPointSizeF(m_puntos * factor);
            m_etiqueta->setFont(f);
        }
        // The window still handles its own resize.
        return false;
    }

private:
    QPointer<QLabel> m_etiqueta;
    QSize m_base;
    double m_puntos;
};

} // namespace

void CreceConVentana(QLabel* etiqueta, QWidget* ventana, const QSize& base)
{
    new Crecimiento(etiqueta, ventana, base);
}
