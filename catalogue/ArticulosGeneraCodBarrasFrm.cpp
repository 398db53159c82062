/*
 * Builds a queue of barcode labels, kept in the database, and prints it on a sheet of labels.
 * Articles enter it by a range of groups, by one code or by a double click in the article list;
 * these handlers change the queue through gConexion and then call RefrescaLista, which reads it
 * again and updates the totals. Printing works from the rows of the queue model and leaves the
 * queue as it is. The constructor builds the widgets before carga reads the sheet layout and both
 * lists, and eventFilter steers Enter, Esc and the checks made when a box is left.
 */
#include "catalogue/ArticulosGeneraCodBarrasFrm.h"

#include "catalogue/EtiquetasDatos.h"
#include "catalogue/HojaEtiquetas.h"
#include "catalogue/PreciosMod.h"
#include "catalogue/ProcesoPrecios.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Ajustes.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/LienzoPagina.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "sales/BDMod.h"
#include "core/DelegadoFormato.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

REGISTRA_PANTALLA(ArticulosGeneraCodBarrasFrm, [] { return new ArticulosGeneraCodBarrasFrm; });

namespace {
const char* const Amarillo = "QLineEdit { background-color: rgb(255, 255, 230); }";

// Boxes of one group share the object name, and the "Index" property tells them apart. The box is
// made without a parent; the layout that receives it gives it one. A largo of 0 or less keeps Qt's
// own length limit.
QLineEdit* Caja(const char* nombre, int indice, int largo)
{
    auto* t = new QLineEdit;
    t->setObjectName(QLatin1String(nombre));
    t->setProperty("Index", indice);
    if (largo > 0)
        t->setMaxLength(largo);
    t->setStyleSheet(QLatin1String(Amarillo));
    return t;
}

// A margin as this machine keeps it, with either decimal mark; empty is 0.
std::optional<double> LeeMargen(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // "nan" and "inf" read as numbers too, but place no label.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

void Consulta(QSqlQueryModel* m, const QString& sql)
{
    // setQuery reports a bad statement only through lastError. Turning that into an exception lets
    // the callers handle it in the same catch as the other database calls.
    m->setQuery(sql, gConexion->Sesion());
    if (m->lastError().isValid())
        throw gConexion->TraduceError(m->lastError(), sql);
}
}

ArticulosGeneraCodBarrasFrm::ArticulosGeneraCodBarrasFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArticulosGeneraCodBarrasFrm"));
    setWindowTitle(QStringLiteral("Impresión de Códigos de Barras"));
    // The control is looked up when printing asks for it, not while the screen is built. The
    // result is null when the main window is of another class or has no menu, and printing is then
    // called with that null.
    mControlCodBarras = [] {
        auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
        return principal && principal->menuPrincipal() ? principal->menuPrincipal()->CtrlCodBarras() : nullptr;
    };

