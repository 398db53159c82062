#pragma once
#include "Conexion.h"
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QObject;

// A recordset: the rows of one query, walked with a current position. Field
// names are found without regard to case (PostgreSQL hands them back in lower
// case).
//
// A SELECT is not read whole: its rows are read in blocks, in the query's own
// order, as a move or a bound grid needs them, and only a few blocks are held
// at a time, so that a list over a million rows opens at once. Other
// statements (PRAGMA and the like) are read whole.
//
// When the caller names the columns that tell one row from another
// (ClaveFilas, the table's key) and the statement ends in an ORDER BY of plain
// columns it selects, rows are read by the sort key of the row next to them:
// forward from the last row held, backward from the first, so that a walk
// either way hands every row over once while other tills write. The key
// closes the order where it is not unique. A read that reaches rows held
// further on checks the row where they meet: rows stored or deleted between
// since move the rows after by as many places. A jump far from any row held
// finds the row next to the place asked for by skipping, from the start or,
// when counted, from the end, through the order's columns and the key alone
// (which the order's index holds), and reads the rows from it by key. The
// end is where the rows end when read, not where the count put it: rows
// beyond the count are read on, and a count found short or long is mended.
// A row read at one place while held at another (re-sorted by another till)
// is held only where read. The current row is a row, not a place: it is always held, and rows read
// that put it at another place take the current place with it (AlContar
// told). Since the rows held at an end are never read again by themselves,
// the moves to an end read beyond them first (LeeInicio, LeeFin). Other
// statements are read by position.
//
// The count is not taken at open: RecordCount takes it when first asked (or
// knows it already when the rows ended within the blocks read), so a list
// shows its first page before it is counted. CuentaConocida tells whether it
// is known; FilasConocidas is the count when known, else the rows seen. The
// last row asked for before the count (MoveLast) is read at once from the end
// and placed after the rows seen; its place follows when the count comes.
//
// Beside Recordset.cpp (open, moves, fields, bookmarks), each of its jobs
// is a file of its own: the row cache (RecordsetBloques.cpp), reads by key
// (RecordsetClave.cpp), the count (RecordsetCuenta.cpp) and the place of a
// row found by its key while it is counted (RecordsetLugar.cpp).
class Recordset {
public:
    Recordset() = default;
    Recordset(const QString& sql, Conexion& conexion) { Open(sql, conexion); }

    void Open(const QString& sql, Conexion& conexion); // throws ErrorBD
    void Requery();                                     // keeps the bookmark's row when it still exists
    void Close();
    bool IsOpen() const { return m_abierto; }

    // Before the first row / after the last row ("EOF" is taken by the C library).
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    void Move(int posicion); // 0-based
    // Read by key, the rows held at an end of the list are not all there
    // may be: other tills may have stored rows before the first row held or
    // after the last since. These read that end again, by key from the row
    // held there, in one statement (the rows held move with the rows read,
    // as in any read); true when rows came, and then the grid is told. A
    // move to an end (MoveFirst, MoveLast, MovePrevious at the first row,
    // MoveNext at the last) reads it so; a grid calls them for its bar
    // brought to an end.
    bool LeeInicio();
    bool LeeFin();

    int RecordCount() const; // the true count, taken now when not known (throws ErrorBD)
    // For counting on another connection (platform/CuentaAparte) while this
    // one goes on: the statement giving the count, the origin of the
    // database and the open it belongs to. Nothing (an empty statement) when
    // the count is known, the recordset closed, or another connection would
    // not see the rows this one sees (a transaction in course).
    struct CuentaPendiente {
        QString sql;
        QString origen;
        quint64 apertura = 0;
    };
    CuentaPendiente PorContar() const;
    // Takes a count taken elsewhere when it belongs to this open (not another
    // open, requery or close since) and the count is still not known; false
    // when it is dropped.
    bool TomaCuenta(quint64 apertura, int total);
    bool CuentaConocida() const { return m_total >= 0 && m_provisional < 0 && !m_lugarPendiente; }
    // Whether the current row's place is known (not one placed from the end
    // before the count came, nor one of the rows around a row whose place is
    // being counted).
    bool PosicionConocida() const { return (m_provisional < 0 || m_pos < m_provisional) && !m_lugarPendiente; }
    // Whether the place of a row being counted, or the count, has come and
    // waits for the other, so that both are told together.
    bool MitadEnEspera() const { return m_lugarEnEspera >= 0 || m_totalEnEspera >= 0; }
    int FilasConocidas() const { return m_total >= 0 ? m_total : m_conocidas; }
    bool LeePorClave() const { return !m_orden.empty(); } // read by the sort key, not by position
    int AbsolutePosition() const { return m_pos + 1; } // 1-based as ADO; 0 at BOF/EOF
    void SetAbsolutePosition(int posicion) { Move(posicion - 1); }
    int MaxRecords = 0;
    // The columns that tell one row from another (the table's key), for
    // reading by the sort key; set before Open.
    QStringList ClaveFilas;

