#pragma once
// The list filler, made by the library Zelk2 (ProgID "Zelk2.ClsCombos"; the
// program holds one, gclsCombos in core/ObjetosSoporte.h).
//
// Each filling runs "select distinct <columns>  from <table> [where <restriction>]
// order by <order>" on the connection, empties the control and adds one item
// per row in that order (texts in the same order ignore case, as names always
// sorted). The restriction is SQL written by the caller and goes in as it
// stands: quoting what it holds is the caller's affair.
//
// Controls: a combo box is a QComboBox ("Style 0", the combo whose text can be
// typed, is an editable one); a list box is a QListWidget or a QComboBox.
// ItemData (the code kept with an item) is the item's Qt::UserRole data.
//
// Failures are not shown here: the operation stops at the failing step (the
// items added so far stay) and throws ErrorBD with the description, so that
// the caller's own handling decides what the user sees (for example a
// table or column that does not exist, a Null code, a code that is not a
// whole number, or a control that is neither kind).
#include <QString>
#include <QtPlugin>

class QObject;
class Conexion;

class ClsCombos {
public:
    virtual ~ClsCombos() = default;

    // Items: strCampo; ItemData: strClave (a whole number). Nothing selected.
    // True even for an empty table. blnAnadirVacio adds an empty first item
    // (without ItemData) when True.
    virtual bool LlenaCombo(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strClave,
                            const QString& strCampo, const QString& strRestriccion = QString(), bool blnAnadirVacio = false) = 0;
    // Items: strCampo as text (Null as ""), ordered by strCampoOrden or strCampo.
    // A lone item is selected unless blnManual; blnSelPrimero selects the first.
    // True when the combo holds items.
    virtual bool LlenaComboSimple(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strCampo,
                                  const QString& strRestriccion = QString(), bool blnManual = false,
                                  const QString& strCampoOrden = QString(), bool blnSelPrimero = false) = 0;
    // Two combos side by side: item i of cmbCodigo holds the code and item i of
    // cmbDato the description (Null as "") of the same row. An empty strOrden
    // becomes strCampoDato, and the caller's variable keeps it. Nothing
    // selected. True when cmbCodigo holds items.
    virtual bool LlenaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                             const QString& strCampoCodigo, const QString& strCampoDato, QString& strOrden,
                             const QString& strRestriccion = QString()) = 0;
    // The same with an order that need not be written back.
    bool LlenaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                     const QString& strCampoCodigo, const QString& strCampoDato, const QString& strOrden = QString(),
                     const QString& strRestriccion = QString())
    {
        QString orden = strOrden;
        return LlenaCombos(conexion, cmbCodigo, cmbDato, strTabla, strCampoCodigo, strCampoDato, orden, strRestriccion);
    }
    // Items: strCampo, in its own order; an empty first item when blnCampoVacio.
    virtual void LlenaListaSimple(Conexion& conexion, QObject* lstLista, const QString& strTabla, const QString& strCampo,
                                  const QString& strRestriccion = QString(), bool blnCampoVacio = false) = 0;
    // A list over a table that grows, found as the user types: the first
    // intMaximo rows whose strCampoDato begins with strTexto, ignoring case
    // and accents, in name order (ignoring case), each name in cmbDato and,
    // item for item, its code in cmbCodigo (none when cmbCodigo is null).
    // A combo whose text can be typed keeps what is typed in it. Nothing
    // selected. Returns the number of rows found.
    virtual int BuscaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                            const QString& strCampoCodigo, const QString& strCampoDato, const QString& strTexto,
                            int intMaximo) = 0;
    // The index of the first item whose ItemData is lngCodigo, or -1. No query.
    virtual int BuscaEnLista(QObject* cmbCombo, qint32 lngCodigo) = 0;
};

#define ClsCombos_iid "Zelk2._ClsCombos/1.0"
Q_DECLARE_INTERFACE(ClsCombos, ClsCombos_iid)
