#include "masterdata/MantenimientoFrm.h"

#include "core/AyudaFrm.h"
#include "core/CifrasCodigo.h"
#include "core/CajaFecha.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/ListaBuscada.h"
#include "core/GeneralMod.h"
#include "core/LocalidadesDatos.h"
#include "core/Medidas.h"
#include "core/ObjetosSoporte.h"
#include "core/Pantalla.h"
#include "masterdata/BuscarFrm.h"
#include "platform/LiteralesSQL.h"
#include "platform/Mensajes.h"
#include "platform/ModeloRecordset.h"
#include "platform/RejillaRecordset.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "core/DelegadoFormato.h"
#include "core/ControlesAjustes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QColor kAmarillo(255, 255, 230);

struct BotonBarra {
    const char* clave;
    const char* titulo;
    const char* ayuda;
};
const BotonBarra kBotones[] = {
    {"Cerrar", "&Cerrar", "Cerrar Ventana"},      {"Nuevo", "&Nuevo", "Agregar Registro"},
    {"Editar", "&Editar", "Modificar Datos"},     {"Borrar", "&Borrar", "Eliminar Registro"},
    {"Grabar", "&Grabar", "Actualizar Cambios"},  {"Anular", "&Anular", "Cancelar Cambios"},
    {"Buscar", "B&uscar", "Buscar Registro"},     {"Imprimir", "&Imprimir", "Imprimir la selección actual"},
};
const char* const kMovimientos[] = {"|<", "<", ">", ">|"};

// A control's value as the save reads it.
QString textoControl(const QWidget* c)
{
    if (const auto* linea = qobject_cast<const QLineEdit*>(c))
        return linea->text();
    if (const auto* lineas = qobject_cast<const QPlainTextEdit*>(c))
        return lineas->toPlainText();
    if (const auto* lista = qobject_cast<const QComboBox*>(c))
        return lista->currentText();
    if (const auto* casilla = qobject_cast<const QCheckBox*>(c))
        return casilla->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    return {};
}
}

MantenimientoFrm::MantenimientoFrm(DisenoMantenimiento diseno, QWidget* parent)
    : QWidget(parent), m_diseno(std::move(diseno))
{
    setObjectName(m_diseno.pantalla);
    setWindowTitle(QStringLiteral("Mantenimiento de ") + m_diseno.tabla);
    construye();
    if (m_diseno.fechaBajaConCasilla) {
        connect(casilla(QStringLiteral("BAJA")), &QCheckBox::toggled, this, &MantenimientoFrm::muestraFechaBaja);
        muestraFechaBaja();
    }
    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { Carga(); }, false);
}

MantenimientoFrm::~MantenimientoFrm() = default;