    // The choice: a group of code prefixes, or one article.
    auto* fraOpciones = new QGroupBox(QStringLiteral("Seleccione una Opción..."));
    fraOpciones->setObjectName(QStringLiteral("FraOpciones"));
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton;
        o->setObjectName(QStringLiteral("Opt"));
        o->setProperty("Index", i);
        Opt << o;
    }
    // Index 0 is the single article code; 1 and 2 are the first and last group of the range. The
    // handlers below address them by these positions.
    TxtOb << Caja("TxtOb", 0, 20) << Caja("TxtOb", 1, 19) << Caja("TxtOb", 2, 19);
    for (QLineEdit* t : TxtOb) {
        InstalaSeleccionaTexto(t);
        if (gblnCodArtAuto)
            InstalaFiltro(t, Filtro::Numero);
    }
    FraGrupo = new QGroupBox(QStringLiteral("Por Grupo"));
    FraGrupo->setObjectName(QStringLiteral("FraGrupo"));
    auto* g = new QGridLayout(FraGrupo);
    auto* lbl0 = new QLabel(QStringLiteral("Desde Grupo"));
    auto* lbl1 = new QLabel(QStringLiteral("Hasta Grupo"));
    lbl0->setBuddy(TxtOb[1]);
    lbl1->setBuddy(TxtOb[2]);
    g->addWidget(lbl0, 0, 0);
    g->addWidget(lbl1, 0, 1);
    g->addWidget(TxtOb[1], 1, 0);
    g->addWidget(TxtOb[2], 1, 1);
    FraArt = new QGroupBox(QStringLiteral("Por Artículo"));
    FraArt->setObjectName(QStringLiteral("FraArt"));
    // The text of this label is also the state of the code check: the bare word means the code is
    // still to be checked, and "Descripción: " followed by the article's text means it was found.
    // BtnAcumular_Click and eventFilter test that prefix, so changing the wording here means
    // changing it there too.
    LblDesc = new QLabel(QStringLiteral("Descripción"));
    LblDesc->setObjectName(QStringLiteral("LblDesc"));
    auto* a = new QVBoxLayout(FraArt);
    a->addWidget(TxtOb[0]);
    a->addWidget(LblDesc);
    auto* o = new QGridLayout(fraOpciones);
    o->addWidget(Opt[0], 0, 0, Qt::AlignTop);
    o->addWidget(FraGrupo, 0, 1);
    o->addWidget(Opt[1], 1, 0, Qt::AlignTop);
    o->addWidget(FraArt, 1, 1);

    auto* lblCtd = new QLabel(QStringLiteral("Cantidad de Etiquetas a Imprimir de cada Artículo"));
    TxtCtd = Caja("TxtCtd", 0, 4);
    TxtCtd->setText(QStringLiteral("1"));
    InstalaFiltro(TxtCtd, Filtro::Numero);
    InstalaSeleccionaTexto(TxtCtd);
    lblCtd->setBuddy(TxtCtd);
    BtnAcumular = new QPushButton(QStringLiteral("&Añadir"));
    BtnAcumular->setObjectName(QStringLiteral("BtnAcumular"));
    BtnAcumular->setAutoDefault(false);

    // The two lists.
    DBGridArt = new QTableView;
    DBGridArt->setObjectName(QStringLiteral("DBGridArt"));
    DBGridDatos = new QTableView;
    DBGridDatos->setObjectName(QStringLiteral("DBGridDatos"));
    mArticulos = new QSqlQueryModel(this);
    mCola = new QSqlQueryModel(this);
    DBGridArt->setModel(mArticulos);
    DBGridDatos->setModel(mCola);
    // The editor is a child of the viewport, not of the table, so the rectangle from visualRect
    // can be used as its geometry without converting coordinates.
    TxtValor = new QLineEdit(DBGridDatos->viewport());
    TxtValor->setObjectName(QStringLiteral("TxtValor"));
    TxtValor->setProperty("Index", 0);
    // Nine digits reach at most 999999999, which still fits an int, so GuardaCantidad can't meet
    // an overflow.
    TxtValor->setMaxLength(9);
    TxtValor->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 224, 192); }"));
    InstalaFiltro(TxtValor, Filtro::Numero);
    TxtValor->hide();
    BtnDelArt = new QPushButton(QStringLiteral("X"));
    BtnDelArt->setObjectName(QStringLiteral("BtnDelArt"));
    BtnDelArt->setToolTip(QStringLiteral("Borrar el artículo seleccionado de la lista"));
    BtnDelArt->setEnabled(false);
    BtnVaciar = new QPushButton(QStringLiteral("&Vaciar"));
    BtnVaciar->setObjectName(QStringLiteral("BtnVaciar"));
    BtnVaciar->setToolTip(QStringLiteral("Borra la lista actual de artículos para imprimir"));
    LblTotal = new QLabel(QStringLiteral("0"));
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblPag = new QLabel(QStringLiteral("0"));
    LblPag->setObjectName(QStringLiteral("LblPag"));

    // The sheet, as the installation set it up.
    auto* fraEti = new QGroupBox(QStringLiteral("Tipo de Papel (cambiar en \"Configuración\")"));
    fraEti->setObjectName(QStringLiteral("FraEti"));
    auto* e = new QGridLayout(fraEti);
    // These values are only shown until carga finds a layout; 11 rows by 4 columns give the 44
    // labels. Without a layout they stay in the boxes, but printing is refused because mHayDiseno
    // is not set.
    const QStringList iniciales{QStringLiteral("11"), QStringLiteral("4"), QStringLiteral("4.85"), QStringLiteral("2.54"),
                                QStringLiteral("44")};
    const QStringList nombres{QStringLiteral("Filas"), QStringLiteral("Columnas"), QStringLiteral("Ancho"),
                              QStringLiteral("Alto"), QStringLiteral("Etiquetas")};
    for (int i = 0; i < 5; ++i) {
        auto* t = new QLineEdit(iniciales[i]);
        t->setObjectName(QStringLiteral("TxtEti"));
        t->setProperty("Index", i);
        t->setReadOnly(true);
        auto* l = new QLabel(nombres[i]);
        l->setBuddy(t);
        e->addWidget(l, 0, i);
        e->addWidget(t, 1, i);
        TxtEti << t;
    }
    const QString ayudaMargen = QStringLiteral("Aplica el margen escrito al principio de la impresión de cada página (parte %1)");
    TxtMargen << Caja("TxtMargen", 0, 5) << Caja("TxtMargen", 1, 5);
    TxtMargen[0]->setToolTip(ayudaMargen.arg(QStringLiteral("superior")));
    TxtMargen[1]->setToolTip(ayudaMargen.arg(QStringLiteral("izquierda")));
    TxtMargen[0]->setText(QStringLiteral("0"));
    TxtMargen[1]->setText(QStringLiteral("0"));
    for (QLineEdit* t : TxtMargen)
        InstalaFiltro(t, Filtro::Decimal);
    ChkSaltar = new QCheckBox(QStringLiteral("Saltar la última fila de etiquetas en cada hoja"));
    ChkSaltar->setObjectName(QStringLiteral("ChkSaltar"));
    ChkSaltar->setToolTip(QStringLiteral("En algunas impresoras no queda margen suficiente para imprimir y salta de página. "
                                         "Esta opción evita imprimir la última fila."));
    ChkSaltar->setChecked(true);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnSalir = new QPushButton(QStringLiteral("&Salir"));
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    for (QPushButton* b : {BtnImprimir, BtnSalir, BtnVaciar, BtnDelArt})
        b->setAutoDefault(false);

    auto* ctd = new QHBoxLayout;
    ctd->addWidget(lblCtd);
    ctd->addWidget(TxtCtd);
    ctd->addWidget(BtnAcumular);
    auto* listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Artículos Existentes: Doble-clic añade a la lista")), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Artículos para Imprimir - Dobleclic modifica Ctd")), 0, 1);
    listas->addWidget(DBGridArt, 1, 0);
    listas->addWidget(DBGridDatos, 1, 1);
    auto* bajoCola = new QHBoxLayout;
    bajoCola->addWidget(BtnDelArt);
    bajoCola->addWidget(BtnVaciar);
    bajoCola->addStretch();
    bajoCola->addWidget(new QLabel(QStringLiteral("Total")));
    bajoCola->addWidget(LblTotal);
    bajoCola->addWidget(new QLabel(QStringLiteral("Páginas")));
    bajoCola->addWidget(LblPag);
    listas->addLayout(bajoCola, 2, 1);
    listas->setRowStretch(1, 1);
    auto* margenes = new QHBoxLayout;
    auto* lm0 = new QLabel(QStringLiteral("Margen Sup."));
    auto* lm1 = new QLabel(QStringLiteral("Margen Izq."));
    lm0->setBuddy(TxtMargen[0]);
    lm1->setBuddy(TxtMargen[1]);
    margenes->addWidget(lm0);
    margenes->addWidget(TxtMargen[0]);
    margenes->addWidget(lm1);
    margenes->addWidget(TxtMargen[1]);
    margenes->addWidget(ChkSaltar);
    margenes->addStretch();
    margenes->addWidget(BtnImprimir);
    margenes->addWidget(BtnSalir);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraOpciones);
    capa->addLayout(ctd);
    capa->addLayout(listas, 1);
    capa->addWidget(fraEti);
    capa->addLayout(margenes);

    // setChecked doesn't emit clicked, so Opt_Click doesn't run for the initial choice and the
    // article frame is disabled by hand to match it.
    Opt[0]->setChecked(true);
    FraArt->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
    connect(BtnAcumular, &QPushButton::clicked, this, &ArticulosGeneraCodBarrasFrm::BtnAcumular_Click);
    connect(BtnDelArt, &QPushButton::clicked, this, &ArticulosGeneraCodBarrasFrm::BtnDelArt_Click);
    connect(BtnVaciar, &QPushButton::clicked, this, &ArticulosGeneraCodBarrasFrm::BtnVaciar_Click);
    connect(BtnImprimir, &QPushButton::clicked, this, &ArticulosGeneraCodBarrasFrm::BtnImprimir_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &ArticulosGeneraCodBarrasFrm::BtnSalir_Click);
    connect(DBGridArt, &QTableView::doubleClicked, this, &ArticulosGeneraCodBarrasFrm::DBGridArt_DblClick);
    connect(DBGridDatos, &QTableView::doubleClicked, this, &ArticulosGeneraCodBarrasFrm::DBGridDatos_DblClick);

    instalaTeclaPrevia(this);
    // Comes last because it fills, formats and connects widgets that must already exist.
    carga();
}

