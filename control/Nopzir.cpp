/*
 * Carries a parameter record through encoding, drawing and output as a vector picture, a bitmap or
 * a file. The three drawing calls share one path: prepara checks the handle, encodes and checks
 * the box, pinta turns the painter for a rotated symbol, and DibujaCodigo draws. The caller's
 * rectangle is rewritten once preparation succeeds, so one reused for a rotated symbol must be
 * filled in again first.
 */
#include "Nopzir.h"
#include "DibujoCodigo.h"
#include "TiposCodigo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QPainter>
#include <QSvgGenerator>

#include <cstring>
#include <zint.h>

namespace {

// The one handle value there is; it stands for no state, and the functions that take it only
// compare it.
constexpr int kMotor = 0x4E5A;

struct Preparado {
    Codificacion codigo;
    int ancho = 0; // the box drawn into, as the caller gave it
    int alto = 0;
};

// Encodes and checks the rectangle; false with the status set on failure.
bool prepara(int motor, RectCodigo* rect, BarcodeParams* params, Preparado& r)
{
    if (!params)
        return false;
    if (motor != kMotor || !rect) {
        params->estado = ZINT_ERROR_INVALID_OPTION;
        return false;
    }
    r.ancho = rect->derecha - rect->izquierda;
    r.alto = rect->abajo - rect->arriba;
    r.codigo = Codifica(*params);
    params->estado = r.codigo.estado;
    if (!params->estado && (r.ancho <= 0 || r.alto <= 0))
        params->estado = ZINT_ERROR_INVALID_OPTION;
    if (params->estado)
        return false;
    // Handed back in the symbol's own frame.
    if (params->orientacion == 1 || params->orientacion == 2) {
        // A rotated box 300 wide and 1000 high comes back as 1000 wide and 300 high. The copy in r
        // keeps the box as given, which is what pinta needs.
        rect->derecha = rect->izquierda + r.alto;
        rect->abajo = rect->arriba + r.ancho;
    }
    return true;
}

// Draws into the caller's box, turning the symbol for orientations 1 and 2.
void pinta(QPainter& pintor, const Preparado& r, const QFont& fuente, const BarcodeParams& p)
{
    pintor.save();
    double ancho = r.ancho, alto = r.alto;
    if (p.orientacion == 1) { // left: reads from bottom to top
        // The origin moves to the lower left corner and the axes turn, so the symbol's x runs up
        // the box; the sides swap because the symbol is as long as the box is high.
        pintor.translate(0, r.alto);
        pintor.rotate(-90);
        std::swap(ancho, alto);
    } else if (p.orientacion == 2) { // right: reads from top to bottom
        pintor.translate(r.ancho, 0);
        pintor.rotate(90);
        std::swap(ancho, alto);
    }
    DibujaCodigo(pintor, ancho, alto, fuente, p, r.codigo);
    pintor.restore();
}

void escribePatron(const Codificacion& c, char* patron)
{
    if (!patron)
        return;
    // The buffer holds LargoPatron bytes with the terminator, so a longer symbol is cut at 1023
    // modules.
    const size_t n = std::min(c.modulos.size(), size_t(LargoPatron - 1));
    for (size_t i = 0; i < n; ++i)
        patron[i] = c.modulos[i] ? '1' : '0';
    patron[n] = '\0';
}

QImage imagen(const Preparado& r, const QFont& fuente, const BarcodeParams& p)
{
    QImage im(r.ancho, r.alto, QImage::Format_ARGB32_Premultiplied);
    if (im.isNull())
        return im;
    // A new QImage has undefined pixels, which would show through a symbol drawn without a
    // background.
    im.fill(Qt::transparent);
    QPainter pintor(&im);
    pinta(pintor, r, fuente, p);
    return im;
}

} // namespace

int GhNopzir()
{
    return kMotor;
}

