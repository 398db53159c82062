/*
 * Shows the notes on keeping copies and, on demand, makes today's copy of the open database. The
 * constructor settles the folder and file name once, and the notes, the path label and the copy
 * itself all draw on those two values, so what the user reads is where the copy goes. The button's
 * slot hands them to HazCopiaSeguridad and reports either the error or the success. The global
 * connection must exist before the screen is built, since the name depends on it.
 */
#include "settings/CopiaSeguridadFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralMod.h"
#include "core/Pantallas.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "core/ControlesAjustes.h"
#include "settings/CopiaSeguridadDatos.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The lambda puts off construction until the screen is asked for, and each call makes a new dialog
// without a parent.
REGISTRA_PANTALLA(CopiaSeguridadFrm, [] { return new CopiaSeguridadFrm; });

// The date is read here and not at the click: a screen left open past midnight still writes under
// the day it was opened.
CopiaSeguridadFrm::CopiaSeguridadFrm(QWidget* parent)
    : QDialog(parent)
    , m_carpeta(CarpetaCopias())
    , m_nombre(NombreCopia(Reloj::Hoy(), *gConexion))
{
    setObjectName(QStringLiteral("CopiaSeguridadFrm"));
    setWindowTitle(QStringLiteral("Copia de Seguridad"));

    const QString carpeta = QDir::toNativeSeparators(m_carpeta);
    // The extension comes from the real name, from its last dot on: a name ending in ".mdb" gives
    // "Torvaneladdmmaa.mdb", one ending in ".backup" gives "Torvaneladdmmaa.backup".
    const QString patron = QStringLiteral("Torvaneladdmmaa") + m_nombre.mid(m_nombre.lastIndexOf(QLatin1Char('.')));
    const QString notas[8] = {
        QStringLiteral("NOTAS para la COPIA de SEGURIDAD:"),
        QStringLiteral("Es aconsejable que realice copias de seguridad diarias de sus datos, por si ocurriese algún error "
                       "bien de la aplicación, bien de errores propios. Tenga en cuenta lo siguiente:"),
        QStringLiteral(" - Una copia de seguridad correcta es la que se hace en un medio de almacenamiento seguro, como un "
                       "CD-ROM, DAT, ZIP o medio similar, que son independientes del sistema."),
        QStringLiteral(" - Nunca realice una copia de seguridad en un disquete, ya que son unidades de almacenamiento muy "
                       "frágiles y susceptibles de perder toda la información con bastante facilidad."),
        QStringLiteral(" - Tampoco confíe en realizar una copia de seguridad en el propio disco duro del sistema como medio "
                       "permanente. Puede usarlo temporalmente por si quiere realizar cambios de los que no está seguro, pero "
                       "una avería del disco, un borrado por un virus o cualquier otro acontecimiento puede hacer que pierda "
                       "todos sus datos de la manera más rápida."),
        QStringLiteral("Recuerde que no debe dejar simplemente los archivos en \"%1\", debe grabarlos en un medio seguro, "
                       "sino cada día por el engorro que supone, al menos cada cierto número de días.").arg(carpeta),
        QStringLiteral("Una vez tenga estos datos en consideración, debe saber que este proceso realizará una copia de la base "
                       "de datos del programa en la ruta \"%1\", y empleará como nombre de archivo \"%2\", donde ddmmaa será "
                       "el día, el mes y el año en que se realizó la copia, de forma que disponga de una copia del sistema "
                       "por día.").arg(carpeta, patron),
        m_nombre.endsWith(QLatin1String(".mdb"))
            ? QStringLiteral("Si desea restaurar una copia antigua, primero cambie el nombre del archivo, de \"%1\" a "
                             "\"Torvanela.mdb\", y después sobreescriba con este archivo la base de datos actual.")
                  .arg(patron)
            // A server's copy is a dump, not a database file to put in place.
            : QStringLiteral("Si desea restaurar una copia antigua, cárguela con la orden pg_restore del cliente de "
                             "PostgreSQL en una base de datos vacía del servidor."),
    };
    for (int i = 0; i < 8; ++i) {
        QLabel* l = CreaEtiquetaArray("LblTexto", i, notas[i], this);
        l->setWordWrap(true);
        LblTexto << l;
    }
    // The label's font is read-only through its getter, so a copy is made bold and set back.
    QFont negrita = LblTexto[0]->font();
    negrita.setBold(true);
    LblTexto[0]->setFont(negrita);

    LblNombre = new QLabel(QStringLiteral("El nombre del archivo para la copia de seguridad de hoy es: ")
                               + QDir::toNativeSeparators(rutaCopia()),
                           this);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    LblNombre->setWordWrap(true);
    LblNombre->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));

    BtnGrabar = new QPushButton(QStringLiteral("&Realiza Copia"), this);
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setDefault(true);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    // Without this, Salir would become the default button on taking the focus and Enter would
    // close the screen instead of copying.
    BtnSalir->setAutoDefault(false);

    auto* capa = new QVBoxLayout(this);
    // Note 5, the reminder to move the files elsewhere, is shown last while keeping its index. An
    // index left out here would leave its label outside the layout.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 5})
        capa->addWidget(LblTexto[i]);
    capa->addSpacing(8);
    capa->addWidget(LblNombre);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnGrabar);
    botones->addWidget(BtnSalir);
    botones->addStretch();
    capa->addLayout(botones);
    setMinimumWidth(560);

    connect(BtnGrabar, &QPushButton::clicked, this, &CopiaSeguridadFrm::BtnGrabar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);

    // The size is settled first, so that the centring works with the final one.
    adjustSize();
    CentraForm(this, VentanaPrincipal());
}

void CopiaSeguridadFrm::BtnGrabar_Click()
{
    try {
        // Lives only inside the try block: it is destroyed before the handler or the success
        // message runs, so neither box opens while it is still in force.
        CursorEspera espera;
        HazCopiaSeguridad(*gConexion, m_carpeta, m_nombre);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    // Reached only when the copy did not throw. The dialog stays open, and another click copies
    // again under the same name.
    MsgBox(QStringLiteral("La base de datos se copió correctamente."), vbInformation);
}
