#pragma once
// A customer created in the middle of a checkout. Data code over gConexion;
// no widgets.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

struct NuevoCliente {
    QString apellidos;   // required
    QString cif;         // required
    QDate fechaAlta;     // required
    // Optional: an empty text stores Null.
    QString comentarios, direccion, codPostal, nombre, tlfn1, tlfn2, fax, mail;
    QString localidad;   // the town chosen, empty for none
    QString provincia;   // the province chosen, empty for none
};

// Stores the customer in one transaction under a fresh code (the highest
// plus one, taken inside the transaction) and answers that code. Typed texts
// go into SQL with their apostrophes doubled. No value when nothing was
// stored: no code could be had (the next-code step has told the user), the
// next code is longer than the customer boxes show (told, naming it), or a
// database error, which has been shown and rolled back. `intentado` gets the
// code that was tried.
std::optional<qint32> GrabaNuevoCliente(const NuevoCliente& c, qint32* intentado = nullptr);