void MantenimientoFrm::construye()
{
    auto* capas = new QVBoxLayout(this);
    BarMenu = new QToolBar(this);
    BarMenu->setObjectName(QStringLiteral("BarMenu"));
    BarMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const BotonBarra& b : kBotones) {
        QAction* a = BarMenu->addAction(QString::fromUtf8(b.titulo));
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
    }
    if (!m_diseno.ayudaImprimir.isEmpty())
        BarMenu->findChild<QAction*>(QStringLiteral("Imprimir"))->setToolTip(m_diseno.ayudaImprimir);
    connect(BarMenu, &QToolBar::actionTriggered, this, &MantenimientoFrm::barMenu_ButtonClick);
    capas->addWidget(BarMenu);

    auto* marco = new QGroupBox(QStringLiteral("Datos Existentes"), this);
    auto* capasGrid = new QVBoxLayout(marco);
    DBGridDatos = new RejillaRecordset(marco);
    DBGridDatos->setObjectName(QStringLiteral("DBGridDatos"));
    capasGrid->addWidget(DBGridDatos);
    capas->addWidget(marco, 1);

    auto* datos = new QGridLayout;
    int fila = 0, columna = 0;
    const auto coloca = [&](QWidget* etiqueta, QWidget* control) {
        datos->addWidget(etiqueta, fila, columna * 2);
        datos->addWidget(control, fila, columna * 2 + 1);
        if (++columna == 2) {
            columna = 0;
            ++fila;
        }
    };
    QLabel* anterior = nullptr;
    for (const CampoMantenimiento& c : m_diseno.campos) {
        switch (c.clase) {
        case CampoMantenimiento::Obligatorio:
        case CampoMantenimiento::Opcional: {
            if (c.variasLineas) {
                QLabel* etiqueta = CreaEtiquetaArray("LblPres", c.indice, c.titulo, this);
                QWidget* caja = creaCajaLineas(c);
                etiqueta->setBuddy(caja);
                m_porColumna.insert(c.columna, caja);
                coloca(etiqueta, caja);
                break;
            }
            const bool obligatorio = c.clase == CampoMantenimiento::Obligatorio;
            QLineEdit* caja = CreaCajaArray(obligatorio ? "TxtOb" : "TxtPres", c.indice, c.columna, c.ancho, this);
            // A box without a caption of its own (the second telephone) takes
            // the words its neighbour's caption keeps for it after a gap.
            QLabel* etiqueta = c.titulo.isEmpty() && anterior ? SeparaEtiqueta(anterior, caja)
                                                              : CreaEtiquetaArray(obligatorio ? "LblOb" : "LblPres", c.indice, c.titulo, this);
            etiqueta->setBuddy(caja);
            anterior = etiqueta;
            if (obligatorio) {
                FondoColor(caja, kAmarillo);
                TxtOb.insert(c.indice, caja);
                LblOb.insert(c.indice, etiqueta);
            } else {
                TxtPres.insert(c.indice, caja);
            }
            if (c.tipo == TipoCampo::Entero || c.soloDigitos)
                InstalaFiltro(caja, Filtro::Numero);
            else if (c.tipo == TipoCampo::Fecha)
                InstalaFiltro(caja, Filtro::Fecha);
            else if (c.tipo == TipoCampo::Numero)
                InstalaFiltro(caja, Filtro::Decimal);
            InstalaSeleccionaTexto(caja);
            m_porColumna.insert(c.columna, caja);
            coloca(etiqueta, caja);
            break;
        }
        case CampoMantenimiento::Combo: {
            auto* lista = new QComboBox(this);
            lista->setObjectName(c.nombreControl);
            lista->setProperty("Tag", c.columna);
            // Found as the user types: the list never holds the whole table.
            new ListaBuscada(lista, {c.tablaLista, QString(), c.columna}, c.ancho);
            lista->setToolTip(QStringLiteral("Para vaciar la casilla hacer doble click sobre el nombre"));
            QLabel* etiqueta = CreaEtiquetaArray("Lbls", int(Lbls.size()), c.titulo, this);
            etiqueta->setBuddy(lista);
            etiqueta->installEventFilter(this);
            Lbls << etiqueta;
            m_porColumna.insert(c.columna, lista);
            if (m_diseno.anadeLocalidad && c.columna == QLatin1String("LOCALIDAD")) {
                auto* fila = new QWidget(this);
                auto* h = new QHBoxLayout(fila);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(lista, 1);
                BtnCmb = new QPushButton(QStringLiteral("N"), fila);
                PonEnArray(BtnCmb, "BtnCmb", 0);
                BtnCmb->setToolTip(QStringLiteral("Añadir un nuevo elemento"));
                BtnCmb->setEnabled(false);
                connect(BtnCmb, &QPushButton::clicked, this, &MantenimientoFrm::anadeLocalidad);
                h->addWidget(BtnCmb);
                coloca(etiqueta, fila);
            } else {
                coloca(etiqueta, lista);
            }
            break;
        }
        case CampoMantenimiento::Casilla: {
            auto* chk = new QCheckBox(c.titulo, this);
            chk->setObjectName(c.nombreControl);
            chk->setProperty("Tag", c.columna);
            m_porColumna.insert(c.columna, chk);
            coloca(new QWidget(this), chk);
            break;
        }
        }
    }
    capas->addLayout(datos);
    // The "N" button beside the town list is reached last.
    if (BtnCmb && !m_diseno.campos.isEmpty())
        setTabOrder(m_porColumna.value(m_diseno.campos.last().columna), BtnCmb);

    auto* pie = new QHBoxLayout;
    auto* PicRegistro = new QWidget(this);
    PicRegistro->setObjectName(QStringLiteral("PicRegistro"));
    auto* mueve = new QHBoxLayout(PicRegistro);
    mueve->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kMovimientos[i]), PicRegistro);
        PonEnArray(b, "BtnDatos", i);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { BtnDatos_Click(i); });
        mueve->addWidget(b);
        BtnDatos << b;
    }
    pie->addWidget(PicRegistro);
    LblDatos = new QLabel(this);
    LblDatos->setObjectName(QStringLiteral("LblDatos"));
    pie->addWidget(LblDatos, 1);
    capas->addLayout(pie);

    for (QLineEdit* c : findChildren<QLineEdit*>())
        c->installEventFilter(this);

    m_modelo = new ModeloRecordset(&mRecDatos, this);
    m_modelo->EnlazaGrid(DBGridDatos);
    connect(m_modelo, &ModeloRecordset::FilaCambiada, this, &MantenimientoFrm::filaCambiada);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &MantenimientoFrm::preparaColumnas);
    DBGridDatos->horizontalHeader()->setSectionsClickable(true);
    connect(DBGridDatos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int seccion) {
        if (m_diseno.ordenable && seccion >= 0 && seccion < mRecDatos.FieldCount())
            OrdenaPor(mRecDatos.Campos().at(seccion).toUpper());
    });
}

