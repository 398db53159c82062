#pragma once
// Next number, existence test and value lists, made by the library Zelk2
// (ProgID "Zelk2.ClsGen2"; the program holds one, gclsGen2 in
// core/ObjetosSoporte.h). Restrictions are SQL written by the caller and go
// in as they stand. Messages carry the program's title.
#include <QString>
#include <QtPlugin>

class Conexion;
class Recordset;

class ClsGen2 {
public:
    virtual ~ClsGen2() = default;

    // The values of strNombreCampo from the current row of Rec to its end, as
    // an SQL list: (1,2,3) or ('A','B'); without parentheses with
    // blnSinParentesis. Text values have their apostrophes doubled. Rec ends at
    // EOF. Throws ErrorBD (a recordset already at EOF, a column it lacks).
    virtual QString ConstruyeCadena(Recordset& Rec, const QString& strNombreCampo, bool blnCampoNumerico,
                                    bool blnSinParentesis = false) = 0;
    // The highest strCampo of strTabla (within strRestriccion) plus one; 1 when
    // there is none. Computed, not reserved. On failure the user is told
    // "Error intentando calcular el siguiente código: ..." and the result is 0.
    virtual qint32 NuevoCodigo(Conexion& conexion, const QString& strCampo, const QString& strTabla,
                               const QString& strRestriccion = QString()) = 0;
    // True when strTabla has a row whose strCampo equals strCod. Pass the value
    // as typed: a text is quoted here (apostrophes doubled; do not pass it
    // through ComillaSQL first) and compared without regard to case; with
    // blnNumerico it must read as a number. The restriction follows " and ".
    // On failure the user is told "Error en búsqueda: ..." and the result is False.
    virtual bool Busca(Conexion& conexion, const QString& strCod, const QString& strCampo, const QString& strTabla,
                       bool blnNumerico = false, const QString& strRestriccion = QString()) = 0;
};

#define ClsGen2_iid "Zelk2._ClsGen2/1.0"
Q_DECLARE_INTERFACE(ClsGen2, ClsGen2_iid)
