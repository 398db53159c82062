#pragma once
// The towns the customer, supplier and article screens choose from. Data code
// over gConexion; no widgets.
#include <QString>

#include <optional>

// Adds a town at once, outside any transaction: the name typed, trimmed and
// held to the column's 40 characters (so that both engines keep the same
// name: one would refuse it in its own words, the other keep it whole), is
// stored in capitals. The name as it goes into a list (not in capitals);
// nothing for blanks alone, or after a database error, which has been shown
// ("Se produjo un error: ...").
std::optional<QString> AnadeLocalidad(const QString& localidad);
