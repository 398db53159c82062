#pragma once
// The delisting statement of the article screen's save. No widgets; the
// price and code rules are in catalogue/PreciosMod.h.
#include "platform/Conexion.h"

#include <QDate>
#include <QString>

// The delisting of an article: BAJA 'S' with today's date, or 'N' with no date.
QString SentenciaBaja(const QString& codigo, bool baja, const QDate& hoy, const Dialecto& dialecto);
