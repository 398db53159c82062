#pragma once
// The six report screens on the shared frame (PantallaInforme): each adds
// its own buttons and filters, its query and its report.
#include "core/ListaConCodigo.h"
#include "invoices/PantallaInforme.h"

class QComboBox;

// "Listado de Ventas": this till's tickets between two dates with their lines.
class InfVentasFrm : public PantallaInforme {
    Q_OBJECT
public:
    explicit InfVentasFrm(QWidget* parent = nullptr);

protected:
    QString consulta() override;
    std::shared_ptr<Informe> creaInforme() override;
    void ajustaInforme(Informe& rpt) override;

private:
    QCheckBox* ChkCorto;
};

// "Listado de Ventas por Dependiente": the same grouped by clerk, for one
// clerk and a minimum ticket total when given.
class InfVentasComercialFrm : public PantallaInforme {
    Q_OBJECT
public:
    explicit InfVentasComercialFrm(QWidget* parent = nullptr);
    // The clerk code box checked as on leaving it.
    Q_INVOKABLE bool TxtPres_Validate(int indice);
    Q_INVOKABLE void CmbDep_Click(int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QString consulta() override;
    std::shared_ptr<Informe> creaInforme() override;
    void ajustaInforme(Informe& rpt) override;

private:
    QCheckBox* ChkCorto;
    QCheckBox* ChkCorto2;
    QList<QLineEdit*> TxtPres;
    QComboBox* CmbDep;
    QComboBox* CmbCodDep;
    ListaConCodigo mDependiente;
};

// "Listado de estadísticas de Venta y Rentabilidad": per article sold.
class InfStatsFrm : public PantallaInforme {
    Q_OBJECT
public:
    explicit InfStatsFrm(QWidget* parent = nullptr);

protected:
    QString consulta() override;
    std::shared_ptr<Informe> creaInforme() override;

private:
    QCheckBox* ChkCompra;
};

// "Listado para Inventario (Stock)": the catalogue, optionally a code range.
class InfInventarioFrm : public PantallaInforme {
    Q_OBJECT
public:
    explicit InfInventarioFrm(QWidget* parent = nullptr);

protected:
    bool compruebaFiltros() override;
    QString consulta() override;
    std::shared_ptr<Informe> creaInforme() override;
    void ajustaInforme(Informe& rpt) override;

private:
    QLineEdit* TxtAnho;
    QList<QLineEdit*> TxtGrupo;
};

// "Listado de Clientes" and "Listado de Proveedores": one report, the
// supplier run changing a few of its objects.
class InfTercerosFrm : public PantallaInforme {
    Q_OBJECT
protected:
    InfTercerosFrm(bool proveedores, QWidget* parent);
    QString consulta() override;
    std::shared_ptr<Informe> creaInforme() override;
    void ajustaInforme(Informe& rpt) override;

private:
    bool m_proveedores;
    QList<QLineEdit*> TxtGrupo;
};

class InfClientesFrm : public InfTercerosFrm {
    Q_OBJECT
public:
    explicit InfClientesFrm(QWidget* parent = nullptr) : InfTercerosFrm(false, parent) {}
};

class InfProveedoresFrm : public InfTercerosFrm {
    Q_OBJECT
public:
    explicit InfProveedoresFrm(QWidget* parent = nullptr) : InfTercerosFrm(true, parent) {}
};
