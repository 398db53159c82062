#pragma once
// The picture the barcode control hands out through its `picture` property:
// a QPicture whose bounding rectangle is its extent in 0.01 mm. Hosts include
// this to read it out of the QVariant.
#include <QMetaType>
#include <QPicture>

Q_DECLARE_METATYPE(QPicture)
