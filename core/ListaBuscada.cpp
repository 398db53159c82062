#include "core/ListaBuscada.h"

#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopeGuard>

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
        if (fila < 0 || fila >= m_nombres->count())
            return;
        if (m_nombres->currentIndex() == fila) {
            m_nombres->setEditText(m_nombres->itemText(fila));
            elegido(fila);
        } else {
            m_nombres->setCurrentIndex(fila);
        }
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

void ListaBuscada::busca(const QString& texto)
{
    if (texto.trimmed().isEmpty()) {
        m_sugerencias->popup()->hide();
        return;
    }
    int filas = 0;
    try {
        filas = gclsCombos->BuscaCombos(conexionAbierta(), m_codigos, m_nombres, m_origen.tabla, m_origen.campoCodigo,
                                        m_origen.campoNombre, texto, kFilas);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    if (filas > 0)
        m_sugerencias->complete();
    else
        m_sugerencias->popup()->hide();
}

void ListaBuscada::elegido(int indice)
{
    m_tecleando = false;
    m_mostrado = m_nombres->currentText();
    if (m_codigos && m_codigos->currentIndex() != indice && indice < m_codigos->count())
        m_codigos->setCurrentIndex(indice);
    if (m_caja && !m_callado)
        m_caja->setText(indice < 0 || !m_codigos ? QString() : m_codigos->itemText(indice));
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

void ListaBuscada::Resuelve()
{
    m_sugerencias->popup()->hide();
    if (!m_tecleando)
        return;
    if (m_nombres->currentText().trimmed().isEmpty()) {
        m_tecleando = false;
        m_nombres->setCurrentIndex(-1);
        m_nombres->clearEditText();
        elegido(-1);
        return;
    }
    // The items are the rows found for the text as typed, in name order:
    // a name typed whole comes first among the names it begins.
    if (m_nombres->count() == 0) {
        vuelveAlAnterior();
    } else if (m_nombres->currentIndex() == 0) {
        m_nombres->setEditText(m_nombres->itemText(0));
        elegido(0);
    } else {
        m_nombres->setCurrentIndex(0);
    }
}

bool ListaBuscada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_nombres && evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            Resuelve();
    }
    return false;
}
