#pragma once
// A report's rows, written once to a temporary file and read back by the
// offset where each starts. Values are kept in a compact form of their own
// (numbers, texts and dates as raw bytes, any other type through
// QDataStream) and read a block at a time, since a report walks every row
// at least twice and a general stream of variants costs more than the query.
// Read back, a value is the same variant: type, null and value.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>
#include <string>
#include <vector>

// Why a report's temporary file failed, in words for the user: the
// system's own text is in English.
QString FalloArchivoInforme(const QFileDevice& archivo, bool creando);

class SpoolInforme {
public:
    // False, with the reason in Error(), when the file cannot be made.
    bool Abre();
    // Queues one row; false when writing failed.
    bool Anade(const std::vector<QVariant>& fila);
    // Writes what is queued; false when writing failed.
    bool Termina();
    // Bytes of the rows added so far: where the next one will start.
    qint64 Tamano() const { return m_tamano; }

    // The row starting at `offset`, and where the next one starts; false
    // past the end or when the file cannot be read.
    bool Lee(qint64 offset, std::vector<QVariant>& fila, qint64& siguiente);

    QString Error() const { return m_error; }

private:
    class Lector;
    QVariant leeValor(Lector& l);
    bool vuelca();
    bool carga(qint64 offset, qint64 largo);

    QTemporaryFile m_archivo;
    std::string m_escritura;
    qint64 m_tamano = 0;     // bytes written, queued ones included
    QByteArray m_lectura;    // a window of the file...
    qint64 m_inicio = -1;    // ...starting at this offset
    qint64 m_ultimoFin = 0;   // where the last row read ended
    QString m_error;
    // Making a local date and time asks the C library for the zone each
    // time; the lines of one ticket share theirs, so the last one is kept.
    struct UltimaFechaHora {
        qint64 dia = 0;
        qint32 ms = -1;
        quint8 zona = 0;
        QDateTime valor;
    } m_ultimaFechaHora;
};
