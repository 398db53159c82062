/*
 * The constructor builds the parts common to the report screens, and the derived constructors then
 * add their own through AnadeOrden, AnadeOpcion and AnadeCaja. BtnRefrescar_Click is the one path
 * to a report: it stores the dates, checks the filters, and calls the virtual methods for the
 * query, the report and its last changes, in that order. Any failure on the way leaves the viewer
 * with what it had. The event filter validates a date box when it loses the focus and handles F1,
 * Esc and Enter for the whole screen.
 */
#include "invoices/PantallaInforme.h"

#include "core/AyudaFrm.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "invoices/FacturasDatos.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "platform/VisorInforme.h"
#include "core/ControlesAjustes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QColor kAzulClaro(217, 238, 255);
const QColor kAmarilloClaro(255, 255, 230);
}

PantallaInforme::PantallaInforme(const QString& nombre, const QString& titulo, int paginaAyuda, bool conFechas, QWidget* parent)
    : QWidget(parent)
    , m_paginaAyuda(paginaAyuda)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    FrmOrden = new QGroupBox(QStringLiteral("Ordenado por"), this);
    FrmOrden->setObjectName(QStringLiteral("FrmOrden"));
    FrmOrden->setAutoFillBackground(true);
    QPalette gris = FrmOrden->palette();
    gris.setColor(QPalette::Window, QColor(224, 224, 224));
    FrmOrden->setPalette(gris);
    auto* capaOrden = new QVBoxLayout(FrmOrden);
    m_orden = new QHBoxLayout;
    m_opciones = new QGridLayout;
    capaOrden->addLayout(m_orden);
    capaOrden->addLayout(m_opciones);

    m_filtros = new QGridLayout;
    // Labels go in column 4 and boxes in column 5, so columns 0 to 3 stay free for the derived
    // screens. AnadeCaja places its widgets in m_filtros, which must therefore exist by now.
    if (conFechas) {
        const QDate hoy = Reloj::Hoy();
        QLineEdit* de = AnadeCaja(QStringLiteral("Desde Fecha"), QStringLiteral("TxtGrupo"), 0, 10, 0, 4, true);
        QLineEdit* a = AnadeCaja(QStringLiteral("Hasta Fecha"), QStringLiteral("TxtGrupo"), 1, 10, 1, 4, true);
        for (QLineEdit* c : {de, a}) {
            InstalaFiltro(c, Filtro::Fecha);
            m_fechas << c;
        }
        // The range starts as the current month so far: on 17 May it runs from 1 May to 17 May.
        de->setText(Formato::Fecha(QDate(hoy.year(), hoy.month(), 1)));
        a->setText(Formato::Fecha(hoy));
    }

    BtnRefrescar = new QPushButton(QStringLiteral("&Refrescar Datos"), this);
    BtnRefrescar->setObjectName(QStringLiteral("BtnRefrescar"));
    BtnRefrescar->setAutoDefault(false);
    BtnSalir = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    BtnSalir->setAutoDefault(false);
    auto* botones = new QVBoxLayout;
    botones->addWidget(BtnRefrescar);
    botones->addWidget(BtnSalir);
    botones->addStretch();

    auto* arriba = new QHBoxLayout;
    arriba->setContentsMargins(6, 6, 6, 0);
    arriba->addWidget(FrmOrden);
    arriba->addLayout(m_filtros);
    arriba->addStretch();
    arriba->addLayout(botones);

    CRViewer1 = new VisorInforme(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // Rows are read while pages are laid out, which can happen after the refresh has ended and its
    // catch no longer applies, so the viewer needs its own way to report a database error.
    CRViewer1->setAvisoErrorBD([](const ErrorBD& e) { MuestraErrorCapturado(e); });
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addLayout(arriba);
    capa->addWidget(CRViewer1, 1);

    connect(BtnRefrescar, &QPushButton::clicked, this, &PantallaInforme::BtnRefrescar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, [this] { CierraPantalla(this); });
    resize(Twips::APixeles(9360 + 2000), Twips::APixeles(5892 + 2000));
    // Left until the first showing because here the derived constructor has not yet added its
    // boxes, and the screen may not yet be inside its sub-window.
    alMostrarPorPrimeraVez(this, [this] {
        instalaTeclaPrevia(this);
        // Report screens open filling the main window.
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
            marco->showMaximized();
    }, false);
}

QRadioButton* PantallaInforme::AnadeOrden(const QString& texto)
{
    auto* b = new QRadioButton(texto, FrmOrden);
    b->setObjectName(QStringLiteral("OptOrden"));
    // The position in OptOrden, the same number that orden() returns.
    b->setProperty("Index", int(OptOrden.size()));
    FondoColor(b, kAzulClaro);
    b->setAutoFillBackground(true);
    // The list is still empty only for the first button, which therefore becomes the default
    // order.
    b->setChecked(OptOrden.isEmpty());
    OptOrden << b;
    m_orden->addWidget(b);
    return b;
}