// A box of several lines with a scroll bar, held to its column's width so
// that both engines store the same text.
QWidget* MantenimientoFrm::creaCajaLineas(const CampoMantenimiento& c)
{
    auto* caja = new QPlainTextEdit(this);
    PonEnArray(caja, "TxtPres", c.indice);
    caja->setProperty("Tag", c.columna);
    caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caja->setTabChangesFocus(true);
    caja->setFixedHeight(caja->fontMetrics().lineSpacing() * 2 + 2 * (caja->frameWidth() + int(caja->document()->documentMargin())));
    const int ancho = c.ancho;
    connect(caja, &QPlainTextEdit::textChanged, caja, [caja, ancho] {
        const QString texto = caja->toPlainText();
        if (texto.size() <= ancho)
            return;
        const QSignalBlocker bloqueo(caja);
        caja->setPlainText(texto.left(ancho));
        caja->moveCursor(QTextCursor::End);
    });
    return caja;
}

QString MantenimientoFrm::textoCaja(const QString& columna) const
{
    if (auto* lineas = qobject_cast<QPlainTextEdit*>(control(columna)))
        return lineas->toPlainText();
    return caja(columna)->text();
}

// The control bound to a column: a box of the design, or another control of
// the screen whose Tag names it (the article's hidden list of VAT codes).
QWidget* MantenimientoFrm::controlDeColumna(const QString& columna) const
{
    if (QWidget* c = m_porColumna.value(columna))
        return c;
    for (QWidget* c : findChildren<QWidget*>())
        if (c->property("Tag").toString() == columna)
            return c;
    return nullptr;
}

QLineEdit* MantenimientoFrm::caja(const QString& columna) const { return qobject_cast<QLineEdit*>(m_porColumna.value(columna)); }
QComboBox* MantenimientoFrm::combo(const QString& columna) const { return qobject_cast<QComboBox*>(m_porColumna.value(columna)); }
QCheckBox* MantenimientoFrm::casilla(const QString& columna) const { return qobject_cast<QCheckBox*>(m_porColumna.value(columna)); }

// The grid shows the screen's columns, in its order and with its captions,
// out of the whole rows the boxes need.
void MantenimientoFrm::preparaColumnas()
{
    // Nothing to arrange once the recordset is going with the screen.
    if (!m_modelo->recordset())
        return;
    // The columns take the grid's alignment by field name once the grid has
    // them; the screen's own alignments and masks go over it.
    const QStringList campos = mRecDatos.Campos();
    const bool primeraVez = !campos.isEmpty() && !DBGridDatos->property("columnasAlineadas").toBool();
    if (primeraVez) {
        DBGridDatos->setProperty("columnasAlineadas", true);
        ConfiguraGrid(DBGridDatos, false);
    }
    // Each column is sized to its caption and the rows in view by the grid
    // itself (ConfiguraGrid).
    QHeaderView* cabecera = DBGridDatos->horizontalHeader();
    for (int i = 0; i < campos.size(); ++i)
        cabecera->setSectionHidden(i, true);
    int visual = 0;
    for (const ColumnaGrid& c : m_diseno.columnas) {
        const int logica = mRecDatos.IndiceCampo(c.columna);
        if (logica < 0)
            continue;
        cabecera->setSectionHidden(logica, false);
        m_modelo->setHeaderData(logica, Qt::Horizontal, c.titulo);
        if (primeraVez && (!c.mascara.isEmpty() || c.alineacion)) {
            const Qt::Alignment alineacion = c.alineacion ? c.alineacion : Qt::AlignRight;
            DBGridDatos->setItemDelegateForColumn(logica, new DelegadoFormato(c.mascara, alineacion, DBGridDatos));
        }
        cabecera->moveSection(cabecera->visualIndex(logica), visual++);
    }
}

