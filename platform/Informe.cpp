/*
 * Lays out a banded report in pages and draws them again on demand. Datos brings the rows into a
 * spool file, at once or, for a shared database, one by one as the layout asks for them. Avanza
 * runs forward: siguienteBanda turns rows into bands, colocaPagina fills pages with them, and the
 * Estado at each page start is saved. DibujaPagina reads one of those states back and runs the
 * same colocaPagina with a canvas, so that counting and drawing break pages alike. Groups, sums
 * and sections must be defined before the first page, since inicia prepares them once.
 */
#include "Informe.h"

#include "Formato.h"
#include "Conexion.h"
#include "LecturaDiferida.h"
#include "Recordset.h"
#include "SpoolInforme.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QTemporaryFile>
#include <algorithm>
#include <deque>
#include <limits>

namespace {

// Positions and sizes in the definition are twips (1440 to the inch, so 566.93 to the centimetre,
// rounded) while the canvas takes centimetres: an x of 1134 is drawn at 1134 / 567 = 2 cm.
constexpr double TwipsPorCm = 567.0;
constexpr double TwipsPorMm = 56.7;
// The smallest type a field that shrinks to fit is drawn in.
constexpr double PuntosMinimos = 5;

// Decides more than the sort order: in texto a value of these types is aligned to the right by
// default and filled with "#" when it does not fit. A null variant has none of these types and
// counts as text.
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A value summed: whole numbers exactly and at once, anything else through
// its decimal text as every amount is read.
Importe importeDe(const QVariant& v)
{
    // Importe holds ten-thousandths, so a whole 7 becomes 70000 without passing through text.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short:
        return Importe::DeDiezmilesimas(v.toLongLong() * 10000);
    default:
        return Importe::DeColumna(v);
    }
}

// "#,##0.00" is numeric, "dd/mm/yyyy" is not. A field with a numeric mask is laid out as a number
// even when its value arrives as text.
bool mascaraNumerica(const QString& m)
{
    return !m.isEmpty() && (m.contains(QLatin1Char('0')) || m.contains(QLatin1Char('#')));
}

// Keys of sorted groups: numbers by value, anything else by its text.
bool menor(const QVariant& a, const QVariant& b)
{
    // By value 9 comes before 10; by text "10" comes before "9". A null compared with a number
    // goes by text too, and as an empty text it sorts first.
    if (esNumero(a) && esNumero(b))
        return a.toDouble() < b.toDouble();
    return a.toString() < b.toString();
}

} // namespace

// A section queued to be placed: the row and the sums it shows. Its texts
// are worked out only when it is drawn, so that counting pages formats
// nothing.
struct Informe::Banda {
    // Index in m_secciones, not a pointer, so that guardaEstado can write the band to a file and
    // leeEstado can bring it back.
    int seccion = -1;
    std::shared_ptr<const FilaInforme> fila; // shared by the bands of one row
    // A copy taken when the band is queued: by the time it is drawn, the running sums may have
    // moved on to later rows or been reset for a new group.
    std::vector<Importe> sumas; // only for a section that shows a sum
};

// Where the layout stands: the next row, the bands worked out but not yet
// placed, the sums and the current group keys. A copy at the start of each
// page is all that is kept to draw that page again.
struct Informe::Estado {
    qint64 pos = 0; // byte offset in the spool, or index in m_orden
    // The bands of a row that do not fit on a page stay here and open the next one, so this queue
    // is part of the saved state.
    std::deque<Banda> pendientes;
    // One for each entry of m_sumas, in the same order; inicia gives it its size before the first
    // row.
    std::vector<Importe> sumas;
    // Keys of the last row read, one per group; empty until hayAnterior is true, so they must not
    // be indexed before that.
    std::vector<QVariant> claves;
    // Last row read. It starts as an empty row, never a null pointer, because sections placed
    // before the first row, or in a report without rows, still pass it to suprimirSi and to
    // formulas.
    std::shared_ptr<const FilaInforme> anterior = std::make_shared<const FilaInforme>();
    bool hayAnterior = false;
    // Set once the report header has been queued, so that it comes out a single time.
    bool cabecera = false;
    // Set once the rows have run out and the closing footers are queued; those footers may still
    // be waiting in pendientes.
    bool fin = false;
};

