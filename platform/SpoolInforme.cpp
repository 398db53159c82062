/*
 * Stores report rows as length-prefixed binary records and reads them back by offset. Anade
 * encodes a row into m_escritura, which vuelca writes to the tail of the file once a block has
 * gathered. Lee first writes whatever is still queued, then has carga bring the record into
 * m_lectura and leeValor decode it. ponValor and leeValor have to agree on each mark and on the
 * order and width of the fields after it. Abre comes before the first row.
 */
#include "SpoolInforme.h"

#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QDateTime>
#include <cstring>

namespace {

// Queued rows are written once this much has gathered; reading one after
// the other, the file is read this much at a time.
constexpr qint64 kBloque = 1 << 20;

// The byte in front of each value, which tells leeValor what follows it. Invalido and TextoNulo
// have nothing after them; Nulo has the type id.
enum Marca : quint8 { Invalido, Nulo, Largo, Entero, Doble, Texto, TextoNulo, Fecha, FechaHora, Logico, Otro };

template <typename T>
void pon(std::string& b, T v)
{
    // The machine's own byte order will do, since the same object reads the bytes back.
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void ponValor(std::string& b, const QVariant& v)
{
    if (!v.isValid()) {
        pon(b, Invalido);
        return;
    }
    const int tipo = v.typeId();
    // Tested before the switch so that the type survives: a null Int comes back as a null Int, not
    // as 0.
    if (v.isNull()) {
        pon(b, Nulo);
        pon(b, qint32(tipo));
        return;
    }
    switch (tipo) {
    case QMetaType::LongLong:
        pon(b, Largo);
        pon(b, v.toLongLong());
        return;
    case QMetaType::Int:
        pon(b, Entero);
        pon(b, qint32(v.toInt()));
        return;
    case QMetaType::Double:
        pon(b, Doble);
        pon(b, v.toDouble());
        return;
    case QMetaType::QString: {
        const QString* s = static_cast<const QString*>(v.constData());
        // In Qt 6 a variant holding a null QString is not null itself, so the string is asked. Its
        // own mark keeps it apart from an empty text.
        if (s->isNull()) {
            pon(b, TextoNulo);
            return;
        }
        pon(b, Texto);
        pon(b, qint32(s->size()));
        // Raw UTF-16 units: "año" takes 1 byte of mark, 4 of length and 6 of text.
        b.append(reinterpret_cast<const char*>(s->constData()), size_t(s->size()) * sizeof(QChar));
        return;
    }
    case QMetaType::QDate:
        pon(b, Fecha);
        pon(b, v.toDate().toJulianDay());
        return;
    case QMetaType::QDateTime: {
        const QDateTime* d = static_cast<const QDateTime*>(v.constData());
        // Day, milliseconds and spec can rebuild only local and UTC times. One with an offset or a
        // named zone, or an invalid one, leaves the switch and goes through QDataStream.
        if (d->isValid() && (d->timeSpec() == Qt::LocalTime || d->timeSpec() == Qt::UTC)) {
            pon(b, FechaHora);
            pon(b, d->date().toJulianDay());
            pon(b, qint32(d->time().msecsSinceStartOfDay()));
            pon(b, quint8(d->timeSpec()));
            return;
        }
        break;
    }
    case QMetaType::Bool:
        pon(b, Logico);
        pon(b, quint8(v.toBool()));
        return;
    default:
        break;
    }
    QByteArray otro;
    QDataStream d(&otro, QIODevice::WriteOnly);
    d << v;
    pon(b, Otro);
    pon(b, qint32(otro.size()));
    b.append(otro.constData(), size_t(otro.size()));
}

} // namespace

QString FalloArchivoInforme(const QFileDevice& archivo, bool creando)
{
    QString motivo;
    switch (archivo.error()) {
    case QFileDevice::ResourceError: motivo = QStringLiteral("no queda espacio en el disco"); break;
    case QFileDevice::PermissionsError: motivo = QStringLiteral("no hay permiso para escribir en ella"); break;
    case QFileDevice::OpenError: motivo = QStringLiteral("no existe o no se puede usar"); break;
    default: motivo = QStringLiteral("error %1 del sistema de archivos").arg(int(archivo.error())); break;
    }
    return QStringLiteral("No se pudo %1 el archivo temporal del informe en la carpeta %2: %3.")
        .arg(creando ? QStringLiteral("crear") : QStringLiteral("escribir"), QDir::toNativeSeparators(QDir::tempPath()), motivo);
}

// Reads from a row's bytes; `bien` goes false past their end.
class SpoolInforme::Lector {
public:
    Lector(const char* p, const char* fin) : m_p(p), m_fin(fin) {}
    template <typename T>
    T toma()
    {
        T v{};
        if (m_fin - m_p < qsizetype(sizeof v)) {
            bien = false;
            return v;
        }
        // Copied rather than cast, because a value can start at an unaligned address.
        std::memcpy(&v, m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }
    const char* bytes(qsizetype n)
    {
        if (n < 0 || m_fin - m_p < n) {
            bien = false;
            return nullptr;
        }
        const char* p = m_p;
        m_p += n;
        return p;
    }
    bool bien = true;

private:
    const char* m_p;
    const char* m_fin;
};

QVariant SpoolInforme::leeValor(Lector& l)
{
    UltimaFechaHora& ultima = m_ultimaFechaHora;
    switch (l.toma<quint8>()) {
    case Invalido: return QVariant();
    case Nulo: return QVariant(QMetaType(l.toma<qint32>()));
    case Largo: return QVariant(l.toma<qlonglong>());
    case Entero: return QVariant(int(l.toma<qint32>()));
    case Doble: return QVariant(l.toma<double>());
    case TextoNulo: return QVariant(QString());
    case Texto: {
        const qint32 n = l.toma<qint32>();
        const char* p = l.bytes(qsizetype(n) * qsizetype(sizeof(QChar)));
        if (!p)
            return QVariant();
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), p, size_t(n) * sizeof(QChar));
        return QVariant(std::move(s));
    }
    case Fecha: return QVariant(QDate::fromJulianDay(l.toma<qint64>()));
    case FechaHora: {
        const qint64 dia = l.toma<qint64>();
        const qint32 ms = l.toma<qint32>();
        const quint8 zona = l.toma<quint8>();
        // Stored times are never negative, so the initial ms of -1 makes the first date miss and
        // be built.
        if (dia != ultima.dia || ms != ultima.ms || zona != ultima.zona)
            ultima = {dia, ms, zona, QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(ms), Qt::TimeSpec(zona))};
        return QVariant(ultima.valor);
    }
    case Logico: return QVariant(l.toma<quint8>() != 0);
    case Otro: {
        const qint32 n = l.toma<qint32>();
        const char* p = l.bytes(n);
        if (!p)
            return QVariant();
        // No copy is made: the stream reads straight from the window, which does not change until
        // the value is out.
        QDataStream d(QByteArray::fromRawData(p, n));
        QVariant v;
        d >> v;
        l.bien = l.bien && d.status() == QDataStream::Ok;
        return v;
    }
    default:
        // An unknown mark has no known length, so nothing after it can be decoded and the whole
        // row fails.
        l.bien = false;
        return QVariant();
    }
}

