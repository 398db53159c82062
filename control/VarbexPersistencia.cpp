// The control's properties in the host's storage: a binary stream or a
// property bag, one list of the persisted properties for both (intercambia).
#include "VarbexCtrl.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>
#include <optional>

// One pass over the persisted properties, in their stored order. A default
// of nullopt means the property has none: a bag without its name keeps what
// the control holds.
class Intercambio {
public:
    virtual ~Intercambio() = default;
    // The reference serves both directions: the saving passes read v, the loading passes assign
    // it. The name matters only to the bag passes, and the default only to the bag reader.
    virtual void Bool(const char* nombre, bool& v, bool defecto) = 0;
    virtual void Short(const char* nombre, short& v, std::optional<short> defecto) = 0;
    virtual void Float(const char* nombre, float& v, float defecto) = 0;
    virtual void Color(const char* nombre, quint32& v, quint32 defecto) = 0;
    virtual void Fuente(const char* nombre, QFont& v, const QFont& defecto) = 0;
};

namespace {

// The high 16 bits are the major number, the only part a load compares, and the low 16 bits the
// minor one.
constexpr quint32 kVersion = 0x00010000; // 1.0

QFont fuentePorDefecto()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    f.setWeight(QFont::Bold);
    return f;
}

// Both the writer and the reader go through here before their first value, so the two sides agree
// on the layout. QDataStream would otherwise use big-endian order and write a float as 8 bytes;
// here it takes 4.
QDataStream& flujo(QDataStream& s)
{
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    return s;
}

// Values are written without names, so each one's position in the stream is its only identity.
class GuardaEnFlujo : public Intercambio {
public:
    explicit GuardaEnFlujo(QDataStream& s) : m_s(s) {}
    void Bool(const char*, bool& v, bool) override { m_s << quint8(v ? 1 : 0); }
    void Short(const char*, short& v, std::optional<short>) override { m_s << qint16(v); }
    void Float(const char*, float& v, float) override { m_s << v; }
    void Color(const char*, quint32& v, quint32) override { m_s << v; }
    void Fuente(const char*, QFont& v, const QFont&) override { m_s << v.toString(); }
private:
    QDataStream& m_s;
};

// Each read goes to a local first and reaches the property only if the stream is still good, so a
// failed read leaves the property as it was.
class LeeDeFlujo : public Intercambio {
public:
    explicit LeeDeFlujo(QDataStream& s) : m_s(s) {}
    void Bool(const char*, bool& v, bool) override { quint8 b = 0; m_s >> b; if (ok()) v = b != 0; }
    void Short(const char*, short& v, std::optional<short>) override { qint16 n = 0; m_s >> n; if (ok()) v = n; }
    void Float(const char*, float& v, float) override { float f = 0; m_s >> f; if (ok()) v = f; }
    void Color(const char*, quint32& v, quint32) override { quint32 c = 0; m_s >> c; if (ok()) v = c; }
    void Fuente(const char*, QFont& v, const QFont&) override
    {
        QString texto;
        m_s >> texto;
        QFont f;
        // A text that arrives whole but is no font description keeps the present font and does not
        // fail the load.
        if (ok() && f.fromString(texto))
            v = f;
    }
    // QDataStream keeps its first error until it is reset, so one check after the whole pass
    // covers every read in it.
    bool ok() const { return m_s.status() == QDataStream::Ok; }
private:
    QDataStream& m_s;
};

// Shorts are widened to int and floats to double, both exact, so LeeDeBolsa gets the same values
// back from this bag.
class GuardaEnBolsa : public Intercambio {
public:
    explicit GuardaEnBolsa(QVariantMap& b) : m_b(b) {}
    void Bool(const char* n, bool& v, bool) override { m_b.insert(QLatin1String(n), v); }
    void Short(const char* n, short& v, std::optional<short>) override { m_b.insert(QLatin1String(n), int(v)); }
    void Float(const char* n, float& v, float) override { m_b.insert(QLatin1String(n), double(v)); }
    void Color(const char* n, quint32& v, quint32) override { m_b.insert(QLatin1String(n), uint(v)); }
    void Fuente(const char* n, QFont& v, const QFont&) override { m_b.insert(QLatin1String(n), v.toString()); }
private:
    QVariantMap& m_b;
};

// Values of a settings file come back as text: each is read as its type.
class LeeDeBolsa : public Intercambio {
public:
    explicit LeeDeBolsa(const QVariantMap& b) : m_b(b) {}
    void Bool(const char* n, bool& v, bool d) override { v = valor(n) ? valor(n)->toBool() : d; }
    void Short(const char* n, short& v, std::optional<short> d) override
    {
        // A name that is present wins over the default even when its text is no number: toInt then
        // gives 0.
        if (const QVariant* x = valor(n))
            v = short(x->toInt());
        else if (d)
            v = *d;
    }
    void Float(const char* n, float& v, float d) override { v = valor(n) ? valor(n)->toFloat() : d; }
    void Color(const char* n, quint32& v, quint32 d) override { v = valor(n) ? quint32(valor(n)->toUInt()) : d; }
    void Fuente(const char* n, QFont& v, const QFont& d) override
    {
        QFont f;
        // A missing font and an unreadable one both end in the default, unlike in LeeDeFlujo,
        // which keeps the present font.
        v = valor(n) && f.fromString(valor(n)->toString()) ? f : d;
    }
private:
    // Null when the bag lacks the name. The pointer leads into the bag itself, so it holds only
    // while the bag is unchanged.
    const QVariant* valor(const char* n) const
    {
        const auto i = m_b.constFind(QLatin1String(n));
        return i == m_b.constEnd() ? nullptr : &*i;
    }
    const QVariantMap& m_b;
};

} // namespace

