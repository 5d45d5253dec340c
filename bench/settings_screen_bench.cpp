// The settings page and its currency search on a 1366 x 768 window:
//  - the currency search: each keystroke of "rupee", "dollar" and "$" filters the 151 entries,
//    alone and with the sheet's rows shown and hidden to match;
//  - the page: built, laid out and painted once, against the stand-in page it replaced (the
//    frame with its "coming later" body), the same way.
// Figures are the min and median of the rounds beside their goals, never checked.
#include "page_paint.h"
#include "screen_bench_app.h"

#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "features/more/models/currency_search.h"
#include "features/more/screens/settings_screen.h"
#include "features/more/widgets/currency_selector_sheet.h"
#include "features/shell/screens/shell_pages.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tv;

namespace {

constexpr int kPageRounds = 7;
constexpr int kWidth = 1366;
constexpr int kHeight = 768;

struct Figure {
    double min = 0;
    double median = 0;
};

Figure figureOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp bench(argc, argv, QStringLiteral("bench-business"));
    bench.signInOwner();
    registerShellPages();

    const QStringList words{QStringLiteral("rupee"), QStringLiteral("dollar"), QStringLiteral("$")};
    std::vector<double> filtered;
    for (int round = 0; round < 200; ++round)
        for (const QString& word : words)
            for (int n = 1; n <= word.size(); ++n) {
                QElapsedTimer t;
                t.start();
                const QList<int> kept = CurrencySearch::matches(word.left(n));
                filtered.push_back(t.nsecsElapsed() / 1e6);
                if (kept.isEmpty() && word != QStringLiteral("$"))
                    std::printf("FAILED: nothing kept for %s\n", qPrintable(word.left(n)));
            }
    const Figure search = figureOf(filtered);
    std::printf("currency search, one keystroke over 151 entries: min %.4f ms, median %.4f ms (goal <= 1 ms)\n", search.min, search.median);

    auto host = std::make_unique<QWidget>();
    host->resize(kWidth, kHeight);
    host->show();
    auto* sheet = new CurrencySelectorSheet(host.get());
    sheet->open();
    QApplication::processEvents();
    std::vector<double> shown;
    for (int round = 0; round < 20; ++round)
        for (const QString& word : words)
            for (int n = 0; n <= word.size(); ++n) {
                QElapsedTimer t;
                t.start();
                sheet->setQuery(word.left(n));
                shown.push_back(t.nsecsElapsed() / 1e6);
            }
    const Figure rows = figureOf(shown);
    std::printf("currency sheet, one keystroke with its rows shown and hidden: min %.4f ms, median %.4f ms (goal <= 1 ms)\n", rows.min,
                rows.median);
    delete sheet;
    host.reset();

    std::vector<double> standIn, settings;
    for (int round = 0; round < kPageRounds; ++round) {
        standIn.push_back(bench::buildAndPaint([] { return PageRegistry::instance().create(QStringLiteral("SettingsScreen"), {}); }, kWidth, kHeight));
        settings.push_back(bench::buildAndPaint([] { return new SettingsScreen; }, kWidth, kHeight));
    }
    const Figure before = figureOf(standIn);
    const Figure after = figureOf(settings);
    std::printf("stand-in settings page built and painted: min %.1f ms, median %.1f ms\n", before.min, before.median);
    std::printf("settings page built and painted: min %.1f ms, median %.1f ms; %.2fx the stand-in (goal <= 2x)\n", after.min, after.median,
                after.median / std::max(before.median, 0.001));
    return 0;
}