bool SpoolInforme::Abre()
{
    if (!m_archivo.open()) {
        m_error = FalloArchivoInforme(m_archivo, true);
        return false;
    }
    return true;
}

bool SpoolInforme::Anade(const std::vector<QVariant>& fila)
{
    // Each row: its length in bytes, its count of values, the values.
    const size_t inicio = m_escritura.size();
    // Holds the place of the length, known only once the values are in. A row with one Int has 4
    // bytes of count, 1 of mark and 4 of number: 9 is written here, and m_tamano grows by 13.
    pon(m_escritura, quint32(0));
    pon(m_escritura, quint32(fila.size()));
    for (const QVariant& v : fila)
        ponValor(m_escritura, v);
    const quint32 largo = quint32(m_escritura.size() - inicio - sizeof(quint32));
    std::memcpy(m_escritura.data() + inicio, &largo, sizeof largo);
    m_tamano += qint64(m_escritura.size() - inicio);
    return qint64(m_escritura.size()) < kBloque || vuelca();
}

bool SpoolInforme::Termina()
{
    if (!vuelca())
        return false;
    if (!m_archivo.flush()) {
        m_error = FalloArchivoInforme(m_archivo, false);
        return false;
    }
    return true;
}

bool SpoolInforme::vuelca()
{
    if (m_escritura.empty())
        return true;
    const qint64 largo = qint64(m_escritura.size());
    // m_tamano already counts the queue, so the queue starts at m_tamano - largo: with 1,500,000
    // in all and 1,100,000 queued, at 400,000. The seek is needed because reading moves the file
    // position. After a failure the queue is kept.
    if (!m_archivo.seek(m_tamano - largo) || m_archivo.write(m_escritura.data(), largo) != largo) {
        m_error = FalloArchivoInforme(m_archivo, false);
        return false;
    }
    m_escritura.clear();
    return true;
}

