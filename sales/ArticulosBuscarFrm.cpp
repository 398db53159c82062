#include "sales/ArticulosBuscarFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Medidas.h"
#include "core/Pantalla.h"
#include "platform/ModeloRecordset.h"
#include "platform/RejillaRecordset.h"
#include "platform/Sistema.h"
#include "core/DelegadoFormato.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kColumnas = QStringLiteral(
    "select COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA from ARTICULOS");

// The captions; each column takes the width of what it shows (the grid's
// own sizing), the descriptions always whole (descripcionesEnteras), and a
// scroll bar reaches the columns the window cannot hold.
const char* const kTitulos[] = {"Código", "Descripcion", "P.Compra", "P.Venta", "Dto", "Stock", "Stock M.", "IVA"};
constexpr int kColumnaDescripcion = 1;

const QString kFondoRequerido = QStringLiteral("background-color: #FFFFE6;");

} // namespace

QString SqlBuscaArticulos(const QString& campo, const QString& texto, bool verBajas)
{
    const Dialecto& d = gConexion->dialecto();
    if (texto.isEmpty())
        return kColumnas + (verBajas ? QString() : QStringLiteral(" where BAJA = 'N'")) + QStringLiteral(" order by COD_ARTICULO");
    const bool esCodigo = campo == QLatin1String("COD_ARTICULO");
    return kColumnas + QStringLiteral(" where ") + d.ContieneSinMayusculas(campo, texto)
        + (verBajas ? QString() : QStringLiteral("   and BAJA = 'N'")) + QStringLiteral(" order by ")
        + (esCodigo ? campo : d.OrdenSinMayusculas(campo));
}

bool BuscaArticuloEnCaja(ArticulosBuscarFrm*& buscador, QWidget* pantalla, QLineEdit* caja)
{
    if (!buscador)
        buscador = new ArticulosBuscarFrm(pantalla);
    const bool elegido = buscador->exec() == QDialog::Accepted;
    caja->setText(buscador->mstrArt);
    if (caja->isVisible() && caja->isEnabled())
        caja->setFocus();
    return elegido;
}

ArticulosBuscarFrm::ArticulosBuscarFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArticulosBuscarFrm"));
    setWindowTitle(QStringLiteral("Buscar Artículo  - INTRO para buscar"));

    auto* capaBusqueda = new QGridLayout;
    const char* titulos[] = {"Por Código", "Por Descripción"};
    const char* columnas[] = {"COD_ARTICULO", "DESCRIPCION"};
    const int largos[] = {12, 50};
    for (int i = 0; i < 2; ++i) {
        auto* caja = new QLineEdit;
        caja->setObjectName(QStringLiteral("TxtOb"));
        caja->setProperty("Index", i);
        caja->setProperty("Tag", QString::fromLatin1(columnas[i]));
        caja->setMaxLength(largos[i]);
        caja->setStyleSheet(kFondoRequerido);
        InstalaSeleccionaTexto(caja);
        auto* etiqueta = new QLabel(QString::fromUtf8(titulos[i]));
        etiqueta->setBuddy(caja);
        capaBusqueda->addWidget(etiqueta, 0, i);
        capaBusqueda->addWidget(caja, 1, i);
        TxtOb << caja;
    }
    ChkBaja = new QCheckBox(QStringLiteral("Ver Bajas"));
    ChkBaja->setObjectName(QStringLiteral("ChkBaja"));
    ChkBaja->setToolTip(QStringLiteral("Permite ver los artículos que están de baja"));
    capaBusqueda->addWidget(ChkBaja, 1, 2);

    auto* leyenda = new QLabel(QStringLiteral("Flechas arriba y abajo para moverse - ESC salir seleccionado el artículo marcado"));
    DBGridDatos = new RejillaRecordset;
    DBGridDatos->setObjectName(QStringLiteral("DBGridDatos"));
    mModelo = new ModeloRecordset(&mRec, this);
    mModelo->EnlazaGrid(DBGridDatos);
    DBGridDatos->verticalHeader()->hide();

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(capaBusqueda);
    capa->addWidget(leyenda);
    capa->addWidget(DBGridDatos, 1);

    setTabOrder(TxtOb[0], TxtOb[1]);
    setTabOrder(TxtOb[1], ChkBaja);
    setTabOrder(ChkBaja, DBGridDatos);

    abre(kColumnas + QStringLiteral(" where COD_ARTICULO = '-'"));
    ConfiguraGrid(DBGridDatos, false);
    // Prices with their cents, the discount in the regional form.
    for (int columna : {2, 3})
        DBGridDatos->setItemDelegateForColumn(columna, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight, DBGridDatos));
    DBGridDatos->setItemDelegateForColumn(4, new DelegadoFormato(QString(), Qt::AlignLeft, DBGridDatos));
    connect(DBGridDatos, &QTableView::doubleClicked, this, [this] { Elige(); });
    // A description is how the cashier tells one article from another: it
    // is never cut, and the scroll bar reaches what the window cannot hold.
    connect(mModelo, &QAbstractItemModel::modelReset, this, &ArticulosBuscarFrm::descripcionesEnteras);
    connect(mModelo, &QAbstractItemModel::rowsInserted, this, &ArticulosBuscarFrm::descripcionesEnteras);
    connect(mModelo, &QAbstractItemModel::dataChanged, this, &ArticulosBuscarFrm::descripcionesEnteras);
    connect(DBGridDatos->verticalScrollBar(), &QScrollBar::valueChanged, this, &ArticulosBuscarFrm::descripcionesEnteras);

    // Key preview: the dialog sees every key before the control with the focus.
    instalaTeclaPrevia(this);
    resize(Twips::APixeles(9400), Twips::APixeles(6000));
}

