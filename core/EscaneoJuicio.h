#pragma once
// What a run closed by Enter is: a scan, a person's keys, or a person's keys
// and then a scan. No widgets: the run's characters, when they came and
// where they were typed. The rule is stated at the head of core/Escaneo.h.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// When a key came: the keyboard's stamp (0 when it carries none) and the
// clock when it was read.
struct Momento {
    quint64 marca = 0;
    qint64 reloj = 0;
};

// Milliseconds from one key to a later one: by the keyboard's clock when
// both carry it (a busy program reads a person's keys late, never closer
// together, and a scanner's keys queued in lumps as close as they were
// typed), else by when they were read.
qint64 Entre(const Momento& a, const Momento& b);

// Where a run was typed.
struct LugarTramo {
    int cabe = -1;           // the characters its box holds; -1: no box
    bool sinCodigos = false; // no one types a code there
    std::function<bool(const QString&)> esCodigo; // a code of the catalogue; none: no catalogue
};

// The run's characters as typed (the head a stall left first), each with
// when it came, closed by Enter at `intro`: the index where the scan in it
// starts (the characters before are a person's), or nothing when it is all
// a person's.
std::optional<qsizetype> InicioEscaneo(const QStringList& caracteres, const QList<Momento>& momentos,
                                       const Momento& intro, const LugarTramo& lugar);
