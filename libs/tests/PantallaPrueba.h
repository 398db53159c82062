/*
 * Builds a working screen in code and feeds it from a recordset, so that the controller can be
 * driven by real clicks and keys. The constructor creates the widgets with their names, Index and
 * Tag values; Abre must follow to open the data and bind the grid. From then on row changes arrive
 * through the model's signal, toolbar actions through barMenu_ButtonClick and keys through an
 * application-wide event filter, and each ends in a call to the controller. The lists of actions
 * and moves record what came through the screen's own handlers, for the tests to compare.
 */
#pragma once
// A small maintenance screen built to the contract of libs/teln/ClsTeln.h,
// as the program's screens are: it reaches the controller only through the
// interface, and the controller reaches it only by name.
#include "libs/teln/ClsTeln.h"
#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/ModeloRecordset.h"
#include "platform/Recordset.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// Which columns the screen's controls are bound to.
struct DisenoPantalla {
    QString tabla = QStringLiteral("CLIENTES");
    QString clave = QStringLiteral("COD_CLIENTE");
    bool claveNumerica = true;
    QString nombre = QStringLiteral("NOMBRE");     // TxtOb(1); empty: no TxtOb(1)
    QString notas = QStringLiteral("NOTAS");       // TxtPres(0)
    QString localidad = QStringLiteral("LOCALIDAD"); // CmbLocalidad
    QString baja = QStringLiteral("BAJA");         // ChkBaja
    QString tipo = QStringLiteral("TIPO");         // OptTipo(0) "P", OptTipo(1) "E"
};

// Has the four BtnDatos buttons but no BtnDatos_Click method, so it stands for a screen that
// offers no navigation to the controller.
class PantallaSinNavegacion : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool blnInsertando MEMBER blnInsertando)
    Q_PROPERTY(bool blnModificando MEMBER blnModificando)
    Q_PROPERTY(QVariant Marca MEMBER Marca)