void ArticulosBuscarFrm::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Every showing starts afresh; only mstrArt is remembered.
    for (QLineEdit* caja : TxtOb)
        caja->clear();
    ChkBaja->setChecked(false);
    abre(kColumnas + QStringLiteral(" where COD_ARTICULO = '-'"));
    // As wide as the display allows, so that the descriptions show whole.
    const QWidget* sobre = VentanaPrincipal() ? static_cast<QWidget*>(VentanaPrincipal()) : this;
    if (const QScreen* pantalla = sobre->screen())
        resize(pantalla->availableGeometry().width(), height());
    CentraForm(this, VentanaPrincipal());
    move(pos() + QPoint(Twips::APixeles(80), 0));
    MantenEnPantallaAlAbrir(this);
    TxtOb[0]->setFocus();
}

void ArticulosBuscarFrm::abre(const QString& sql)
{
    mAnchoDescripcion = 0; // a new list: its own descriptions
    try {
        mRec.ClaveFilas = QStringList{QStringLiteral("COD_ARTICULO")};
        mRec.Open(sql, *gConexion);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    for (int i = 0; i < int(std::size(kTitulos)); ++i)
        mModelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kTitulos[i]));
    if (mModelo->rowCount() > 0)
        DBGridDatos->setCurrentIndex(mModelo->index(0, 0));
}

// The description column as wide as the widest description shown since the
// list was read (it only grows, so that it does not jump under the reader).
void ArticulosBuscarFrm::descripcionesEnteras()
{
    const int filas = mModelo->rowCount();
    const int primera = qMax(0, DBGridDatos->rowAt(0));
    int ultima = DBGridDatos->rowAt(DBGridDatos->viewport()->height() - 1);
    if (ultima < 0)
        ultima = primera + DBGridDatos->viewport()->height() / qMax(1, DBGridDatos->verticalHeader()->defaultSectionSize());
    ultima = qMin(ultima, filas - 1);
    for (int f = primera; f <= ultima; ++f)
        mAnchoDescripcion = qMax(mAnchoDescripcion, DBGridDatos->sizeHintForIndex(mModelo->index(f, kColumnaDescripcion)).width() + 1);
    AnchoMinimoColumna(DBGridDatos, kColumnaDescripcion, mAnchoDescripcion);
}

void ArticulosBuscarFrm::suelta()
{
    // Nothing of the list stays held once the dialog closes.
    mRec.Close();
}

void ArticulosBuscarFrm::Busca()
{
    CursorEspera reloj;
    QLineEdit* caja = !TxtOb[0]->text().isEmpty() ? TxtOb[0] : !TxtOb[1]->text().isEmpty() ? TxtOb[1] : nullptr;
    const QString campo = caja ? caja->property("Tag").toString() : QString();
    abre(SqlBuscaArticulos(campo, caja ? caja->text() : QString(), ChkBaja->isChecked()));
    if (caja)
        SeleccionaTexto(caja);
}

int ArticulosBuscarFrm::filaActual() const
{
    const QModelIndex actual = DBGridDatos->currentIndex();
    return actual.isValid() ? actual.row() : -1;
}

void ArticulosBuscarFrm::Elige()
{
    const int fila = filaActual();
    if (fila < 0 || fila >= mModelo->rowCount()) {
        reject(); // nothing marked: the code picked before stays
        return;
    }
    mstrArt = mModelo->data(mModelo->index(fila, 0), Qt::EditRole).toString();
    suelta();
    accept();
}

void ArticulosBuscarFrm::reject()
{
    suelta();
    QDialog::reject();
}

// One row up or down; the first and the last row keep the list where it is.
void ArticulosBuscarFrm::mueve(int paso)
{
    const int fila = filaActual();
    if (mModelo->rowCount() == 0)
        return;
    const int destino = fila + paso;
    if (destino < 0 || destino >= mModelo->rowCount())
        return;
    DBGridDatos->setCurrentIndex(mModelo->index(destino, std::max(0, DBGridDatos->currentIndex().column())));
}

bool ArticulosBuscarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        // At most one criterion is ever typed: entering one box empties the other.
        if (objeto == TxtOb[0])
            TxtOb[1]->clear();
        else if (objeto == TxtOb[1])
            TxtOb[0]->clear();
        return false;
    }
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return false;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Busca();
        return true;
    case Qt::Key_Escape:
        Elige();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (objeto == DBGridDatos)
            return false; // the grid moves itself and stops at its ends
        mueve(tecla->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        break;
    }
    if (objeto == TxtOb[0] && gblnCodArtAuto && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()
        && TeclaNumero(tecla->text().at(0)).isNull()) {
        QApplication::beep();
        return true;
    }
    return false;
}
