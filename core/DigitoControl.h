#pragma once
// The check digit of the retail barcodes a shop's goods carry.
#include <QString>

// True when `codigo` is an EAN-13, EAN-8 or UPC-A code (13, 8 or 12 digits)
// whose last digit is the check digit of the others.
bool DigitoControlCorrecto(const QString& codigo);
