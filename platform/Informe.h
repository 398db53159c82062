#pragma once
// The report runtime: a definition is a set of sections (bands) holding
// objects placed in twips; the data is a stream of rows whose columns the
// fields take by position. The rows are spooled once to a temporary file;
// a first pass works out the pages, their sums and the page count, keeping
// only where each page starts, and a page is drawn from there when it is
// shown or printed. It draws on LienzoPagina (printer, PDF, screen or a
// recording) and knows no table.
//
//     informe.Datos(rs);                                 // rows, by position
//     informe.Objeto("TxtCli1")->setText(nombre);        // then the texts
//     visor->setInforme(informe); visor->Muestra();      // or Imprime(lienzo)
#include "LienzoPagina.h"
#include "platform/ErrorBD.h"
#include "platform/Importe.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;
class SpoolInforme;
class Conexion;
class LecturaDiferida;
class Recordset;

using FilaInforme = std::vector<QVariant>;
using FormulaInforme = std::function<QVariant(const FilaInforme&)>;

struct ObjetoInforme {
    enum class Clase { Texto, Campo, Linea, Caja, Imagen };
    // What a field prints when it is not a column, a formula or a sum.
    enum class Especial { Ninguno, NumeroPagina, TotalPaginas };

    QString nombre;
    Clase clase = Clase::Texto;
    int x = 0, y = 0, ancho = 0, alto = 0; // twips, inside the section
    FuentePagina fuente;
    // Unset: texts to the left, numbers to the right.
    std::optional<LienzoPagina::Alineacion> alineacion;
    QString texto;        // a text object's text
    int columna = -1;     // a field: the row's column at that position
    FormulaInforme formula; // a field: a value worked out from the row
    int suma = -1;        // a field: the sum of that index (Informe::AnadeSuma)
    Especial especial = Especial::Ninguno;
    QString formato;      // platform/Formato mask of a field
    bool suprimido = false;
    // A field's text wider than the field is drawn in smaller type (down to
    // a minimum) rather than cut, for a value that is no use cut short. Text
    // objects always do so.
    bool encoge = false;
    QImage imagen;        // a picture, stretched to the object's frame

    void setText(const QString& t) { texto = t; }
    void setSuppressed(bool s) { suprimido = s; }
    void setWidth(int twips) { ancho = twips; }
};

struct SeccionInforme {
    enum class Tipo { CabeceraInforme, CabeceraPagina, CabeceraGrupo, Detalle, PieGrupo, PieInforme, PiePagina };
    QString nombre;
    Tipo tipo = Tipo::Detalle;
    int grupo = -1; // group headers and footers: the group's level
    int alto = 0;   // twips
    bool suprimido = false;
    // Suppressed for the row at hand; the row still counts in every sum.
    std::function<bool(const FilaInforme&)> suprimirSi;
    // The format event, raised on the first pass each time the section is formatted.
    std::function<void()> alFormatear;
    std::vector<ObjetoInforme> objetos;

    void setSuppressed(bool s) { suprimido = s; }
};

// A group: rows with the same key make one. By arrival, a new group starts
// whenever the key changes; sorted, the rows are put in key order first.
struct GrupoInforme {
    int columna = -1;
    FormulaInforme clave; // in place of the column
    bool ordenado = false;
};

// A running sum (or count) of a column or formula over the rows, restarted
// at each new group of `grupo` (-1: the whole report). Rows of suppressed
// sections count as well.
struct SumaInforme {
    int columna = -1;
    FormulaInforme formula;
    int grupo = -1;
    bool cuenta = false;
};

class Informe {
public:
    Informe();
    virtual ~Informe();
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;

    // ---- The definition -----------------------------------------------------
    QSizeF papelMm{210, 297};
    QMarginsF margenesMm; // left, top, right, bottom

    SeccionInforme& AnadeSeccion(SeccionInforme::Tipo tipo, const QString& nombre, int alto, int grupo = -1);
    int AnadeGrupo(GrupoInforme grupo);
    int AnadeSuma(SumaInforme suma);
    // Objects of a section; each returns the object, to set more of it.
    ObjetoInforme& AnadeTexto(SeccionInforme& s, const QString& nombre, const QString& texto, int x, int y, int ancho, int alto,
                              const FuentePagina& fuente = {}, std::optional<LienzoPagina::Alineacion> a = std::nullopt);
    ObjetoInforme& AnadeCampo(SeccionInforme& s, const QString& nombre, int columna, int x, int y, int ancho, int alto,
                              const FuentePagina& fuente = {}, const QString& formato = QString(),
                              std::optional<LienzoPagina::Alineacion> a = std::nullopt);
    ObjetoInforme& AnadeObjeto(SeccionInforme& s, ObjetoInforme objeto);

