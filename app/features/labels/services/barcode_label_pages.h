#pragma once
// Where printed labels go: the pages of a thermal roll, a continuous roll or A4 sticker sheets,
// and each label's place on them, worked out from the label settings alone (nothing is painted).
#include "core/documents/pdf_page_format.h"
#include "features/labels/models/barcode_print_queue_item.h"
#include "features/labels/models/barcode_settings_model.h"

#include <QtCore/QLineF>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace tv {

// One page: its size and margin in points, the labels it carries (in print order) and the grey
// rules a continuous roll draws between its rows.
struct BarcodeLabelPage {
    QSizeF sizePt{};
    double marginPt = 0;
    // The first label of the page, counted over the whole document.
    int firstLabel = 0;
    QList<QRectF> labels{};
    QList<QLineF> rules{};

    bool operator==(const BarcodeLabelPage&) const = default;
};

struct BarcodeLabelPagePlan {
    QList<BarcodeLabelPage> pages{};
    // Sticker sheets frame each label so a sheet that slipped in the printer shows it.
    bool framedLabels = false;

    int labelCount() const;
    // The paper the print dialog starts on: the first page with its margin on all sides; with no
    // pages, an 80 mm roll of unbounded length with 5 mm margins.
    PdfPageFormat printFormat() const;
};

class BarcodeLabelPages {
public:
    static constexpr double kPtPerMm = PdfPageFormat::kPtPerMm;
    static constexpr double kA4WidthPt = 210 * kPtPerMm;
    static constexpr double kA4HeightPt = 297 * kPtPerMm;
    // A roll's page runs this long at most before the next page starts.
    static constexpr double kRollRunMm = 760;
    static constexpr int kMaxRollColumns = 3;
    static constexpr int kMaxRollRowsPerPage = 40;
    static constexpr int kMaxFittedSheetColumns = 6;
    static constexpr int kMaxSheetRows = 14;
    // The width of a pageless document's roll.
    static constexpr double kEmptyRollWidthPt = 80 * kPtPerMm;

    // The pages for that many labels under the settings' page mode ("thermal_roll",
    // "dynamic_roll"; anything else is an A4 sheet). No labels: no pages.
    static BarcodeLabelPagePlan plan(int labelCount, const BarcodeSettingsModel& settings);
    // Which queue entry each printed label shows: every entry repeated its printed copies (1 to
    // 500), in queue order.
    static QList<int> labelOrder(const QList<BarcodePrintQueueItem>& queue);
};

} // namespace tv
