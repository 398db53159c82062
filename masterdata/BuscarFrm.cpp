/*
 * Lets the user pick a grid column, type a value and choose a comparison, and leaves the resulting
 * condition in mSqlFinal. The caller sets mDBGrid and mAnd before showing the dialog, since the
 * first show runs Carga. CmbNombre holds the headings and the hidden CmbCampo the database columns
 * at the same positions, so the two are filled and moved together. A column taken for a date swaps
 * the text options for the date operators and makes the typed value subject to a date check.
 */
#include "masterdata/BuscarFrm.h"

#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "masterdata/BuscarDatos.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/Formato.h"
#include "core/ControlesAjustes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QColor kAmarillo(255, 255, 230);
// The positions matter: BtnAceptar_Click reads Opt2[1] as Igual and Opt2[2] as Distinto, and
// anything else as Contiene.
const char* const kTexto[] = {"Contiene", "Igual", "Distinto"};
// These captions are also the operators themselves, as the chosen button's text is copied into
// mOperador. A caption CondicionFecha does not know would be compared as "=".
const char* const kFecha[] = {"<", "<=", "=", ">=", ">", "<>"};
}

BuscarFrm::BuscarFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BuscarFrm"));
    setWindowTitle(QStringLiteral("Búsqueda de un Registro"));
    auto* capas = new QVBoxLayout(this);
    auto* datos = new QGridLayout;
    QLabel* campo = CreaEtiquetaArray("Lbls", 0, QStringLiteral("Campo a Buscar"), this);
    CmbNombre = new QComboBox(this);
    CmbNombre->setObjectName(QStringLiteral("CmbNombre"));
    FondoColor(CmbNombre, kAmarillo);
    campo->setBuddy(CmbNombre);
    CmbCampo = new QComboBox(this);
    CmbCampo->setObjectName(QStringLiteral("CmbCampo"));
    CmbCampo->setVisible(false);
    QLabel* valor = CreaEtiquetaArray("Lbls", 1, QStringLiteral("Valor Buscado"), this);
    TxtDato = new QLineEdit(this);
    TxtDato->setObjectName(QStringLiteral("TxtDato"));
    TxtDato->setMaxLength(50);
    FondoColor(TxtDato, kAmarillo);
    InstalaSeleccionaTexto(TxtDato);
    TxtDato->installEventFilter(this);
    valor->setBuddy(TxtDato);
    datos->addWidget(campo, 0, 0);
    datos->addWidget(CmbNombre, 0, 1);
    datos->addWidget(valor, 1, 0);
    datos->addWidget(TxtDato, 1, 1);
    capas->addLayout(datos);

    FraOp = new QGroupBox(QStringLiteral("Opciones"), this);
    FraOp->setObjectName(QStringLiteral("FraOp"));
    auto* op = new QHBoxLayout(FraOp);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kTexto[i]), FraOp);
        PonEnArray(o, "Opt2", i);
        op->addWidget(o);
        Opt2 << o;
    }
    FraOpciones = new QGroupBox(QStringLiteral("Opciones para Fechas"), this);
    FraOpciones->setObjectName(QStringLiteral("FraOpciones"));
    auto* opf = new QHBoxLayout(FraOpciones);
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kFecha[i]), FraOpciones);
        PonEnArray(o, "Opt", i);
        // The signal also comes from the button being switched off; only the one switched on sets
        // the operator.
        connect(o, &QRadioButton::toggled, this, [this, o](bool si) {
            if (si)
                mOperador = o->text();
        });
        opf->addWidget(o);
        Opt << o;
    }
    capas->addWidget(FraOp);
    capas->addWidget(FraOpciones);
    FraOpciones->setVisible(false);

    auto* botones = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    capas->addLayout(botones);
    QLabel* nota = CreaEtiquetaArray("Lbls", 2, QStringLiteral("Presione \"Cancelar\" para ver todos los registros"), this);
    nota->setFont(QFont(QStringLiteral("Verdana")));
    capas->addWidget(nota);

    connect(BtnAceptar, &QPushButton::clicked, this, &BuscarFrm::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &BuscarFrm::BtnCancelar_Click);
    connect(CmbNombre, &QComboBox::currentIndexChanged, this, &BuscarFrm::CmbNombre_Click);
    Opt2[0]->setChecked(true);
    // Index 2 is "=", which matches the initial mOperador.
    Opt[2]->setChecked(true);
}

