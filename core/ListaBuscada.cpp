#include "core/ListaBuscada.h"

#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Mensajes.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>

#include <limits>

namespace {
const char* const kPropiedad = "listaBuscada";
}

ListaBuscada::ListaBuscada(QComboBox* nombres, Origen origen, int largo, QComboBox* codigos, QLineEdit* caja)
    : QObject(nombres), m_nombres(nombres), m_codigos(codigos), m_caja(caja), m_origen(std::move(origen))
{
    m_nombres->setProperty(kPropiedad, QVariant::fromValue(static_cast<QObject*>(this)));
    m_nombres->setEditable(true);
    m_nombres->setInsertPolicy(QComboBox::NoInsert);
    if (largo > 0)
        m_nombres->lineEdit()->setMaxLength(largo);
    // The rows found are the list's own items: the suggestions show them
    // all, as the query already chose them, the first one first. They are
    // not the box's own completer, which would write a name over what is
    // being typed, or start on a name Qt matches (accents counted) instead.
    m_nombres->setCompleter(nullptr);
    m_sugerencias = new QCompleter(m_nombres->model(), this);
    m_sugerencias->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_sugerencias->setWidget(m_nombres);
    connect(m_sugerencias, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& indice) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_sugerencias->completionModel());
        const int fila = proxy ? proxy->mapToSource(indice).row() : indice.row();
        if (fila >= 0 && fila < m_nombres->count())
            elige(fila);
    });

    connect(m_nombres->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!m_tecleando)
            m_anterior = m_mostrado;
        m_tecleando = true;
        busca(texto);
    });
    // What the box shows while the user is not typing (a row shown, a name
    // chosen) is what a typing left unresolved goes back to. A key typed is
    // told (textEdited) before the change (textChanged).
    connect(m_nombres->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (!m_tecleando)
            m_mostrado = texto;
    });
    connect(m_nombres, &QComboBox::currentIndexChanged, this, &ListaBuscada::elegido);
    m_nombres->installEventFilter(this);
}

ListaBuscada* ListaBuscada::De(const QObject* nombres)
{
    return nombres ? qobject_cast<ListaBuscada*>(nombres->property(kPropiedad).value<QObject*>()) : nullptr;
}

int ListaBuscada::buscaFilas(const QString& texto)
{
    try {
        return gclsCombos->BuscaCombos(conexionAbierta(), m_codigos, m_nombres, m_origen.tabla, m_origen.campoCodigo,
                                       m_origen.campoNombre, texto, kFilas);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return -1;
    }
}

void ListaBuscada::busca(const QString& texto)
{
    const int filas = texto.trimmed().isEmpty() ? 0 : buscaFilas(texto.trimmed());
    if (filas <= 0) {
        m_sugerencias->popup()->hide();
        return;
    }
    // The names offered are read whole, from their first letter: the list
    // is as wide as the longest of them, within the display.
    QAbstractItemView* vista = m_sugerencias->popup();
    int ancho = vista->sizeHintForColumn(0) + 2 * vista->frameWidth();
    if (filas > m_sugerencias->maxVisibleItems())
        ancho += vista->verticalScrollBar()->sizeHint().width();
    ancho = std::max(ancho, m_nombres->width());
    if (const QScreen* pantalla = m_nombres->screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width());
    m_sugerencias->complete(QRect(0, 0, ancho, m_nombres->height()));
}

void ListaBuscada::elige(int fila)
{
    if (m_nombres->currentIndex() == fila) {
        m_nombres->setEditText(m_nombres->itemText(fila));
        elegido(fila);
    } else {
        m_nombres->setCurrentIndex(fila);
    }
}

void ListaBuscada::elegido(int indice)
{
    m_tecleando = false;
    m_mostrado = m_nombres->currentText();
    if (m_codigos && m_codigos->currentIndex() != indice && indice < m_codigos->count())
        m_codigos->setCurrentIndex(indice);
    if (m_caja && !m_callado)
        m_caja->setText(indice < 0 || !m_codigos ? QString() : m_codigos->itemText(indice));
    muestraDesdeElPrincipio();
}

// A long name shows its first letters (the surname and the first name, the
// start of a trade name), not the end where the caret was left.
void ListaBuscada::muestraDesdeElPrincipio()
{
    m_nombres->lineEdit()->setCursorPosition(0);
}

bool ListaBuscada::MuestraCodigo(const QString& codigo)
{
    m_tecleando = false;
    m_sugerencias->popup()->hide();
    m_callado = true;
    const auto fin = qScopeGuard([this] { m_callado = false; });
    bool ok = false;
    const qlonglong numero = codigo.trimmed().toLongLong(&ok);
    if (!ok || numero < std::numeric_limits<qint32>::min() || numero > std::numeric_limits<qint32>::max() || !m_codigos) {
        m_nombres->setCurrentIndex(-1);
        m_nombres->clearEditText();
        return false;
    }
    try {
        gclsCombos->LlenaCombos(conexionAbierta(), m_codigos, m_nombres, m_origen.tabla, m_origen.campoCodigo,
                                m_origen.campoNombre, m_origen.campoCodigo,
                                QStringLiteral("%1 = %2").arg(m_origen.campoCodigo).arg(numero));
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
    }
    const bool hay = m_nombres->count() > 0;
    m_nombres->setCurrentIndex(hay ? 0 : -1);
    if (!hay)
        m_nombres->clearEditText();
    elegido(m_nombres->currentIndex());
    return hay;
}

void ListaBuscada::vuelveAlAnterior()
{
    if (m_caja) {
        MuestraCodigo(m_caja->text());
        return;
    }
    m_nombres->setCurrentIndex(-1);
    m_tecleando = false;
    m_nombres->setEditText(m_anterior);
}

namespace {
// Two names are the same name whatever their case and accents, as the
// look-up finds them.
QString claveNombre(const QString& nombre)
{
    QString clave = nombre.normalized(QString::NormalizationForm_D);
    clave.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return clave.toCaseFolded();
}
}

bool ListaBuscada::Resuelve()
{
    return resuelve(true);
}

bool ListaBuscada::resuelve(bool avisa)
{
    m_sugerencias->popup()->hide();
    if (!m_tecleando)
        return true;
    const QString tecleado = m_nombres->currentText();
    const QString texto = tecleado.trimmed();
    if (texto.isEmpty()) {
        m_tecleando = false;
        m_nombres->setCurrentIndex(-1);
        m_nombres->clearEditText();
        elegido(-1);
        return true;
    }
    // Blanks typed around a name are no part of it: the rows are read again
    // for the name alone.
    if (texto != tecleado) {
        m_nombres->setEditText(texto);
        if (buscaFilas(texto) < 0) {
            vuelveAlAnterior();
            return false;
        }
    }
    // The items are the rows found for the text, in name order. A name
    // typed whole is that name, even when longer ones begin with it.
    const QString clave = claveNombre(texto);
    for (int fila = 0; fila < m_nombres->count(); ++fila) {
        if (claveNombre(m_nombres->itemText(fila)) == clave) {
            elige(fila);
            return true;
        }
    }
    if (m_nombres->count() == 0) {
        vuelveAlAnterior();
        if (avisa)
            MsgBox(QStringLiteral("«%1» no está en la lista.").arg(texto), vbInformation);
        return false;
    }
    // The first name the text begins: shown, and kept only once seen.
    elige(0);
    return false;
}

bool ListaBuscada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_nombres && evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) {
            resuelve(false);
            muestraDesdeElPrincipio();
        }
    }
    return false;
}