void ArticulosGeneraCodBarrasFrm::carga()
{
    CursorEspera espera;
    CentraFormArriba(this, VentanaPrincipal());
    try {
        // A missing layout is only announced: the lists are still loaded and the queue can be
        // prepared, though not printed. A database error here skips the rest of the block, so the
        // two lists are not read either.
        const std::optional<DisenoHoja> d = LeeDisenoHoja(*gConexion);
        if (!d) {
            // No layout, or one left half empty: the sheet is not configured.
            MsgBox(QStringLiteral("No tiene configurado el programa para impresión de etiquetas."), vbInformation);
        } else {
            mHayDiseno = true;
            mFilas = d->filas;
            mColumnas = d->columnas;
            mAncho = d->ancho;
            mAlto = d->alto;
            TxtEti[0]->setText(QString::number(mFilas));
            TxtEti[1]->setText(QString::number(mColumnas));
            TxtEti[2]->setText(Formato::Numero(mAncho, QString()));
            TxtEti[3]->setText(Formato::Numero(mAlto, QString()));
            TxtEti[4]->setText(QString::number(mFilas * mColumnas));
            // The same section and key names are written by closeEvent. On a machine with nothing
            // saved the margins are 0 and the last row is skipped.
            TxtMargen[0]->setText(GetSetting(QStringLiteral("Config"), QStringLiteral("MargenSup"), QStringLiteral("0")));
            TxtMargen[1]->setText(GetSetting(QStringLiteral("Config"), QStringLiteral("MargenIzq"), QStringLiteral("0")));
            ChkSaltar->setChecked(GetSetting(QStringLiteral("Config"), QStringLiteral("SaltarUltimaFila"), QStringLiteral("1")).toInt() != 0);
        }
        Consulta(mCola, SqlColaEtiquetas());
        Consulta(mArticulos, SqlArticulosEtiquetas());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // The titles go by position, so they depend on the column order of the two queries. They are
    // set after the queries because QSqlQueryModel refuses a title for a column it doesn't have
    // yet.
    const char* titulosCola[] = {"Artículo", "Ctd", "Descripción", "Precio", "IVA"};
    for (int i = 0; i < 5; ++i)
        mCola->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulosCola[i]));
    const char* titulosArt[] = {"Artículo", "Descripción", "Precio", "Stock"};
    for (int i = 0; i < 4; ++i)
        mArticulos->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulosArt[i]));
    ConfiguraGrid(DBGridDatos, false);
    ConfiguraGrid(DBGridArt, false);
    // Hidden columns stay in the model: description and VAT code are still read from the queue
    // when printing.
    DBGridDatos->setColumnHidden(2, true);
    DBGridDatos->setColumnHidden(4, true);
    DBGridArt->setColumnHidden(1, true);
    // The queue shows the article, its price, then how many labels.
    if (QHeaderView* cola = DBGridDatos->horizontalHeader(); cola->visualIndex(3) != 1)
        cola->moveSection(cola->visualIndex(3), 1);
    // Delegates, hidden columns and model indexes use the logical column, which moving the header
    // section doesn't change. Price stays 3 and the number of labels stays 1, although price is
    // now shown before it.
    DBGridDatos->setItemDelegateForColumn(3, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight, DBGridDatos));
    DBGridDatos->setItemDelegateForColumn(1, new DelegadoFormato(QStringLiteral("#,##0"), Qt::AlignRight, DBGridDatos));
    DBGridArt->setItemDelegateForColumn(2, new DelegadoFormato(QStringLiteral("#,##0.00"), Qt::AlignRight, DBGridArt));
    DBGridArt->setItemDelegateForColumn(3, new DelegadoFormato(QStringLiteral("#,##0"), Qt::AlignRight, DBGridArt));
    // This selection model was created by setModel in the constructor. RefrescaLista runs the
    // query again on the same model, so the connection holds; putting another model in the grid
    // would lose it.
    connect(DBGridDatos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ArticulosGeneraCodBarrasFrm::filaCola);
    if (mCola->rowCount() > 0) {
        DBGridDatos->setCurrentIndex(mCola->index(0, 0));
        CalculaTotales();
    }
    // With an empty queue no current row is set and no signal arrives, so the delete button is
    // brought up to date here.
    filaCola();
}

