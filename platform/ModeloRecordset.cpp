#include "ModeloRecordset.h"
#include "CuentaAparte.h"
#include "Regional.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {
// Lives inside the recordset's notice: when the recordset goes (a screen's
// recordset is destroyed before the screen's child widgets), so does the
// witness, and the model lets the recordset go.
struct Testigo {
    QPointer<ModeloRecordset> modelo;
    std::function<void()> alIrse;
    ~Testigo()
    {
        if (modelo && alIrse)
            alIrse();
    }
};
}

ModeloRecordset::ModeloRecordset(Recordset* recordset, QObject* parent)
    : QAbstractTableModel(parent), m_rs(recordset)
{
    m_filas = m_rs->FilasConocidas();
    m_columnas = m_rs->FieldCount();
    auto testigo = std::make_shared<Testigo>();
    testigo->modelo = this;
    testigo->alIrse = [this] { sueltaRecordset(); };
    m_rs->AlCambiar = [testigo](bool filasNuevas) {
        if (testigo->modelo)
            testigo->modelo->alCambiarRecordset(filasNuevas);
    };
    // The count may come in the middle of a read (a cell being painted):
    // the grid takes it after.
    QPointer<ModeloRecordset> yo(this);
    m_rs->AlContar = [yo] {
        if (yo)
            QMetaObject::invokeMethod(yo.data(), &ModeloRecordset::alContar, Qt::QueuedConnection);
    };
    m_rs->AlDesplazar = [yo](int desde, int filas) {
        if (yo)
            yo->m_desplazamientos.emplace_back(desde, filas);
    };
    cuentaLuego();
}

// The first page is shown before the rows are counted: the count is taken
// on a connection of its own in a worker thread, and the recordset takes it
// if it still stands at the same open. Where no other connection can count
// the same rows (a transaction in course), it is taken here once the events
// waiting (the grid's painting) are done.
void ModeloRecordset::cuentaLuego()
{
    if (m_cuentaVigente)
        *m_cuentaVigente = false;
    m_cuentaVigente.reset();
    if (!m_rs || !m_rs->IsOpen() || m_rs->CuentaConocida())
        return;
    const Recordset::CuentaPendiente cuenta = m_rs->PorContar();
    const quint64 apertura = cuenta.apertura;
    auto vigente = std::make_shared<std::atomic<bool>>(true);
    if (!cuenta.sql.isEmpty() && CuentaAparte(cuenta.origen, cuenta.sql, this, [this, apertura](int total) {
            if (m_rs)
                m_rs->TomaCuenta(apertura, total);
        }, vigente)) {
        m_cuentaVigente = std::move(vigente);
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (!m_rs || !m_rs->IsOpen() || m_rs->CuentaConocida())
            return;
        try {
            m_rs->RecordCount();
        } catch (const ErrorBD&) {
            // The grid goes on with the rows it has seen; a move asks again.
        }
    });
}

void ModeloRecordset::alContar()
{
    if (!m_rs)
        return;
    const bool aLaVista = actualALaVista();
    const int filas = m_rs->FilasConocidas();
    if (filas != m_filas) {
        // Rows told of or taken away at the end are no move of the user's:
        // a grid's row among those taken away goes to another row with
        // neither the rows shown nor the recordset following it (the
        // recordset's row is followed below).
        const QScopedValueRollback quieto(m_sincronizando, true);
        const bool desplaza = m_grid && m_grid->hasAutoScroll();
        if (m_grid)
            m_grid->setAutoScroll(false);
        if (filas > m_filas) {
            beginInsertRows(QModelIndex(), m_filas, filas - 1);
            m_filas = filas;
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), filas, m_filas - 1);
            m_filas = filas;
            endRemoveRows();
        }
        if (m_grid)
            m_grid->setAutoScroll(desplaza);
    }
    // Rows read may have shown the places of rows held to be wrong (other
    // tills stored or deleted rows): what the grid shows moves with the
    // rows it showed, the rows shown are read again, and the grid's row
    // follows the current row to its place, brought into view only when it
    // was in view (the bar may have taken the user away from it).
    sigueDesplazamientos();
    if (m_filas > 0 && m_columnas > 0)
        emit dataChanged(index(0, 0), index(m_filas - 1, m_columnas - 1));
    sigueRecordset(aLaVista);
    diceSiOtraFila();
    if (m_rs->CuentaConocida())
        emit CuentaLlegada();
}

QString ModeloRecordset::TextoRegistro(const Recordset& rs)
{
    // A row read from the end before the count: its place comes with it.
    return QStringLiteral(" Registro: %1 de %2")
        .arg(rs.PosicionConocida() ? QString::number(rs.AbsolutePosition()) : QStringLiteral("…"))
        .arg(rs.CuentaConocida() ? QString::number(rs.RecordCount()) : QStringLiteral("…"));
}

