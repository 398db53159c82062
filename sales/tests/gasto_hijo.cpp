// The program half of the expense crash test: creates the sale screen's
// placeholder and records an expense on it through the program's own code,
// stopping for good at the moment asked for: "escrito" (the row written, not
// yet committed) or "confirmado" (committed, before printing). There it
// prints "FASE <ticket>" and waits to be killed.
// Arguments: the database (what Conexion::Open takes) and the moment.
#include "HijoEnFase.h"

#include "sales/GastoMod.h"

int main(int argc, char** argv)
{
    return HijoHastaFase<FaseGasto>(argc, argv, [](const QString& anho, qint32 n, const ObservadorGasto& alLlegar) {
        DatosGasto d{anho, n, QStringLiteral("Taxi"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"),
                     Importe::DeCentimos(1250)};
        GrabaGasto(d, alLlegar);
        return true;
    });
}
