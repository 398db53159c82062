#pragma once
#include "ClsGen2.h"

#include <QObject>

// Next number, existence test and value lists of ClsGen2.h, also callable by
// name. It holds no data.
class ClsGen2Impl : public QObject, public ClsGen2 {
    Q_OBJECT
    Q_INTERFACES(ClsGen2)
public:
    explicit ClsGen2Impl(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString ConstruyeCadena(Recordset& Rec, const QString& strNombreCampo, bool blnCampoNumerico,
                                        bool blnSinParentesis = false) override;
    Q_INVOKABLE qint32 NuevoCodigo(Conexion& conexion, const QString& strCampo, const QString& strTabla,
                                   const QString& strRestriccion = QString()) override;
    Q_INVOKABLE bool Busca(Conexion& conexion, const QString& strCod, const QString& strCampo, const QString& strTabla,
                           bool blnNumerico = false, const QString& strRestriccion = QString()) override;
};
