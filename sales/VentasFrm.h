#pragma once
#include "platform/Recordset.h"
#include "sales/LineasMod.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class ArticulosBuscarFrm;
class ModeloRecordset;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The sale screen: the cashier rings up one ticket after another, each line
// stored at once with its stock move, until leaving with Esc. Opened for a
// new sale, or on a ticket already sold of this till and year (modify mode:
// the caller sets mEstrAnhoTicket and mEstrNumTicket before showing it).
//
// The screen opens its ticket when it is first shown: a placeholder left by
// an abnormal end is repaired and, for a sale, used again (in modify mode it
// goes, and the ticket asked for is the one worked on); otherwise the next
// number of this till and year gets its placeholder row. When no ticket can
// be had the cashier is told and the screen closes at once.
class VentasFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString mEstrNumTicket MEMBER mEstrNumTicket)
    Q_PROPERTY(QString mEstrAnhoTicket MEMBER mEstrAnhoTicket)
    Q_PROPERTY(QString mstrAnho MEMBER mstrAnho)
    Q_PROPERTY(qint32 mlngNumTic MEMBER mlngNumTic)
public:
    explicit VentasFrm(QWidget* parent = nullptr);
    ~VentasFrm() override;

    // Modify mode: the ticket to change, its number and its year as text.
    // Empty number: a new sale. Emptied when the screen closes.
    QString mEstrNumTicket;
    QString mEstrAnhoTicket;
    // The year of the screen (taken at opening) and the current ticket.
    QString mstrAnho;
    qint32 mlngNumTic = 0;

    bool ModoModificar() const { return !mEstrNumTicket.isEmpty(); }
    // True while the current ticket has lines.
    bool TieneLineas() const;
    // False before the opening has given the screen a ticket, and once it closes.
    bool TicketAbierto() const { return mblnAbierta; }

    // "&Añadir" and Enter in the quantity box: writes the line being entered.
    Q_INVOKABLE void BtnGrabar_Click();
    // "&Quitar" and Ctrl+Del: removes the current line, its stock given back.
    Q_INVOKABLE void BtnBorrar_Click();

    // Starts ticket `numero`, whose placeholder is written, on the open
    // screen: the caption, an empty entry and lines. False for no ticket (0).
    bool NuevoTicket(const QString& strAnho, qint32 numero);
    // After a checkout, an expense or an annulment: the next number of this
    // till and year and NuevoTicket. When that fails the cashier is told and
    // the screen closes; the answer is then false.
    bool SiguienteTicket();
    // Reloads the lines (reopening their set, or querying it again) and the total.
    void RefrescaLineas(bool reabrir);

public slots:
    // Leaving (Esc, the close button): asks before an unsold ticket with
    // lines is thrown away, gives its stock back and frees its number.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // What became of the entry's article when its line was rung up.
    enum class Anotacion {
        Nada,      // no article to ring up, or one refused as it stands
        Grabada,   // its line is stored (the entry emptied)
        Declinada, // the cashier's No
        Rechazada, // refused otherwise (a check, a failure, an outcome not known): it stays in the entry
    };
    Anotacion anota();
    Anotacion anotaEncontrado();
    bool aclaraLinea();
    void tomaAplazados();
    void Cobra(bool vale);      // F5, F9
    bool anotaEntrada();
    void AnulaAnterior();       // F7
    void Gasto();               // F11
    void Abre();
    bool abreTicket();
    void cierraSinTicket();
    bool cajaPropia() const;
    bool releeLineas();
    bool Salir();
    void LimpiaEntrada();
    void CalculaTotal();
    void configuraColumnas();
    void desbloqueaPrecios();
    void tituloTicket();
    bool BuscaArticulo(const QString& codigo);
    bool ValidaCodigo();
    void codigoPierdeFoco(QEvent* evento);
    void siguienteTrasCodigo();
    void escaneado(const QString& codigo);
    QStringList estadoEntrada() const;
    void recuperaTeclado();
    bool teclaPantalla(QObject* objeto, class QKeyEvent* tecla);
    bool teclaEntrada(QObject* objeto, class QKeyEvent* tecla);
    void BuscaArticuloF3();
    void mueveLinea(int paso);
    void DBGridDatos_RowColChange();
    void DBGridDatos_HeadClick(int columna);

    QGroupBox* FraCab;
    QList<QLineEdit*> TxtOb; // 0 code, 1 price, 2 discount, 3 quantity
    QLineEdit* TxtDescripcion;
    QLineEdit* TxtStock;
    QPushButton* BtnGrabar;
    QPushButton* BtnBorrar;
    QTableView* DBGridDatos;
    QLabel* LblTotal;
    ArticulosBuscarFrm* mBuscar = nullptr;

    Recordset mRecLineas;
    ModeloRecordset* mModelo;
    QString mstrOrden = QStringLiteral("ORDEN");
    Recordset::Marca mMarca;           // the current line, kept across refreshes
    qint32 mintCodIVA = 0;              // VAT type of the last article found
    qint32 mintStockMin = 0;            // minimum stock of the last article found
    QString mstrCodEncontrado;          // the code whose article fills the entry boxes
    QStringList mEntradaRechazada;      // the entry as its line was last refused
    QStringList mEscaneosAplazados;     // scans waiting behind an article whose line was refused
    std::optional<EscrituraLinea> mLineaIncierta; // a line written whose outcome is not known yet
    bool mblnAbierta = false;
    bool mblnValidando = false;
};
