#pragma once
#include "Conexion.h"
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// A client-side recordset: the rows of one query, walked with a current
// position. Field names are found without regard to case (PostgreSQL hands
// them back in lower case).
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

    int RecordCount() const { return int(m_filas.size()); }
    int AbsolutePosition() const { return m_pos + 1; } // 1-based as ADO; 0 at BOF/EOF
    void SetAbsolutePosition(int posicion) { Move(posicion - 1); }
    int MaxRecords = 0;

    // A bookmark is the row's values; it survives a requery.
    using Marca = std::vector<QVariant>;
    Marca Bookmark() const;
    bool SetBookmark(const Marca& marca);

    QVariant Campo(const QString& nombre) const; // throws ErrorBD for an unknown field
    QVariant Campo(int indice) const;
    bool TieneCampo(const QString& nombre) const;
    int IndiceCampo(const QString& nombre) const; // -1 when absent
    const QStringList& Campos() const { return m_campos; }
    int FieldCount() const { return int(m_campos.size()); }
    const std::vector<QVariant>& Fila(int i) const { return m_filas[size_t(i)]; }
    QString Source() const { return m_sql; }

    // Told after the rows change (true: opened, requeried or closed) and after
    // the current row moves (false), so that a grid bound to the recordset
    // follows it (platform/ModeloRecordset). A requery tells once, at its end.
    // Assigning another Recordset over this one replaces it too.
    std::function<void(bool filasNuevas)> AlCambiar;

private:
    void avisa(bool filasNuevas) const;
    Conexion* m_conexion = nullptr;
    QString m_sql;
    QStringList m_campos;
    std::vector<std::vector<QVariant>> m_filas;
    int m_pos = -1;
    bool m_abierto = false;
    bool m_callado = false; // no notices while a requery is half done
};
