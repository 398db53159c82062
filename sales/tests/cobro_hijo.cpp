// The program half of the checkout crash test: rings up a discount-voucher
// sale of two lines through the program's own code and charges it, stopping
// for good at the moment asked for: "escrito" (every row written, not yet
// committed) or "confirmado" (committed, before the drawer and the ticket).
// There it prints "FASE <ticket>" and waits to be killed.
// Arguments: the database (what Conexion::Open takes) and the moment.
#include "HijoEnFase.h"

#include "sales/CobroMod.h"
#include "sales/LineasMod.h"

namespace {
LineaTicket linea(qint32 numero, const char* codigo, int cantidad)
{
    LineaTicket l;
    l.anho = QStringLiteral("2026");
    l.numTicket = numero;
    l.codArticulo = QLatin1String(codigo);
    l.descripcion = QLatin1String(codigo);
    l.cantidad = cantidad;
    l.importes = ImportesDeLinea(1, Importe::DeCentimos(100), 0);
    return l;
}
}

int main(int argc, char** argv)
{
    return HijoHastaFase<FaseCobro>(argc, argv, [](const QString& anho, qint32 n, const ObservadorCobro& alLlegar) {
        if (!GrabaLinea(linea(n, "A", 2), false) || !GrabaLinea(linea(n, "B", 3), false))
            return false;
        DatosCobro d{anho, n, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"), Importe::DeCentimos(1230),
                     Importe::DeCentimos(730), Importe::DeCentimos(500), true};
        GrabaCobro(d, alLlegar);
        return true;
    });
}
