// Times one label's barcode through the engine and the control against bare
// zint encoding and rasterising the same code. Prints the time per symbol of
// each and the ratios; asserts nothing.
//
//     bench_codbarras [simbolos]     (default: 2000 symbols)

#include "control/Nopzir.h"
#include "control/VarbexCtrl.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zint.h>

namespace {

using Cronometro = std::chrono::steady_clock;

double msDesde(Cronometro::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Cronometro::now() - t0).count();
}

QByteArray codigo(int i)
{
    return QByteArray("art-") + QByteArray::number(100000 + i);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    size_t control = 0; // keeps the work from being optimised away

    // Bare zint: encode and rasterise at its own scale.
    auto t0 = Cronometro::now();
    for (int i = 0; i < n; ++i) {
        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_CODE128;
        const QByteArray d = codigo(i);
        ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(d.constData()), int(d.size()), 0);
        control += size_t(s->bitmap_width);
        ZBarcode_Delete(s);
    }
    const double zint = msDesde(t0);

    // The engine's bitmap of a 48 x 15 mm label (2400 x 750 pixels).
    t0 = Cronometro::now();
    for (int i = 0; i < n; ++i) {
        BarcodeParams p;
        p.tipo = 10;
        p.mostrarTexto = 1;
        p.indicadores = MargenesLibres | Portadoras;
        p.colorFondo = 0xFFFFFF;
        std::strncpy(p.texto, codigo(i).constData(), sizeof p.texto - 1);
        RectCodigo rect{0, 0, 2400, 750};
        std::unique_ptr<QImage> mapa;
        BarCodeb(GhNopzir(), &rect, QFont(QStringLiteral("Small Fonts"), 6), &p, &mapa, nullptr);
        control += size_t(mapa ? mapa->width() : 0);
    }
    const double mapa = msDesde(t0);

    // What each label costs the program: Caption, then one read of picture.
    CVarbexCtrl ctrl;
    ctrl.setCodeType(10);
    ctrl.setNominalSize(false);
    ctrl.setImageWidth(48);
    ctrl.setImageHeight(15);
    ctrl.setCodeFont(QFont(QStringLiteral("Small Fonts"), 6));
    t0 = Cronometro::now();
    for (int i = 0; i < n; ++i) {
        ctrl.setCaption(QString::fromLatin1(codigo(i)));
        control += size_t(ctrl.picture().size());
    }
    const double imagen = msDesde(t0);

    std::printf("%d Code 128 symbols (check %zu)\n", n, control);
    std::printf("bare zint, encode + raster     %8.4f ms/symbol\n", zint / n);
    std::printf("engine bitmap 2400x750         %8.4f ms/symbol  (%.1fx zint)\n", mapa / n, mapa / zint);
    std::printf("control picture (one label)    %8.4f ms/symbol  (%.1fx zint)\n", imagen / n, imagen / zint);
    return 0;
}
