/*
 * Builds the export screen and turns what the user picks on it into a PeticionExportacion for
 * Exporta. Choosing a table reloads m_columnas and fills from it the field list, the sort box and
 * the condition box; the numbered buttons then move fields between the two lists and edit the
 * conditions. Two pairings by position hold the screen together: CmbCampos with m_columnas, and
 * LstCond with m_condiciones, so both sides of a pair must change together. The event filter
 * guides typing in the value box, but CreaCondicion decides whether the value is taken.
 */
#include "settings/ExportarFrm.h"

#include "core/AyudaFrm.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "core/ControlesAjustes.h"
#include "settings/FicheroTraspaso.h"
#include "settings/ListasTraspaso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

REGISTRA_PANTALLA(ExportarFrm, [] { return new ExportarFrm; });

namespace {
constexpr int PaginaAyuda = 13;
}

ExportarFrm::ExportarFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExportarFrm"));
    setWindowTitle(QStringLiteral("Exportar Datos"));

    QLabel* titulo = CreaEtiquetaArray("Lbls", 0, QStringLiteral("Exportar Datos de "), this);
    CmbTabla = CreaTablaTraspaso(this, titulo);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("Los datos se exportarán en el directorio de la aplicación (%1) a un fichero de "
                                   "texto con el mismo nombre que la tabla elegida")
                        .arg(QDir::toNativeSeparators(gstrRuta)));

    FraCampos = new QGroupBox(QStringLiteral("Incluir los siguientes campos"), this);
    FraCampos->setObjectName(QStringLiteral("FraCampos"));
    // Disabling a group disables the controls inside it, so fields and conditions stay out of
    // reach until CmbTabla_Click has a table.
    FraCampos->setEnabled(false);
    ListasCampos listas = CreaListasCampos(FraCampos, QStringLiteral("Campos existentes"));
    LstCampos1 = listas.lista1;
    LstCampos2 = listas.lista2;
    // The condition buttons are appended to this list further down. Their places there must be 4,
    // 5 and 6, the numbers BtnCampos_Click switches on, so this list has to bring exactly four.
    BtnCampos = listas.botones;
    QLabel* etiquetaOrden = CreaEtiquetaArray("Lbls", 7, QStringLiteral("Ordenados por"), FraCampos);
    CmbOrden = new QComboBox(FraCampos);
    CmbOrden->setObjectName(QStringLiteral("CmbOrden"));
    etiquetaOrden->setBuddy(CmbOrden);
    listas.capa->addWidget(etiquetaOrden, 2, 1, Qt::AlignRight);
    listas.capa->addWidget(CmbOrden, 2, 2);

    FraCond = new QGroupBox(QStringLiteral("Condiciones"), this);
    FraCond->setObjectName(QStringLiteral("FraCond"));
    FraCond->setEnabled(false);
    QLabel* l4 = CreaEtiquetaArray("Lbls", 4, QStringLiteral("Campos existentes"), FraCond);
    CmbCampos = new QComboBox(FraCond);
    CmbCampos->setObjectName(QStringLiteral("CmbCampos"));
    QLabel* l5 = CreaEtiquetaArray("Lbls", 5, QStringLiteral("es"), FraCond);
    CmbOpt = new QComboBox(FraCond);
    CmbOpt->setObjectName(QStringLiteral("CmbOpt"));
    // The operators are the same for every table, so they are loaded once; CmbTabla_Click only
    // goes back to the first.
    CmbOpt->addItems(OperadoresCondicion());
    QLabel* l6 = CreaEtiquetaArray("Lbls", 6, QStringLiteral("que"), FraCond);
    TxtOb = new QLineEdit(FraCond);
    PonEnArray(TxtOb, "TxtOb", 0);
    InstalaSeleccionaTexto(TxtOb);
    QLabel* l3 = CreaEtiquetaArray("Lbls", 3, QStringLiteral("Condiciones actuales"), FraCond);
    LstCond = new QListWidget(FraCond);
    LstCond->setObjectName(QStringLiteral("LstCond"));
    l4->setBuddy(CmbCampos);
    l5->setBuddy(CmbOpt);
    l6->setBuddy(TxtOb);
    l3->setBuddy(LstCond);
    const char* const textos[][2] = {{">", "Añadir condición"},
                                     {"<", "Quitar condición seleccionada"},
                                     {"<<", "Quitar todas las condiciones"}};
    auto* botonesCond = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i][0]), FraCond);
        PonEnArray(b, "BtnCampos", 4 + i);
        b->setToolTip(QString::fromUtf8(textos[i][1]));
        b->setEnabled(false);
        b->setAutoDefault(false);
        botonesCond->addWidget(b);
        BtnCampos << b;
    }
    botonesCond->addStretch();
    auto* capaCond = new QGridLayout(FraCond);
    capaCond->addWidget(l4, 0, 0);
    capaCond->addWidget(CmbCampos, 1, 0);
    capaCond->addWidget(l5, 0, 1);
    capaCond->addWidget(CmbOpt, 1, 1);
    capaCond->addWidget(l6, 0, 2);
    capaCond->addWidget(TxtOb, 1, 2);
    capaCond->addLayout(botonesCond, 1, 3, 2, 1);
    capaCond->addWidget(l3, 0, 4);
    capaCond->addWidget(LstCond, 1, 4, 2, 1);
    capaCond->setColumnStretch(4, 1);

    QLabel* etiquetaSep = CreaEtiquetaArray("Lbls", 8, QStringLiteral("Seleccione un separador para los campos"), this);
    CmbSep = CreaSeparador(this);
    etiquetaSep->setBuddy(CmbSep);
    ChkCabecera = new QCheckBox(QStringLiteral("Incluir los Nombres de los Campos"), this);
    ChkCabecera->setObjectName(QStringLiteral("ChkCabecera"));
    ChkCabecera->setToolTip(QStringLiteral("Incluye en la primera línea los nombres de los campos seleccionados"));

    BtnExportar = new QPushButton(QStringLiteral("Exportar"), this);
    BtnExportar->setObjectName(QStringLiteral("BtnExportar"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(titulo);
    arriba->addWidget(CmbTabla, 1);
    auto* sep = new QHBoxLayout;
    sep->addWidget(etiquetaSep);
    sep->addWidget(CmbSep);
    sep->addSpacing(20);
    sep->addWidget(ChkCabecera);
    sep->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnExportar);
    botones->addWidget(BtnCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(Label1);
    capa->addWidget(FraCampos, 1);
    capa->addWidget(FraCond, 1);
    capa->addLayout(sep);
    capa->addLayout(botones);

    // The signal activated comes only from the user's choice, so the clear and setCurrentIndex
    // calls in the handlers do not set them off. It also comes when the same table is chosen
    // again, which empties the lists and conditions and reads the columns anew.
    connect(CmbTabla, &QComboBox::activated, this, &ExportarFrm::CmbTabla_Click);
    connect(CmbCampos, &QComboBox::activated, this, &ExportarFrm::CmbCampos_Click);
    // Connected only now, once the three condition buttons have joined BtnCampos.
    ConectaBotonesCampos(this, listas, BtnCampos, [this](int i) { BtnCampos_Click(i); });
    connect(BtnExportar, &QPushButton::clicked, this, &ExportarFrm::BtnExportar_Click);
    connect(BtnCerrar, &QPushButton::clicked, this, &ExportarFrm::BtnCerrar_Click);
    TxtOb->installEventFilter(this);

    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { CmbTabla->setFocus(); }, false);
}

