#pragma once
#include "masterdata/MantenimientoFrm.h"

// The province names the party screens offer, kept by name alone. The screen
// keeps its browse, insert and edit states itself, with six operations of
// its own in place of the controller's; of the controller it uses the moves.
class ProvinciasFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit ProvinciasFrm(QWidget* parent = nullptr);

protected:
    void Nuevo() override;
    void Editar() override;
    void Borrar() override;
    void Anular() override;
    void ConfiguraEstado(bool lectura) override;
    void RecuperaMarca() override;
    void CambiaFila() override;
    void RefrescaGrid() override;
    bool PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores) override;

private:
    void InicializaCampos(bool botonesTambien);
    void RefrescaCampos();
    void ConfiguraBotones(bool lectura);
    void ConfiguraControles(bool lectura);
    bool hayFila() const { return !mRecDatos.Bof() && !mRecDatos.Eof(); }
    void estado(const QString& texto);
    void boton(const char* clave, bool activo);
};
