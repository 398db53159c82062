/*
 * Keeps the barcode control's properties and has the engine draw from them. PreparaParametros
 * turns the properties into the engine's parameters and rectangle; the picture, bitmap and file
 * routes each start there and stop if it returns non-zero. The picture route also stores the drawn
 * size, which cajaDibujada reads, so painting, picture and CopyImage must build the picture before
 * asking for the box. Lee, Escribe and Llama reach properties and methods by number or name
 * through Qt's meta-object.
 */
#include "VarbexCtrl.h"
#include "AcercaDeVarbex.h"
#include "Nopzir.h"
#include "PaginasVarbex.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

struct Dispid {
    int id;
    const char* nombre;
};

// The dispatch interface: properties and methods by their fixed numbers.
const Dispid kDispids[] = {
    {1, "BorderSize"}, {2, "CodeType"}, {3, "LineReduce"}, {4, "Orientation"}, {5, "Parity"}, {6, "Pattern"},
    {7, "Required"}, {8, "TextGap"}, {9, "ErrorCode"}, {10, "AutoParity"}, {11, "NominalSize"}, {12, "LightMargins"},
    {13, "Bearers"}, {14, "Transparent"}, {15, "CharSpacing"}, {16, "CodeName"}, {17, "ShowCheckDigit"},
    {18, "ShowText"}, {19, "Extra1"}, {20, "Extra2"}, {21, "Xunit"}, {22, "BarRatio"}, {23, "CodeFont"},
    {24, "picture"}, {25, "ImageWidth"}, {26, "ImageHeight"}, {27, "CodeInfo"}, {28, "SaveImage"},
    {29, "CopyImage"}, {30, "CopyBitmap"}, {-518, "Caption"}, {-513, "ForeColor"}, {-501, "BackColor"},
    {-514, "enabled"}, {-515, "hWnd"}, {-550, "Refresh"}, {-552, "AboutBox"},
};

// The member's name: a dispatch id through the table, a name as given.
QByteArray nombreMiembro(const QVariant& miembro)
{
    // Text is tested first, since toInt would also accept a string such as "2" and take it for a
    // dispatch id.
    if (miembro.typeId() == QMetaType::QString || miembro.typeId() == QMetaType::QByteArray)
        return miembro.toString().toLatin1();
    bool ok = false;
    const int id = miembro.toInt(&ok);
    if (ok)
        for (const Dispid& d : kDispids)
            if (d.id == id)
                return d.nombre;
    // An empty name matches no member, so an unknown id fails like an unknown name.
    return {};
}

int indicePropiedad(const QMetaObject* mo, const QByteArray& nombre)
{
    // Inherited properties have the lower indexes, so a base class's property wins when names
    // differ only in case.
    for (int i = 0; i < mo->propertyCount(); ++i)
        if (qstricmp(mo->property(i).name(), nombre.constData()) == 0)
            return i;
    return -1;
}

} // namespace

// Largest size of the drawing's proportions that fits the limits: 2000x1000 in 300x100 first gives
// 300x150, too high, so the height becomes 100 and the width 200. The products are 64-bit to avoid
// overflow.
QSize AjustaDibujo(QSize dibujado, QSize limites)
{
    if (dibujado.width() <= 0 || dibujado.height() <= 0)
        return {};
    qint64 w = limites.width();
    qint64 h = w * dibujado.height() / dibujado.width();
    if (h > limites.height()) {
        h = limites.height();
        w = qint64(dibujado.width()) * h / dibujado.height();
    }
    return QSize(int(w), int(h));
}

CVarbexCtrl::CVarbexCtrl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Varbex"));
    Restablece();
}

CVarbexCtrl::~CVarbexCtrl() = default;

void CVarbexCtrl::redibuja()
{
    marcaModificado();
    // update() only queues a paint, so several properties set in a row cost one drawing.
    update();
}

void CVarbexCtrl::marcaModificado()
{
    m_modificado = true;
    emit modificado();
}