    // ---- Look-ups by name (nullptr when there is none) ----------------------
    ObjetoInforme* Objeto(const QString& nombre);
    SeccionInforme* Seccion(const QString& nombre);

    // ---- The data ---------------------------------------------------------------
    // Spools every row of the source; the recordset (or the reader) may be
    // closed afterwards. The reader fills the row and answers false after the
    // last one. False, with the reason in Error(), when the spool failed.
    bool Datos(Recordset& rs);
    bool Datos(const std::function<bool(FilaInforme&)>& siguiente);
    // The rows of a query, read only as the layout needs them (page 1 only
    // its own) on a connection of the report's own to the same database,
    // kept while rows are left to read; spooled as they come, so that no
    // copy of every row is ever held in memory. Throws ErrorBD when the
    // query fails to start; a failure reading later rows stops the layout,
    // the error in Error() and ErrorLectura(). The query's order must be
    // total (no two rows tied on it): page 1's rows may be read apart from
    // the rest.
    bool Datos(Conexion& conexion, const QString& sql);
    // Rows read so far.
    qint64 Filas() const { return m_filas; }
    // Whether rows are left to read, the report's connection open.
    bool Leyendo() const { return m_lectura != nullptr; }
    // Whether the next row is still being worked out by the engine, so that
    // laying out now would wait for it.
    bool Esperando() const;
    // Stops reading and closes the report's connection. The pages laid out
    // stay to be drawn; laying out more then fails, since the rows not read
    // are not there.
    void DejaDeLeer();
    // The database error that stopped the reading, if any.
    const ErrorBD* ErrorLectura() const { return m_errorLectura ? &*m_errorLectura : nullptr; }

    // ---- Output -----------------------------------------------------------------
    // The pages, worked out on first need (texts and suppression set before
    // then count; the format events run then, once). Finishes the layout.
    int Paginas();
    // The layout a page at a time, so that the first page shows before the
    // rest is laid out: lays out up to `paginas` more pages; false, with the
    // reason in Error(), when it failed.
    bool Avanza(int paginas);
    // Pages laid out so far, and whether that is all of them.
    int PaginasColocadas() const { return int(m_paginas.size()); }
    bool Completo() const { return m_preparado; }
    // One page (1-based) on a canvas whose paper is the report's, laying out
    // up to it first. Until the whole layout is done the page count prints
    // as "…"; the page is otherwise the same as after it.
    bool DibujaPagina(int pagina, LienzoPagina& lienzo);
    // Every page, as one job, ended at the end.
    bool Imprime(LienzoPagina& lienzo);
    QString Error() const { return m_error; }

private:
    struct Banda;
    struct Estado;
    bool prepara();
    bool inicia();
    bool guardaEstado(const Estado& e);
    bool leeEstado(int pagina, Estado& e);
    bool abreSpool();
    bool cierraSpool(bool escrito);
    bool leeFila(Estado& e, FilaInforme& fila);
    bool tomaFila(FilaInforme& fila);
    bool siguienteBanda(Estado& e);
    Banda resuelve(int seccion, const std::shared_ptr<const FilaInforme>& fila, const std::vector<Importe>& sumas);
    bool colocaPagina(Estado& e, int pagina, LienzoPagina* lienzo);
    bool dibujaBanda(const Banda& b, int y, int pagina, LienzoPagina& lienzo);
    std::pair<QString, bool> texto(const ObjetoInforme& o, const Banda& b) const;
    QVariant clave(int grupo, const FilaInforme& fila) const;
    QString textoCampo(const ObjetoInforme& o, const QVariant& valor) const;

    std::deque<SeccionInforme> m_secciones; // a deque: sections keep their place as more are added
    std::vector<GrupoInforme> m_grupos;
    std::vector<SumaInforme> m_sumas;
    std::unique_ptr<SpoolInforme> m_spool;
    std::unique_ptr<LecturaDiferida> m_lectura; // the rows not yet read
    bool m_cortado = false; // the reading was stopped with rows left
    std::optional<ErrorBD> m_errorLectura;
    qint64 m_filas = 0;
    std::vector<bool> m_conSumas; // per section: whether it shows a sum
    std::vector<qint64> m_orden; // offsets in key order, when a group is sorted
    // Where each page starts: the layout's state, kept in a file of its own
    // so that memory stays the same however many pages there are.
    std::unique_ptr<QTemporaryFile> m_estados;
    std::vector<qint64> m_paginas; // offsets in m_estados
    std::unique_ptr<Estado> m_colocando; // where the layout stands while it is not done
    bool m_iniciado = false;
    bool m_fallido = false;
    bool m_preparado = false;
    bool m_eventos = false;
    QString m_error;
};