void BuscarFrm::Carga()
{
    // Set even when there is no grid, so showEvent loads and centres the dialog only once and a
    // later show keeps the chosen field.
    m_cargado = true;
    CmbNombre->clear();
    CmbCampo->clear();
    mOperador = QStringLiteral("=");
    if (!mDBGrid || !mDBGrid->model())
        return;
    QAbstractItemModel* modelo = mDBGrid->model();
    auto* deRecordset = qobject_cast<ModeloRecordset*>(modelo);
    QHeaderView* cabecera = mDBGrid->horizontalHeader();
    // Walks the columns as they stand on screen, while the model is addressed by logical index: if
    // column 3 was dragged to the front, visual 0 gives logical 3 and its heading is offered
    // first.
    for (int visual = 0; visual < cabecera->count(); ++visual) {
        const int logica = cabecera->logicalIndex(visual);
        if (cabecera->isSectionHidden(logica))
            continue;
        const QString titulo = modelo->headerData(logica, Qt::Horizontal).toString();
        // The heading stands in for the column name when the model is not a ModeloRecordset, has
        // no recordset, or has fewer fields than the grid has columns.
        const QString columna = deRecordset && deRecordset->recordset() && logica < deRecordset->recordset()->FieldCount()
            ? deRecordset->recordset()->Campos().at(logica).toUpper()
            : titulo;
        CmbNombre->addItem(titulo);
        CmbCampo->addItem(columna);
    }
    // Adding the first heading already selected it, at a moment when CmbCampo was still empty.
    // Going back to -1 leaves no field chosen, and makes the selection of a lone column below a
    // real change that runs CmbNombre_Click with both lists full.
    CmbNombre->setCurrentIndex(-1);
    if (CmbNombre->count() == 1) {
        CmbNombre->setCurrentIndex(0);
        TxtDato->setFocus();
    }
}

void BuscarFrm::showEvent(QShowEvent* evento)
{
    if (!m_cargado) {
        CentraForm(this, VentanaPrincipal());
        Carga();
    }
    QDialog::showEvent(evento);
}

void BuscarFrm::CmbNombre_Click()
{
    const int i = CmbNombre->currentIndex();
    // Keeps the hidden list on the same row. With -1 it is cleared too, and the option groups stay
    // as they were.
    CmbCampo->setCurrentIndex(i);
    if (i < 0)
        return;
    const bool fecha = campoFecha();
    FraOpciones->setVisible(fecha);
    FraOp->setVisible(!fecha);
}

// Goes by the database column, not the heading: FECHA_ALTA under any title is a date.
bool BuscarFrm::campoFecha() const { return CmbCampo->currentIndex() >= 0 && EsCampoFecha(CmbCampo->currentText()); }

bool BuscarFrm::validaDato()
{
    // Text columns pass unchecked, whatever was typed.
    if (!campoFecha() || CompruebaCajaFecha(TxtDato, vbOKOnly))
        return true;
    TxtDato->setFocus();
    return false;
}

bool BuscarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // Checks a date as soon as the box loses the focus, except when it goes to Cancelar, so that a
    // wrong date does not hold the user in the dialog. The event is still let through after a
    // failure, because validaDato has already sent the focus back.
    if (objeto == TxtDato && evento->type() == QEvent::FocusOut && isVisible()
        && QApplication::focusWidget() != BtnCancelar && !validaDato())
        return false;
    return QDialog::eventFilter(objeto, evento);
}

void BuscarFrm::BtnAceptar_Click()
{
    if (CmbNombre->currentText().isEmpty() || TxtDato->text().isEmpty()) {
        MsgBox(QStringLiteral("Rellene todos los campos"), vbOKOnly);
        return;
    }
    const QString columna = CmbCampo->currentText();
    const Dialecto& d = gConexion->dialecto();
    if (campoFecha()) {
        // Checked again because Enter presses the default button without the box losing the focus.
        // The line below dereferences the parsed date and relies on this check.
        if (!validaDato())
            return;
        mSqlFinal = CondicionFecha(mAnd, columna, mOperador, *LeeFechaTecleada(TxtDato->text()), d);
    } else {
        TxtDato->setText(TxtDato->text().toUpper());
        const ComparaTexto compara = Opt2[1]->isChecked() ? ComparaTexto::Igual
                                   : Opt2[2]->isChecked() ? ComparaTexto::Distinto
                                                          : ComparaTexto::Contiene;
        mSqlFinal = CondicionTexto(mAnd, columna, TxtDato->text(), compara, d);
    }
    hide();
    accept();
}

void BuscarFrm::BtnCancelar_Click()
{
    mSqlFinal.clear();
    hide();
    // The base class is named on purpose: this class's reject calls BtnCancelar_Click, so a plain
    // reject() here would recurse without end.
    QDialog::reject();
}

// Closing from the frame or with Esc is Cancelar.
void BuscarFrm::reject() { BtnCancelar_Click(); }
