/*
 * Shows the company's row in eleven boxes and stores it again. Index i means the same column in
 * Txts, Lbls, kCampos and CamposEmpresa, which lets loading and saving be plain loops. The
 * constructor builds the boxes, lays them out and then loads the row; Aceptar gathers the texts,
 * saves them and closes only if that succeeded.
 */
#include "masterdata/DatosEmpresaFrm.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralMod.h"
#include "core/Pantallas.h"
#include "platform/ErrorBD.h"
#include "core/ControlesAjustes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGISTRA_PANTALLA(DatosEmpresaFrm, [] { return new DatosEmpresaFrm; });

namespace {
struct Campo {
    const char* titulo;
    int longitud;
};
// Entry i is the caption and length for column i of ColumnasEmpresa. The array size is fixed, so
// an entry left out would still compile, with a null caption and length 0.
const Campo kCampos[NumCamposEmpresa] = {{"Nombre", 40},    {"Descripcion", 100}, {"CIF", 15},      {"Dirección", 60},
                                         {"Localidad", 30}, {"Cod.  Postal", 5},  {"Provincia", 30}, {"Teléfono", 15},
                                         {"Fax", 15},       {"E Mail", 40},       {"WEB", 40}};
// Positions in kCampos that the constructor treats apart; they have to follow any change of order
// there.
enum { Nombre = 0, Cif = 2, Localidad = 4, CodPostal = 5, Provincia = 6 };
}

DatosEmpresaFrm::DatosEmpresaFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DatosEmpresaFrm"));
    setWindowTitle(QStringLiteral("Datos de la Empresa"));

    for (int i = 0; i < NumCamposEmpresa; ++i) {
        QLineEdit* caja = CreaCajaArray("Txts", i, ColumnasEmpresa().at(i), kCampos[i].longitud, this);
        FondoInformacion(caja);
        InstalaSeleccionaTexto(caja);
        Txts << caja;
        // Read as UTF-8 because some captions carry accents, such as "Dirección".
        Lbls << CreaEtiquetaArray("Lbls", i, QString::fromUtf8(kCampos[i].titulo), this);
    }
    InstalaFiltro(Txts[CodPostal], Filtro::Numero);
    // The caption from the settings replaces the one in kCampos; "CIF" serves when none is set.
    Lbls[Cif]->setText(gstrOpcionCIF.isEmpty() ? QStringLiteral("CIF") : gstrOpcionCIF);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    // Buttons in a dialog take Enter while focused unless this is off. With it off, Enter means
    // Aceptar even from Salir.
    BtnSalir->setAutoDefault(false);

    // One line per box, but the postcode stands right of the province.
    auto* rejilla = new QGridLayout;
    int fila = 0;
    for (int i = 0; i < NumCamposEmpresa; ++i) {
        if (i == CodPostal)
            continue;
        Lbls[i]->setBuddy(Txts[i]);
        rejilla->addWidget(Lbls[i], fila, 0);
        if (i == Provincia) {
            rejilla->addWidget(Txts[i], fila, 1);
            Lbls[CodPostal]->setBuddy(Txts[CodPostal]);
            rejilla->addWidget(Lbls[CodPostal], fila, 2);
            rejilla->addWidget(Txts[CodPostal], fila, 3);
        } else {
            // Spans three columns to reach as far right as the postcode box.
            rejilla->addWidget(Txts[i], fila, 1, 1, 3);
        }
        ++fila;
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnSalir);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addLayout(botones);

    // Tab follows the layout, not the index: province (6) comes before postcode (5), which stands
    // to its right.
    const int orden[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10};
    QWidget* anterior = nullptr;
    for (int i : orden) {
        if (anterior)
            setTabOrder(anterior, Txts[i]);
        anterior = Txts[i];
    }
    setTabOrder(anterior, BtnAceptar);
    setTabOrder(BtnAceptar, BtnSalir);

    connect(BtnAceptar, &QPushButton::clicked, this, &DatosEmpresaFrm::BtnAceptar_Click);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);

    // The size is settled first, so that the centring works with the final one.
    adjustSize();
    CentraForm(this, nullptr);
    carga();
    Txts[Nombre]->setFocus();
}

void DatosEmpresaFrm::carga()
{
    try {
        const std::optional<CamposEmpresa> fila = LeeCamposEmpresa(*gConexion);
        // With no row in the table the boxes simply stay empty.
        if (fila)
            for (int i = 0; i < NumCamposEmpresa; ++i)
                Txts[i]->setText((*fila)[size_t(i)]);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e); // the screen opens empty; the save finds out which statement it needs
    }
}

CamposEmpresa DatosEmpresaFrm::campos() const
{
    CamposEmpresa c;
    for (int i = 0; i < NumCamposEmpresa; ++i)
        c[size_t(i)] = Txts[i]->text();
    return c;
}

void DatosEmpresaFrm::BtnAceptar_Click()
{
    try {
        GrabaDatosEmpresa(*gConexion, campos());
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return; // the screen stays open with what was typed
    }
    accept();
}
