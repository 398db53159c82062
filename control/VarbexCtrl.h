#pragma once
// The barcode control: the settings of one barcode symbol as properties, the
// symbol of its Caption drawn in its window, handed out as a picture, copied
// to the clipboard or saved to a file. Every output is built anew by the
// engine (Nopzir.h). It reports failures only through method results and
// ErrorCode, never with a message box.
//
// Hosts reach it late-bound: by property name (Qt's meta-object system) or
// through Lee/Escribe/Llama by dispatch id or by name, case ignored.
#include "BarcodeParams.h"
#include "ImagenCodigo.h"

#include <QFont>
#include <QPicture>
#include <QVariant>
#include <QWidget>
#include <memory>



class Intercambio;

// The symbol of a drawn size fitted into bounds: keeps its aspect, fills the
// width unless that makes it too tall. Integer arithmetic, as the host's
// device coordinates are.
QSize AjustaDibujo(QSize dibujado, QSize limites);

#define VARBEX_PROPIEDAD(Tipo, Nombre, miembro, reaccion) \
    Tipo Nombre() const { return miembro; }             \
    void set##Nombre(Tipo v)                            \
    {                                                   \
        miembro = v;                                    \
        reaccion;                                       \
    }

class CVarbexCtrl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(short BorderSize READ BorderSize WRITE setBorderSize)
    Q_PROPERTY(short CodeType READ CodeType WRITE setCodeType)
    Q_PROPERTY(short LineReduce READ LineReduce WRITE setLineReduce)
    Q_PROPERTY(short Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(short Parity READ Parity WRITE setParity)
    Q_PROPERTY(QString Pattern READ Pattern WRITE setPattern)
    Q_PROPERTY(short Required READ Required WRITE setRequired)
    Q_PROPERTY(short TextGap READ TextGap WRITE setTextGap)
    Q_PROPERTY(short ErrorCode READ ErrorCode WRITE setErrorCode)
    Q_PROPERTY(bool AutoParity READ AutoParity WRITE setAutoParity)
    Q_PROPERTY(bool NominalSize READ NominalSize WRITE setNominalSize)
    Q_PROPERTY(bool LightMargins READ LightMargins WRITE setLightMargins)
    Q_PROPERTY(bool Bearers READ Bearers WRITE setBearers)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(short CharSpacing READ CharSpacing WRITE setCharSpacing)
    Q_PROPERTY(QString CodeName READ CodeName WRITE setCodeName)
    Q_PROPERTY(bool ShowCheckDigit READ ShowCheckDigit WRITE setShowCheckDigit)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(bool Extra1 READ Extra1 WRITE setExtra1)
    Q_PROPERTY(bool Extra2 READ Extra2 WRITE setExtra2)
    Q_PROPERTY(short Xunit READ Xunit WRITE setXunit)
    Q_PROPERTY(short BarRatio READ BarRatio WRITE setBarRatio)
    Q_PROPERTY(QFont CodeFont READ CodeFont WRITE setCodeFont)
    Q_PROPERTY(QPicture picture READ picture WRITE setPicture)
    Q_PROPERTY(float ImageWidth READ ImageWidth WRITE setImageWidth)
    Q_PROPERTY(float ImageHeight READ ImageHeight WRITE setImageHeight)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint32 hWnd READ hWnd)

