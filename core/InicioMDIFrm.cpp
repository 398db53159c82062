#include "core/InicioMDIFrm.h"

#include "core/Arranque.h"
#include "platform/Sistema.h"

#include <QCloseEvent>
#include <QMdiArea>

InicioMDIFrm::InicioMDIFrm(QWidget* parent)
    : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("InicioMDIFrm"));
    setWindowTitle(QStringLiteral("Torvanela"));
    setCentralWidget(m_area);
    resize(Twips::APixeles(9720), Twips::APixeles(6900));
}

void InicioMDIFrm::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    SalirAplicacion();
}