void CVarbexCtrl::setCodeType(short v)
{
    m_codeType = v;
    BarcodeParams info;
    // An unknown type is still stored, with an empty name; the next preparation then reports error
    // 2.
    m_codeName = BarInfo(GhNopzir(), v, &info) < 0 ? QString() : QString::fromLatin1(info.nombre);
    redibuja();
}

void CVarbexCtrl::setCaption(const QString& v)
{
    // Cut to what the engine's text field holds, as the Code page does.
    m_caption = v.left(LargoMaximoCaption);
    redibuja();
}

// Returns 0 or the error it also leaves in ErrorCode. Required is refreshed on the way, once the
// type is known.
int CVarbexCtrl::PreparaParametros(Preparacion& p)
{
    m_errorCode = 0;
    p.fuente = m_codeFont;
    // Millimetres to units of 0.02 mm: 40 mm becomes 2000.
    p.rect.derecha = std::int32_t(m_imageWidth * 50);
    p.rect.abajo = std::int32_t(m_imageHeight * 50);

    BarcodeParams& b = p.parametros;
    b.tipo = m_codeType;
    b.mostrarTexto = m_showText;
    b.autoParidad = m_autoParity;
    b.orientacion = m_orientation;
    b.mostrarControl = m_showCheckDigit;
    b.tamanoNominal = m_nominalSize;
    b.reduccion = m_lineReduce;
    b.borde = m_borderSize / 2;
    b.colorTinta = m_foreColor;
    b.colorFondo = m_backColor;
    b.separacionTexto = m_textGap;
    b.estado = 0;
    b.espaciado = m_charSpacing;
    // Three values share one number: CharSpacing, BarRatio times 256 and Xunit times 65536. With
    // 3, 2 and 5 the sum is 3 + 512 + 327680 = 328195. A nominal size fixes the module, so Xunit
    // is left out.
    if (m_xunit > 0 && !m_nominalSize)
        b.espaciado += m_xunit * 65536;
    if (m_barRatio > 0)
        b.espaciado += m_barRatio * 256;
    b.indicadores = (m_lightMargins ? MargenesLibres : 0) | (m_bearers ? Portadoras : 0) | (m_transparent ? Transparente : 0)
        | (m_extra1 ? IndicadorExtra1 : 0) | (m_extra2 ? IndicadorExtra2 : 0);
    const QString caption = m_caption.left(LargoMaximoCaption);
    // The engine's text is one byte a character: a character beyond Latin-1
    // would reach it as "?" and the symbol would read as another code.
    if (std::any_of(caption.cbegin(), caption.cend(), [](QChar ch) { return ch.unicode() > 0xFF; })) {
        m_errorCode = ErrorTextoNoCodificable;
        return ErrorTextoNoCodificable;
    }
    const QByteArray texto = caption.toLatin1();
    std::strncpy(b.texto, texto.constData(), sizeof b.texto - 1);
    std::memcpy(p.info.texto, b.texto, sizeof b.texto);
    p.info.autoParidad = b.autoParidad;

    if (BarInfo(GhNopzir(), m_codeType, &p.info) < 0) {
        m_errorCode = 2;
        return 2;
    }
    // The caller need not supply a check digit that AutoParity adds: 13 required and 0 additional
    // give 12.
    m_required = short(p.info.requeridos + p.info.adicionales - (p.info.tieneControl && m_autoParity ? 1 : 0));
    // Nominal sizes are in 0.01 mm, the rectangle in 0.02 mm.
    if (m_nominalSize) {
        // Each side is replaced separately, so a type without a nominal measure keeps the image
        // size there. 3729 becomes 1864.
        if (p.info.anchoNominal)
            p.rect.derecha = p.info.anchoNominal / 2;
        if (p.info.altoNominal)
            p.rect.abajo = p.info.altoNominal / 2;
    }
    // Comes last so that nominal sizes are swapped for a turned code as well.
    if (m_orientation > 0)
        std::swap(p.rect.derecha, p.rect.abajo);
    return 0;
}

