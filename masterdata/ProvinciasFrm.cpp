/*
 * Maintains a table whose name column is also its key, and keeps the browse, insert and edit
 * states here instead of leaving them to the controller. The flags blnInsertando and
 * blnModificando hold the state, and Marca holds the bookmark of the row last shown. Moving to a
 * row fills the boxes and renews Marca; cancelling or requerying goes back through Marca to that
 * row. The flags must be set before the controls are configured, because the grid and the name box
 * are enabled according to them.
 */
#include "masterdata/ProvinciasFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralMod.h"
#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"
#include "platform/LiteralesSQL.h"
#include "platform/Mensajes.h"
#include "core/ControlesAjustes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

REGISTRA_PANTALLA(ProvinciasFrm, [] { return new ProvinciasFrm; });

namespace {
DisenoMantenimiento disenoProvincias()
{
    return DisenoListaNombres(QStringLiteral("ProvinciasFrm"), QStringLiteral("PROVINCIAS"), QStringLiteral("PROVINCIA"),
                              QStringLiteral("Provincia"), 30);
}
}

ProvinciasFrm::ProvinciasFrm(QWidget* parent) : MantenimientoFrm(disenoProvincias(), parent)
{
    // The name box wears the colour of the system's tool tips.
    FondoColor(TxtOb.value(0), QApplication::palette().color(QPalette::ToolTipBase));
}

void ProvinciasFrm::estado(const QString& texto) { LblDatos->setText(texto); }

// The action is looked up by object name among the toolbar's children; a name that is not there is
// ignored.
void ProvinciasFrm::boton(const char* clave, bool activo)
{
    if (QAction* a = BarMenu->findChild<QAction*>(QLatin1String(clave)))
        a->setEnabled(activo);
}

void ProvinciasFrm::ConfiguraEstado(bool lectura)
{
    ConfiguraBotones(lectura);
    ConfiguraControles(lectura);
}

// With lectura true the browsing buttons and the move buttons work and Grabar and Anular do not;
// false reverses both groups. Editar is left as it was.
void ProvinciasFrm::ConfiguraBotones(bool lectura)
{
    for (const char* clave : {"Cerrar", "Nuevo", "Borrar", "Buscar"})
        boton(clave, lectura);
    for (const char* clave : {"Grabar", "Anular"})
        boton(clave, !lectura);
    for (QPushButton* b : BtnDatos)
        b->setEnabled(lectura);
}

void ProvinciasFrm::ConfiguraControles(bool lectura)
{
    for (QLineEdit* caja : TxtOb)
        caja->setEnabled(!lectura);
    DBGridDatos->setEnabled(!blnInsertando && !blnModificando);
    // The name is the key: it is typed only for a new province.
    if (!blnInsertando)
        TxtOb.value(0)->setEnabled(false);
}

// Leaves blnInsertando alone, so Nuevo can set it first and still be inserting afterwards.
// RecuperaMarca passes false to clear the boxes of an empty table without switching the buttons to
// editing.
void ProvinciasFrm::InicializaCampos(bool botonesTambien)
{
    for (QLineEdit* caja : TxtOb)
        caja->clear();
    QLineEdit* clave = TxtOb.value(0);
    // A disabled or hidden box cannot take the focus, which is why Nuevo enables the controls
    // before calling this.
    if (clave->isVisible() && clave->isEnabled())
        clave->setFocus();
    if (botonesTambien)
        ConfiguraBotones(false);
    blnModificando = false;
}

void ProvinciasFrm::RefrescaCampos()
{
    if (hayFila()) {
        for (QLineEdit* caja : TxtOb)
            caja->setText(mRecDatos.Campo(caja->property("Tag").toString()).toString());
        ConfiguraControles(true);
        ConfiguraBotones(true);
        // The bookmark is stored as a list of variants so that it fits the QVariant property
        // Marca; RecuperaMarca turns it back into a Recordset::Marca.
        QVariantList marca;
        for (const QVariant& v : mRecDatos.Bookmark())
            marca << v;
        Marca = marca;
    }
    blnInsertando = blnModificando = false;
}