void MantenimientoFrm::Carga()
{
    CursorEspera espera;
    if (QAction* imprimir = BarMenu->findChild<QAction*>(QStringLiteral("Imprimir")))
        imprimir->setVisible(gblnOpcionImprimir);
    CentraFormArriba(this, VentanaPrincipal());
    ConfiguraGrid(DBGridDatos, false);
    blnInsertando = blnModificando = mblnRefrescando = false;
    try {
        ConfiguraEstado(true);
        mstrOrden = m_diseno.ordenFijo.isEmpty() ? m_diseno.clave().columna : m_diseno.ordenFijo;
        mstrSQL = sqlCarga();
        abre(mstrSQL, m_diseno.limitaFilas);
        if (mRecDatos.Bof() || mRecDatos.Eof()) {
            RecuperaMarca();
            CambiaFila();
        }
    } catch (const ErrorBD& e) {
        // Also a library that cannot be loaded: the screen stays, told why.
        MuestraErrorCapturado(e);
    }
}

// The order in SQL: names ignore case as the duplicate checks do.
QString MantenimientoFrm::ordenSQL() const
{
    QString columna = mstrOrden;
    bool descendente = false;
    if (columna.endsWith(QLatin1String(" Desc"))) {
        columna.chop(5);
        descendente = true;
    }
    const Dialecto& d = gConexion->dialecto();
    const QStringList partes = columna.split(QLatin1Char(','));
    QStringList terminos;
    for (const QString& parte : partes) {
        const QString c = parte.trimmed();
        const auto campo = std::find_if(m_diseno.campos.begin(), m_diseno.campos.end(),
                                        [&](const CampoMantenimiento& x) { return x.columna == c; });
        const bool conocido = campo != m_diseno.campos.end();
        const bool texto = conocido && campo->tipo == TipoCampo::Texto && !(m_diseno.claveEnSuOrden && c == m_diseno.clave().columna);
        QString termino = texto ? d.OrdenSinMayusculas(c) : c;
        // The direction, as typed, goes with the last column only.
        const bool baja = descendente && terminos.size() == partes.size() - 1;
        // A column that may be left empty sorts its empty rows first on every engine.
        if (conocido && campo->clase != CampoMantenimiento::Obligatorio)
            termino = d.OrdenNulosPrimero(termino, baja);
        else if (baja)
            termino += QStringLiteral(" Desc");
        terminos << termino;
    }
    return terminos.join(QStringLiteral(", "));
}

QString MantenimientoFrm::sqlCarga(const QString& condicion) const
{
    return SqlMantenimiento(m_diseno.tabla, m_diseno.restriccion, condicion, ordenSQL());
}

void MantenimientoFrm::abre(const QString& sql, bool limitar)
{
    mRecDatos.MaxRecords = limitar ? gintMaxRows : 0;
    mRecDatos.ClaveFilas = QStringList{m_diseno.clave().columna};
    mRecDatos.Open(sql, *gConexion);
}

void MantenimientoFrm::ConfiguraEstado(bool lectura)
{
    gclsTeln->ConfiguraBotonesForm(this, lectura);
    gclsTeln->ConfiguraControlesForm(this, lectura);
}

void MantenimientoFrm::RecuperaMarca() { gclsTeln->RecuperaMarcaForm(this, mRecDatos); }
void MantenimientoFrm::CambiaFila() { gclsTeln->CambiaFilaForm(this, mRecDatos); }
void MantenimientoFrm::RefrescaGrid() { gclsTeln->RefrescaGridForm(this, mRecDatos); }