// Building a picture also changes the control: drawn size, image size and ErrorCode are updated
// even when the engine fails, Pattern only on success. Null means no picture.
std::unique_ptr<QPicture> CVarbexCtrl::construyeMetarchivo()
{
    Preparacion p;
    if (PreparaParametros(p) != 0)
        return nullptr;
    char patron[LargoPatron] = "000";
    std::unique_ptr<QPicture> imagen;
    BarCodem(GhNopzir(), &p.rect, p.fuente, &p.parametros, &imagen, patron);
    m_anchoDibujado = quint32(std::max(0, p.rect.derecha - p.rect.izquierda));
    m_altoDibujado = quint32(std::max(0, p.rect.abajo - p.rect.arriba));
    // The integer division leaves whole millimetres: 1864 units give 37.
    m_imageWidth = float(m_anchoDibujado / 50);
    m_imageHeight = float(m_altoDibujado / 50);
    m_errorCode = short(p.parametros.estado);
    // Only a positive status is a failure; zero or a negative one still yields the picture.
    if (p.parametros.estado > 0)
        return nullptr;
    m_pattern = QString::fromLatin1(patron);
    return imagen;
}

// Unlike the picture route, leaves the drawn size, image size and Pattern as they were.
std::unique_ptr<QImage> CVarbexCtrl::construyeMapa()
{
    Preparacion p;
    if (PreparaParametros(p) != 0)
        return nullptr;
    char patron[LargoPatron] = "000";
    std::unique_ptr<QImage> mapa;
    BarCodeb(GhNopzir(), &p.rect, p.fuente, &p.parametros, &mapa, patron);
    m_errorCode = short(p.parametros.estado);
    if (p.parametros.estado > 0)
        return nullptr;
    return mapa;
}

// Size of the last picture built, in 0.02 mm, with its sides exchanged when the code is turned.
QSize CVarbexCtrl::cajaDibujada() const
{
    const QSize s{int(m_anchoDibujado), int(m_altoDibujado)};
    return m_orientation > 0 ? s.transposed() : s;
}

void CVarbexCtrl::paintEvent(QPaintEvent*)
{
    const std::unique_ptr<QPicture> imagen = construyeMetarchivo();
    const QSize caja = cajaDibujada();
    // An empty box would make the scale below divide by zero.
    if (!imagen || caja.isEmpty())
        return;
    const QSize destino = AjustaDibujo(caja, size());
    QPainter pintor(this);
    // Playing a picture scales it by the device's resolution over the picture's.
    pintor.scale(double(destino.width()) / caja.width() * imagen->logicalDpiX() / logicalDpiX(),
                 double(destino.height()) / caja.height() * imagen->logicalDpiY() / logicalDpiY());
    pintor.drawPicture(0, 0, *imagen);
}

QPicture CVarbexCtrl::picture()
{
    const std::unique_ptr<QPicture> metarchivo = construyeMetarchivo();
    if (!metarchivo)
        return QPicture();
    // Its extent is the image size in 0.01 mm, the metafile stretched to it.
    QSize extension(int(m_imageWidth * 100), int(m_imageHeight * 100));
    if (m_orientation > 0)
        extension.transpose();
    const QSize caja = cajaDibujada();
    QPicture r;
    {
        // The inner block ends the painter, which completes the recording, before the bounding
        // rectangle is set.
        QPainter pintor(&r);
        // For 1864 units drawn and a 37 mm image width, the factor is 3700 / 1864, about 1.985.
        pintor.scale(double(extension.width()) / caja.width(), double(extension.height()) / caja.height());
        pintor.drawPicture(0, 0, *metarchivo);
    }
    r.setBoundingRect(QRect(QPoint(0, 0), extension));
    return r;
}

short CVarbexCtrl::CopyImage()
{
    const std::unique_ptr<QPicture> metarchivo = construyeMetarchivo();
    if (!metarchivo)
        return 0;
    const QSize caja = cajaDibujada();
    auto* datos = new QMimeData;
    // Doubling the box turns units of 0.02 mm into 0.01 mm.
    datos->setData(QStringLiteral("image/svg+xml"), SvgDeImagen(*metarchivo, QRect(QPoint(0, 0), caja), caja * 2));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(datos);
    return 1;
}