public:
    // The MEMBER properties above read and write these fields directly, so a flag set by name is
    // seen here at once. Both false is the browse state.
    bool blnInsertando = false;
    bool blnModificando = false;
    QVariant Marca;

    // Neither the controller nor the connection is owned; both must outlive the screen.
    ClsTeln* teln;
    Conexion* conexion;
    DisenoPantalla diseno;
    // As a member it is destroyed before the QWidget base deletes the child model, so for a moment
    // the model lives without its recordset and has to cope with that.
    Recordset rs;
    QStringList acciones; // toolbar actions that reached the screen's handler
    int filasCambiadas = 0;

    QLineEdit* clave = nullptr;
    // Stays null when the design has no name column; Grabar needs it.
    QLineEdit* nombre = nullptr;
    QLineEdit* notas = nullptr;
    QLineEdit* libre = nullptr; // a box with no Tag
    QComboBox* localidad = nullptr;
    QCheckBox* baja = nullptr;
    QRadioButton* tipoP = nullptr;
    QRadioButton* tipoE = nullptr;
    QTableView* grid = nullptr;
    QLabel* estado = nullptr;
    QToolBar* barra = nullptr;
    QPushButton* btnDatos[4] = {};

    PantallaSinNavegacion(ClsTeln* controlador, Conexion& c, const DisenoPantalla& d = DisenoPantalla())
        : teln(controlador), conexion(&c), diseno(d)
    {
        auto* capas = new QVBoxLayout(this);
        barra = new QToolBar(this);
        barra->setObjectName(QStringLiteral("BarMenu"));
        const QStringList claves{QStringLiteral("Cerrar"), QStringLiteral("Nuevo"), QStringLiteral("Editar"),
                                 QStringLiteral("Borrar"), QStringLiteral("Grabar"), QStringLiteral("Anular"),
                                 QStringLiteral("Buscar"), QStringLiteral("Imprimir")};
        // The text carries an ampersand for the mnemonic, so the plain key goes in the object
        // name, where the controller looks for it.
        for (const QString& k : claves)
            barra->addAction(QLatin1Char('&') + k)->setObjectName(k);
        connect(barra, &QToolBar::actionTriggered, this, &PantallaSinNavegacion::barMenu_ButtonClick);
        capas->addWidget(barra);

        // Makes a bound box. The column name travels in Tag, and Index is set only for elements of
        // a control array, so TxtLibre remains a single control.
        const auto caja = [&](const QString& nombreControl, int indice, const QString& tag) {
            auto* t = new QLineEdit(this);
            t->setObjectName(nombreControl);
            if (indice >= 0)
                t->setProperty("Index", indice);
            t->setProperty("Tag", tag);
            capas->addWidget(t);
            return t;
        };
        clave = caja(QStringLiteral("TxtOb"), 0, d.clave);
        if (!d.nombre.isEmpty())
            nombre = caja(QStringLiteral("TxtOb"), 1, d.nombre);
        notas = caja(QStringLiteral("TxtPres"), 0, d.notas);
        libre = caja(QStringLiteral("TxtLibre"), -1, QString());
        localidad = new QComboBox(this);
        localidad->setObjectName(QStringLiteral("CmbLocalidad"));
        localidad->setProperty("Tag", d.localidad);
        capas->addWidget(localidad);
        baja = new QCheckBox(this);
        baja->setObjectName(QStringLiteral("ChkBaja"));
        baja->setProperty("Tag", d.baja);
        capas->addWidget(baja);
        tipoP = new QRadioButton(this);
        tipoE = new QRadioButton(this);
        // Both options share one name and differ by Index. The Tag joins column and value, so TIPO
        // gives "TIPO_P" and "TIPO_E"; without a column it is empty and the option is not bound.
        for (auto [opcion, indice, valor] : {std::tuple{tipoP, 0, "P"}, std::tuple{tipoE, 1, "E"}}) {
            opcion->setObjectName(QStringLiteral("OptTipo"));
            opcion->setProperty("Index", indice);
            opcion->setProperty("Tag", d.tipo.isEmpty() ? QString() : d.tipo + QStringLiteral("_") + QLatin1String(valor));
            capas->addWidget(opcion);
        }
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("DBGridDatos"));
        capas->addWidget(grid);
        estado = new QLabel(this);
        estado->setObjectName(QStringLiteral("LblDatos"));
        capas->addWidget(estado);
        for (int i = 0; i < 4; ++i) {
            btnDatos[i] = new QPushButton(this);
            btnDatos[i]->setObjectName(QStringLiteral("BtnDatos"));
            btnDatos[i]->setProperty("Index", i);
            // A click leaves the focus where it was, so the keys go on reaching the same widget.
            btnDatos[i]->setFocusPolicy(Qt::NoFocus);
            // Called by name because only the derived class has the method; the lookup uses the
            // class of the actual object.
            connect(btnDatos[i], &QPushButton::clicked, this,
                    [this, i] { QMetaObject::invokeMethod(this, "BtnDatos_Click", Q_ARG(int, i)); });
            capas->addWidget(btnDatos[i]);
        }
        // Keys are delivered to the focused child, not to the screen, so the filter is set on the
        // application. Qt drops it when the screen is destroyed.
        qApp->installEventFilter(this);
    }

    // The opening steps of a maintenance screen.
    void Abre(const QString& sql)
    {
        // Cleared first, because ConfiguraControlesForm looks at these flags to decide on the key
        // box and the grid.
        blnInsertando = blnModificando = false;
        teln->ConfiguraBotonesForm(this, true);
        teln->ConfiguraControlesForm(this, true);
        rs.Open(sql, *conexion);
        auto* modelo = new ModeloRecordset(&rs, this);
        // Connected before EnlazaGrid, since binding already announces the current row and that
        // signal fills the boxes for the first time.
        connect(modelo, &ModeloRecordset::FilaCambiada, this, [this] {
            ++filasCambiadas;
            teln->CambiaFilaForm(this, rs);
        });
        modelo->EnlazaGrid(grid);
        // Without rows there is no current row to announce, so the controller is told directly and
        // can set the buttons for an empty screen.
        if (rs.Bof() && rs.Eof())
            teln->CambiaFilaForm(this, rs);
    }

    QAction* boton(const QString& k) const { return barra->findChild<QAction*>(k); }

    // Reached both by the toolbar's signal and by name from the controller's key handling. The key
    // is logged before it is acted on; Buscar and Imprimir are only logged.
    Q_INVOKABLE void barMenu_ButtonClick(QAction* Button)
    {
        const QString k = Button->objectName();
        acciones << k;
        if (k == QLatin1String("Cerrar"))
            teln->CerrarForm(this);
        else if (k == QLatin1String("Nuevo"))
            teln->NuevoForm(this);
        else if (k == QLatin1String("Editar"))
            teln->EditarForm(this);
        else if (k == QLatin1String("Borrar"))
            teln->BorrarForm(this, *conexion, diseno.tabla, rs, QStringLiteral("¿Está seguro de que desea borrar este Registro?"),
                             diseno.claveNumerica);
        else if (k == QLatin1String("Anular"))
            teln->AnularForm(this, rs);
        else if (k == QLatin1String("Grabar"))
            Grabar();
    }

    // Saves the name box; the refresh returns to the record.
    void Grabar()
    {
        const QString valorClave = diseno.claveNumerica ? clave->text() : LiteralSQL(clave->text());
        // In edit state the key box is disabled and still holds the key of the record, which picks
        // the row to update.
        if (blnInsertando)
            conexion->Execute(QStringLiteral("insert into %1 (%2, %3) values (%4, %5)")
                                  .arg(diseno.tabla, diseno.clave, diseno.nombre, valorClave, LiteralSQL(nombre->text())));
        else
            conexion->Execute(QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                                  .arg(diseno.tabla, diseno.nombre, LiteralSQL(nombre->text()), diseno.clave, valorClave));
        // The flags are not cleared here: this refresh also brings the screen back to the browse
        // state.
        teln->RefrescaGridForm(this, rs);
    }

protected:
    // Key preview: every key typed on the screen goes to the controller
    // first, once, from the widget that has the focus.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        // The application filter sees a key press more than once, at the window, at the focused
        // widget and at its parents when it is ignored. Accepting a single target makes the
        // controller handle it once.
        QWidget* foco = QApplication::focusWidget();
        QObject* destino = foco && isAncestorOf(foco) ? static_cast<QObject*>(foco) : this;
        if (objeto != destino)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // True swallows the key and false lets the focused widget have it, which is how letters
        // typed during an insert get into the box.
        return teln->PulsaTeclaForm(this, tecla->key(), tecla->modifiers().toInt());
    }
};

// Adds the handler that the controller finds by its signature, so the navigation keys and buttons
// work on this screen.
class PantallaPrueba : public PantallaSinNavegacion {
    Q_OBJECT
public:
    using PantallaSinNavegacion::PantallaSinNavegacion;
    // Indexes received, in order: 0 first, 1 previous, 2 next, 3 last. Empty after a key means the
    // controller did not press a button.
    QList<int> navegaciones;

    Q_INVOKABLE void BtnDatos_Click(int Index)
    {
        navegaciones << Index;
        switch (Index) {
        case 0: teln->MuevePrimero(rs); break;
        case 1: teln->MueveAnterior(rs); break;
        case 2: teln->MueveSiguiente(rs); break;
        case 3: teln->MueveUltimo(rs); break;
        }
    }
};
