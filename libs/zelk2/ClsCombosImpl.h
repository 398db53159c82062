/*
 * Joins the ClsCombos interface to QObject, so that one instance can be reached through
 * qobject_cast or through its meta-object. The default arguments are repeated on the overrides
 * because C++ takes them from the static type used in the call, so the values here and in the
 * interface must stay equal.
 */
#pragma once
#include "ClsCombos.h"

#include <QObject>

// The list filler of ClsCombos.h, also callable by name. It holds no data.
class ClsCombosImpl : public QObject, public ClsCombos {
    Q_OBJECT
    Q_INTERFACES(ClsCombos)
public:
    // A parent deletes this object along with itself; without one, the creator has to.
    explicit ClsCombosImpl(QObject* parent = nullptr) : QObject(parent) {}
    using ClsCombos::LlenaCombos;

    Q_INVOKABLE bool LlenaCombo(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strClave,
                                const QString& strCampo, const QString& strRestriccion = QString(),
                                bool blnAnadirVacio = false) override;
    Q_INVOKABLE bool LlenaComboSimple(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strCampo,
                                      const QString& strRestriccion = QString(), bool blnManual = false,
                                      const QString& strCampoOrden = QString(), bool blnSelPrimero = false) override;
    // This declaration alone would hide the base overload with a const strOrden; the using above
    // keeps it visible, and it forwards here with a local copy.
    Q_INVOKABLE bool LlenaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                                 const QString& strCampoCodigo, const QString& strCampoDato, QString& strOrden,
                                 const QString& strRestriccion = QString()) override;
    Q_INVOKABLE void LlenaListaSimple(Conexion& conexion, QObject* lstLista, const QString& strTabla, const QString& strCampo,
                                      const QString& strRestriccion = QString(), bool blnCampoVacio = false) override;
    Q_INVOKABLE int BuscaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                                const QString& strCampoCodigo, const QString& strCampoDato, const QString& strTexto,
                                int intMaximo) override;
    Q_INVOKABLE int BuscaEnLista(QObject* cmbCombo, qint32 lngCodigo) override;
};
