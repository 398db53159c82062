/*
 * These free functions build and drive a document screen and keep no state of their own, working
 * on the widgets they are handed. A screen creates its boxes and buttons, puts them in a band, and
 * gives that band to VisorDocumento; its event filter then passes keys to TeclaDocumento, and
 * MuestraDocumento fills the viewer.
 */
#include "invoices/PantallaDocumento.h"

#include "core/AyudaFrm.h"
#include "core/FiltrosTeclado.h"
#include "core/Pantalla.h"
#include "platform/VisorInforme.h"
#include "core/ControlesAjustes.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

QLineEdit* CajaNumeroDocumento(QWidget* pantalla, const char* nombre, int longitud)
{
    auto* caja = new QLineEdit(pantalla);
    caja->setObjectName(QLatin1String(nombre));
    caja->setMaxLength(longitud);
    // Room for two digits more than fit, so the text never touches the edges: a length of 6 gives
    // the width of eight zeros.
    caja->setFixedWidth(caja->fontMetrics().horizontalAdvance(QString(longitud + 2, QLatin1Char('0'))));
    FondoColor(caja, QColor(255, 255, 230));
    InstalaFiltro(caja, Filtro::Numero);
    InstalaSeleccionaTexto(caja);
    return caja;
}

QPushButton* BotonDocumento(QWidget* pantalla, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, pantalla);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

// Installs the screen's main layout, so the screen must not have one yet and this is called once.
// The layout takes over `banda`, and the viewer gets all the spare height.
VisorInforme* VisorDocumento(QWidget* pantalla, QBoxLayout* banda)
{
    auto* visor = new VisorInforme(pantalla);
    visor->setObjectName(QStringLiteral("CRViewer1"));
    auto* capa = new QVBoxLayout(pantalla);
    capa->setContentsMargins(0, 4, 0, 0);
    capa->addLayout(banda);
    capa->addWidget(visor, 1);
    return visor;
}

bool TeclaDocumento(QWidget* pantalla, QObject* objeto, QEvent* evento, QPushButton* refrescar)
{
    QKeyEvent* tecla = TeclaPrevia(pantalla, objeto, evento);
    if (!tecla)
        return false;
    switch (tecla->key()) {
    case Qt::Key_F1:
        MuestraAyuda(17);
        return true;
    case Qt::Key_Escape:
        CierraPantalla(pantalla);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a refresh button Enter is not taken and goes on to the focused widget.
        if (!refrescar)
            return false;
        // The refresh is the default button: a focused button is pressed itself.
        (qobject_cast<QPushButton*>(objeto) ? qobject_cast<QPushButton*>(objeto) : refrescar)->click();
        return true;
    default:
        return false;
    }
}

void AltoDocumento(QWidget* pantalla)
{
    // Inside the main window it is the sub-window around the screen that has to grow, not the
    // screen itself.
    QWidget* ventana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()) ? pantalla->parentWidget() : pantalla;
    int alto = 0;
    if (!ventana->isWindow() && ventana->parentWidget())
        alto = ventana->parentWidget()->height();
    else if (QScreen* pantallaFisica = ventana->screen())
        alto = pantallaFisica->availableGeometry().height() - (ventana->frameGeometry().height() - ventana->height());
    // The window only ever grows; one already tall enough is left alone.
    if (alto > ventana->height())
        ventana->resize(ventana->width(), alto);
}

void MuestraDocumento(VisorInforme* visor, std::shared_ptr<Informe> rpt, bool imprimir)
{
    visor->setInforme(std::move(rpt));
    if (imprimir) {
        visor->Imprime();
    } else {
        // A document is read across: its page as wide as the window allows.
        visor->AjustaAlAncho();
        visor->Muestra();
    }
}