void ProvinciasFrm::RecuperaMarca()
{
    if (mblnRefrescando)
        return;
    if (!hayFila()) {
        InicializaCampos(false);
        estado(QStringLiteral(" No hay datos"));
        return;
    }
    Recordset::Marca marca;
    for (const QVariant& v : Marca.toList())
        marca.push_back(v);
    // A province gone since (the last one deleted, another till's change):
    // back to the first row.
    if (marca.empty() || !mRecDatos.SetBookmark(marca))
        mRecDatos.MoveFirst();
    RefrescaCampos();
    estado(QStringLiteral(" Registro: %1 de %2").arg(mRecDatos.AbsolutePosition()).arg(mRecDatos.RecordCount()));
}

void ProvinciasFrm::RefrescaGrid()
{
    // Requerying can lose the current position, so the row is found again from Marca, not from the
    // recordset.
    mRecDatos.Requery();
    RecuperaMarca();
}

void ProvinciasFrm::CambiaFila()
{
    if (!hayFila()) {
        boton("Editar", false);
        boton("Borrar", false);
        for (QPushButton* b : BtnDatos)
            b->setEnabled(false);
        return;
    }
    RefrescaCampos();
    estado(QStringLiteral(" Registro: %1 de %2").arg(mRecDatos.AbsolutePosition()).arg(mRecDatos.RecordCount()));
}

void ProvinciasFrm::Nuevo()
{
    // Set before ConfiguraControles, which would otherwise disable the name box.
    blnInsertando = true;
    estado(QStringLiteral(" Insertando un registro"));
    ConfiguraControles(false);
    InicializaCampos(true);
}

void ProvinciasFrm::Editar()
{
    // Without a current row there is nothing to edit; while inserting the
    // button is still enabled, and a press on it would drop the new name.
    if (!hayFila() || blnInsertando)
        return;
    blnModificando = true;
    estado(QStringLiteral(" Modificando el registro"));
    ConfiguraControles(false);
    ConfiguraBotones(false);
    TxtOb.value(0)->setEnabled(false);
}

void ProvinciasFrm::Anular()
{
    // Cleared first, since ConfiguraControles enables the grid only when neither flag is set.
    // RecuperaMarca then overwrites what was typed with the stored values.
    blnInsertando = blnModificando = false;
    ConfiguraControles(true);
    ConfiguraBotones(true);
    RecuperaMarca();
}

void ProvinciasFrm::Borrar()
{
    if (!hayFila())
        return;
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (MsgBox(QStringLiteral("¿Está seguro de que desea borrar este Registro?"), vbYesNo | vbQuestion | vbDefaultButton2,
               QStringLiteral("Borrar datos")) != vbYes)
        return;
    try {
        // The key comes from the name box, which RefrescaCampos filled from the current row and
        // which stays disabled while browsing.
        gConexion->Execute(QStringLiteral("delete from PROVINCIAS where PROVINCIA = %1").arg(LiteralSQL(TxtOb.value(0)->text())));
        RefrescaGrid();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // When the last row has gone, CambiaFila turns off Editar, Borrar and the move buttons, which
    // RecuperaMarca leaves untouched.
    if (!hayFila())
        CambiaFila();
}

bool ProvinciasFrm::PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Keys go through the toolbar's click handler, so a shortcut and a click take the same path.
    const auto pulsa = [this](const char* clave) {
        barMenu_ButtonClick(BarMenu->findChild<QAction*>(QLatin1String(clave)));
        return true;
    };
    if (blnInsertando || blnModificando) {
        if (tecla == Qt::Key_Escape)
            return pulsa("Anular");
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return pulsa("Grabar");
        // While typing, letters such as N or B must reach the box, so they are reported as not
        // handled.
        return false;
    }
    // Keypad arrows carry KeypadModifier, so it is masked out before comparing. Ctrl+Up gives
    // index 0, as Home does, and plain Up gives 1; Ctrl+Shift+Up does not equal Ctrl alone and
    // also gives 1.
    const bool ctrl = (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (tecla) {
    case Qt::Key_Escape:
    case Qt::Key_C: return pulsa("Cerrar");
    case Qt::Key_N: return pulsa("Nuevo");
    case Qt::Key_E: return pulsa("Editar");
    case Qt::Key_B: return pulsa("Borrar");
    case Qt::Key_U: return pulsa("Buscar");
    case Qt::Key_Home: BtnDatos_Click(0); return true;
    case Qt::Key_End: BtnDatos_Click(3); return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp: BtnDatos_Click(ctrl ? 0 : 1); return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: BtnDatos_Click(ctrl ? 3 : 2); return true;
    default: return false;
    }
}
