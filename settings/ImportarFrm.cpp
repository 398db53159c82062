/*
 * Lets the user choose a table, the fields its text file holds, a separator and what a failing
 * line does, then runs the import and reports how it ended. Choosing a table fills the left list;
 * the buttons move entries to the right list, whose order becomes the order in which the pieces of
 * each line are read. The import button confirms, checks the selection, turns the right list back
 * into fields and hands them to ImportaFichero. Failures come back in the result or as an ErrorBD,
 * and they are shown only after that call has ended.
 */
#include "settings/ImportarFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/DesenlaceIncierto.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "platform/Mensajes.h"
#include "platform/Sistema.h"
#include "core/ControlesAjustes.h"
#include "settings/FicheroTraspaso.h"
#include "settings/ImportarDatos.h"
#include "settings/ListasTraspaso.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

REGISTRA_PANTALLA(ImportarFrm, [] { return new ImportarFrm; });

ImportarFrm::ImportarFrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImportarFrm"));
    setWindowTitle(QStringLiteral("Importar Datos"));

    // The caption is made before the box because CreaTablaTraspaso sets the new box as its buddy.
    QLabel* titulo = CreaEtiquetaArray("Lbls", 0, QStringLiteral("Importar Datos a"), this);
    CmbTabla = CreaTablaTraspaso(this, titulo);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Shows gstrRuta, the same folder BtnImportar_Click passes to FicheroTraspaso, so the text
    // names the place the file is read from.
    Label1->setText(QStringLiteral(
        "Los datos se importarán desde el directorio de la aplicación (%1), desde un fichero de texto con el mismo "
        "nombre que la tabla elegida. Asegúrese de que existe el fichero y de que los campos que ha seleccionado son "
        "todos los que están en el fichero de texto, ya que si el número de campos no coincide, se generará un error "
        "durante la importación.").arg(QDir::toNativeSeparators(gstrRuta)));

    FraCampos = new QGroupBox(QStringLiteral("Seleccione los campos existentes en el fichero de texto"), this);
    FraCampos->setObjectName(QStringLiteral("FraCampos"));
    // The table box starts with nothing chosen, so there are no fields to move until
    // CmbTabla_Click enables the frame.
    FraCampos->setEnabled(false);
    auto listas = CreaListasCampos(FraCampos, QStringLiteral("Campos posibles"));
    LstCampos1 = listas.lista1;
    LstCampos2 = listas.lista2;
    BtnCampos = listas.botones;

    QLabel* etiquetaSep = CreaEtiquetaArray("Lbls", 8, QStringLiteral("Seleccione el separador de los campos"), this);
    CmbSep = CreaSeparador(this);
    etiquetaSep->setBuddy(CmbSep);

    Fra = new QGroupBox(QStringLiteral("Cuando se encuentre un error..."), this);
    Fra->setObjectName(QStringLiteral("Fra"));
    auto* capaFra = new QVBoxLayout(Fra);
    // These texts follow the numeric order of ModoErrorImportacion, and BtnImportar_Click reads
    // the choice back by position: Opt[1] is DejarHastaError, Opt[2] is Descartar and otherwise
    // Cancelar applies. Reordering them here alone would run a different mode from the one the
    // user reads.
    const char* const opciones[] = {"Detener la importación y cancelar toda la operación",
                                    "Detener la importación y dejar los datos hasta el error",
                                    "Descartar esos datos y continuar con la importación"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(opciones[i]), Fra);
        PonEnArray(o, "Opt", i);
        capaFra->addWidget(o);
        Opt << o;
    }
    Opt[0]->setChecked(true);

    BtnImportar = new QPushButton(QStringLiteral("Importar"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(titulo);
    arriba->addWidget(CmbTabla, 1);
    auto* sep = new QHBoxLayout;
    sep->addWidget(etiquetaSep);
    sep->addWidget(CmbSep);
    sep->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnImportar);
    botones->addWidget(BtnCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(Label1);
    capa->addWidget(FraCampos, 1);
    capa->addLayout(sep);
    capa->addWidget(Fra);
    capa->addLayout(botones);

    // The activated signal also comes when the user picks the table already shown, which reloads
    // the fields and drops the selection made so far.
    connect(CmbTabla, &QComboBox::activated, this, &ImportarFrm::CmbTabla_Click);
    // Double clicks on the lists arrive here too, as index 1 from the left list and 2 from the
    // right.
    ConectaBotonesCampos(this, listas, BtnCampos, [this](int i) { BtnCampos_Click(i); });
    connect(BtnImportar, &QPushButton::clicked, this, &ImportarFrm::BtnImportar_Click);
    connect(BtnCerrar, &QPushButton::clicked, this, &ImportarFrm::BtnCerrar_Click);

    instalaTeclaPrevia(this);
    alMostrarPorPrimeraVez(this, [this] { CmbTabla->setFocus(); }, false);
}

// Returning true consumes the key, so the focused control does not act on it as well; other keys
// go on to the base class.
bool ImportarFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (QKeyEvent* tecla = TeclaPrevia(this, objeto, evento)) {
        if (tecla->key() == Qt::Key_F1) {
            MsgBox(QStringLiteral("Para obtener una explicación detallada de la importación de datos, consulte el archivo "
                                  "'Importación de Datos.txt' que encontrará en el directorio de la aplicación."),
                   vbInformation);
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            BtnCerrar_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Both lists are emptied before the index is looked at, so fields of the previous table can never
// be sent with the new one.
void ImportarFrm::CmbTabla_Click()
{
    LstCampos1->clear();
    LstCampos2->clear();
    const QString tabla = CmbTabla->currentText();
    if (CmbTabla->currentIndex() < 0) {
        FraCampos->setEnabled(false);
        return;
    }
    FraCampos->setEnabled(true);
    for (const CampoImportacion& campo : CamposImportables(tabla, gstrOpcionCIF))
        AnadeCampo(LstCampos1, campo.nombre, campo.columna, campo.tipo);
    BtnCampos[0]->setEnabled(true);
    BtnCampos[1]->setEnabled(true);
}

// The buttons are adjusted after each move because a list may just have emptied: with one field
// left in LstCampos1, index 1 takes it, so buttons 0 and 1 go off and 2 and 3 are on.
void ImportarFrm::BtnCampos_Click(int indice)
{
    switch (indice) {
    case 0: MueveCampos(LstCampos1, LstCampos2, true); break;
    case 1: MueveCampos(LstCampos1, LstCampos2, false); break;
    case 2: MueveCampos(LstCampos2, LstCampos1, false); break;
    case 3: MueveCampos(LstCampos2, LstCampos1, true); break;
    default: return;
    }
    AjustaBotonesCampos(LstCampos1, LstCampos2, BtnCampos);
}

void ImportarFrm::BtnImportar_Click()
{
    // The default button is No, so a stray Enter does not start an import.
    if (MsgBox(QStringLiteral("¿Seguro que desea comenzar la importación?"), vbYesNo | vbQuestion | vbDefaultButton2)
        != vbYes)
        return;
    if (!SeleccionTraspasoCompleta(CmbTabla, LstCampos2, CmbSep))
        return;
    const QString tabla = CmbTabla->currentText();
    const auto campos = CamposIncluidos(LstCampos2);
    ModoErrorImportacion modo = ModoErrorImportacion::Cancelar;
    if (Opt[1]->isChecked())
        modo = ModoErrorImportacion::DejarHastaError;
    else if (Opt[2]->isChecked())
        modo = ModoErrorImportacion::Descartar;

    const auto muestra = [](const ErrorBD& e) {
        Err::Set(e);
        MuestraErrorBD(true, e.Description + QStringLiteral("\r\n\r\n"));
        Err::Clear();
    };
    ResultadoImportacion r;
    // The wait cursor lives only inside the try block, so it is already gone when the handler or
    // the code below opens a message.
    try {
        CursorEspera espera;
        r = ImportaFichero(*gConexion, FicheroTraspaso(gstrRuta, tabla), tabla, campos,
                           SeparadorTraspaso(CmbSep->currentText()), modo);
    } catch (const ErrorBD& e) {
        // A file without data also puts the choice back to the first option, so the next run
        // starts in Cancelar unless the user changes it.
        if (e.Number == ErrorFicheroVacio)
            Opt[0]->setChecked(true);
        muestra(e);
        return;
    }
    // The commit may or may not have been stored. With the transaction over it can be asked about:
    // an error means the run failed and ends here, while none means the rest of the result holds
    // and is reported as usual.
    if (r.sinRespuesta) {
        if (const std::optional<ErrorBD> fallo = ErrorSiNoGrabada(*gConexion, *r.sinRespuesta)) {
            muestra(*fallo);
            return;
        }
    }
    for (const FalloImportacion& f : r.fallos) {
        Err::Set(f.error);
        MuestraErrorBD(true, MensajeFalloImportacion(f));
        Err::Clear();
    }
    if (r.fallos.isEmpty() || modo == ModoErrorImportacion::Descartar)
        MsgBox(QStringLiteral("Proceso de importación completado."), vbInformation);
}

void ImportarFrm::BtnCerrar_Click()
{
    CierraPantalla(this);
}
