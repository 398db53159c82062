#pragma once
// The page printer, as the printing of tickets, reports and labels uses it:
// centimetres from the top-left corner of the printable area, a current font,
// texts placed by the top-left corner of their line, pictures stretched into
// a rectangle, new pages, and one print job from the first thing drawn to
// Termina. Back ends: the default printer or a PDF file (QPrinter), and a
// recording of what was drawn, for tests.
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QPainter;
class QPicture;

struct FuentePagina {
    QString nombre = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool operator==(const FuentePagina&) const = default;
};

class LienzoPagina {
public:
    virtual ~LienzoPagina() = default;

    // The font of the texts drawn next.
    virtual void Fuente(const FuentePagina& fuente) = 0;
    // Draws the text with the top-left corner of its line at (x, y). The
    // first drawing starts the print job. False, with the reason in Error(),
    // when nothing could be drawn (no printer, a file that cannot be written).
    virtual bool Texto(double xCm, double yCm, const QString& texto) = 0;
    virtual bool Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen) = 0;
    virtual bool NuevaPagina() = 0;
    // Ends the print job, so that what was drawn is printed. Nothing happens
    // when no job was started or it is already ended.
    virtual void Termina() = 0;
    // Abandons the print job after a failure, so that a half-drawn document
    // is not printed; a canvas that cannot abandon a job ends it.
    virtual void Cancela() { Termina(); }
    virtual bool Iniciado() const = 0;

    QString Error() const { return m_error; }

    // ---- Report drawing ---------------------------------------------------
    // The same coordinates: centimetres from the top-left corner of the
    // printable area.
    enum class Alineacion { Izquierda, Centro, Derecha };
    // Paper and margins in millimetres for the job about to start. False
    // once the job has started. A canvas without paper keeps them as told.
    virtual bool FormatoPagina(const QSizeF& papelMm, const QMarginsF& margenesMm);
    QSizeF PapelMm() const { return m_papelMm; }
    QMarginsF MargenesMm() const { return m_margenesMm; }
    // Width and height of the printable area of a page, in centimetres.
    virtual QSizeF AreaImprimibleCm() const;
    // The text in the current font, aligned in a box `anchoCm` wide whose
    // top is at yCm; what runs past the box's sides is cut off.
    virtual bool TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto) = 0;
    // The width the text takes in the current font, in centimetres; 0 on a
    // canvas that cannot measure.
    virtual double AnchoTextoCm(const QString& texto) const;
    // The text cut at its end, with "…", to what fits `anchoCm` in the
    // current font; the text itself when it fits or the canvas cannot measure.
    virtual QString TextoQueCabe(const QString& texto, double anchoCm) const;
    virtual bool Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm) = 0;
    virtual bool Caja(double xCm, double yCm, double anchoCm, double altoCm) = 0;

protected:
    QString m_error;
    QSizeF m_papelMm{210, 297};
    QMarginsF m_margenesMm;

public:
    // Draws a vector picture stretched from its bounding rectangle into the
    // rectangle given, as Imagen does with a bitmap. A canvas that cannot
    // play pictures gets it as a 600 dpi bitmap through Imagen.
    virtual bool Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture& dibujo);
};

// The default printer, or a PDF file. A job that was started is ended when
// the object goes, whatever path the caller took. A text that would fall
// below the page goes on at the top of a new page.
class LienzoImpresora : public LienzoPagina {
public:
    LienzoImpresora();                                  // the system's default printer
    explicit LienzoImpresora(const QString& archivoPdf); // a PDF file
    ~LienzoImpresora() override;

    void Fuente(const FuentePagina& fuente) override;
    bool Texto(double xCm, double yCm, const QString& texto) override;
    bool Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen) override;
    bool NuevaPagina() override;
    void Termina() override;
    void Cancela() override;
    bool Iniciado() const override { return m_iniciado; }

    bool FormatoPagina(const QSizeF& papelMm, const QMarginsF& margenesMm) override;
    QSizeF AreaImprimibleCm() const override;
    bool TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto) override;
    double AnchoTextoCm(const QString& texto) const override;
    QString TextoQueCabe(const QString& texto, double anchoCm) const override;
    bool Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm) override;
    bool Caja(double xCm, double yCm, double anchoCm, double altoCm) override;

