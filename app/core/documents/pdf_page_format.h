#pragma once
// A printed page's size and margins in points (1 mm = 72 / 25.4 pt), and the check that turns any
// given format into one the print service can use.
#include <optional>

namespace tv {

struct PdfPageFormat {
    static constexpr double kPtPerMm = 72.0 / 25.4;

    double widthPt = 0;
    double heightPt = 0; // infinite for a continuous roll
    double marginLeftPt = 0;
    double marginTopPt = 0;
    double marginRightPt = 0;
    double marginBottomPt = 0;

    static PdfPageFormat a4WithMargins(double marginPt);
    static PdfPageFormat letterWithMargins(double marginPt);
    // The 2 cm margins a sheet gets when the caller names none.
    static constexpr double kDefaultSheetMarginPt = 20 * kPtPerMm;
    bool operator==(const PdfPageFormat&) const = default;
};

// No format: A4 with 2 cm margins. A format with a usable width and a height above 20 pt as it is.
// Otherwise (a roll of unknown length, a broken size) the document's first page height when it
// is known and above 40 pt, else 297 mm; an unusable width becomes 80 mm; every margin the
// format's left margin.
PdfPageFormat sanitizePrintPageFormat(const std::optional<PdfPageFormat>& format, std::optional<double> firstPageHeightPt);

} // namespace tv