QCheckBox* PantallaInforme::AnadeOpcion(const QString& texto, const QString& ayuda)
{
    auto* c = new QCheckBox(texto, FrmOrden);
    c->setToolTip(ayuda);
    FondoColor(c, kAzulClaro);
    c->setAutoFillBackground(true);
    // Fills two columns row by row: the first box goes to row 0, column 0, the second to row 0,
    // column 1, and the third to row 1, column 0.
    m_opciones->addWidget(c, m_opciones->count() / 2, m_opciones->count() % 2);
    return c;
}

// Each call takes two grid columns, the label in `columna` and the box in the next, so callers
// space their columns by two. `obligatoria` only colours the box; whether it was filled is checked
// at the refresh.
QLineEdit* PantallaInforme::AnadeCaja(const QString& etiqueta, const QString& nombre, int indice, int longitud, int fila, int columna,
                                      bool obligatoria)
{
    auto* caja = new QLineEdit(this);
    caja->setObjectName(nombre);
    caja->setProperty("Index", indice);
    caja->setMaxLength(longitud);
    // The width stops growing at 12 characters while the permitted length does not: a length of 5
    // gives six zeros plus 10 pixels, a length of 20 gives thirteen zeros plus 10.
    caja->setFixedWidth(caja->fontMetrics().horizontalAdvance(QString(std::min(longitud, 12) + 1, QLatin1Char('0'))) + 10);
    if (obligatoria)
        FondoColor(caja, kAmarilloClaro);
    InstalaSeleccionaTexto(caja);
    auto* lbl = new QLabel(etiqueta, this);
    lbl->setBuddy(caja);
    m_filtros->addWidget(lbl, fila, columna);
    m_filtros->addWidget(caja, fila, columna + 1);
    return caja;
}

// Falls back to 0, the first order, when no button is ticked.
int PantallaInforme::orden() const
{
    for (int i = 0; i < OptOrden.size(); ++i)
        if (OptOrden[i]->isChecked())
            return i;
    return 0;
}

// Quotes the dates as they stand in the boxes; a screen without dates gets an empty text.
QString PantallaInforme::textoFechas() const
{
    return m_fechas.size() == 2 ? QStringLiteral("entre las fechas ") + m_fechas[0]->text() + QStringLiteral("  y  ") + m_fechas[1]->text()
                                : QString();
}

// A refused date sends the focus back to its box, so the user can correct it.
bool PantallaInforme::validaFecha(QLineEdit* caja)
{
    if (CompruebaCajaFecha(caja))
        return true;
    caja->setFocus();
    return false;
}

void PantallaInforme::BtnRefrescar_Click()
{
    if (m_fechas.size() == 2) {
        if (m_fechas[0]->text().trimmed().isEmpty() || m_fechas[1]->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Introduzca las dos fechas para la búsqueda."), vbInformation);
            return;
        }
        // Both dates are read before any query: a text that is no date never reaches it.
        const std::optional<QDate> de = LeeFechaTecleada(m_fechas[0]->text());
        const std::optional<QDate> a = LeeFechaTecleada(m_fechas[1]->text());
        if (!de || !a) {
            MsgBox(QStringLiteral("Fecha incorrecta."), vbInformation);
            return;
        }
        // Stored only once both have been read, so a refused refresh never leaves one new date
        // beside one old one.
        m_desde = *de;
        m_hasta = *a;
    }
    // Checked before the wait cursor is set, so that a message from the filters appears under the
    // normal one.
    if (!compruebaFiltros())
        return;
    CursorEspera reloj;
    try {
        mstrSQL = consulta();
        std::shared_ptr<Informe> rpt = creaInforme();
        // The query starts here, so that its failure is told now; its rows
        // are read as the pages are laid out.
        if (!rpt->Datos(*gConexion, mstrSQL)) {
            // The new report is dropped here without having reached the viewer.
            MuestraFallo(rpt->Error());
            return;
        }
        // Not every report needs this object, hence the null check. The range is written before
        // ajustaInforme, so a derived screen can still replace it.
        if (ObjetoInforme* fecha = rpt->Objeto(QStringLiteral("TxtFecha")); fecha && m_fechas.size() == 2)
            fecha->setText(textoFechas());
        ajustaInforme(*rpt);
        mrptInforme = rpt;
        CRViewer1->setInforme(rpt);
        CRViewer1->Muestra();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // the viewer keeps its last report
    }
}

bool PantallaInforme::eventFilter(QObject* objeto, QEvent* evento)
{
    // The message or the change of focus in validaFecha can cause another FocusOut before it
    // returns; the flag keeps that one from starting a second validation.
    if (evento->type() == QEvent::FocusOut && !m_validando) {
        if (auto* caja = qobject_cast<QLineEdit*>(objeto); caja && m_fechas.contains(caja)) {
            m_validando = true;
            validaFecha(caja);
            m_validando = false;
        }
        // False even after a refused date, because the box must still process its own loss of
        // focus.
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    switch (tecla->key()) {
    case Qt::Key_F1:
        MuestraAyuda(m_paginaAyuda);
        return true;
    case Qt::Key_Escape:
        CierraPantalla(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The refresh is the default button: a focused button is pressed itself.
        if (auto* boton = qobject_cast<QPushButton*>(objeto))
            boton->click();
        else
            BtnRefrescar_Click();
        // Taken here, so the focused widget does not act on the same Enter again.
        return true;
    default:
        return false;
    }
}
