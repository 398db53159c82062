#pragma once
#include "ClsTeln.h"

#include <QObject>
#include <QVariant>

// The controller of ClsTeln.h, also callable by name (every operation is
// Q_INVOKABLE). It holds no data: any number may exist.
class ClsTelnImpl : public QObject, public ClsTeln {
    Q_OBJECT
    Q_INTERFACES(ClsTeln)
public:
    explicit ClsTelnImpl(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void InicializaControlesForm(QObject* frmForm) override;
    Q_INVOKABLE void InicializaCamposForm(QObject* frmForm, bool blnBotonesTambien) override;
    Q_INVOKABLE void ConfiguraControlesForm(QObject* frmForm, bool blnModoLectura) override;
    Q_INVOKABLE void RefrescaCamposForm(QObject* frmForm, Recordset& RecDatos) override;
    Q_INVOKABLE void RefrescaGridForm(QObject* frmForm, Recordset& RecDatos) override;
    Q_INVOKABLE void RecuperaMarcaForm(QObject* frmForm, Recordset& RecDatos) override;
    Q_INVOKABLE void CambiaFilaForm(QObject* frmForm, Recordset& RecDatos) override;
    Q_INVOKABLE void ConfiguraBotonesForm(QObject* frmForm, bool blnModoLectura) override;
    Q_INVOKABLE bool PulsaTeclaForm(QObject* frmForm, int intTecla, int Shift) override;
    Q_INVOKABLE void NuevoForm(QObject* frmForm) override;
    Q_INVOKABLE void EditarForm(QObject* frmForm) override;
    Q_INVOKABLE void BorrarForm(QObject* frmForm, Conexion& conexion, const QString& Tabla, Recordset& RecDatos,
                                const QString& strMensaje, bool blnIDNumerico = false) override;
    Q_INVOKABLE void AnularForm(QObject* frmForm, Recordset& RecDatos) override;
    Q_INVOKABLE void CerrarForm(QObject* frmForm) override;
    Q_INVOKABLE void MuevePrimero(Recordset& Rec) override;
    Q_INVOKABLE void MueveAnterior(Recordset& Rec) override;
    Q_INVOKABLE void MueveSiguiente(Recordset& Rec) override;
    Q_INVOKABLE void MueveUltimo(Recordset& Rec) override;

private:
    // Requery, then back to the remembered record; when that record is gone,
    // to the row now at `posicionSiFalta` (1-based; 0 = no such fallback).
    void refrescaGrid(QObject* frmForm, Recordset& RecDatos, int posicionSiFalta);
};