// Both are defined here, after Estado, because destroying the unique_ptr that holds it needs the
// complete type.
Informe::Informe() = default;
Informe::~Informe() = default;

// ---- The definition ------------------------------------------------------------

SeccionInforme& Informe::AnadeSeccion(SeccionInforme::Tipo tipo, const QString& nombre, int alto, int grupo)
{
    SeccionInforme s;
    s.tipo = tipo;
    s.nombre = nombre;
    s.alto = alto;
    s.grupo = grupo;
    m_secciones.push_back(std::move(s));
    return m_secciones.back();
}

// The index returned is the one sections and sums name as their `grupo`. The order of the calls is
// the nesting, outermost first: a change of key in group 0 also closes groups 1, 2 and so on.
int Informe::AnadeGrupo(GrupoInforme grupo)
{
    m_grupos.push_back(std::move(grupo));
    return int(m_grupos.size()) - 1;
}

// The index returned goes into an object's `suma`. A sum whose grupo is negative is never reset
// and so runs through the whole report.
int Informe::AnadeSuma(SumaInforme suma)
{
    m_sumas.push_back(std::move(suma));
    return int(m_sumas.size()) - 1;
}

ObjetoInforme& Informe::AnadeObjeto(SeccionInforme& s, ObjetoInforme objeto)
{
    s.objetos.push_back(std::move(objeto));
    return s.objetos.back();
}

// The box is in twips, from the left edge of the body and the top of its section. Without an
// alignment the text goes to the left.
ObjetoInforme& Informe::AnadeTexto(SeccionInforme& s, const QString& nombre, const QString& texto, int x, int y, int ancho,
                                   int alto, const FuentePagina& fuente, std::optional<LienzoPagina::Alineacion> a)
{
    ObjetoInforme o;
    o.nombre = nombre;
    o.clase = ObjetoInforme::Clase::Texto;
    o.texto = texto;
    o.x = x, o.y = y, o.ancho = ancho, o.alto = alto;
    o.fuente = fuente;
    o.alineacion = a;
    return AnadeObjeto(s, std::move(o));
}

// Without an alignment, numbers go to the right and the rest to the left when drawn. A `suma` or
// `formula` set afterwards on the object returned takes precedence over `columna`.
ObjetoInforme& Informe::AnadeCampo(SeccionInforme& s, const QString& nombre, int columna, int x, int y, int ancho, int alto,
                                   const FuentePagina& fuente, const QString& formato,
                                   std::optional<LienzoPagina::Alineacion> a)
{
    ObjetoInforme o;
    o.nombre = nombre;
    o.clase = ObjetoInforme::Clase::Campo;
    o.columna = columna;
    o.x = x, o.y = y, o.ancho = ancho, o.alto = alto;
    o.fuente = fuente;
    o.formato = formato;
    o.alineacion = a;
    return AnadeObjeto(s, std::move(o));
}

