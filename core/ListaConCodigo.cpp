/*
 * Keeps a code box, a list of codes and a list of names on the same row. The two lists are matched
 * by position, so their indexes must move together. Choosing a name goes through the handler made
 * in Conecta; a typed or default code is first looked up where the names belong to a ListaBuscada,
 * then sought as exact text among the codes.
 */
#include "core/ListaConCodigo.h"

#include "core/ListaBuscada.h"
#include "platform/Mensajes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

QComboBox* CreaListaDeCodigo(const char* nombre, bool visible)
{
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(nombre));
    if (visible)
        c->setStyleSheet(QStringLiteral("QComboBox { background-color: #FFFFE6; }"));
    else
        c->hide();
    return c;
}

ListaConCodigo::ListaConCodigo(QLineEdit* caja, QComboBox* codigos, QComboBox* nombres)
    : m_caja(caja), m_codigos(codigos), m_nombres(nombres)
{
}

// The handler holds this object's address, so the object must stay in place while contexto lives.
void ListaConCodigo::Conecta(QObject* contexto)
{
    QObject::connect(m_nombres, &QComboBox::currentIndexChanged, contexto, [this](int posicion) {
        m_codigos->setCurrentIndex(posicion);
        m_caja->setText(posicion < 0 ? QString() : m_codigos->itemText(posicion));
    });
}

// Over a look-up the lists hold only the rows found: a code is looked up
// before it is sought in them.
static void BuscaCodigo(QComboBox* nombres, const QString& codigo)
{
    if (ListaBuscada* lista = ListaBuscada::De(nombres))
        lista->MuestraCodigo(codigo);
}

void ListaConCodigo::PonDefecto(const QString& codigo)
{
    BuscaCodigo(m_nombres, codigo);
    const int posicion = m_codigos->findText(codigo, Qt::MatchExactly);
    m_codigos->setCurrentIndex(posicion);
    {
        // Silenced so that an unknown code, index -1, does not run the handlers of a name chosen.
        const QSignalBlocker quieto(m_nombres);
        m_nombres->setCurrentIndex(posicion);
    }
    m_caja->setText(codigo);
}

bool ListaConCodigo::Valida()
{
    if (m_caja->text().isEmpty()) {
        // Both lists are set by hand, as a names list already at -1 emits no signal.
        m_nombres->setCurrentIndex(-1);
        m_codigos->setCurrentIndex(-1);
        return true;
    }
    BuscaCodigo(m_nombres, m_caja->text());
    const int posicion = m_codigos->findText(m_caja->text(), Qt::MatchExactly);
    if (posicion >= 0) {
        m_nombres->setCurrentIndex(posicion);
        m_codigos->setCurrentIndex(posicion);
        return true;
    }
    MsgBox(QStringLiteral("No se encontró el código."), vbInformation);
    m_nombres->setCurrentIndex(-1);
    m_codigos->setCurrentIndex(-1);
    m_caja->clear();
    return false;
}

// With entry 12 chosen and 13 typed but not yet checked, this is false.
bool ListaConCodigo::Elegido() const
{
    return m_codigos->currentIndex() >= 0 && m_codigos->currentText() == m_caja->text();
}

QString ListaConCodigo::Codigo() const
{
    return m_codigos->currentIndex() >= 0 ? m_codigos->currentText() : QString();
}