// The order of these calls is the stream's layout: inserting, removing or moving one shifts every
// value after it for streams already stored. The names are the bag's keys and differ from some
// property names, as "LiftText" for TextGap. Members are passed directly, so no setter runs.
void CVarbexCtrl::intercambia(Intercambio& px)
{
    px.Bool("ShowText", m_showText, true);
    px.Short("BorderSize", m_borderSize, 0);
    px.Short("CodeType", m_codeType, 8);
    px.Short("Characters", m_required, std::nullopt);
    px.Float("ImageWidth", m_imageWidth, 20);
    px.Float("ImageHeight", m_imageHeight, 10);
    px.Short("Parity", m_parity, std::nullopt);
    px.Short("ErrorCode", m_errorCode, std::nullopt);
    px.Short("LineReduce", m_lineReduce, 0);
    px.Bool("AutoParity", m_autoParity, false);
    px.Short("Orientation", m_orientation, 0);
    px.Bool("ShowCheck", m_showCheckDigit, false);
    px.Bool("NominalSize", m_nominalSize, true);
    px.Bool("LightMargins", m_lightMargins, true);
    px.Bool("Extra1", m_extra1, false);
    px.Bool("Extra2", m_extra2, false);
    px.Short("LiftText", m_textGap, 0);
    px.Bool("Transparent", m_transparent, false);
    px.Bool("Bearers", m_bearers, true);
    px.Color("BackColor", m_backColor, 0xFFFFFF);
    px.Color("ForeColor", m_foreColor, 0);
    px.Fuente("CodeFont", m_codeFont, fuentePorDefecto());
    px.Short("Xunit", m_xunit, 0);
    px.Short("BarRatio", m_barRatio, 0);
}

void CVarbexCtrl::Restablece()
{
    // Parity, ErrorCode, Pattern, CodeName, CharSpacing and Caption keep what
    // the construction gave them; the rest takes a new control's values.
    const QVariantMap vacia;
    // With an empty bag every lookup misses, so each property takes its default, and those with
    // nullopt are left alone.
    LeeDeBolsa px(vacia);
    intercambia(px);
}

QByteArray CVarbexCtrl::GuardaFlujo()
{
    QByteArray datos;
    QDataStream s(&datos, QIODevice::WriteOnly);
    flujo(s) << kVersion;
    // The platform's block: the extent and the stock properties.
    s << qint32(width()) << qint32(height()) << quint8(isEnabled() ? 1 : 0);
    GuardaEnFlujo px(s);
    intercambia(px);
    m_modificado = false;
    return datos;
}

bool CVarbexCtrl::CargaFlujo(const QByteArray& datos)
{
    QDataStream s(datos);
    quint32 version = 0;
    flujo(s) >> version;
    // Only the major number must match: 0x00010003 would load, 0x00020000 is refused before
    // anything changes.
    if (s.status() != QDataStream::Ok || (version >> 16) != (kVersion >> 16))
        return false;
    qint32 ancho = 0, alto = 0;
    quint8 activo = 1;
    s >> ancho >> alto >> activo;
    if (s.status() != QDataStream::Ok)
        return false;
    // A stream cut short loads nothing: the values it held are put back,
    // so that the control is never left half loaded.
    QVariantMap antes;
    // Filled through intercambia and not GuardaBolsa, which would also clear the modified mark.
    GuardaEnBolsa copia(antes);
    intercambia(copia);
    LeeDeFlujo px(s);
    intercambia(px);
    if (!px.ok()) {
        // The copy holds every persisted name, so this pass puts back the earlier values and not
        // the defaults.
        LeeDeBolsa vuelta(antes);
        intercambia(vuelta);
        return false;
    }
    // The extent and enabled state are applied only after all properties were read, so a refused
    // stream leaves them untouched too. An extent with a zero or negative side keeps the present
    // size.
    if (ancho > 0 && alto > 0)
        resize(ancho, alto);
    setEnabled(activo != 0);
    return true;
}

QVariantMap CVarbexCtrl::GuardaBolsa()
{
    QVariantMap bolsa;
    GuardaEnBolsa px(bolsa);
    intercambia(px);
    m_modificado = false;
    return bolsa;
}

// A name absent from the bag resets its property to the default, or leaves it as it is where there
// is none; unknown names are ignored.
void CVarbexCtrl::CargaBolsa(const QVariantMap& bolsa)
{
    LeeDeBolsa px(bolsa);
    intercambia(px);
}

void CVarbexCtrl::GuardaBolsaAjustes(QObject* ajustes)
{
    // An object that is not a QSettings is ignored silently, and the modified mark then stays as
    // it was.
    auto* a = qobject_cast<QSettings*>(ajustes);
    if (!a)
        return;
    const QVariantMap bolsa = GuardaBolsa();
    for (auto i = bolsa.constBegin(); i != bolsa.constEnd(); ++i)
        a->setValue(i.key(), i.value());
}

void CVarbexCtrl::CargaBolsaAjustes(QObject* ajustes)
{
    auto* a = qobject_cast<QSettings*>(ajustes);
    if (!a)
        return;
    QVariantMap bolsa;
    // childKeys gives only the keys directly in the current group, not those of its subgroups.
    for (const QString& clave : a->childKeys())
        bolsa.insert(clave, a->value(clave));
    CargaBolsa(bolsa);
}