// Finds the condition's column by its position in CmbCampos, which is filled in the order of
// m_columnas. Null when no column is chosen (index -1). The pointer looks into m_columnas, so it
// must not be kept past the next choice of table.
const ColumnaExportacion* ExportarFrm::columnaCondicion() const
{
    const int i = CmbCampos->currentIndex();
    return i >= 0 && i < m_columnas.size() ? &m_columnas[i] : nullptr;
}

bool ExportarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (QKeyEvent* tecla = TeclaPrevia(this, objeto, evento)) {
        if (tecla->key() == Qt::Key_F1) {
            MuestraAyuda(PaginaAyuda);
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            BtnCerrar_Click();
            return true;
        }
    }
    if (objeto == TxtOb) {
        // The value box takes the keys its column's type admits.
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const QString texto = tecla->text();
            const ColumnaExportacion* col = columnaCondicion();
            // Only a single printable character is examined: Backspace, the arrows and shortcuts
            // such as Ctrl+V pass untouched. Pasted text therefore skips this filter and is first
            // checked in full when CreaCondicion reads it. Columns of type "String" or "Unknown"
            // take any character.
            if (col && texto.size() == 1 && texto[0].isPrint()) {
                QChar c = texto[0];
                if (col->tipo == QLatin1String("Numeric.Int"))
                    c = TeclaNumero(c);
                else if (col->tipo == QLatin1String("Numeric.Dec"))
                    c = TeclaDecimal(c, TxtOb->text());
                else if (col->tipo == QLatin1String("Date"))
                    c = TeclaFecha(c);
                // A null character from the helper means the key is refused; returning true keeps
                // it from the box.
                if (c.isNull()) {
                    QApplication::beep();
                    return true;
                }
                // The event still carries the key as typed, so the replaced character is inserted
                // by hand, over any selection, and the original is swallowed.
                if (c != texto[0]) {
                    TxtOb->insert(QString(c));
                    return true;
                }
            }
        } else if (evento->type() == QEvent::FocusOut) {
            // Not when the focus leaves for another window, such as the box
            // that refuses the date itself.
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && !m_validando)
                validaFecha();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// On leaving the box, a date is written in full or refused.