void ModeloRecordset::MuestraRegistro(QLabel* etiqueta)
{
    if (!m_rs)
        return;
    etiqueta->setText(TextoRegistro(*m_rs));
    // Set again as the count lands, and as rows read change it (rows other
    // tills stored after the last), only while it still shows this row's
    // place.
    if (m_etiqueta != etiqueta) {
        m_etiqueta = etiqueta;
        connect(this, &ModeloRecordset::CuentaLlegada, etiqueta, [this, etiqueta] {
            if (m_rs && m_etiqueta == etiqueta && etiqueta->text() == m_textoEtiqueta) {
                m_textoEtiqueta = TextoRegistro(*m_rs);
                etiqueta->setText(m_textoEtiqueta);
            }
        });
    }
    m_textoEtiqueta = etiqueta->text();
}

// The recordset may already be gone; nothing of it is touched here.
ModeloRecordset::~ModeloRecordset()
{
    if (m_cuentaVigente)
        *m_cuentaVigente = false;
}

void ModeloRecordset::sueltaRecordset()
{
    beginResetModel();
    m_rs = nullptr;
    m_filas = m_columnas = 0;
    endResetModel();
}

void ModeloRecordset::EnlazaGrid(QTableView* grid)
{
    m_grid = grid;
    grid->setModel(this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ModeloRecordset::alCambiarFilaGrid,
            Qt::UniqueConnection);
    connect(grid, &QAbstractItemView::clicked, this, &ModeloRecordset::alPulsarFila, Qt::UniqueConnection);
    sigueRecordset();
}

int ModeloRecordset::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_filas; }
int ModeloRecordset::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columnas; }

QVariant ModeloRecordset::data(const QModelIndex& index, int role) const
{
    if (!m_rs || !index.isValid() || index.row() >= m_filas || index.column() >= m_columnas || index.row() >= m_rs->FilasConocidas())
        return {};
    // A row not held is read here; a failed read shows an empty cell rather
    // than letting the error run through the grid's painting.
    QVariant valor;
    try {
        valor = m_rs->Fila(index.row())[size_t(index.column())];
    } catch (const ErrorBD&) {
        return {};
    }
    if (role == Qt::DisplayRole)
        return TextoValor(valor);
    if (role == Qt::EditRole)
        return valor;
    return {};
}

QVariant ModeloRecordset::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The field's own name, whatever caption the screen gave the column: grids
    // align a column by it.
    if (orientation == Qt::Horizontal && role == Qt::UserRole)
        return m_rs && section < m_rs->Campos().size() ? QVariant(m_rs->Campos().at(section)) : QVariant();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (m_titulos.contains(section))
        return m_titulos.value(section);
    return m_rs && section < m_rs->Campos().size() ? QVariant(m_rs->Campos().at(section)) : QVariant();
}

bool ModeloRecordset::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titulos.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString ModeloRecordset::TextoValor(const QVariant& valor)
{
    return TextoValor(valor, Regional::SeparadorDecimal());
}