bool MantenimientoFrm::PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    return gclsTeln && gclsTeln->PulsaTeclaForm(this, tecla, modificadores.toInt());
}

void MantenimientoFrm::filaCambiada()
{
    // While a row is typed the grid cannot be moved: it moves only as the
    // place of its row comes from the count, and the boxes keep the typing.
    if (!mblnRefrescando && !blnInsertando && !blnModificando)
        CambiaFila();
}

void MantenimientoFrm::OrdenaPor(const QString& columna)
{
    CursorEspera espera;
    mstrOrden = mstrOrden == columna ? columna + QStringLiteral(" Desc") : columna;
    mstrSQL = sqlCarga();
    try {
        abre(mstrSQL, m_diseno.limitaFilas);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    if (mRecDatos.Bof() || mRecDatos.Eof())
        RecuperaMarca();
}

void MantenimientoFrm::barMenu_ButtonClick(QAction* Button)
{
    if (!Button)
        return;
    const QString clave = Button->objectName();
    try {
        if (clave == QLatin1String("Cerrar"))
            gclsTeln->CerrarForm(this);
        else if (clave == QLatin1String("Nuevo"))
            Nuevo();
        else if (clave == QLatin1String("Editar"))
            Editar();
        else if (clave == QLatin1String("Borrar"))
            Borrar();
        else if (clave == QLatin1String("Grabar"))
            Grabar();
        else if (clave == QLatin1String("Anular"))
            Anular();
        else if (clave == QLatin1String("Buscar"))
            BuscarRegistros();
        else
            BotonPropio(clave);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
}

void MantenimientoFrm::BtnDatos_Click(int Index)
{
    switch (Index) {
    case 0: gclsTeln->MuevePrimero(mRecDatos); break;
    case 1: gclsTeln->MueveAnterior(mRecDatos); break;
    case 2: gclsTeln->MueveSiguiente(mRecDatos); break;
    case 3: gclsTeln->MueveUltimo(mRecDatos); break;
    default: break;
    }
}

bool MantenimientoFrm::puedeCambiar(const QString& mensaje) const
{
    if (m_diseno.protegidasHasta < 0 || mRecDatos.Bof() || mRecDatos.Eof())
        return true;
    // The row's own key: its box may show a code cut.
    if (mRecDatos.Campo(m_diseno.clave().columna).toLongLong() > m_diseno.protegidasHasta)
        return true;
    MsgBox(mensaje, vbInformation);
    return false;
}

void MantenimientoFrm::activaBotonCombo(bool activo)
{
    if (BtnCmb)
        BtnCmb->setEnabled(activo);
}

void MantenimientoFrm::Nuevo()
{
    m_claveSinCabida = 0;
    gclsTeln->NuevoForm(this);
    // The key box may have taken the focus while the grid was being
    // disabled, before the boxes were emptied: the new key comes now.
    if (ClaveAutomatica() && TxtOb.value(0)->hasFocus())
        proponeClave();
    activaBotonCombo(true);
    if (!m_diseno.columnaHoy.isEmpty())
        if (QLineEdit* hoy = caja(m_diseno.columnaHoy))
            hoy->setText(Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")));
}

void MantenimientoFrm::Editar()
{
    // Without a row there is nothing to edit.
    if (mRecDatos.Bof() || mRecDatos.Eof() || !puedeCambiar(m_diseno.noSePuedeEditar))
        return;
    recuerdaFilaLeida();
    gclsTeln->EditarForm(this);
    activaBotonCombo(true);
}

void MantenimientoFrm::Borrar()
{
    if (mRecDatos.Bof() || mRecDatos.Eof() || !puedeCambiar(m_diseno.noSePuedeBorrar))
        return;
    gclsTeln->BorrarForm(this, *gConexion, m_diseno.tabla, mRecDatos,
                         QStringLiteral("¿Está seguro de que desea borrar este Registro?"), m_diseno.claveNumerica());
    // The last row gone: nothing is left to edit, delete or move to.
    if (mRecDatos.Bof() || mRecDatos.Eof())
        CambiaFila();
}

void MantenimientoFrm::Grabar()
{
    GrabarRegistro();
    activaBotonCombo(false);
}

void MantenimientoFrm::Anular()
{
    gclsTeln->AnularForm(this, mRecDatos);
    activaBotonCombo(false);
}

void MantenimientoFrm::recuerdaFilaLeida()
{
    m_claveLeida = mRecDatos.Campo(m_diseno.clave().columna);
    m_mostrado.clear();
    for (const QString& columna : m_diseno.soloSiTecleadas)
        if (QWidget* c = controlDeColumna(columna)) {
            m_mostrado.insert(columna, textoControl(c));
            // Typed means typed in this edit.
            if (auto* linea = qobject_cast<QLineEdit*>(c))
                linea->setModified(false);
        }
}

// The key of the row being edited, as it was read; the key box's text where
// the screen read none (a screen that keeps its own states).
QString MantenimientoFrm::claveEditada() const
{
    return m_claveLeida.isNull() ? TxtOb.value(0)->text() : m_claveLeida.toString();
}

// An edit leaves out a column of soloSiTecleadas whose control still shows
// what it showed when the edit began and was not typed into, so that what
// other work wrote meanwhile stays. A value typed, even the same one, or put
// in the box by a rule of the screen (which marks the box as typed) is stored.
void MantenimientoFrm::dejaLoSoloMostrado(RegistroMantenimiento& r) const
{
    const auto soloMostrado = [this](const ValorCampo& v) {
        if (!m_mostrado.contains(v.columna))
            return false;
        const auto* linea = qobject_cast<const QLineEdit*>(controlDeColumna(v.columna));
        return !(linea && linea->isModified()) && v.texto == m_mostrado.value(v.columna);
    };
    r.obligatorios.removeIf(soloMostrado);
    r.opcionales.removeIf(soloMostrado);
}

bool MantenimientoFrm::GrabarRegistro()
{
    // Enter saves without leaving the box: the box's own rule runs first, so
    // a wrong date or a repeated key is told as when the box is left.
    auto* enFoco = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (enFoco && m_porColumna.key(enFoco).size() && !Valida(enFoco))
        return false;
    if (ListaBuscada* lista = ListaBuscada::De(QApplication::focusWidget()); lista && !lista->Resuelve())
        return false;
    int vacio = 0;
    ArrayControles obligatorias;
    for (auto it = TxtOb.begin(); it != TxtOb.end(); ++it)
        obligatorias.insert(it.key(), it.value());
    // A new row's key is checked too: an emptied key box would store a row
    // under no key, or one the engine picks.
    const int desde = m_diseno.exigeClave || blnInsertando ? 0 : 1;
    if (TxtOb.size() > desde && HayCampoVacio(obligatorias, vacio, desde, int(TxtOb.size()) - 1)) {
        MsgBox(QStringLiteral("El campo ") + LblOb.value(vacio)->text() + m_diseno.faltanDatos, vbExclamation,
               QStringLiteral("Faltan datos"));
        TxtOb.value(vacio)->setFocus();
        return false;
    }
    if (blnModificando && m_diseno.soloInserta) {
        // Nothing on the screen can have changed: back to browsing.
        Anular();
        return true;
    }
    if (!CompruebaRegistro())
        return false;

    RegistroMantenimiento r;
    r.tabla = m_diseno.tabla;
    r.insertando = blnInsertando;
    for (const CampoMantenimiento& c : m_diseno.campos) {
        ValorCampo v{c.columna, QString(), c.tipo};
        switch (c.clase) {
        case CampoMantenimiento::Obligatorio:
        case CampoMantenimiento::Opcional: v.texto = textoCaja(c.columna); break;
        // The list shows the name chosen, or a stored one it does not hold
        // (a town or province deleted since) as it is.
        case CampoMantenimiento::Combo: v.texto = combo(c.columna)->currentText(); break;
        case CampoMantenimiento::Casilla:
            v.tipo = TipoCampo::Casilla;
            v.texto = casilla(c.columna)->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
            break;
        }
        if (c.columna == m_diseno.clave().columna)
            r.clave = v;
        else if (c.clase == CampoMantenimiento::Obligatorio)
            r.obligatorios << v;
        else
            r.opcionales << v;
    }
    // The row updated is the row read, by its key as read: a key box that
    // shows a long code cut would name another row.
    if (blnModificando)
        r.clave.texto = claveEditada();
    QStringList ademas;
    PreparaRegistro(r, ademas);
    if (blnModificando)
        dejaLoSoloMostrado(r);
    try {
        GrabaRegistro(*gConexion, r, ademas);
    } catch (const ErrorBD& e) {
        // All or nothing: the typing stays for the user to mend or cancel.
        AvisaErrorBD(e);
        return false;
    }

    TrasGrabar(r.clave);
    return true;
}

void MantenimientoFrm::TrasGrabar(const ValorCampo& clave)
{
    const bool insertado = blnInsertando;
    if (m_diseno.soloInserta) {
        RefrescaGrid();
        return;
    }
    if (insertado) {
        blnInsertando = false;
        try {
            abre(SqlMantenimiento(m_diseno.tabla, QString(),
                                  QStringLiteral("where %1 = %2").arg(clave.columna, LiteralCampo(clave, gConexion->dialecto())),
                                  QString()),
                 false);
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
    } else {
        mblnRefrescando = true;
        try {
            RefrescaGrid();
        } catch (const ErrorBD& e) {
            MuestraErrorCapturado(e);
        }
        mblnRefrescando = false;
    }
    DBGridDatos->setEnabled(true);
}

void MantenimientoFrm::BuscarRegistros()
{
    BuscarFrm dialogo(this);
    dialogo.mDBGrid = DBGridDatos;
    dialogo.mAnd = m_diseno.restriccion.isEmpty() ? QStringLiteral("where") : QStringLiteral("and");
    dialogo.exec();
    AplicaBusqueda(dialogo.mSqlFinal);
}

void MantenimientoFrm::AplicaBusqueda(const QString& sqlFinal)
{
    CursorEspera espera;
    const QString sql = sqlCarga(sqlFinal);
    try {
        abre(sql, m_diseno.limitaFilas);
    } catch (const ErrorBD& e) {
        // A condition the database refuses is reported; the list found
        // before stays, as it was.
        MuestraErrorCapturado(e);
        return;
    }
    mstrSQL = sql;
    // The rows were just read: the controller goes back to the remembered
    // row without reading them a second time.
    RecuperaMarca();
    if (mRecDatos.Bof() || mRecDatos.Eof())
        CambiaFila();
}

void MantenimientoFrm::BotonPropio(const QString&) {}

bool MantenimientoFrm::ClaveAutomatica() const { return m_diseno.claveNumerica(); }

QString MantenimientoFrm::NuevaClave()
{
    const CampoMantenimiento& clave = m_diseno.clave();
    const qint32 codigo = gclsGen2->NuevoCodigo(*gConexion, clave.columna, m_diseno.tabla);
    // A code its box cannot show whole is not proposed: stored, it would show
    // cut, and a save from the box would name another row. The user may type
    // a free one. Told once an insert: the box is entered again after the message.
    if (!CodigoCabe(codigo, clave.ancho)) {
        if (codigo != m_claveSinCabida) {
            m_claveSinCabida = codigo;
            MsgBox(SiguienteCodigoNoCabe(codigo, clave.ancho, clave.titulo)
                       + QStringLiteral(" Escriba a mano un código libre de %1 cifras como máximo.").arg(clave.ancho),
                   vbExclamation);
        }
        return QString();
    }
    return QString::number(codigo);
}

void MantenimientoFrm::proponeClave()
{
    QLineEdit* clave = TxtOb.value(0);
    clave->setText(NuevaClave());
    SeleccionaTexto(clave);
}

void MantenimientoFrm::anadeLocalidad()
{
    const auto nombre = AnadeLocalidad(InputBox(QStringLiteral("¿Nombre del elemento a añadir?"), QStringLiteral("Añadir nuevo elemento")));
    if (!nombre)
        return;
    QComboBox* lista = combo(QStringLiteral("LOCALIDAD"));
    lista->addItem(*nombre);
    lista->setCurrentIndex(lista->count() - 1);
}

bool MantenimientoFrm::Valida(QLineEdit* caja)
{
    if (caja->text().isEmpty() || !caja->isEnabled() || !caja->isVisible())
        return true;
    const QString columna = caja->property("Tag").toString();
    const auto campo = std::find_if(m_diseno.campos.begin(), m_diseno.campos.end(),
                                    [&](const CampoMantenimiento& c) { return c.columna == columna; });
    if (campo == m_diseno.campos.end())
        return true;
    // A number the column cannot hold is refused here, in the box's words,
    // rather than by the database.
    if (campo->tipo == TipoCampo::Entero && !EnteroDeColumna(caja->text())) {
        MsgBox(QStringLiteral("El campo ") + campo->titulo
                   + QStringLiteral(" debe ser un número entero entre -2.147.483.648 y 2.147.483.647."),
               vbInformation);
        return false;
    }
    if (caja == TxtOb.value(0)) {
        if (!blnInsertando)
            return true;
        if (!m_diseno.claveReservada.isEmpty() && caja->text() == m_diseno.claveReservada) {
            MsgBox(m_diseno.mensajeClaveReservada, vbInformation);
            return false;
        }
        if (gclsGen2->Busca(*gConexion, caja->text(), columna, m_diseno.tabla, m_diseno.claveNumerica())) {
            MsgBox(QStringLiteral("Ese código ya existe."), m_diseno.claveRepetidaSinIcono ? vbOKOnly : vbInformation);
            return false;
        }
        return true;
    }
    if (campo->tipo == TipoCampo::Fecha)
        return CompruebaCajaFecha(caja);
    if (campo->minusculas)
        caja->setText(caja->text().toLower());
    if (!campo->avisoRepetido.isEmpty() && (blnInsertando || campo->avisaEditando)) {
        QString otra;
        const QString clave = blnModificando ? claveEditada() : TxtOb.value(0)->text();
        if (campo->otraFila && m_diseno.claveNumerica() && EsNumerico(clave, false) && !clave.isEmpty())
            otra = m_diseno.clave().columna + QStringLiteral(" <> ") + NumeroSQL(clave);
        if (gclsGen2->Busca(*gConexion, caja->text(), columna, m_diseno.tabla, false, otra))
            MsgBox(campo->avisoRepetido, vbInformation);
    }
    return true;
}

bool MantenimientoFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (QKeyEvent* tecla = TeclaPrevia(this, objeto, evento)) {
        if (tecla->key() == Qt::Key_F1) {
            MuestraAyuda(m_diseno.paginaAyuda);
            return true;
        }
        return PulsaTecla(tecla->key(), tecla->modifiers());
    }
    if (evento->type() == QEvent::MouseButtonDblClick) {
        // A double click on a list's caption empties the list, while editing.
        const int i = Lbls.indexOf(static_cast<QLabel*>(objeto));
        if (i >= 0 && (blnInsertando || blnModificando))
            if (auto* lista = qobject_cast<QComboBox*>(Lbls[i]->buddy())) {
                lista->setCurrentIndex(-1);
                lista->clearEditText(); // also a stored name the list does not hold
            }
        return false;
    }
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (!caja || m_validando)
        return false;
    if (evento->type() == QEvent::FocusIn && caja == TxtOb.value(0) && blnInsertando && ClaveAutomatica()) {
        proponeClave();
        return false;
    }
    if (evento->type() != QEvent::FocusOut || !(blnInsertando || blnModificando))
        return false;
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
        return false;
    if (!Valida(caja))
        QTimer::singleShot(0, caja, [this, caja] {
            m_validando = true; // back in the box, not entering it afresh
            caja->setFocus();
            m_validando = false;
        });
    return false;
}

// The withdrawal date shows only for a withdrawn row; hidden, it keeps its text.
void MantenimientoFrm::muestraFechaBaja()
{
    const bool baja = casilla(QStringLiteral("BAJA"))->isChecked();
    QLineEdit* fecha = caja(QStringLiteral("FECHA_BAJA"));
    fecha->setVisible(baja);
    for (QLabel* l : findChildren<QLabel*>(QStringLiteral("LblPres")))
        if (l->buddy() == fecha)
            l->setVisible(baja);
}

void MantenimientoFrm::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::WindowStateChange) {
        QWidget* ventana = window();
        setWindowTitle(ventana->isMinimized() ? m_diseno.tabla : QStringLiteral("Mantenimiento de ") + m_diseno.tabla);
    }
    QWidget::changeEvent(evento);
}

void MantenimientoFrm::closeEvent(QCloseEvent* evento)
{
    mRecDatos.Close();
    QWidget::closeEvent(evento);
}