bool ExportarFrm::validaFecha()
{
    const ColumnaExportacion* col = columnaCondicion();
    // Another type of column, no column or an empty box has no date to check, and counts as valid.
    if (!col || col->tipo != QLatin1String("Date") || TxtOb->text().isEmpty())
        return true;
    // The refusal and the return of the focus can themselves move the focus; while this is set,
    // eventFilter does not start a second check from inside the first.
    m_validando = true;
    const bool valida = CompruebaCajaFecha(TxtOb, vbOKOnly);
    if (!valida)
        TxtOb->setFocus();
    m_validando = false;
    return valida;
}

// Starts the screen afresh for the chosen table. Lists and their backing data are emptied together
// and before the columns are read, so a failed read leaves no column or condition of the previous
// table behind.
void ExportarFrm::CmbTabla_Click()
{
    LstCampos1->clear();
    LstCampos2->clear();
    CmbOrden->clear();
    CmbCampos->clear();
    LstCond->clear();
    m_columnas.clear();
    m_condiciones.clear();
    CmbOpt->setCurrentIndex(0);
    if (CmbTabla->currentIndex() < 0) {
        FraCampos->setEnabled(false);
        FraCond->setEnabled(false);
        return;
    }
    FraCampos->setEnabled(true);
    FraCond->setEnabled(true);
    try {
        m_columnas = ColumnasExportables(*gConexion, CmbTabla->currentText());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // the lists stay empty
    }
    // CmbCampos must receive the columns in this order and without gaps, as columnaCondicion uses
    // its index directly in m_columnas.
    for (const ColumnaExportacion& col : m_columnas) {
        AnadeCampo(LstCampos1, col.nombre, col.nombre, col.tipo);
        CmbOrden->addItem(col.nombre);
        CmbCampos->addItem(col.nombre);
    }
    // Adding the first item to an empty combo box selects it. Going back to -1 leaves the sort
    // column empty unless the user picks one, and makes the user name the column of a condition.
    CmbOrden->setCurrentIndex(-1);
    CmbCampos->setCurrentIndex(-1);
    // Fields can now be moved across (0 and 1) and a condition added (4); the other buttons act on
    // included fields or on existing conditions.
    if (LstCampos1->count() > 0)
        for (int i : {0, 1, 4})
            BtnCampos[i]->setEnabled(true);
}