int BarInfo(int motor, int tipo, BarcodeParams* info)
{
    const TipoCodigo* t = TipoPorNumero(tipo);
    if (motor != kMotor || !t || !info)
        return -1;
    // Zeroed first and copied one byte short, so the name ends in a zero whatever its length: the
    // 12 bytes hold up to 11 characters. Fields of the record not set here keep the caller's
    // values.
    std::memset(info->nombre, 0, sizeof info->nombre);
    std::strncpy(info->nombre, t->nombre, sizeof info->nombre - 1);
    info->tipo = tipo;
    info->requeridos = t->requeridos;
    info->tieneControl = t->tieneControl ? 1 : 0;
    info->anchoNominal = t->anchoNominal;
    info->altoNominal = t->altoNominal;
    info->adicionales = 0;
    return 0;
}

int BarCodem(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, std::unique_ptr<QPicture>* metarchivo,
             char* patron)
{
    Preparado r;
    if (!prepara(motor, rect, params, r))
        return params ? params->estado : ZINT_ERROR_INVALID_OPTION;
    auto imagen = std::make_unique<QPicture>();
    {
        // The inner block ends the painter, and with it the recording, before the picture is used
        // further.
        QPainter pintor(imagen.get());
        pinta(pintor, r, fuente, *params);
    }
    imagen->setBoundingRect(QRect(0, 0, r.ancho, r.alto));
    escribePatron(r.codigo, patron);
    if (metarchivo)
        *metarchivo = std::move(imagen);
    return 0;
}

int BarCodeb(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, std::unique_ptr<QImage>* mapa,
             char* patron)
{
    Preparado r;
    if (!prepara(motor, rect, params, r))
        return params ? params->estado : ZINT_ERROR_INVALID_OPTION;
    QImage im = imagen(r, fuente, *params);
    if (im.isNull()) {
        params->estado = ZINT_ERROR_MEMORY;
        return params->estado;
    }
    escribePatron(r.codigo, patron);
    if (mapa)
        *mapa = std::make_unique<QImage>(std::move(im));
    return 0;
}

int BarCodef(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, const QString& archivo)
{
    const QString extension = QFileInfo(archivo).suffix().toLower();
    const bool raster = extension == QLatin1String("png") || extension == QLatin1String("bmp");
    if (!raster && extension != QLatin1String("svg")) {
        if (params)
            params->estado = ZINT_ERROR_INVALID_OPTION;
        return ZINT_ERROR_INVALID_OPTION;
    }
    Preparado r;
    if (!prepara(motor, rect, params, r))
        return params ? params->estado : ZINT_ERROR_INVALID_OPTION;
    if (raster) {
        QImage im = imagen(r, fuente, *params);
        if (extension == QLatin1String("bmp"))
            im = im.convertToFormat(QImage::Format_RGB32); // BMP keeps no transparency
        return !im.isNull() && im.save(archivo, extension.toLatin1().constData()) ? 0 : ZINT_ERROR_FILE_WRITE;
    }
    QPicture dibujo;
    {
        QPainter pintor(&dibujo);
        pinta(pintor, r, fuente, *params);
    }
    // Declared at its real size: a unit is 0.02 mm.
    const QByteArray datos = SvgDeImagen(dibujo, QRect(0, 0, r.ancho, r.alto), QSize(r.ancho * 2, r.alto * 2));
    QSaveFile salida(archivo);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed write leaves
    // an existing file as it was.
    if (datos.isEmpty() || !salida.open(QIODevice::WriteOnly) || salida.write(datos) != datos.size() || !salida.commit())
        return ZINT_ERROR_FILE_WRITE;
    return 0;
}

QByteArray SvgDeImagen(const QPicture& imagen, const QRect& caja, const QSize& centesimasMm)
{
    QBuffer bufer;
    bufer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&bufer);
    // 2540 dots to the inch make one dot 0.01 mm, so the size is the extent.
    svg.setResolution(2540);
    svg.setSize(centesimasMm);
    // The view box keeps the picture's own coordinates while the size is declared apart: a box
    // 1000 wide with a size of 2000 is shown 20 mm wide.
    svg.setViewBox(caja);
    QPainter pintor;
    if (!pintor.begin(&svg))
        return {};
    pintor.drawPicture(0, 0, imagen);
    // Ending the painter makes the generator write the document out, so it has to come before the
    // buffer is read.
    pintor.end();
    return bufer.data();
}
