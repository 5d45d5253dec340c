#pragma once
// Whether a printer's name looks like a receipt or label printer, so lists can offer those first.
class QString;

namespace tv {

bool isThermalPrinterName(const QString& name);

} // namespace tv