void ExportarFrm::CmbCampos_Click()
{
    // What was typed for the former column may not suit the type of the new one.
    TxtOb->clear();
}

// Cases 0 and 1 move fields from the existing to the included list, 2 and 3 move them back, and 4
// to 6 work on the conditions. A known index always reaches the button update at the end, even
// when nothing changed; an unknown one returns before it.
void ExportarFrm::BtnCampos_Click(int indice)
{
    switch (indice) {
    case 0: MueveCampos(LstCampos1, LstCampos2, true); break;
    case 1: MueveCampos(LstCampos1, LstCampos2, false); break;
    case 2: MueveCampos(LstCampos2, LstCampos1, false); break;
    case 3: MueveCampos(LstCampos2, LstCampos1, true); break;
    case 4: {
        const ColumnaExportacion* col = columnaCondicion();
        if (!col || TxtOb->text().isEmpty() || CmbOpt->currentText().isEmpty())
            break;
        QString error;
        const auto k = CreaCondicion(*col, CmbOpt->currentText(), TxtOb->text(), &error);
        // The typed text stays in the box after a refusal, so that it can be corrected.
        if (!k) {
            MsgBox(error, vbOKOnly);
            break;
        }
        // Value and line are appended together: the second condition is row 1 of LstCond and
        // m_condiciones[1], which is what lets case 5 remove both by one number.
        m_condiciones << *k;
        LstCond->addItem(k->texto);
        break;
    }
    case 5: {
        const int fila = LstCond->currentRow();
        // A list can have a current row that is not selected, so both are asked for.
        if (fila >= 0 && LstCond->item(fila)->isSelected()) {
            // takeItem hands the item over to the caller, who must delete it.
            delete LstCond->takeItem(fila);
            m_condiciones.removeAt(fila);
        }
        break;
    }
    case 6:
        LstCond->clear();
        m_condiciones.clear();
        break;
    default: return;
    }
    AjustaBotonesCampos(LstCampos1, LstCampos2, BtnCampos);
    BtnCampos[5]->setEnabled(LstCond->count() > 0);
    BtnCampos[6]->setEnabled(LstCond->count() > 0);
}

void ExportarFrm::BtnExportar_Click()
{
    if (!SeleccionTraspasoCompleta(CmbTabla, LstCampos2, CmbSep))
        return;
    PeticionExportacion p;
    p.tabla = CmbTabla->currentText();
    // The order of the included list becomes the order of the columns in the file.
    for (const CampoImportacion& campo : CamposIncluidos(LstCampos2))
        p.columnas << campo.columna;
    // Only conditions already added count; a value still standing in the box takes no part.
    p.condiciones = m_condiciones;
    p.orden = CmbOrden->currentText();
    p.separador = SeparadorTraspaso(CmbSep->currentText());
    p.cabecera = ChkCabecera->isChecked();
    try {
        // Lives only inside the try block, so it is gone before any message is shown.
        CursorEspera espera;
        // The number of rows is not used: an export of no rows ends with the same message as any
        // other.
        Exporta(*gConexion, p, FicheroTraspaso(gstrRuta, p.tabla));
    } catch (const ErrorBD& e) {
        // A value that would not read back is the shop's data, not a failure.
        if (e.Number == ErrorValorNoExportable)
            MsgBox(e.Description, vbExclamation);
        else
            MuestraErrorCapturado(e);
        return;
    }
    MsgBox(QStringLiteral("Datos exportados correctamente."), vbInformation);
}

void ExportarFrm::BtnCerrar_Click()
{
    CierraPantalla(this);
}
