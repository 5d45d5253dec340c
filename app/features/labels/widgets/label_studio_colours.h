#pragma once
// The outcome colours of the label studio: green for a code that scanned or a barcode to save,
// amber for a code that did not scan or a symbology that could not hold a code.
#include <QtGui/QColor>

namespace tv::label_studio {

inline QColor green()
{
    return {0x16, 0xA3, 0x4A};
}

inline QColor amber()
{
    return {0xD9, 0x77, 0x06};
}

} // namespace tv::label_studio
