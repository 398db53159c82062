#include "core/EscaneoJuicio.h"

#include "core/DigitoControl.h"
#include "core/Escaneo.h"

#include <algorithm>

qint64 Entre(const Momento& a, const Momento& b)
{
    if (a.marca != 0 && b.marca != 0)
        return qint64(quint32(b.marca - a.marca));
    return b.reloj - a.reloj;
}

namespace {

bool soloCifras(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

class Tramo {
public:
    Tramo(const QStringList& caracteres, const QList<Momento>& momentos, const Momento& intro, const LugarTramo& lugar)
        : m_caracteres(caracteres), m_momentos(momentos), m_intro(intro), m_lugar(lugar)
    {
    }

    std::optional<qsizetype> inicio() const
    {
        if (pausa(m_caracteres.size()) > kParonMaximoMs)
            return std::nullopt; // an Enter of its own
        // Where the run may start: at its first key, or where its timing parts it.
        const QList<qsizetype> inicios = partes();
        // A code of the catalogue beats one told by its check digit alone.
        for (const bool deCatalogo : {true, false})
            if (const auto k = codigoMasTardio(inicios, deCatalogo))
                return k;
        // No code in it: its pace and its place decide.
        const QString todo = texto(0);
        // A code longer than its box no hand types there (a slow scanner into a quantity).
        if (todo.size() >= kCaracteresCodigo && m_lugar.cabe >= 0 && todo.size() > m_lugar.cabe && esCodigo(todo))
            return 0;
        if (pausa(m_caracteres.size()) > kSilencioMs)
            return std::nullopt; // Enter after a stall closes only a code
        if (aRitmoDeEscaner(inicios.last(), false))
            return inicios.last();
        if (todo.size() >= kCaracteresCodigo && soloCifras(todo) && m_lugar.sinCodigos)
            return 0;
        return std::nullopt;
    }

private:
    QString texto(qsizetype desde) const { return m_caracteres.mid(desde).join(QString()); }

    bool esCodigo(const QString& leido) const { return EsCodigoLeido(leido, m_lugar); }

    // Whether the run from character `desde` is a code of the catalogue, or
    // (not `deCatalogo`) one told by its check digit.
    bool codigoDesde(qsizetype desde, bool deCatalogo) const
    {
        const QString codigo = texto(desde).trimmed();
        if (codigo.isEmpty())
            return false;
        return deCatalogo ? m_lugar.esCodigo && m_lugar.esCodigo(codigo) : DigitoControlCorrecto(codigo);
    }

    // Of the starts whose end is a code at a scanner's pace, the latest:
    // the keys before it are a person's, and keep every digit typed. But
    // keys that came at a scanner's pace from an earlier such start are no
    // person's: the code began there.
    std::optional<qsizetype> codigoMasTardio(const QList<qsizetype>& inicios, bool deCatalogo) const
    {
        std::optional<qsizetype> codigo;
        for (qsizetype k : inicios)
            if (aRitmoDeEscaner(k, true) && codigoDesde(k, deCatalogo) && !(codigo && seguidas(*codigo, k)))
                codigo = k;
        return codigo;
    }

    // Whether the keys from `desde` to before `hasta`, two or more, came at a scanner's pace.
    bool seguidas(qsizetype desde, qsizetype hasta) const
    {
        if (hasta - desde < 2)
            return false;
        for (qsizetype i = desde + 1; i < hasta; ++i)
            if (pausa(i) > kPausaLentaMs)
                return false;
        return true;
    }

    // The pause before character `i`; at the run's size, before Enter.
    qint64 pausa(qsizetype i) const
    {
        return Entre(m_momentos.at(i - 1), i < m_momentos.size() ? m_momentos.at(i) : m_intro);
    }

    // The run's first key, and each key after a pause far out of the pace
    // of the keys after it, when those come at a scanner's pace from the
    // very next one (a scanner's keys come evenly; a loaded desktop's stamps
    // stray by some milliseconds either way). A person's key just before a
    // scan, or a stall inside a code, parts it alike: what is typed then
    // tells them apart.
    QList<qsizetype> partes() const
    {
        QList<qsizetype> inicios{0};
        for (qsizetype i = 1; i + kCaracteresEscaneo <= m_caracteres.size(); ++i) {
            const qint64 antes = pausa(i);
            if (antes > kPausaEscaneoMs && antes > ritmo(i, 0) + kPausaEscaneoMs / 2 && pausa(i + 1) <= kPausaLentaMs
                && aRitmoDeEscaner(i, false))
                inicios << i;
        }
        return inicios;
    }

    // Half the pauses from character `desde` to Enter are this long or
    // shorter, the `aparte` longest left out.
    qint64 ritmo(qsizetype desde, qsizetype aparte) const
    {
        QList<qint64> pausas;
        for (qsizetype i = desde + 1; i <= m_caracteres.size(); ++i)
            pausas << pausa(i);
        std::sort(pausas.begin(), pausas.end());
        pausas.resize(pausas.size() - aparte);
        return pausas.at(pausas.size() / 2);
    }

    // Half the pauses from character `desde` to Enter at a scanner's pace,
    // or at a slow scanner's over kCaracteresCodigo characters or more (no
    // one keeps that pace typing); `conParones`: a stall or two aside (up
    // to a third of the pauses), as a loaded machine stretches a code.
    bool aRitmoDeEscaner(qsizetype desde, bool conParones) const
    {
        const qsizetype teclas = m_caracteres.size() - desde;
        if (teclas < kCaracteresEscaneo)
            return false;
        const qint64 r = ritmo(desde, conParones ? std::min<qsizetype>(2, teclas / 3) : 0);
        return r <= kPausaEscaneoMs || (teclas >= kCaracteresCodigo && r <= kPausaLentaMs);
    }

    const QStringList& m_caracteres;
    const QList<Momento>& m_momentos;
    const Momento& m_intro;
    const LugarTramo& m_lugar;
};

} // namespace

bool EsCodigoLeido(const QString& leido, const LugarTramo& lugar)
{
    const QString codigo = leido.trimmed(); // blanks a scanner adds are no part of it
    return !codigo.isEmpty() && (DigitoControlCorrecto(codigo) || (lugar.esCodigo && lugar.esCodigo(codigo)));
}

std::optional<qsizetype> InicioEscaneo(const QStringList& caracteres, const QList<Momento>& momentos,
                                       const Momento& intro, const LugarTramo& lugar)
{
    if (caracteres.isEmpty() || caracteres.size() != momentos.size())
        return std::nullopt;
    return Tramo(caracteres, momentos, intro, lugar).inicio();
}