// Gives -1 when no row is current or the index lies beyond the rows loaded. Handlers that act on
// one row of the queue check for it before reading any value.
int ArticulosGeneraCodBarrasFrm::filaActual() const
{
    const int f = DBGridDatos->currentIndex().row();
    return f >= 0 && f < mCola->rowCount() ? f : -1;
}

// Reads by field name, so the order of the columns doesn't matter here; the names must match those
// the queue query returns. The caller passes a row that is already loaded.
QVariant ArticulosGeneraCodBarrasFrm::valorCola(int fila, const char* campo) const
{
    return mCola->record(fila).value(QLatin1String(campo));
}

void ArticulosGeneraCodBarrasFrm::filaCola()
{
    BtnDelArt->setEnabled(filaActual() >= 0);
}

void ArticulosGeneraCodBarrasFrm::CalculaTotales()
{
    try {
        // The total is asked of the database instead of added up from the model, which may have
        // loaded only part of the rows. Pages are worked out from the labels per sheet shown in
        // TxtEti[4], and an empty queue is answered with 0 directly.
        const qint64 total = TotalEtiquetas(*gConexion);
        LblTotal->setText(QString::number(total));
        LblPag->setText(total == 0 ? QStringLiteral("0")
                                   : Formato::Numero(PaginasEtiquetas(total, TxtEti[4]->text().toInt()), QString()));
    } catch (const ErrorBD&) {
        // The totals keep what they showed; the list itself reports failures.
    }
}