private:
    bool empieza();
    double pixeles(double cm) const;
    bool ajustaPagina(double yCm, double altoCm);

    std::unique_ptr<QPrinter> m_impresora;
    std::unique_ptr<QPainter> m_pintor;
    FuentePagina m_fuente;
    bool m_iniciado = false;
    bool m_terminado = false;
    double m_origenPagina = 0; // centimetres of the job above the current page

public:
    bool Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture& dibujo) override;
};

// What a page print drew, in order: for tests.
struct GrabacionPagina {
    struct Trazo {
        int pagina = 0;
        double x = 0;
        double y = 0;
        QString texto;          // empty for a picture
        FuentePagina fuente;
        double ancho = 0;       // pictures only
        double alto = 0;
        // Report drawing: a text in a width (ancho), a line (ancho and alto
        // as its run) or a box.
        enum class Clase { Texto, Imagen, TextoEnAncho, Linea, Caja } clase = Clase::Texto;
        LienzoPagina::Alineacion alineacion = LienzoPagina::Alineacion::Izquierda;
        bool vectorial = false; // a vector picture (Dibujo) rather than a bitmap
    };
    std::vector<Trazo> trazos;
    bool iniciado = false;
    int terminaciones = 0;      // times the job was ended
    bool cancelado = false;     // the job was abandoned (Cancela)
    int fallaEnTrazo = -1;      // the drawing (0-based) that fails, to stand for a printer that stops
};

class LienzoGrabacion : public LienzoPagina {
public:
    // Records into `destino` when given (it must outlive the canvas), else into its own.
    explicit LienzoGrabacion(GrabacionPagina* destino = nullptr);
    ~LienzoGrabacion() override;

    void Fuente(const FuentePagina& fuente) override { m_fuente = fuente; }
    bool Texto(double xCm, double yCm, const QString& texto) override;
    bool Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen) override;
    bool NuevaPagina() override;
    void Termina() override;
    void Cancela() override;
    bool Iniciado() const override { return m_g->iniciado; }

    bool TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto) override;
    // Texts are measured as on paper printed at 1200 dpi.
    double AnchoTextoCm(const QString& texto) const override;
    QString TextoQueCabe(const QString& texto, double anchoCm) const override;
    bool Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm) override;
    bool Caja(double xCm, double yCm, double anchoCm, double altoCm) override;

    const GrabacionPagina& grabacion() const { return *m_g; }

private:
    bool anota(GrabacionPagina::Trazo t);
    GrabacionPagina m_propia;
    GrabacionPagina* m_g;
    FuentePagina m_fuente;
    int m_pagina = 0;
    bool m_terminado = false;

public:
    bool Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture& dibujo) override;
};

// A painter the caller owns (a page shown on screen): one page, drawn at
// `pixelesPorCm`, with the printable area's corner at the painter's origin.
class LienzoPintor : public LienzoPagina {
public:
    LienzoPintor(QPainter& pintor, double pixelesPorCm);

    void Fuente(const FuentePagina& fuente) override { m_fuente = fuente; }
    bool Texto(double xCm, double yCm, const QString& texto) override;
    bool Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen) override;
    bool NuevaPagina() override { return true; }
    void Termina() override {}
    bool Iniciado() const override { return true; }
    bool TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto) override;
    double AnchoTextoCm(const QString& texto) const override;
    QString TextoQueCabe(const QString& texto, double anchoCm) const override;
    bool Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm) override;
    bool Caja(double xCm, double yCm, double anchoCm, double altoCm) override;

private:
    QPainter& m_pintor;
    double m_escala;
    FuentePagina m_fuente;
};

// The canvas of the page printer that the printing procedures draw on: the
// default printer unless a test installed another maker (nullptr restores it).
using FabricaLienzo = std::function<std::unique_ptr<LienzoPagina>()>;
std::unique_ptr<LienzoPagina> NuevoLienzoPagina();
void InstalaFabricaLienzo(FabricaLienzo fabrica);

// Why the print system refused the last job handed to it from this thread,
// or empty when it took it (or there is no print system to ask).
QString RechazoUltimoTrabajo();