    // A bookmark is the row's key (the values of ClaveFilas) on a recordset
    // read by key, else the row's values; it survives a requery and an edit
    // of the row. A row not held is found by its key with one statement and
    // its place counted with another, never by walking the rows. Far down a
    // list not counted yet whose places a grid follows (AlContar told), the
    // row is placed at once where the current row was (a row saved stays
    // where it was) and its place counted on a connection of its own
    // (platform/CuentaAparte): the rows read around it move with it when the
    // place comes, and the count follows it.
    using Marca = std::vector<QVariant>;
    Marca Bookmark() const;
    bool SetBookmark(const Marca& marca);
    bool MarcaPorClave() const { return !m_columnasClave.empty(); }
    // The 0-based position of the first row whose column holds the value,
    // looked for around the current row first; -1 when none does. The key's
    // one column is looked for as a bookmark is.
    int BuscaFila(int columna, const QVariant& valor) const;

    QVariant Campo(const QString& nombre) const; // throws ErrorBD for an unknown field
    QVariant Campo(int indice) const;
    bool TieneCampo(const QString& nombre) const;
    int IndiceCampo(const QString& nombre) const; // -1 when absent
    const QStringList& Campos() const { return m_campos; }
    int FieldCount() const { return int(m_campos.size()); }
    // The row at a 0-based position, read when it is not held (throws ErrorBD
    // when the read fails). The reference lasts until another row is asked for.
    const std::vector<QVariant>& Fila(int i) const;
    QString Source() const { return m_sql; }

    // Rows read per block, and blocks held at most (the rest are read again
    // when needed). A walk from block to block reads several blocks in one
    // statement, up to LecturaMaxima, so that walking a large recordset to
    // its end costs few statements.
    static constexpr int FilasPorBloque = 100;
    static constexpr int LecturaMaxima = 8;
    static constexpr int BloquesRetenidos = 2 * LecturaMaxima;
    // The most rows this recordset has held at once since it was opened.
    int MaximoFilasRetenidas() const { return m_maxRetenidas; }

    // Told after the rows change (true: opened, requeried or closed) and after
    // the current row moves (false), so that a grid bound to the recordset
    // follows it (platform/ModeloRecordset). A requery tells once, at its end.
    // Assigning another Recordset over this one replaces it too.
    std::function<void(bool filasNuevas)> AlCambiar;
    // Told when the count becomes known after the open (asked for, or the
    // rows ended in a block read), and when rows read show the count or the
    // places of rows held were wrong (the rows' places change); may come in
    // the middle of a read.
    std::function<void()> AlContar;
    // Told, before AlContar, when rows read show rows stored or deleted
    // before rows held since: the rows held from place `desde` on (the
    // current row among them) now stand `filas` places further down (up
    // when negative). A grid that shows them moves with them.
    std::function<void(int desde, int filas)> AlDesplazar;

private:
    // Consecutive rows from `inicio`.
    struct Bloque {
        int inicio = 0;
        std::vector<std::vector<QVariant>> filas;
        int fin() const { return inicio + int(filas.size()); }
    };
    // A term of the order read by key: its expression over the outer
    // statement's column, the column it reads its value from, its sense.
    struct Termino {
        QString expr;
        QString nombre;
        int columna = -1;
        bool ascendente = true;
        bool nulosPrimero = true;
        QString columnaSQL; // the column as the statement names it (quoted or not), to select it alone
    };
    using Fila_ = std::vector<QVariant>;
    using Filas = std::vector<Fila_>;
    void avisa(bool filasNuevas) const;
    void avisaCuenta() const;
    const Bloque& bloque(int numero) const;
    const Fila_* retenida(int i) const;
    bool existe(int i) const;
    void sabeTotal(int total) const;
    QString sentenciaCuenta() const;
    Filas leeTramo(int desde, int hasta) const;
    // Read by key, `columnas` narrows the select list (all when empty).
    QString sentencia(const QString& condicion, bool alReves, int cuantas, int salto, const QString& columnas = QString()) const;
    QString condicionClave(const Fila_& fila, bool despues) const;
    bool primeroSinNulos() const;
    int buscaPosicion(const std::function<bool(const Fila_&)>& coincide) const;
    void cuentaRetenidas() const;
    // Reading by key.
    bool mismaClave(const Fila_& a, const Fila_& b) const;
    int dondeEsta(const Filas& filas, const Fila_& fila) const;
    void leeCerca(int i) const;
    void leeAdelante(int desde, int cuantas) const;
    void leeAtras(int hasta, int cuantas) const;
    void leeSalto(int i) const;
    bool saltaA(int salto, bool alReves, Fila_& fila) const;
    void guarda(int inicio, Filas filas, bool alReves = false) const;
    void quitaEntre(int desde, int hasta) const;
    void quitaRepetidas(int inicio, int fin) const;
    void recorta() const;
    bool mismaFila(const Fila_& a, const Fila_& b) const;
    void recuerdaActual() const;
    void sigueActual() const;
    void quitaDesde(int posicion) const;
    void quitaAntes(int posicion) const;
    void desplaza(int desde, int delta) const;
    void fijaFin(int fin) const;
    void creceHasta(int fin) const;
    int posicionPorClave(const Marca& clave) const;
    QString sentenciaAntes(const Fila_& fila, int hasta = 0) const;
    int cuentaAntes(const Fila_& fila, int hasta = 0) const;
    bool cuentaLugarAparte(const Fila_& fila) const;
    void tomaLugar(quint64 apertura, int lugar) const;
    void ubicaPendiente(int lugar) const;
    void ultimaSinCuenta();