QString ModeloRecordset::TextoValor(const QVariant& valor, QChar separadorDecimal)
{
    if (valor.isNull())
        return QString();
    // The short-date format lives in the settings file: it is read for the
    // cells that hold a date only, not for every cell a grid paints.
    const auto momento = [](const QDate& fecha, const QTime& hora) {
        const QString dia = fecha.toString(Regional::FormatoFechaCorta());
        return hora == QTime(0, 0) || !hora.isValid() ? dia : dia + hora.toString(QStringLiteral(" HH:mm:ss"));
    };
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return momento(valor.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: {
        const QDateTime m = valor.toDateTime();
        return momento(m.date(), m.time());
    }
    case QMetaType::QString: {
        // SQLite keeps dates as ISO text.
        static const QRegularExpression iso(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[ T](\\d{2}:\\d{2}(?::\\d{2})?))?$"));
        const QString texto = valor.toString();
        const auto m = iso.match(texto);
        if (!m.hasMatch())
            return texto;
        const QDate fecha = QDate::fromString(m.captured(1), Qt::ISODate);
        if (!fecha.isValid())
            return texto;
        const QTime hora = m.captured(2).isEmpty() ? QTime(0, 0) : QTime::fromString(m.captured(2), m.captured(2).size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        return momento(fecha, hora);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Up to 15 significant digits, never in exponent form.
        QString t = QString::number(valor.toDouble(), 'g', 15);
        if (t.contains(QLatin1Char('e'))) {
            t = QString::number(valor.toDouble(), 'f', 15);
            t.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        }
        return t.replace(QLatin1Char('.'), separadorDecimal);
    }
    default:
        return valor.toString();
    }
}

void ModeloRecordset::alCambiarRecordset(bool filasNuevas)
{
    if (!m_rs)
        return;
    if (filasNuevas) {
        beginResetModel();
        m_desplazamientos.clear();
        m_filas = m_rs->FilasConocidas();
        m_columnas = m_rs->FieldCount();
        endResetModel();
        cuentaLuego();
    } else if (m_rs->FilasConocidas() != m_filas) {
        // Counted by the move itself (to the last row): the grid must hold
        // the row before it goes there.
        alContar();
    }
    sigueRecordset();
}

// The grid goes to the recordset's row; at BOF or EOF it stays where it is.
// Unless `mostrar`, the rows shown stay where they are.
void ModeloRecordset::sigueRecordset(bool mostrar)
{
    if (!m_rs || !m_grid || m_sincronizando || m_rs->Bof() || m_rs->Eof())
        return;
    const int fila = m_rs->AbsolutePosition() - 1;
    QItemSelectionModel* seleccion = m_grid->selectionModel();
    if (!seleccion || seleccion->currentIndex().row() == fila)
        return;
    const int columna = std::max(0, seleccion->currentIndex().column());
    const bool desplaza = m_grid->hasAutoScroll();
    m_grid->setAutoScroll(desplaza && mostrar);
    seleccion->setCurrentIndex(index(fila, columna), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->setAutoScroll(desplaza);
}

bool ModeloRecordset::actualALaVista() const
{
    if (!m_grid)
        return false;
    const QModelIndex actual = m_grid->currentIndex();
    return actual.isValid() && m_grid->viewport()->rect().intersects(m_grid->visualRect(actual));
}

// Rows held from a place on moved (rows stored or deleted before them since
// they were read): a grid whose first row shown is among them moves by as
// many rows, so that the rows it showed stay on screen and no row between
// is passed over (a page up lands on the rows just above those it showed,
// a page taken with the bar likewise).
void ModeloRecordset::sigueDesplazamientos()
{
    const auto desplazamientos = std::exchange(m_desplazamientos, {});
    if (!m_grid || desplazamientos.empty() || m_filas == 0)
        return;
    // A bar the mouse holds shows where its thumb is: the rows there are
    // being read for the first time, and moving it would take the user past
    // rows never shown (off the top of the list).
    if (m_grid->verticalScrollBar()->isSliderDown())
        return;
    // The rows just told of in the grid's scroll range first: a place
    // beyond a stale range would be cut to it.
    m_grid->doItemsLayout();
    QScrollBar* barra = m_grid->verticalScrollBar();
    const QHeaderView* filas = m_grid->verticalHeader();
    for (const auto& [desde, cuantas] : desplazamientos) {
        const int arriba = m_grid->rowAt(0);
        if (arriba < 0 || arriba < desde)
            continue;
        const int destino = std::clamp(arriba + cuantas, 0, m_filas - 1);
        barra->setValue(barra->value()
                        + (m_grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                               ? destino - arriba
                               : filas->sectionPosition(destino) - filas->sectionPosition(arriba)));
    }
}

void ModeloRecordset::alCambiarFilaGrid(const QModelIndex& actual, const QModelIndex&)
{
    if (!actual.isValid() || !m_rs || m_sincronizando)
        return;
    if (m_rs->AbsolutePosition() - 1 != actual.row() || m_rs->Bof() || m_rs->Eof()) {
        m_sincronizando = true;
        m_rs->Move(actual.row());
        m_sincronizando = false;
    }
    diceFila();
}

void ModeloRecordset::diceFila()
{
    m_marcaDicha.clear();
    if (m_rs && m_rs->MarcaPorClave() && !m_rs->Bof() && !m_rs->Eof()) {
        try {
            m_marcaDicha = m_rs->Bookmark();
        } catch (const ErrorBD&) {
        }
    }
    emit FilaCambiada();
}

// The grid's row holds another record than the one last told (the one there
// was deleted by another till, and the row now in its place is the current
// one): it is told, so that what the screen shows is the row highlighted.
void ModeloRecordset::diceSiOtraFila()
{
    if (!m_rs || !m_grid || !m_rs->MarcaPorClave() || m_rs->Bof() || m_rs->Eof()
        || m_grid->currentIndex().row() != m_rs->AbsolutePosition() - 1)
        return;
    try {
        if (m_rs->Bookmark() == m_marcaDicha)
            return;
    } catch (const ErrorBD&) {
        return;
    }
    diceFila();
}

// A click on the grid's own row sends no row change: the row is told when
// it is not the one told last.
void ModeloRecordset::alPulsarFila(const QModelIndex& fila)
{
    if (m_grid && fila.row() == m_grid->currentIndex().row())
        diceSiOtraFila();
}