void ArticulosGeneraCodBarrasFrm::RefrescaLista()
{
    CursorEspera espera;
    // Taken before the query runs, because resetting the model clears the current row.
    const int fila = filaActual();
    try {
        Consulta(mCola, SqlColaEtiquetas());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // The model may load a long result in blocks. More are fetched until the remembered row
    // exists: with row 300 current and 256 rows loaded, one more block is needed. A row of -1
    // fetches nothing.
    while (mCola->canFetchMore() && fila >= mCola->rowCount())
        mCola->fetchMore();
    CalculaTotales();
    // Keeps the place in the list. After deleting the last of 5 rows, row 4 is brought back to 3;
    // with no previous row, -1 becomes 0. The count is tested first because std::clamp needs a
    // lower bound no greater than the upper one.
    if (mCola->rowCount() > 0)
        DBGridDatos->setCurrentIndex(mCola->index(std::clamp(fila, 0, mCola->rowCount() - 1), 0));
    filaCola();
}

void ArticulosGeneraCodBarrasFrm::Opt_Click(int indice)
{
    // The frames are switched before the focus moves, since a disabled box can't take it. Focus
    // goes to the first group box or to the article code.
    FraGrupo->setEnabled(indice == 0);
    FraArt->setEnabled(indice == 1);
    TxtOb[indice == 0 ? 1 : 0]->setFocus();
}

bool ArticulosGeneraCodBarrasFrm::CompruebaCodigo()
{
    // An empty box counts as correct, so that the user can pass through it. A caller that needs an
    // article has to test for empty text itself, as BtnAcumular_Click does.
    if (TxtOb[0]->text().isEmpty())
        return true;
    // The masked code is written back to the box because the adding condition is later built from
    // that text.
    TxtOb[0]->setText(FormateaCodigoArticulo(TxtOb[0]->text(), gstrFormatoArt));
    QString descripcion;
    bool ok = false;
    try {
        // An exception leaves ok false, so a failed lookup is treated like an unknown code: the
        // box gets the focus back with its text selected.
        ok = ::CompruebaArticulo(TxtOb[0]->text(), descripcion);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    if (ok) {
        LblDesc->setText(QStringLiteral("Descripción: ") + descripcion);
    } else {
        TxtOb[0]->setFocus();
        SeleccionaTexto(TxtOb[0]);
    }
    return ok;
}

void ArticulosGeneraCodBarrasFrm::BtnAcumular_Click()
{
    if (TxtCtd->text().isEmpty()) {
        MsgBox(QStringLiteral("Introduzca un nº de etiquetas a imprimir (mínimo 1)"), vbInformation);
        return;
    }
    // Text that isn't a whole number, such as a pasted "12a", converts to 0 and ends in the
    // message about the minimum. The box holds four characters, so the largest quantity is 9999.
    const int cantidad = TxtCtd->text().toInt();
    if (cantidad < 1) {
        MsgBox(QStringLiteral("El nº mínimo de etiquetas a imprimir es 1"), vbInformation);
        return;
    }
    const bool porArticulo = Opt[1]->isChecked();
    QString condicion;
    if (!porArticulo) {
        SeleccionArticulos s;
        s.desde = TxtOb[1]->text();
        s.hasta = TxtOb[2]->text();
        // An empty result means the limits gave no usable condition, and nothing is added. Nothing
        // more is said here, since the text about groups of different length is handed to the
        // call.
        const std::optional<QString> c =
            CondicionSeleccion(gConexion->dialecto(), s, QStringLiteral("Los grupos deben ser del mismo número de cifras."));
        if (!c)
            return;
        condicion = *c;
    } else {
        // Must come before the check below, which accepts an empty code; otherwise the condition
        // would be built with no article in it.
        if (TxtOb[0]->text().isEmpty()) {
            MsgBox(QStringLiteral("No ha seleccionado ningún Artículo para imprimir las etiquetas."), vbInformation);
            return;
        }
        // The button's key can press it before the code box is left: the
        // code is checked (and given its mask) as leaving the box would.
        if (!LblDesc->text().startsWith(QStringLiteral("Descripción: ")) && !CompruebaCodigo())
            return;
        // The condition is SQL text, so the code goes in as a quoted literal and not as it was
        // typed.
        condicion = QStringLiteral("COD_ARTICULO = %1").arg(LiteralSQL(TxtOb[0]->text()));
    }
    try {
        CursorEspera espera;
        if (AnadeEtiquetas(*gConexion, condicion, cantidad) == 0)
            MsgBox(QStringLiteral("No se ha seleccionado ningún dato."), vbInformation);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    // Runs after a failure too, so the grid shows what the database holds and not what was
    // intended. In article mode the focus then returns to the code box, ready for the next one.
    RefrescaLista();
    if (porArticulo)
        TxtOb[0]->setFocus();
}

void ArticulosGeneraCodBarrasFrm::DBGridArt_DblClick()
{
    const int f = DBGridArt->currentIndex().row();
    if (f < 0 || f >= mArticulos->rowCount())
        return;
    try {
        // Column 0 of the article list is the code, again by position in the query. A double click
        // adds one label, whatever the quantity box says.
        AnadeEtiqueta(*gConexion, mArticulos->record(f).value(0).toString(), 1);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    RefrescaLista();
}

void ArticulosGeneraCodBarrasFrm::DBGridDatos_DblClick()
{
    const int f = filaActual();
    if (f < 0)
        return;
    // The editor is laid over the quantity cell whichever column was double-clicked. Column 1 is
    // the logical one, so its rectangle is found although the column is shown further to the
    // right.
    const QRect celda = DBGridDatos->visualRect(mCola->index(f, 1));
    TxtValor->setGeometry(celda.adjusted(0, 0, 4, 2));
    TxtValor->setText(valorCola(f, "CANTIDAD").toString());
    TxtValor->show();
    TxtValor->setFocus();
    TxtValor->selectAll();
}

void ArticulosGeneraCodBarrasFrm::GuardaCantidad()
{
    const int f = filaActual();
    bool ok = false;
    const int cantidad = TxtValor->text().toInt(&ok);
    // An empty editor changes nothing and stays open; Esc or leaving the box closes it.
    if (f < 0 || TxtValor->text().isEmpty())
        return;
    // The key filter takes digits only, but a pasted sign or letter reaches
    // the box; the queue takes what adding takes, 1 label or more.
    if (!ok || cantidad < 1) {
        MsgBox(QStringLiteral("El campo 'Ctd' debe ser un número entero de 1 en adelante, escrito solo con cifras (no \"%1\").")
                   .arg(TxtValor->text()),
               vbInformation);
        // The message took the focus, which hides the editor: it is shown
        // again with what was typed, for the user to mend.
        TxtValor->show();
        TxtValor->setFocus();
        TxtValor->selectAll();
        return;
    }
    try {
        CursorEspera espera;
        // The article is read from the current row before RefrescaLista resets the model.
        CambiaCantidadEtiquetas(*gConexion, valorCola(f, "COD_ARTICULO").toString(), cantidad);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return; // the editor stays, with what was typed
    }
    RefrescaLista();
    // Hiding a box that has the focus makes Qt pass it to another widget, so the grid is given it
    // explicitly.
    TxtValor->hide();
    DBGridDatos->setFocus();
}

void ArticulosGeneraCodBarrasFrm::BtnDelArt_Click()
{
    const int f = filaActual();
    if (f < 0)
        return;
    try {
        // Both the code and the quantity of the row are passed, so the values shown in the grid
        // decide what is removed.
        QuitaEtiquetas(*gConexion, valorCola(f, "COD_ARTICULO").toString(), valorCola(f, "CANTIDAD").toInt());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    RefrescaLista();
}

void ArticulosGeneraCodBarrasFrm::BtnVaciar_Click()
{
    // The whole queue goes at once and no question is asked here, unlike on leaving the screen.
    try {
        VaciaEtiquetas(*gConexion);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    RefrescaLista();
}

void ArticulosGeneraCodBarrasFrm::BtnImprimir_Click()
{
    // rowCount counts only the rows already loaded. Without this loop a long queue would be
    // printed only in part.
    while (mCola->canFetchMore())
        mCola->fetchMore();
    if (mCola->rowCount() == 0) {
        MsgBox(QStringLiteral("No se encontró ningún dato para imprimir."), vbInformation);
        return;
    }
    HojaEtiquetas hoja;
    // The rows come from the box and not from mFilas, which is overwritten below with the reduced
    // number. With 11 rows and the last one skipped, 10 are used on every run; starting from
    // mFilas, a second run would use 9.
    hoja.filas = TxtEti[0]->text().toInt() - (ChkSaltar->isChecked() ? 1 : 0);
    hoja.columnas = mColumnas;
    hoja.ancho = mAncho;
    hoja.alto = mAlto;
    hoja.conPrecio = gblnPrecioCodBarras;
    // A sheet without a usable row or column would stack every label in one
    // place: nothing is started.
    if (!mHayDiseno || hoja.filas < 1 || hoja.columnas < 1 || hoja.ancho <= 0 || hoja.alto <= 0) {
        // A sheet of a single row with the skip option checked also ends here, as it leaves 0
        // rows.
        MsgBox(QStringLiteral("No tiene configurado el programa para impresión de etiquetas."), vbInformation);
        return;
    }
    mFilas = hoja.filas;
    MsgBox(QStringLiteral("Recuerde conectar la impresora para las Etiquetas y poner el papel adecuado."), vbExclamation);
    // An empty margin is 0 and goes on; only text that can't be read as a number stops the
    // printing.
    const std::optional<double> sup = LeeMargen(TxtMargen[0]->text());
    const std::optional<double> izq = LeeMargen(TxtMargen[1]->text());
    if (!sup || !izq) {
        MuestraFallo(QStringLiteral("El margen escrito no es un número."));
        return;
    }
    hoja.margenSup = *sup;
    hoja.margenIzq = *izq;

    // The queue is copied into plain records first, so the printing call gets its data without
    // depending on the model or the grid.
    std::vector<EtiquetaCola> cola;
    for (int f = 0; f < mCola->rowCount(); ++f) {
        EtiquetaCola e;
        e.codigo = valorCola(f, "COD_ARTICULO").toString();
        e.descripcion = valorCola(f, "DESCRIPCION").toString();
        e.precio = Importe::DeColumna(valorCola(f, "PRECIO"));
        e.cantidad = valorCola(f, "CANTIDAD").toInt();
        e.codIva = valorCola(f, "COD_IVA").toString();
        cola.push_back(e);
    }
    // Empty text means the sheet was printed; anything else is the reason to show. The inner block
    // ends before any message, so the wait cursor and the page canvas are gone by then.
    QString fallo;
    {
        CursorEspera espera;
        const std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
        fallo = ImprimeHojaEtiquetas(*lienzo, mControlCodBarras ? mControlCodBarras() : nullptr, *gConexion, hoja, cola);
    }
    if (!fallo.isEmpty()) {
        MuestraFallo(fallo);
        return;
    }
    MsgBox(QStringLiteral("Proceso Finalizado."), vbInformation);
}

void ArticulosGeneraCodBarrasFrm::BtnSalir_Click()
{
    // A current row stands for a queue that isn't empty, since RefrescaLista selects one whenever
    // there are rows. Yes is the default answer and empties the queue; if that fails, the error is
    // shown and the screen closes all the same.
    if (filaActual() >= 0
        && MsgBox(QStringLiteral("¿Desea borrar los datos existentes (Si) o dejarlos para un uso posterior (No)?"),
                  vbYesNo + vbDefaultButton1) == vbYes) {
        try {
            VaciaEtiquetas(*gConexion);
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
    }
    CierraPantalla(this);
}

void ArticulosGeneraCodBarrasFrm::closeEvent(QCloseEvent* evento)
{
    // Saved on the close event and not in BtnSalir_Click, so closing the window by other means
    // keeps the settings too. The margins are stored as typed and are only checked as numbers when
    // printing.
    SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenSup"), TxtMargen[0]->text());
    SaveSetting(QStringLiteral("Config"), QStringLiteral("MargenIzq"), TxtMargen[1]->text());
    SaveSetting(QStringLiteral("Config"), QStringLiteral("SaltarUltimaFila"),
                ChkSaltar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QWidget::closeEvent(evento);
}

bool ArticulosGeneraCodBarrasFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    // The focus events are dealt with before the keys. Returning false lets the box process its
    // own loss of focus as usual.
    if (objeto == TxtValor && evento->type() == QEvent::FocusOut) {
        TxtValor->hide(); // leaving the editor drops what was typed
        return false;
    }
    if (objeto == TxtOb[0] && evento->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup doesn't count as leaving the box, so a
        // message appearing doesn't start the check. A code already found isn't looked up again.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (isVisible() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason
            && !LblDesc->text().startsWith(QStringLiteral("Descripción: ")))
            CompruebaCodigo();
        return false;
    }
    // Any key but Enter makes the code unchecked again, even one that doesn't change the text. Tab
    // therefore resets the label and the loss of focus that follows repeats the lookup. The event
    // isn't consumed here and goes on to the code below.
    if (objeto == TxtOb[0] && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Return
        && static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Enter)
        LblDesc->setText(QStringLiteral("Descripción"));
    // Null means the event is no key for this screen to handle, and it takes the normal course.
    QKeyEvent* tecla = TeclaPrevia(this, objeto, evento);
    if (!tecla)
        return QWidget::eventFilter(objeto, evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Tested before the general Esc below, which would otherwise leave the whole screen while a
    // quantity is being edited. Other keys go straight to the editor.
    if (objeto == TxtValor) {
        // The editor takes its own Enter and Esc: Esc cancels the edit only.
        if (tecla->key() == Qt::Key_Escape) {
            TxtValor->hide();
            DBGridDatos->setFocus();
            return true;
        }
        if (enter) {
            GuardaCantidad();
            return true;
        }
        return false;
    }
    if (tecla->key() == Qt::Key_Escape) {
        BtnSalir_Click();
        return true;
    }
    // Enter walks through the entry: first group, last group, quantity, then add; or article code,
    // quantity, then add. Returning true consumes the key, so the box doesn't handle it as well.
    if (enter) {
        if (objeto == TxtOb[1]) {
            TxtOb[2]->setFocus();
            return true;
        }
        if (objeto == TxtOb[2]) {
            TxtCtd->setFocus();
            return true;
        }
        if (objeto == TxtOb[0]) {
            // On success the label already carries the description, so the loss of focus caused by
            // the next line doesn't check the code a second time. On failure the check has kept
            // the focus in this box.
            if (CompruebaCodigo())
                TxtCtd->setFocus();
            return true;
        }
        if (objeto == TxtCtd) {
            BtnAcumular_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