    Conexion* m_conexion = nullptr;
    QString m_sql;
    QString m_sqlBloques; // the statement a LIMIT/OFFSET can be added to; empty when read whole
    QString m_sqlBase;    // the statement without its final ORDER BY
    QString m_sqlCuenta;  // the same giving one column, for the count
    std::vector<Termino> m_orden; // the order read by key; empty when read by position
    std::vector<int> m_columnasClave; // the columns of ClaveFilas, when read by key
    QStringList m_campos;
    mutable int m_total = 0;     // -1 until counted
    mutable int m_conocidas = 0; // rows known to exist
    mutable std::list<Bloque> m_bloques; // most recently used first
    std::vector<std::vector<QVariant>> m_todas; // the rows of a statement read whole
    std::vector<QVariant> m_vacia;              // a row gone since the count was taken
    mutable int m_maxRetenidas = 0;
    mutable int m_ultimoLeido = -2; // the last block of the last read (by position); the end of the last read forward (by key)
    mutable int m_racha = 1;        // blocks the next read in sequence takes
    mutable int m_primeroLeido = -2; // by key: the start of the last read backward
    mutable int m_rachaAtras = 1;
    mutable bool m_masAlla = false;  // by key: rows were found beyond the count; more may follow
    mutable int m_provisional = -1;  // by key: rows from here on were placed from the end before the count came
    bool m_primeroSinNulos = false;  // by key: the first term of the order held no Null when opened
    mutable int m_ultimoSinNulos = -1; // by key, Nulls last: the last row's first term was no Null (-1 until asked)
    mutable int m_filaPedida = -1; // the row Fila is handing over, moved with the rows around it
    // By key: the current row, whose key the current place follows when rows
    // read put it elsewhere; empty when not read yet.
    mutable Fila_ m_filaActual;
    // By key: a row placed at a guess while its place is counted elsewhere;
    // its place and the count of all the rows, as they come, are taken
    // together once both are in.
    mutable bool m_lugarPendiente = false;
    mutable Fila_ m_filaPendiente;
    mutable int m_lugarEnEspera = -1;
    mutable int m_totalEnEspera = -1;
    // Where a count taken on another connection hands its answer: dropped
    // when the recordset goes, or is copied or assigned over.
    struct Buzon {
        std::shared_ptr<QObject> objeto;
        std::shared_ptr<std::atomic<bool>> vigente;
        Buzon() = default;
        Buzon(const Buzon&) {}
        Buzon& operator=(const Buzon&)
        {
            suelta();
            return *this;
        }
        ~Buzon() { suelta(); }
        void suelta()
        {
            if (vigente)
                *vigente = false;
            vigente.reset();
            objeto.reset();
        }
    };
    mutable Buzon m_buzon;
    mutable int m_pos = -1;
    bool m_abierto = false;
    quint64 m_apertura = 0; // this open among all the opens of the process; 0 when closed
    bool m_callado = false; // no notices while a requery is half done
};