short CVarbexCtrl::CopyBitmap()
{
    const std::unique_ptr<QImage> mapa = construyeMapa();
    if (!mapa)
        return 0;
    QGuiApplication::clipboard()->setImage(*mapa);
    return 1;
}

short CVarbexCtrl::SaveImage(const QString& szFileName)
{
    Preparacion p;
    // A failed preparation returns its error number, whereas the copy methods return 0 on failure.
    if (const int fallo = PreparaParametros(p))
        return short(fallo);
    return short(BarCodef(GhNopzir(), &p.rect, p.fuente, &p.parametros, szFileName));
}

// Describes a type without selecting it or asking for a redraw. Required here keeps the check
// digit counted, and an unknown type clears only the name and returns -1.
short CVarbexCtrl::CodeInfo(short itype)
{
    BarcodeParams info;
    if (BarInfo(GhNopzir(), itype, &info) < 0) {
        m_codeName.clear();
        return -1;
    }
    m_codeName = QString::fromLatin1(info.nombre);
    m_parity = short(info.tieneControl);
    m_required = short(info.requeridos + info.adicionales);
    // Nominal sizes are in 0.01 mm; a type without one keeps the image size.
    if (info.anchoNominal > 0)
        m_imageWidth = float(info.anchoNominal * 0.01);
    if (info.altoNominal > 0)
        m_imageHeight = float(info.altoNominal * 0.01);
    return itype;
}

void CVarbexCtrl::Refresh()
{
    // Paints at once, where update() would wait for the event loop.
    repaint();
}

void CVarbexCtrl::AboutBox()
{
    AcercaDeVarbex acerca(this);
    acerca.exec();
}

void CVarbexCtrl::Propiedades()
{
    PaginasVarbex paginas(this, this);
    paginas.exec();
}

QVariant CVarbexCtrl::Lee(const QVariant& miembro) const
{
    const int i = indicePropiedad(metaObject(), nombreMiembro(miembro));
    return i < 0 ? QVariant() : metaObject()->property(i).read(this);
}

bool CVarbexCtrl::Escribe(const QVariant& miembro, const QVariant& valor)
{
    const int i = indicePropiedad(metaObject(), nombreMiembro(miembro));
    // False for an unknown member, a read-only property or a value that cannot be converted to its
    // type.
    return i >= 0 && metaObject()->property(i).write(this, valor);
}

QVariant CVarbexCtrl::Llama(const QVariant& miembro, const QVariantList& argumentos)
{
    const QByteArray nombre = nombreMiembro(miembro);
    const QMetaObject* mo = metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // Only invokable methods count, not signals or slots, and the argument count must match
        // exactly.
        if (m.methodType() != QMetaMethod::Method || m.parameterCount() != argumentos.size()
            || qstricmp(m.name().constData(), nombre.constData()) != 0)
            continue;
        // Converted in a copy, which must outlive the call because the arguments point into it.
        QVariantList args = argumentos;
        for (int a = 0; a < args.size(); ++a)
            if (!args[a].convert(m.parameterMetaType(a)))
                return {};
        // Storage of the return type, which the call fills through the pointer in ret.
        QVariant resultado(m.returnMetaType(), nullptr);
        QGenericReturnArgument ret = m.returnMetaType().id() == QMetaType::Void
            ? QGenericReturnArgument()
            : QGenericReturnArgument(m.returnMetaType().name(), resultado.data());
        // An empty argument marks the end of the list; at most two are passed on.
        const auto arg = [&](int a) {
            return a < args.size() ? QGenericArgument(args[a].typeName(), args[a].constData()) : QGenericArgument();
        };
        if (!m.invoke(this, Qt::DirectConnection, ret, arg(0), arg(1)))
            return {};
        return resultado;
    }
    return {};
}
