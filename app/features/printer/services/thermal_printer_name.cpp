#include "thermal_printer_name.h"

#include <QtCore/QString>

namespace tv {

bool isThermalPrinterName(const QString& name)
{
    // Makers, model codes and paper widths that receipt and label printers carry in their names.
    static const char* const kFragments[] = {"pos",   "receipt", "thermal", "xprinter", "xp-",   "rongta", "epson",
                                             "tm-",   "star",    "bixolon", "zebra",    "munbyn", "sunmi",  "l80",
                                             "mht",   "label",   "tsc",     "80",       "58"};
    const QString lower = name.toLower();
    for (const char* fragment : kFragments)
        if (lower.contains(QLatin1String(fragment)))
            return true;
    return false;
}

} // namespace tv
