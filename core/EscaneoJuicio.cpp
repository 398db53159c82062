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
        // A code of the catalogue beats one told by its check digit alone.
        for (const bool deCatalogo : {true, false})
            if (const auto k = codigoMasTardio(deCatalogo))
                return k;
        // No code in it: its pace and its place decide.
        const QString todo = texto(0);
        // A code longer than its box no hand types there (a slow scanner into a quantity).
        if (todo.size() >= kCaracteresCodigo && m_lugar.cabe >= 0 && todo.size() > m_lugar.cabe
            && (codigoDesde(0, true) || codigoDesde(0, false)))
            return 0;
        if (pausa(m_caracteres.size()) > kSilencioMs)
            return std::nullopt; // Enter after a stall closes only a code
        if (const qsizetype k = ultimaParte(); aRitmoDeEscaner(k, false))
            return k;
        if (todo.size() >= kCaracteresCodigo && soloCifras(todo) && m_lugar.sinCodigos)
            return 0;
        return std::nullopt;
    }

private:
    QString texto(qsizetype desde) const { return m_caracteres.mid(desde).join(QString()); }

    // Whether the run from character `desde` is a code of the catalogue, or
    // (not `deCatalogo`) one told by its check digit.
    bool codigoDesde(qsizetype desde, bool deCatalogo) const
    {
        const QString codigo = texto(desde).trimmed();
        if (codigo.isEmpty())
            return false;
        return deCatalogo ? m_lugar.esCodigo && m_lugar.esCodigo(codigo) : DigitoControlCorrecto(codigo);
    }

    // The latest end that is a code, at a scanner's pace a stall or two
    // aside, starting at the run's first key or after a pause longer than
    // kPausaEscaneoMs and than the code's own pace by half of that (a
    // scanner may stall right after it): the keys
    // before it are a person's, and keep every digit typed. But keys that
    // came at a scanner's pace from an earlier start of such a code are no
    // person's: the code began there.
    std::optional<qsizetype> codigoMasTardio(bool deCatalogo) const
    {
        std::optional<qsizetype> codigo;
        for (qsizetype k = 0; k + kCaracteresEscaneo <= m_caracteres.size(); ++k)
            if (aRitmoDeEscaner(k, true) && (k == 0 || parteAntes(k, true)) && codigoDesde(k, deCatalogo)
                && !(codigo && seguidas(*codigo, k)))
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

    // Whether the pause before character `i` is longer than kPausaEscaneoMs
    // and than the pace after it (`conParones`: a stall or two aside) by half of that.
    bool parteAntes(qsizetype i, bool conParones) const
    {
        return pausa(i) > std::max<qint64>(kPausaEscaneoMs, ritmo(i, conParones) + kPausaEscaneoMs / 2);
    }

    // Where timing parts the run (0: nowhere): the last key after a pause
    // far out of the pace of the keys after it, when those come at a
    // scanner's pace from the very next one (a scanner's keys come evenly; a
    // loaded desktop's stamps stray by some milliseconds either way). A
    // person's key just before a scan, or a stall inside a code, parts it
    // alike: only a code tells them apart.
    qsizetype ultimaParte() const
    {
        for (qsizetype i = m_caracteres.size() - kCaracteresEscaneo; i > 0; --i)
            if (parteAntes(i, false) && pausa(i + 1) <= kPausaLentaMs && aRitmoDeEscaner(i, false))
                return i;
        return 0;
    }

    // Half the pauses from character `desde` to Enter are this long or
    // shorter; `conParones`: a stall or two left out (up to a third of the
    // pauses), as a loaded machine stretches a code.
    qint64 ritmo(qsizetype desde, bool conParones) const
    {
        QList<qint64> pausas;
        for (qsizetype i = desde + 1; i <= m_caracteres.size(); ++i)
            pausas << pausa(i);
        std::sort(pausas.begin(), pausas.end());
        if (conParones)
            pausas.resize(pausas.size() - std::min<qsizetype>(2, pausas.size() / 3));
        return pausas.at(pausas.size() / 2);
    }

    // Half the pauses from character `desde` to Enter at a scanner's pace,
    // or at a slow scanner's over kCaracteresCodigo characters or more (no
    // one keeps that pace typing).
    bool aRitmoDeEscaner(qsizetype desde, bool conParones) const
    {
        const qsizetype teclas = m_caracteres.size() - desde;
        if (teclas < kCaracteresEscaneo)
            return false;
        const qint64 r = ritmo(desde, conParones);
        return r <= kPausaEscaneoMs || (teclas >= kCaracteresCodigo && r <= kPausaLentaMs);
    }

    const QStringList& m_caracteres;
    const QList<Momento>& m_momentos;
    const Momento& m_intro;
    const LugarTramo& m_lugar;
};

} // namespace

std::optional<qsizetype> InicioEscaneo(const QStringList& caracteres, const QList<Momento>& momentos,
                                       const Momento& intro, const LugarTramo& lugar)
{
    if (caracteres.isEmpty() || caracteres.size() != momentos.size())
        return std::nullopt;
    return Tramo(caracteres, momentos, intro, lugar).inicio();
}