// Puts [offset, offset + largo) in the window: rows read one after the other
// take a block ahead, a row read out of turn only itself.
bool SpoolInforme::carga(qint64 offset, qint64 largo)
{
    if (m_inicio >= 0 && offset >= m_inicio && offset + largo <= m_inicio + m_lectura.size())
        return true;
    // m_ultimoFin starts at 0, so the first row of the file already brings a whole block.
    const qint64 cuanto = std::max(largo, offset == m_ultimoFin ? kBloque : largo);
    if (!m_archivo.seek(offset))
        return false;
    // Cut at the end of the data: with 300 bytes left, a block ahead asks for 300.
    m_lectura.resize(qsizetype(std::min(cuanto, m_tamano - offset)));
    const qint64 leido = m_archivo.read(m_lectura.data(), m_lectura.size());
    if (leido < largo) {
        // The old window has been overwritten by now, so it must not match a later offset.
        m_inicio = -1;
        return false;
    }
    m_lectura.resize(qsizetype(leido));
    m_inicio = offset;
    return true;
}

bool SpoolInforme::Lee(qint64 offset, std::vector<QVariant>& fila, qint64& siguiente)
{
    // The order matters: bounds first, then the queue is written so that rows just added can be
    // read, then the length field is loaded.
    if (offset < 0 || offset + qint64(sizeof(quint32)) > m_tamano || !vuelca() || !carga(offset, sizeof(quint32)))
        return false;
    quint32 largo = 0;
    std::memcpy(&largo, m_lectura.constData() + (offset - m_inicio), sizeof largo);
    const qint64 total = qint64(sizeof largo) + largo;
    // The window may hold only the length, or end in the middle of the row; carga then reads again
    // from the start of the row.
    if (offset + total > m_tamano || !carga(offset, total))
        return false;
    const char* p = m_lectura.constData() + (offset - m_inicio) + sizeof largo;
    Lector l(p, p + largo);
    const quint32 n = l.toma<quint32>();
    // Each value takes at least its mark byte, so a count above the row's bytes is damage. It is
    // refused before resize can ask for that much memory.
    if (!l.bien || n > largo)
        return false;
    fila.resize(n);
    for (quint32 i = 0; i < n && l.bien; ++i)
        fila[i] = leeValor(l);
    // On this failure `fila` may be partly overwritten, but `siguiente` and m_ultimoFin keep their
    // values.
    if (!l.bien)
        return false;
    siguiente = offset + total;
    m_ultimoFin = siguiente;
    return true;
}
