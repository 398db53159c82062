/*
 * Fills Qt combo boxes and lists from database queries, and finds an item by its code. Each filler
 * wraps the control in a ListaControl, silences and empties it, then runs a ConsultaLista and
 * walks q.orden, whose entries are the row numbers that Valor takes. Valor's column numbers follow
 * the select list built in the same method, so the two must change together. Nothing is kept
 * between calls, and an exception still ends the silence through the destructors.
 */
#include "ClsCombosImpl.h"
#include "ConsultaLista.h"
#include "ListaControl.h"

#include "platform/Conexion.h"
#include "platform/ErrorBD.h"

#include <optional>

namespace {
// Keeps a control quiet while it is refilled, even when the filling fails.
struct Callado {
    // Held by reference: the ListaControl must be declared before its Callado, because locals are
    // destroyed in reverse order and the destructor still uses it.
    ListaControl& lista;
    explicit Callado(ListaControl& l) : lista(l) { lista.Silencia(true); }
    ~Callado() { lista.Silencia(false); }
};
}

bool ClsCombosImpl::LlenaCombo(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strClave,
                               const QString& strCampo, const QString& strRestriccion, bool blnAnadirVacio)
{
    ListaControl combo(cmbCombo);
    Callado callado(combo);
    combo.Clear();
    combo.VaciaTextoSiEditable();
    // The control is already empty here, so a failing query leaves it empty rather than showing
    // the old items.
    ConsultaLista q(conexion, strClave + QLatin1Char(',') + strCampo, strTabla, strRestriccion, strCampo);
    if (blnAnadirVacio)
        combo.AddItem(QString());
    for (int fila : q.orden) {
        const QVariant& clave = q.Valor(fila, 0);
        const qint32 dato = DatoElemento(clave); // checked before the item goes in
        combo.AddItem(TextoElemento(q.Valor(fila, 1)));
        // The index comes from the control and not from the row: with blnAnadirVacio the first row
        // lands at item 1.
        combo.SetItemData(combo.NewIndex(), dato);
    }
    combo.SetListIndex(-1);
    return true;
}

bool ClsCombosImpl::LlenaComboSimple(Conexion& conexion, QObject* cmbCombo, const QString& strTabla, const QString& strCampo,
                                     const QString& strRestriccion, bool blnManual, const QString& strCampoOrden,
                                     bool blnSelPrimero)
{
    ListaControl combo(cmbCombo);
    {
        // The silence ends with this inner block, so the selections further down are made on a
        // control that is no longer silenced.
        Callado callado(combo);
        combo.Clear();
        combo.VaciaTextoSiEditable();
        ConsultaLista q(conexion, strCampo, strTabla, strRestriccion, strCampoOrden.isEmpty() ? strCampo : strCampoOrden);
        for (int fila : q.orden)
            combo.AddItem(TextoElemento(q.Valor(fila, 0)));
        combo.SetListIndex(-1);
    }
    if (combo.ListCount() == 1 && !blnManual)
        combo.SetListIndex(0);
    // Independent of blnManual: one row with both flags True is still selected, by this test and
    // not by the one before.
    if (combo.ListCount() > 0 && blnSelPrimero)
        combo.SetListIndex(0);
    return combo.ListCount() > 0;
}

bool ClsCombosImpl::LlenaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                                const QString& strCampoCodigo, const QString& strCampoDato, QString& strOrden,
                                const QString& strRestriccion)
{
    ListaControl codigos(cmbCodigo);
    ListaControl datos(cmbDato);
    Callado calladoCodigos(codigos);
    Callado calladoDatos(datos);
    codigos.Clear();
    datos.Clear();
    // Written before the query runs, so the caller's variable keeps the default order even when
    // the filling throws.
    if (strOrden.isEmpty())
        strOrden = strCampoDato;
    ConsultaLista q(conexion, strCampoCodigo + QStringLiteral(", ") + strCampoDato, strTabla, strRestriccion, strOrden);
    for (int fila : q.orden) {
        const QVariant& codigo = q.Valor(fila, 0);
        // Tested before either AddItem so that the two controls stay paired: a Null code in the
        // third row leaves two items in each.
        if (codigo.isNull())
            throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
        codigos.AddItem(TextoElemento(codigo));
        datos.AddItem(TextoElemento(q.Valor(fila, 1)));
    }
    codigos.SetListIndex(-1);
    datos.SetListIndex(-1);
    return codigos.ListCount() > 0;
}

void ClsCombosImpl::LlenaListaSimple(Conexion& conexion, QObject* lstLista, const QString& strTabla, const QString& strCampo,
                                     const QString& strRestriccion, bool blnCampoVacio)
{
    ListaControl lista(lstLista);
    Callado callado(lista);
    lista.Clear();
    if (blnCampoVacio)
        lista.AddItem(QString());
    ConsultaLista q(conexion, strCampo, strTabla, strRestriccion, strCampo);
    for (int fila : q.orden)
        lista.AddItem(TextoElemento(q.Valor(fila, 0)));
}

int ClsCombosImpl::BuscaCombos(Conexion& conexion, QObject* cmbCodigo, QObject* cmbDato, const QString& strTabla,
                               const QString& strCampoCodigo, const QString& strCampoDato, const QString& strTexto,
                               int intMaximo)
{
    ListaControl datos(cmbDato);
    std::optional<ListaControl> codigos;
    if (cmbCodigo)
        codigos.emplace(cmbCodigo);
    Callado calladoDatos(datos);
    std::optional<Callado> calladoCodigos;
    if (codigos)
        calladoCodigos.emplace(*codigos);
    // Must come before Clear, while the typed text is still in the control.
    const ListaControl::TextoTecleado tecleado = datos.TomaTexto();
    // Put back even when the query fails: the user goes on typing.
    struct Devuelve {
        ListaControl& lista;
        const ListaControl::TextoTecleado& texto;
        // Declared after the Callado objects and so destroyed before them: the text returns while
        // the control is still silenced, and after the final SetListIndex(-1).
        ~Devuelve() { lista.Recupera(texto); }
    } devuelve{datos, tecleado};
    datos.Clear();
    if (codigos)
        codigos->Clear();
    const Dialecto& d = conexion.dialecto();
    const QString columnas = codigos ? strCampoCodigo + QStringLiteral(", ") + strCampoDato : strCampoDato;
    ConsultaLista q(conexion, columnas, strTabla, d.EmpiezaSinMayusculas(strCampoDato, strTexto),
                    d.OrdenSinMayusculas(strCampoDato), intMaximo);
    // The name is column 1 when the code is selected before it, and column 0 when it is selected
    // alone.
    const int dato = codigos ? 1 : 0;
    for (int fila : q.orden) {
        if (codigos) {
            const QVariant& codigo = q.Valor(fila, 0);
            if (codigo.isNull())
                throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
            codigos->AddItem(TextoElemento(codigo));
        }
        datos.AddItem(TextoElemento(q.Valor(fila, dato)));
    }
    if (codigos)
        codigos->SetListIndex(-1);
    datos.SetListIndex(-1);
    return datos.ListCount();
}

int ClsCombosImpl::BuscaEnLista(QObject* cmbCombo, qint32 lngCodigo)
{
    ListaControl combo(cmbCombo);
    for (int i = 0; i < combo.ListCount(); ++i) {
        const QVariant dato = combo.ItemData(i);
        // An item without data gives an invalid QVariant, which converts to 0; without isValid the
        // empty first item of LlenaCombo would match code 0.
        if (dato.isValid() && dato.toLongLong() == lngCodigo)
            return i;
    }
    return -1;
}
