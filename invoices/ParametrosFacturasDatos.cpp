/*
 * Carries the three invoice settings between the PARAMETROS table, a plain struct and the
 * program's global variables. Reading and writing use the shared connection gConexion and leave
 * the globals alone; only AplicaParametrosFacturas changes them, so a caller stores first and
 * applies once the store has succeeded.
 */
#include "invoices/ParametrosFacturasDatos.h"

#include "core/Caracteres.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Recordset.h"

ParametrosFacturas LeeParametrosFacturas()
{
    Recordset rs(QStringLiteral("select FRASE_PIE_FACTURA, PIE_FACTURA, LOGO_FACTURA from PARAMETROS"), *gConexion);
    ParametrosFacturas p;
    // The struct's own initial values serve as the defaults: empty phrase, both switches off.
    if (rs.Eof())
        return p;
    p.frase = rs.Campo(QStringLiteral("FRASE_PIE_FACTURA")).toString();
    p.incluirFrase = rs.Campo(QStringLiteral("PIE_FACTURA")).toString() == QLatin1String("S");
    p.logo = rs.Campo(QStringLiteral("LOGO_FACTURA")).toString() == QLatin1String("S");
    return p;
}

bool GrabaParametrosFacturas(const ParametrosFacturas& p)
{
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    const QString frase = CortaCaracteres(p.frase, LongitudFrasePie);
    return gConexion->Execute(QStringLiteral("update PARAMETROS set FRASE_PIE_FACTURA = ?, PIE_FACTURA = ?, LOGO_FACTURA = ?"),
                              {frase.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(frase), sn(p.incluirFrase),
                               sn(p.logo)})
        > 0;
}

void AplicaParametrosFacturas(const ParametrosFacturas& p)
{
    gstrFrasePieFactura = p.frase;
    gblnPieFactura = p.incluirFrase;
    gblnLogoFactura = p.logo;
}
