#pragma once
// The one maintenance screen: a grid of the table's rows over the boxes of
// the current row, a toolbar, four move buttons and a status line. The
// controller gclsTeln drives its browse, insert and edit states through the
// members and procedures below (reached by name); each master-data screen is
// a DisenoMantenimiento handed to it, with few departures of its own.
#include "masterdata/DisenoMantenimiento.h"
#include "platform/Recordset.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVariant>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class ModeloRecordset;

class MantenimientoFrm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool blnInsertando MEMBER blnInsertando)
    Q_PROPERTY(bool blnModificando MEMBER blnModificando)
    Q_PROPERTY(QVariant Marca MEMBER Marca)
public:
    explicit MantenimientoFrm(DisenoMantenimiento diseno, QWidget* parent = nullptr);
    ~MantenimientoFrm() override;

    bool blnInsertando = false;
    bool blnModificando = false;
    QVariant Marca;

    Q_INVOKABLE void barMenu_ButtonClick(QAction* Button);
    Q_INVOKABLE void BtnDatos_Click(int Index);

    // Load: run on first show; tests may call it on a screen never shown.
    void Carga();
    // The find dialog's answer applied: an empty condition lists every row.
    void AplicaBusqueda(const QString& sqlFinal);
    // Sorts by a column as a header click does.
    void OrdenaPor(const QString& columna);

    const DisenoMantenimiento& diseno() const { return m_diseno; }
    const Recordset& recordset() const { return mRecDatos; }
    QString sqlActual() const { return mstrSQL; }
    QLineEdit* caja(const QString& columna) const;
    // The control of a column, whatever its kind.
    QWidget* control(const QString& columna) const { return m_porColumna.value(columna); }
    QComboBox* combo(const QString& columna) const;
    QCheckBox* casilla(const QString& columna) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // The toolbar's actions, as the common screen does them; a screen with a
    // departure of its own overrides one.
    virtual void Nuevo();
    virtual void Editar();
    virtual void Borrar();
    virtual void Grabar();
    virtual void Anular();
    virtual void BuscarRegistros();
    // A toolbar button a screen adds of its own ("Imprimir" does nothing).
    virtual void BotonPropio(const QString& clave);

    // The state calls, the controller's by default; a screen that keeps
    // its states itself gives its own.
    virtual void ConfiguraEstado(bool lectura); // buttons and controls, at load
    virtual void RecuperaMarca();
    virtual void CambiaFila();
    virtual void RefrescaGrid();
    virtual bool PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores);

    // The save, in the steps every master screen takes: the box being typed
    // in checked first, the required boxes, the screen's own checks, then
    // the row written in one transaction. False when nothing was saved.
    bool GrabarRegistro();
    // The screen's own checks before anything is written; false stops the
    // save (the screen has told the user and put the focus where it belongs).
    virtual bool CompruebaRegistro() { return true; }
    // The row as this screen writes it (columns added or left out), and
    // statements run after it in the same transaction.
    virtual void PreparaRegistro(RegistroMantenimiento& registro, QStringList& ademas) { Q_UNUSED(registro) Q_UNUSED(ademas) }
    // After a committed save: the new row alone, or the edited row again.
    void TrasGrabar(const ValorCampo& clave);
    // Whether the key box proposes a new key on entering it while
    // inserting, and the key it proposes.
    virtual bool ClaveAutomatica() const;
    virtual QString NuevaClave();
    // False (and the message shown) for a built-in row.
    bool puedeCambiar(const QString& mensaje) const;
    // False keeps the focus in the box.
    virtual bool Valida(QLineEdit* caja);

    Recordset mRecDatos;
    QString mstrSQL;
    QString mstrOrden;
    bool mblnRefrescando = false;

    QToolBar* BarMenu = nullptr;
    QTableView* DBGridDatos = nullptr;
    QLabel* LblDatos = nullptr;
    QList<QPushButton*> BtnDatos;
    QMap<int, QLineEdit*> TxtOb, TxtPres;

private:
    void construye();
    void abre(const QString& sql, bool limitar);
    void preparaColumnas();
    QString ordenSQL() const;
    QString sqlCarga(const QString& condicion = QString()) const;
    void filaCambiada();
    void proponeClave();
    void anadeLocalidad();
    void activaBotonCombo(bool activo);
    void muestraFechaBaja();
    QWidget* creaCajaLineas(const CampoMantenimiento& c);
    QString textoCaja(const QString& columna) const;
    QWidget* controlDeColumna(const QString& columna) const;
    void recuerdaFilaLeida();
    void dejaLoSoloMostrado(RegistroMantenimiento& registro) const;
    QString claveEditada() const;

    DisenoMantenimiento m_diseno;
    ModeloRecordset* m_modelo = nullptr;
    QMap<int, QLabel*> LblOb;
    QList<QLabel*> Lbls;
    QPushButton* BtnCmb = nullptr;
    QMap<QString, QWidget*> m_porColumna;
    bool m_validando = false;
    // The row being edited as Editar found it: its key as read, the row the
    // save updates whatever the key box can show, and what the controls of
    // the design's soloSiTecleadas showed.
    QVariant m_claveLeida;
    QMap<QString, QString> m_mostrado;
    qint64 m_claveSinCabida = 0; // the next key refused, told once an insert
};