// The first match in the order sections and objects were added, whatever the case of the name;
// null when there is none.
ObjetoInforme* Informe::Objeto(const QString& nombre)
{
    for (auto& s : m_secciones)
        for (auto& o : s.objetos)
            if (o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

SeccionInforme* Informe::Seccion(const QString& nombre)
{
    for (auto& s : m_secciones)
        if (s.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// ---- The data ------------------------------------------------------------------

bool Informe::Datos(Recordset& rs)
{
    // The rows are taken by index, with a counter kept here. It can live on the stack because the
    // Datos it is handed to calls the lambda only before returning.
    int i = 0;
    return Datos([&rs, &i](FilaInforme& fila) {
        if (!rs.IsOpen() || i >= rs.RecordCount())
            return false;
        fila = rs.Fila(i++);
        return true;
    });
}

// True does not mean that the rows have been read: with a shared database they come later, through
// tomaFila, and a failure then shows in Avanza or DibujaPagina. Otherwise they are all spooled
// before this returns.
bool Informe::Datos(Conexion& conexion, const QString& sql)
{
    if (!abreSpool())
        return false;
    const QString origen = conexion.origen();
    if (!Conexion::OrigenCompartido(origen)) {
        // A database only this connection sees: read it whole through it.
        bool escrito = true;
        conexion.Recorre(sql, [this, &escrito](FilaInforme& fila) {
            // Returning the result of the write ends the reading at the first row that cannot be
            // spooled; cierraSpool then reports the error.
            escrito = m_spool->Anade(fila);
            m_filas += escrito;
            return escrito;
        });
        return cierraSpool(escrito);
    }
    m_lectura = std::make_unique<LecturaDiferida>(conexion, sql);
    if (!m_lectura->Abierta())
        m_lectura.reset(); // no rows
    return true;
}

// False as well once the reading has ended or been given up, since m_lectura is null from then on.
bool Informe::Esperando() const
{
    return m_lectura && !m_lectura->Lista();
}

// Gives up the rest of the query. It is not a failure yet: pages already laid out can still be
// drawn from the spool, and only a request for a row beyond it makes tomaFila fail.
void Informe::DejaDeLeer()
{
    if (!m_lectura)
        return;
    m_lectura.reset();
    m_cortado = true;
}

// The next row of the query, spooled as it is read. False after the last
// one, or when reading failed (the layout stops: m_fallido).
bool Informe::tomaFila(FilaInforme& fila)
{
    if (!m_lectura) {
        // A null m_lectura has two meanings. After the last row it is the plain end of the data;
        // after DejaDeLeer it must be an error, or the report would close with totals of only part
        // of the rows.
        if (m_cortado && !m_fallido) {
            m_error = QStringLiteral("Se dejó de leer el informe antes de su final: vuelva a pedirlo para ver o imprimir "
                                     "el resto de sus páginas.");
            m_fallido = true;
        }
        return false;
    }
    try {
        if (!m_lectura->Siguiente(fila)) {
            m_lectura.reset();
            return false;
        }
    } catch (const ErrorBD& e) {
        m_lectura.reset();
        m_errorLectura = e;
        m_error = e.Description;
        m_fallido = true;
        return false;
    }
    // The row is spooled before the layout sees it, because drawing its page later reads it from
    // there.
    if (!m_spool->Anade(fila)) {
        m_lectura.reset();
        m_error = m_spool->Error();
        m_fallido = true;
        return false;
    }
    ++m_filas;
    return true;
}

// The same `fila` is passed for each row, so `siguiente` has to replace its whole content. A
// failed write stops the loop before another row is asked for.
bool Informe::Datos(const std::function<bool(FilaInforme&)>& siguiente)
{
    if (!abreSpool())
        return false;
    bool escrito = true;
    FilaInforme fila;
    while (escrito && siguiente(fila)) {
        escrito = m_spool->Anade(fila);
        m_filas += escrito;
    }
    return cierraSpool(escrito);
}

// Takes the report back to its state before any layout, so that new data can be given to the same
// definition. Page starts and key order are offsets into the old spool and would point at the
// wrong rows in the new one.
bool Informe::abreSpool()
{
    m_lectura.reset();
    m_cortado = false;
    m_errorLectura.reset();
    m_paginas.clear();
    m_orden.clear();
    m_colocando.reset();
    m_iniciado = false;
    m_fallido = false;
    m_preparado = false;
    m_filas = 0;
    m_spool = std::make_unique<SpoolInforme>();
    if (!m_spool->Abre()) {
        m_error = m_spool->Error();
        m_spool.reset();
        return false;
    }
    return true;
}

bool Informe::cierraSpool(bool escrito)
{
    if (!escrito || !m_spool->Termina()) {
        m_error = m_spool->Error();
        m_spool.reset();
        return false;
    }
    return true;
}

// Moves `e` to its next row. Without a key order, e.pos is a byte offset in the spool; with one,
// it is an index in m_orden. Each Estado carries its own position, so that redrawing an early page
// does not disturb the layout under way.
bool Informe::leeFila(Estado& e, FilaInforme& fila)
{
    if (!m_spool)
        return false;
    if (m_orden.empty()) {
        if (e.pos < m_spool->Tamano())
            return m_spool->Lee(e.pos, fila, e.pos);
        // Past the rows spooled: the query's next row, read now.
        if (!tomaFila(fila))
            return false;
        // tomaFila has just appended this row, so the end of the spool is where the following one
        // will start.
        e.pos = m_spool->Tamano();
        return true;
    }
    if (e.pos >= qint64(m_orden.size()))
        return false;
    qint64 siguiente = 0;
    if (!m_spool->Lee(m_orden[size_t(e.pos)], fila, siguiente))
        return false;
    ++e.pos;
    return true;
}

// A function takes precedence over the column. A column outside the row gives a null key, and as
// nulls are equal to each other, such rows stay in one group.
QVariant Informe::clave(int grupo, const FilaInforme& fila) const
{
    const GrupoInforme& g = m_grupos[size_t(grupo)];
    if (g.clave)
        return g.clave(fila);
    return g.columna >= 0 && g.columna < int(fila.size()) ? fila[size_t(g.columna)] : QVariant();
}

// ---- Layout ----------------------------------------------------------------------

QString Informe::textoCampo(const ObjetoInforme& o, const QVariant& valor) const
{
    if (valor.isNull())
        return QString();
    if (!o.formato.isEmpty())
        return Formato::Formatea(valor, o.formato);
    if (valor.typeId() == QMetaType::QDate)
        return Formato::Fecha(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return Formato::Fecha(valor.toDateTime().date());
    return valor.toString();
}

// Called for sections that have passed their suppression tests. alFormatear runs only while Avanza
// has m_eventos on, so drawing or printing a page again does not repeat what the event does.
Informe::Banda Informe::resuelve(int seccion, const std::shared_ptr<const FilaInforme>& fila, const std::vector<Importe>& sumas)
{
    SeccionInforme& s = m_secciones[size_t(seccion)];
    if (m_eventos && s.alFormatear)
        s.alFormatear();
    return Banda{seccion, fila, m_conSumas[size_t(seccion)] ? sumas : std::vector<Importe>()};
}

// The text of a text or field object for a band, and whether it is a number.
std::pair<QString, bool> Informe::texto(const ObjetoInforme& o, const Banda& b) const
{
    if (o.clase == ObjetoInforme::Clase::Texto)
        return {o.texto, false};
    QVariant valor;
    // A count adds 10000 ten-thousandths per row: three rows are held as 30000 and shown as the
    // whole number 3, not as an amount.
    if (o.suma >= 0 && o.suma < int(b.sumas.size()))
        valor = m_sumas[size_t(o.suma)].cuenta ? QVariant(b.sumas[size_t(o.suma)].diezmilesimas() / 10000)
                                               : QVariant(b.sumas[size_t(o.suma)].aDouble());
    else if (o.formula)
        valor = o.formula(*b.fila);
    else if (o.columna >= 0 && o.columna < int(b.fila->size()))
        valor = (*b.fila)[size_t(o.columna)];
    return {textoCampo(o, valor), o.especial != ObjetoInforme::Especial::Ninguno || esNumero(valor) || mascaraNumerica(o.formato)};
}

// Makes sure the queue has a band at its front, reading as many rows as that takes: a row whose
// sections are all suppressed queues nothing and the loop goes on. False only when the report is
// finished. The caller takes the band off the queue.
bool Informe::siguienteBanda(Estado& e)
{
    using T = SeccionInforme::Tipo;
    const auto encola = [this, &e](T tipo, int grupo, const std::shared_ptr<const FilaInforme>& fila) {
        for (size_t i = 0; i < m_secciones.size(); ++i) {
            const SeccionInforme& s = m_secciones[i];
            if (s.tipo != tipo || (grupo >= 0 && s.grupo != grupo) || s.suprimido || (s.suprimirSi && s.suprimirSi(*fila)))
                continue;
            e.pendientes.push_back(resuelve(int(i), fila, e.sumas));
        }
    };
    const int grupos = int(m_grupos.size());
    while (e.pendientes.empty()) {
        if (!e.cabecera) {
            e.cabecera = true;
            encola(T::CabeceraInforme, -1, e.anterior);
            continue;
        }
        if (e.fin)
            return false;
        auto leida = std::make_shared<FilaInforme>();
        if (!leeFila(e, *leida)) {
            e.fin = true;
            // Innermost group first, and only if there was a row: a report without rows has its
            // header and footer but no group footers.
            if (e.hayAnterior)
                for (int g = grupos - 1; g >= 0; --g)
                    encola(T::PieGrupo, g, e.anterior);
            encola(T::PieInforme, -1, e.anterior);
            continue;
        }
        const FilaInforme& fila = *leida;
        std::vector<QVariant> claves(static_cast<size_t>(grupos));
        // `nivel` is the outermost group whose key changed, or `grupos` if none did. With keys (A,
        // 1), a row (A, 2) gives 1 and closes only the inner group; a row (B, 1) gives 0 and
        // closes both, though the inner key is the same. On the first row it is 0 and e.claves is
        // not looked at.
        int nivel = grupos;
        for (int g = 0; g < grupos; ++g) {
            claves[size_t(g)] = clave(g, fila);
            if (nivel == grupos && (!e.hayAnterior || claves[size_t(g)] != e.claves[size_t(g)]))
                nivel = g;
        }
        // The order of these steps matters, since each band copies the sums as it is queued.
        // Footers go first, with the previous row and the finished totals; then the sums of the
        // closed groups are reset; headers come before the new row is added; the detail comes
        // after, so it shows running totals that include its own row.
        if (e.hayAnterior)
            for (int g = grupos - 1; g >= nivel; --g)
                encola(T::PieGrupo, g, e.anterior);
        for (size_t k = 0; k < m_sumas.size(); ++k)
            if (m_sumas[k].grupo >= nivel && m_sumas[k].grupo < grupos)
                e.sumas[k] = Importe();
        for (int g = nivel; g < grupos; ++g)
            encola(T::CabeceraGrupo, g, leida);
        for (size_t k = 0; k < m_sumas.size(); ++k) {
            const SumaInforme& s = m_sumas[k];
            if (s.cuenta) {
                e.sumas[k] += Importe::DeDiezmilesimas(10000);
                continue;
            }
            const QVariant v = s.formula ? s.formula(fila)
                               : s.columna >= 0 && s.columna < int(fila.size()) ? fila[size_t(s.columna)]
                                                                                  : QVariant();
            e.sumas[k] += importeDe(v);
        }
        encola(T::Detalle, -1, leida);
        e.anterior = std::move(leida);
        e.claves = std::move(claves);
        e.hayAnterior = true;
    }
    return true;
}

// `y` is the top of the band in twips from the top of the body. A false return leaves the canvas's
// error in m_error.
bool Informe::dibujaBanda(const Banda& b, int y, int pagina, LienzoPagina& lienzo)
{
    const SeccionInforme& s = m_secciones[size_t(b.seccion)];
    for (size_t i = 0; i < s.objetos.size(); ++i) {
        const ObjetoInforme& o = s.objetos[i];
        if (o.suprimido)
            continue;
        const double x = o.x / TwipsPorCm, yy = (y + o.y) / TwipsPorCm;
        const double ancho = o.ancho / TwipsPorCm, alto = o.alto / TwipsPorCm;
        bool bien = true;
        switch (o.clase) {
        case ObjetoInforme::Clase::Texto:
        case ObjetoInforme::Clase::Campo: {
            auto [texto, numero] = this->texto(o, b);
            if (o.especial == ObjetoInforme::Especial::NumeroPagina)
                texto = QString::number(pagina);
            else if (o.especial == ObjetoInforme::Especial::TotalPaginas)
                texto = m_preparado ? QString::number(m_paginas.size()) : QStringLiteral("…");
            if (texto.isEmpty())
                continue;
            lienzo.Fuente(o.fuente);
            // A number wider than its box would lose its leading digits and
            // read as another amount: it shows as "#" instead.
            if (numero && lienzo.AnchoTextoCm(texto) > ancho) {
                // As many "#" as fit, at least one: a box of 2 cm with a "#" of 0.3 cm takes 6.
                const double almohadilla = lienzo.AnchoTextoCm(QStringLiteral("#"));
                texto = QString(almohadilla > 0 ? std::max(1, int(ancho / almohadilla)) : 1, QLatin1Char('#'));
            } else if (!numero) {
                // A caption is the layout's own text: whole in slightly
                // smaller type reads better than cut.
                const bool encoge = o.encoge || o.clase == ObjetoInforme::Clase::Texto;
                if (const double mide = lienzo.AnchoTextoCm(texto); encoge && mide > ancho) {
                    FuentePagina menor = o.fuente;
                    // The first try is in proportion: 10 points measuring 5 cm in a box of 4 cm
                    // gives 8. Widths do not follow the size exactly, so the loop then takes off a
                    // quarter of a point at a time, down to PuntosMinimos.
                    menor.puntos = std::max(PuntosMinimos, o.fuente.puntos * ancho / mide);
                    lienzo.Fuente(menor);
                    while (menor.puntos > PuntosMinimos && lienzo.AnchoTextoCm(texto) > ancho) {
                        menor.puntos = std::max(PuntosMinimos, menor.puntos - 0.25);
                        lienzo.Fuente(menor);
                    }
                }
                // A text stops at its field's edge instead of running into
                // the next column.
                texto = lienzo.TextoQueCabe(texto, ancho);
            }
            const auto alineacion = o.alineacion.value_or(numero ? LienzoPagina::Alineacion::Derecha
                                                                      : LienzoPagina::Alineacion::Izquierda);
            bien = lienzo.TextoEnAncho(x, yy, ancho, alineacion, texto);
            break;
        }
        case ObjetoInforme::Clase::Linea:
            bien = lienzo.Linea(x, yy, x + ancho, yy + alto);
            break;
        case ObjetoInforme::Clase::Caja:
            bien = lienzo.Caja(x, yy, ancho, alto);
            break;
        case ObjetoInforme::Clase::Imagen:
            if (!o.imagen.isNull())
                bien = lienzo.Imagen(x, yy, ancho, alto, o.imagen);
            break;
        }
        if (!bien) {
            m_error = lienzo.Error();
            return false;
        }
    }
    return true;
}

// Places the bands of one page, from the state at its start, and draws them
// when a canvas is given. The state ends where the next page starts.
bool Informe::colocaPagina(Estado& e, int pagina, LienzoPagina* lienzo)
{
    using T = SeccionInforme::Tipo;
    // Height between the margins in twips: paper of 297 mm with two margins of 10 mm leaves 277 *
    // 56.7, cut to 15705.
    const int cuerpo = int((papelMm.height() - margenesMm.top() - margenesMm.bottom()) * TwipsPorMm);
    int pie = 0;
    for (const auto& s : m_secciones)
        if (s.tipo == T::PiePagina && !s.suprimido)
            pie += s.alto;
    const int limite = cuerpo - pie;
    int y = 0;
    // `y` advances by the section's height whether or not there is a canvas, which is what makes a
    // drawn page end at the same band as when it was counted.
    const auto coloca = [&](const Banda& b) {
        const bool bien = !lienzo || dibujaBanda(b, y, pagina, *lienzo);
        y += m_secciones[size_t(b.seccion)].alto;
        return bien;
    };
    // The report header goes above the header of page 1. The call that finds no more of it has
    // also read the first row, if there is one, so the page header below can already show that
    // row.
    if (pagina == 1)
        while (siguienteBanda(e) && m_secciones[size_t(e.pendientes.front().seccion)].tipo == T::CabeceraInforme) {
            if (!coloca(e.pendientes.front()))
                return false;
            e.pendientes.pop_front();
        }
    for (size_t i = 0; i < m_secciones.size(); ++i)
        if (m_secciones[i].tipo == T::CabeceraPagina && !m_secciones[i].suprimido
            && !coloca(resuelve(int(i), e.anterior, e.sumas)))
            return false;
    // Bands start below the headers. With a limit of 15000 and y at 14800, a band of 300 would
    // reach 15100 and waits for the next page; at y == inicio it is placed even if it is too tall,
    // or the layout would never get past it.
    const int inicio = y;
    while (siguienteBanda(e)) {
        const Banda& b = e.pendientes.front();
        if (y + m_secciones[size_t(b.seccion)].alto > limite && y > inicio)
            break; // a band never fits better on a page of its own, so one always goes
        if (!coloca(b))
            return false;
        e.pendientes.pop_front();
    }
    // Page footers start at the limit, however little of the page the bands have filled.
    y = limite;
    for (size_t i = 0; i < m_secciones.size(); ++i)
        if (m_secciones[i].tipo == T::PiePagina && !m_secciones[i].suprimido
            && !coloca(resuelve(int(i), e.anterior, e.sumas)))
            return false;
    return true;
}

namespace {

QDataStream& operator<<(QDataStream& d, const std::vector<Importe>& v)
{
    d << quint32(v.size());
    for (const Importe& i : v)
        d << qint64(i.diezmilesimas());
    return d;
}

// Reads the count and the 64-bit values just as the operator above writes them; a failed read
// shows in the stream's status, which leeEstado checks at the end.
QDataStream& operator>>(QDataStream& d, std::vector<Importe>& v)
{
    quint32 n = 0;
    d >> n;
    v.resize(n);
    for (Importe& i : v) {
        qint64 x = 0;
        d >> x;
        i = Importe::DeDiezmilesimas(x);
    }
    return d;
}

// Each variant is written with its type, so a key read back is still a number or a date and
// compares equal to the next row's key.
QDataStream& operator<<(QDataStream& d, const std::vector<QVariant>& v)
{
    d << quint32(v.size());
    for (const QVariant& x : v)
        d << x;
    return d;
}

QDataStream& operator>>(QDataStream& d, std::vector<QVariant>& v)
{
    quint32 n = 0;
    d >> n;
    v.resize(n);
    for (QVariant& x : v)
        d >> x;
    return d;
}

} // namespace

// The order of the fields is the format of the file: a change here needs the same change in
// leeEstado.
bool Informe::guardaEstado(const Estado& e)
{
    // Drawing a page in between moves the file's position, so each state is explicitly appended at
    // the end.
    m_estados->seek(m_estados->size());
    // The page is counted before its state is written, so Avanza can use the size of m_paginas as
    // the page number and has to take the entry off again on failure.
    m_paginas.push_back(m_estados->pos());
    QDataStream d(m_estados.get());
    d << e.pos << e.hayAnterior << e.cabecera << e.fin << e.sumas << e.claves << *e.anterior << quint32(e.pendientes.size());
    for (const Banda& b : e.pendientes)
        d << qint32(b.seccion) << *b.fila << b.sumas;
    if (d.status() != QDataStream::Ok) {
        m_error = FalloArchivoInforme(*m_estados, false);
        return false;
    }
    return true;
}

// `pagina` counts from 1 and must already be laid out. The flush brings states still in the write
// buffer to the file before they are read.
bool Informe::leeEstado(int pagina, Estado& e)
{
    if (!m_estados || !m_estados->flush() || !m_estados->seek(m_paginas[size_t(pagina - 1)])) {
        m_error = QStringLiteral("No se pudo leer el archivo temporal del informe.");
        return false;
    }
    QDataStream d(m_estados.get());
    quint32 pendientes = 0;
    auto anterior = std::make_shared<FilaInforme>();
    d >> e.pos >> e.hayAnterior >> e.cabecera >> e.fin >> e.sumas >> e.claves >> *anterior >> pendientes;
    e.anterior = std::move(anterior);
    e.pendientes.clear();
    for (quint32 i = 0; i < pendientes; ++i) {
        Banda b;
        qint32 seccion = 0;
        auto fila = std::make_shared<FilaInforme>();
        d >> seccion >> *fila >> b.sumas;
        b.seccion = seccion;
        b.fila = std::move(fila);
        e.pendientes.push_back(std::move(b));
    }
    if (d.status() != QDataStream::Ok) {
        m_error = QStringLiteral("No se pudo leer el archivo temporal del informe.");
        return false;
    }
    return true;
}

// What the layout needs before its first page: the key order of sorted
// groups, which sections show sums and the file of page starts.
bool Informe::inicia()
{
    if (m_iniciado)
        return true;
    m_paginas.clear();
    // Sorted groups: the rows are read in key order through an index of
    // their offsets; the rows themselves stay in the spool.
    m_orden.clear();
    std::vector<int> ordenados;
    for (int g = 0; g < int(m_grupos.size()); ++g)
        if (m_grupos[size_t(g)].ordenado)
            ordenados.push_back(g);
    // Sorting needs every row, so here the whole query is read before the first page. m_orden is
    // still empty, which makes leeFila go through the spool in its own order.
    if (!ordenados.empty() && m_spool) {
        std::vector<std::pair<std::vector<QVariant>, qint64>> claves;
        Estado e;
        FilaInforme fila;
        qint64 offset = 0;
        while (leeFila(e, fila)) {
            std::vector<QVariant> k;
            for (int g : ordenados)
                k.push_back(clave(g, fila));
            // e.pos is already past this row; `offset` still holds where it starts, which is what
            // Lee needs to find it.
            claves.emplace_back(std::move(k), offset);
            offset = e.pos;
        }
        // Only the sorted groups take part, outermost first. Being stable, the sort leaves rows
        // with equal keys in the order of the query: keys 2, 1, 2 at offsets 0, 80, 160 give 80,
        // 0, 160.
        std::stable_sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), menor);
        });
        for (const auto& c : claves)
            m_orden.push_back(c.second);
        if (m_fallido)
            return false; // the rows could not all be read
    }
    // A band keeps the sums only when its section shows one.
    m_conSumas.assign(m_secciones.size(), false);
    for (size_t i = 0; i < m_secciones.size(); ++i)
        for (const ObjetoInforme& o : m_secciones[i].objetos)
            m_conSumas[i] = m_conSumas[i] || o.suma >= 0;
    m_estados = std::make_unique<QTemporaryFile>();
    if (!m_estados->open()) {
        m_error = FalloArchivoInforme(*m_estados, true);
        m_fallido = true;
        return false;
    }
    m_colocando = std::make_unique<Estado>();
    m_colocando->sumas.resize(m_sumas.size());
    m_iniciado = true;
    return true;
}

// Lays out up to `paginas` more pages, going on from where the last call stopped. True also when
// the report ends sooner. A failure is final until Datos is called again.
bool Informe::Avanza(int paginas)
{
    if (m_fallido)
        return false;
    if (m_preparado)
        return true;
    if (!inicia())
        return false;
    Estado& e = *m_colocando;
    m_eventos = true;
    for (int i = 0; i < paginas && !m_preparado; ++i) {
        // A row that could not be read ends the layout as a failure, never
        // as the report's end: the page it was for is not kept.
        const bool colocada = guardaEstado(e) && colocaPagina(e, int(m_paginas.size()), nullptr) && !m_fallido;
        // A placed page leaves either a band waiting or the report finished, so this reads no
        // further row; it only tells whether another page is due. A report without bands still has
        // one page.
        const bool quedan = colocada && siguienteBanda(e);
        if (!colocada || m_fallido) {
            if (!colocada)
                m_paginas.pop_back();
            m_eventos = false;
            m_fallido = true;
            return false;
        }
        if (!quedan) {
            m_preparado = true;
            m_colocando.reset();
        }
    }
    m_eventos = false;
    return true;
}

// The loop in Avanza ends at m_preparado, long before this count.
bool Informe::prepara()
{
    return Avanza(std::numeric_limits<int>::max());
}

// ---- Output ------------------------------------------------------------------------

int Informe::Paginas()
{
    // Lays out the whole report to count it, which for a deferred query means reading it to the
    // end. Zero means failure, with the reason in m_error.
    return prepara() ? int(m_paginas.size()) : 0;
}

// Lays out only as far as needed: asking for page 5 with 3 placed advances 2. If the report turns
// out shorter, the range check below reports it. The page is drawn on its own Estado, so the
// forward layout keeps its place.
bool Informe::DibujaPagina(int pagina, LienzoPagina& lienzo)
{
    if (pagina > PaginasColocadas() && !Avanza(pagina - PaginasColocadas()))
        return false;
    if (pagina < 1 || pagina > int(m_paginas.size())) {
        m_error = QStringLiteral("El informe no tiene la página %1.").arg(pagina);
        return false;
    }
    Estado e;
    if (!leeEstado(pagina, e))
        return false;
    return colocaPagina(e, pagina, &lienzo);
}

bool Informe::Imprime(LienzoPagina& lienzo)
{
    // Before the canvas is touched, so that a query that fails halfway prints nothing.
    if (!prepara())
        return false;
    // A canvas already started keeps the page format it has.
    if (!lienzo.Iniciado() && !lienzo.FormatoPagina(papelMm, margenesMm)) {
        m_error = lienzo.Error();
        return false;
    }
    for (int p = 1; p <= int(m_paginas.size()); ++p) {
        if (p > 1 && !lienzo.NuevaPagina()) {
            m_error = lienzo.Error();
            return false;
        }
        if (!DibujaPagina(p, lienzo))
            return false;
    }
    // Ending the job is where a full disk or a refusing print queue shows.
    lienzo.Termina();
    if (!lienzo.Error().isEmpty()) {
        m_error = lienzo.Error();
        return false;
    }
    return true;
}