public:
    // The engine's text field holds 47 characters and its terminating zero.
    static constexpr int LargoMaximoCaption = 47;

    explicit CVarbexCtrl(QWidget* parent = nullptr);
    ~CVarbexCtrl() override;

    VARBEX_PROPIEDAD(short, BorderSize, m_borderSize, redibuja())
    short CodeType() const { return m_codeType; }
    void setCodeType(short v);
    VARBEX_PROPIEDAD(short, LineReduce, m_lineReduce, redibuja())
    VARBEX_PROPIEDAD(short, Orientation, m_orientation, redibuja())
    VARBEX_PROPIEDAD(short, Parity, m_parity, marcaModificado())
    VARBEX_PROPIEDAD(QString, Pattern, m_pattern, )
    VARBEX_PROPIEDAD(short, Required, m_required, )
    VARBEX_PROPIEDAD(short, TextGap, m_textGap, redibuja())
    VARBEX_PROPIEDAD(short, ErrorCode, m_errorCode, )
    VARBEX_PROPIEDAD(bool, AutoParity, m_autoParity, redibuja())
    VARBEX_PROPIEDAD(bool, NominalSize, m_nominalSize, redibuja())
    VARBEX_PROPIEDAD(bool, LightMargins, m_lightMargins, redibuja())
    VARBEX_PROPIEDAD(bool, Bearers, m_bearers, redibuja())
    VARBEX_PROPIEDAD(bool, Transparent, m_transparent, redibuja())
    VARBEX_PROPIEDAD(short, CharSpacing, m_charSpacing, redibuja())
    VARBEX_PROPIEDAD(QString, CodeName, m_codeName, )
    VARBEX_PROPIEDAD(bool, ShowCheckDigit, m_showCheckDigit, redibuja())
    VARBEX_PROPIEDAD(bool, ShowText, m_showText, redibuja())
    VARBEX_PROPIEDAD(bool, Extra1, m_extra1, redibuja())
    VARBEX_PROPIEDAD(bool, Extra2, m_extra2, redibuja())
    VARBEX_PROPIEDAD(short, Xunit, m_xunit, redibuja())
    VARBEX_PROPIEDAD(short, BarRatio, m_barRatio, redibuja())
    VARBEX_PROPIEDAD(QFont, CodeFont, m_codeFont, redibuja())
    VARBEX_PROPIEDAD(float, ImageWidth, m_imageWidth, redibuja())
    VARBEX_PROPIEDAD(float, ImageHeight, m_imageHeight, redibuja())
    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    VARBEX_PROPIEDAD(quint32, ForeColor, m_foreColor, redibuja())
    VARBEX_PROPIEDAD(quint32, BackColor, m_backColor, redibuja())
    // A new picture of the current symbol at every read (empty when the
    // symbol cannot be built; ErrorCode tells why). Its bounding rectangle
    // is its extent in 0.01 mm. A write is accepted and ignored.
    QPicture picture();
    void setPicture(const QPicture&) {}
    qint32 hWnd() const { return qint32(effectiveWinId()); }

    Q_INVOKABLE short CodeInfo(short itype);
    Q_INVOKABLE short SaveImage(const QString& szFileName);
    Q_INVOKABLE short CopyImage();
    Q_INVOKABLE short CopyBitmap();
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void AboutBox();
    // The Properties verb: the property pages, modal.
    Q_INVOKABLE void Propiedades();

    // Late binding by dispatch id or by name (case ignored).
    Q_INVOKABLE QVariant Lee(const QVariant& miembro) const;
    Q_INVOKABLE bool Escribe(const QVariant& miembro, const QVariant& valor);
    Q_INVOKABLE QVariant Llama(const QVariant& miembro, const QVariantList& argumentos = {});

    // The host's storage. Loading sets the values without their change
    // reactions; saving clears the modified mark.
    Q_INVOKABLE QByteArray GuardaFlujo();
    Q_INVOKABLE bool CargaFlujo(const QByteArray& datos);
    Q_INVOKABLE QVariantMap GuardaBolsa();
    Q_INVOKABLE void CargaBolsa(const QVariantMap& bolsa);
    // The same property bag as the current group of a settings store.
    Q_INVOKABLE void GuardaBolsaAjustes(QObject* ajustes);
    Q_INVOKABLE void CargaBolsaAjustes(QObject* ajustes);
    // Every value back to a new control's (the reset of the exchange).
    Q_INVOKABLE void Restablece();

    // Whether the host has unsaved changes.
    Q_INVOKABLE bool Modificado() const { return m_modificado; }

    // The last metafile build's drawn size, in 0.02 mm, in the symbol's own frame.
    quint32 AnchoDibujado() const { return m_anchoDibujado; }
    quint32 AltoDibujado() const { return m_altoDibujado; }

signals:
    // Declared for hosts that connect to them; the control never raises them.
    void ClickIn(float& X, float& Y, QString& Caption);
    void ClickOut();
    void modificado();

protected:
    void paintEvent(QPaintEvent* e) override;

public:
    // What a build hands the engine: the parameters, the type's information,
    // the font and the rectangle. 0, or 2 (ErrorCode 2) for an unknown type,
    // or ErrorTextoNoCodificable for a Caption the engine's text cannot hold.
    static constexpr int ErrorTextoNoCodificable = 6; // the engine's "invalid data"
    struct Preparacion {
        BarcodeParams parametros;
        BarcodeParams info;
        QFont fuente;
        RectCodigo rect;
    };
    int PreparaParametros(Preparacion& p);

private:
    std::unique_ptr<QPicture> construyeMetarchivo();
    std::unique_ptr<QImage> construyeMapa();
    // The box the symbol fills on paper: the drawn size, turned for a rotated symbol.
    QSize cajaDibujada() const;
    void redibuja();
    void marcaModificado();
    void intercambia(Intercambio& px);

    short m_borderSize = 0;
    short m_codeType = 8;
    short m_lineReduce = 0;
    short m_orientation = 0;
    short m_parity = 0;
    QString m_pattern;
    short m_required = 0;
    short m_textGap = 0;
    short m_errorCode = 0;
    bool m_autoParity = false;
    bool m_nominalSize = true;
    bool m_lightMargins = true;
    bool m_bearers = true;
    bool m_transparent = false;
    short m_charSpacing = 0;
    QString m_codeName;
    bool m_showCheckDigit = false;
    bool m_showText = true;
    bool m_extra1 = false;
    bool m_extra2 = false;
    short m_xunit = 0;
    short m_barRatio = 0;
    QFont m_codeFont;
    float m_imageWidth = 20;
    float m_imageHeight = 10;
    QString m_caption = QStringLiteral("54321");
    quint32 m_foreColor = 0;
    quint32 m_backColor = 0xFFFFFF;

    quint32 m_anchoDibujado = 0;
    quint32 m_altoDibujado = 0;
    bool m_modificado = false;
};
