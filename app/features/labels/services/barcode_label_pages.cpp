#include "barcode_label_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

namespace {

constexpr double kPlanMm = BarcodeLabelPages::kPtPerMm;

// The whole part of x held between lo and hi. Counts are worked out in millimetres, where the
// presets' sizes divide exactly; the tolerance keeps 200 / 50 from becoming 3.999… and losing a
// column. A count that is no number takes the low end rather than an undefined conversion.
int wholeBetween(double x, int lo, int hi)
{
    x += 1e-9;
    if (!(x >= lo))
        return lo;
    if (x >= hi)
        return hi;
    return int(std::floor(x));
}

// The label settings in points. A stored size below what any printer feeds (0, or negative from
// a hand-edited row) would give pages of no size, so labels are at least 1 mm and gaps and
// margins at least 0.
struct Measures {
    // In millimetres, for the counts.
    double wMm, hMm, gxMm, gyMm, mMm;
    // In points, for the places.
    double w, h, gx, gy, m;
    int columns;

    explicit Measures(const BarcodeSettingsModel& s)
        : wMm(std::max(s.labelWidthMm, 1.0)), hMm(std::max(s.labelHeightMm, 1.0)), gxMm(std::max(s.horizontalGapMm, 0.0)),
          gyMm(std::max(s.verticalGapMm, 0.0)), mMm(std::max(s.pageMarginMm, 0.0)), w(wMm * kPlanMm), h(hMm * kPlanMm), gx(gxMm * kPlanMm),
          gy(gyMm * kPlanMm), m(mMm * kPlanMm), columns(s.columnsCount)
    {
    }

    int rollColumns() const { return std::clamp(columns, 1, BarcodeLabelPages::kMaxRollColumns); }
    double rollWidth() const
    {
        const int c = rollColumns();
        return c * w + (c - 1) * gx + 2 * m;
    }
};

// One row of labels from the left margin at the given top, gx apart.
void addRow(BarcodeLabelPage& page, const Measures& k, double top, int count)
{
    for (int i = 0; i < count; ++i)
        page.labels.append(QRectF(k.m + i * (k.w + k.gx), top, k.w, k.h));
}

BarcodeLabelPagePlan thermalRoll(int labels, const Measures& k)
{
    BarcodeLabelPagePlan plan;
    const int c = k.rollColumns();
    const double width = k.rollWidth();
    double height = k.h + 2 * k.m;
    // A single label per page is fed at least a little longer than it is wide, so a short label
    // still leaves the printer far enough to tear off.
    if (c == 1)
        height = std::max(height, width + 8 * kPlanMm);
    for (int first = 0; first < labels; first += c) {
        BarcodeLabelPage page{QSizeF(width, height), k.m, first, {}, {}};
        addRow(page, k, k.m, std::min(c, labels - first));
        plan.pages.append(page);
    }
    return plan;
}

BarcodeLabelPagePlan dynamicRoll(int labels, const Measures& k)
{
    BarcodeLabelPagePlan plan;
    const int c = k.rollColumns();
    const double width = k.rollWidth();
    const int rows = (labels + c - 1) / c;
    const int rowsPerPage = wholeBetween(BarcodeLabelPages::kRollRunMm / (k.hMm + k.gyMm), 1, BarcodeLabelPages::kMaxRollRowsPerPage);
    for (int firstRow = 0; firstRow < rows; firstRow += rowsPerPage) {
        const int n = std::min(rowsPerPage, rows - firstRow);
        double height = n * k.h + std::clamp(n - 1, 0, 999) * k.gy + 2 * k.m + 4 * kPlanMm;
        height = std::clamp(height, 20 * kPlanMm, 900 * kPlanMm);
        height = std::max(height, width + 8 * kPlanMm);
        BarcodeLabelPage page{QSizeF(width, height), k.m, firstRow * c, {}, {}};
        for (int r = 0; r < n; ++r) {
            const double top = k.m + r * (k.h + k.gy);
            addRow(page, k, top, std::min(c, labels - (firstRow + r) * c));
            // The cutting guide sits in the middle of the gap to the next row.
            if (r + 1 < n) {
                const double y = top + k.h + k.gy / 2;
                page.rules.append(QLineF(k.m, y, width - k.m, y));
            }
        }
        plan.pages.append(page);
    }
    return plan;
}

BarcodeLabelPagePlan a4Sheet(int labels, const Measures& k)
{
    BarcodeLabelPagePlan plan;
    plan.framedLabels = true;
    const double innerWidthMm = 210 - 2 * k.mMm;
    const double innerHeightMm = 297 - 2 * k.mMm;
    const int fitAcross = wholeBetween((innerWidthMm + k.gxMm) / (k.wMm + k.gxMm), 1, std::numeric_limits<int>::max());
    const int columns = k.columns >= 1 ? k.columns : std::min(fitAcross, BarcodeLabelPages::kMaxFittedSheetColumns);
    const int rows = wholeBetween((innerHeightMm + k.gyMm) / (k.hMm + k.gyMm), 1, BarcodeLabelPages::kMaxSheetRows);
    // Labels flow left to right and wrap at the inner width. More columns than fit across
    // would wrap into lines below the last row, off the sheet; a page takes only the labels
    // its rows hold and the rest go on the next sheet.
    const int across = std::min(columns, fitAcross);
    const int perPage = across * rows;
    for (int first = 0; first < labels; first += perPage) {
        BarcodeLabelPage page{QSizeF(BarcodeLabelPages::kA4WidthPt, BarcodeLabelPages::kA4HeightPt), k.m, first, {}, {}};
        const int count = std::min(perPage, labels - first);
        for (int i = 0; i < count; ++i) {
            const int line = i / across;
            const int col = i % across;
            page.labels.append(QRectF(k.m + col * (k.w + k.gx), k.m + line * (k.h + k.gy), k.w, k.h));
        }
        plan.pages.append(page);
    }
    return plan;
}

} // namespace

int BarcodeLabelPagePlan::labelCount() const
{
    int count = 0;
    for (const BarcodeLabelPage& page : pages)
        count += int(page.labels.size());
    return count;
}

PdfPageFormat BarcodeLabelPagePlan::printFormat() const
{
    if (pages.isEmpty()) {
        const double margin = 5 * kPlanMm;
        return {BarcodeLabelPages::kEmptyRollWidthPt, std::numeric_limits<double>::infinity(), margin, margin, margin, margin};
    }
    const BarcodeLabelPage& first = pages.first();
    const double m = first.marginPt;
    return {first.sizePt.width(), first.sizePt.height(), m, m, m, m};
}

BarcodeLabelPagePlan BarcodeLabelPages::plan(int labelCount, const BarcodeSettingsModel& settings)
{
    if (labelCount <= 0)
        return {};
    const Measures k(settings);
    if (settings.pageMode == BarcodeSettingsModel::kThermalRoll)
        return thermalRoll(labelCount, k);
    if (settings.pageMode == BarcodeSettingsModel::kDynamicRoll)
        return dynamicRoll(labelCount, k);
    return a4Sheet(labelCount, k);
}

QList<int> BarcodeLabelPages::labelOrder(const QList<BarcodePrintQueueItem>& queue)
{
    QList<int> order;
    for (int i = 0; i < queue.size(); ++i)
        for (int copy = 0; copy < queue[i].printedCopies(); ++copy)
            order.append(i);
    return order;
}

} // namespace tv
