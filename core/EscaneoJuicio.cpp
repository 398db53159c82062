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
        // The longest end of the run at a scanner's pace that is a code: a
        // head across a stall belongs to it, the keys before it are a person's.
        for (qsizetype k = 0; k + kCaracteresEscaneo <= m_caracteres.size(); ++k)
            if (aRitmoDeEscaner(k) && codigoDesde(k))
                return k;
        // No code in it: its pace and its place decide, the run whole.
        const QString todo = texto(0);
        if (aRitmoDeEscaner(0))
            return 0;
        // A code longer than its box no hand types there (a slow scanner into a quantity).
        if (todo.size() >= kCaracteresCodigo && m_lugar.cabe >= 0 && todo.size() > m_lugar.cabe && esCodigo(todo))
            return 0;
        if (todo.size() >= kCaracteresCodigo && soloCifras(todo) && m_lugar.sinCodigos)
            return 0;
        return std::nullopt;
    }

private:
    QString texto(qsizetype desde) const { return m_caracteres.mid(desde).join(QString()); }

    bool esCodigo(const QString& leido) const { return EsCodigoLeido(leido, m_lugar); }

    // Whether the run from character `desde` is a code that starts there.
    // A scanner's keys come at an even pace, so a code starts after a
    // person's key only where a clearly longer pause parts them (a loaded
    // desktop's stamps stray by some milliseconds either way); a check digit
    // that holds by chance on the end of an unknown code needs a pause no
    // scanner makes there.
    bool codigoDesde(qsizetype desde) const
    {
        if (desde == 0)
            return esCodigo(texto(0));
        const qint64 antes = Entre(m_momentos.at(desde - 1), m_momentos.at(desde));
        if (antes <= ritmo(desde) + kPausaEscaneoMs / 2)
            return false;
        const QString codigo = texto(desde).trimmed();
        return !codigo.isEmpty()
               && ((m_lugar.esCodigo && m_lugar.esCodigo(codigo))
                   || (antes > kPausaEscaneoMs && DigitoControlCorrecto(codigo)));
    }

    // Half the pauses from character `desde` to Enter are this long or shorter.
    qint64 ritmo(qsizetype desde) const
    {
        QList<qint64> pausas;
        for (qsizetype i = desde + 1; i < m_momentos.size(); ++i)
            pausas << Entre(m_momentos.at(i - 1), m_momentos.at(i));
        pausas << Entre(m_momentos.last(), m_intro);
        std::sort(pausas.begin(), pausas.end());
        return pausas.at(pausas.size() / 2);
    }

    // Half the pauses from character `desde` to Enter at a scanner's pace,
    // or at a slow scanner's over kCaracteresCodigo characters or more:
    // no one keeps that pace typing.
    bool aRitmoDeEscaner(qsizetype desde) const
    {
        const qsizetype teclas = m_caracteres.size() - desde;
        if (teclas < kCaracteresEscaneo)
            return false;
        const qint64 r = ritmo(desde);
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
