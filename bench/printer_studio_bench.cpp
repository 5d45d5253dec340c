// The printer studio of a signed-in owner at a shop PC's 1366 x 768, with the default catalogue of
// 39 sample items and with 40: an edit (a margin nudged, as a slider step does) until the vector
// preview is laid out again and painted, once for the preview pane alone and once through the
// whole screen (the store publishing it, every tab, the sample bill, the pane); then the exact
// preview's render of the real receipt PDF rasterised at 144 dpi by the desktop's print service,
// off the window's thread, with the longest time the window's thread went without turning its
// event loop meanwhile. Each figure is a median of rounds, printed beside its goal; nothing is
// checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/documents/report_theme.h"
#include "core/platform/desktop/desktop_printing_plugin.h"
#include "core/platform/plugin_registry.h"
#include "features/auth/state/auth_notifier.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer_studio/screens/printer_studio_screen.h"
#include "features/printer_studio/services/studio_exact_preview.h"
#include "features/printer_studio/widgets/studio_preview_pane.h"
#include "features/printer_studio/widgets/studio_vector_receipt.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 15;
constexpr int kRenderRounds = 7;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e31");

bool waitFor(QApplication& app, const std::function<bool()>& done, int limitMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs)
            return false;
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// One figure set for a catalogue of that many lines.
void measure(QApplication& app, int lines)
{
    auto& store = printerStudioProvider();
    QCoro::waitFor(store.setPreviewProductCount(lines));
    std::printf("\n%d sample lines\n", lines);

    // The vector preview: a print service that cannot rasterise keeps it on screen.
    auto* printing = PluginRegistry::instance().get<test::FakePrinting>(QLatin1String(plugin_names::printing));
    printing->rasterises = false;
    {
        PrinterStudioScreen screen;
        screen.resize(1366, 768);
        screen.show();
        (void)screen.grab();
        StudioPreviewPane* pane = screen.previewPane();
        StudioVectorReceipt* vector = pane->vectorReceipt();
        // What the window's next frame paints of the receipt: the part of it in sight.
        QPixmap frame(vector->size());
        const auto paintInSight = [&] {
            if (frame.size() != vector->size())
                frame = QPixmap(vector->size());
            vector->render(&frame, QPoint(), vector->visibleRegion());
        };
        const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
            PrinterStudioSettingsModel edited = store.state();
            edited.leftMarginMm = edited.leftMarginMm == 3.5 ? 3.6 : 3.5;
            const ReceiptDocumentData sample = screen.sampleReceipt(edited);
            r.time("pane", [&] {
                pane->setReceipt(edited, sample);
                paintInSight();
            });
            r.time("layout", [&] { vector->setReceipt(edited, sample, pane->zoom(), true, QStringLiteral("Rs.")); });
            r.time("paint", paintInSight);
            edited.rightMarginMm = edited.rightMarginMm == 4.5 ? 4.6 : 4.5;
            r.time("screen", [&] {
                store.updateLive(edited);
                paintInSight();
            });
            app.processEvents();
        });
        std::printf("vector preview %d x %d px (%d px high in sight), %zu item rows\n", vector->width(), vector->height(),
                    vector->visibleRegion().boundingRect().height(), vector->itemNameLines().size());
        printGoalFigure("edit -> vector laid out and painted (pane)", rounds.spread("pane"), "< 16 ms");
        printGoalFigure("edit -> vector laid out and painted (screen)", rounds.spread("screen"), "< 16 ms");
        printGoalFigure("  of which the layout alone", rounds.spread("layout"), "none set; told for scale");
        printGoalFigure("  and the paint alone", rounds.spread("paint"), "none set; told for scale");
        QCoro::waitFor(store.flush());
    }

    // The exact preview, with the desktop's own print service.
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::printing), new DesktopPrintingPlugin);
    {
        PrinterStudioScreen screen;
        screen.resize(1366, 768);
        screen.show();
        (void)screen.grab();
        StudioExactPreview* exact = screen.previewPane()->exactPreview();
        int pages = 0;
        const Rounds rounds = runRounds(kRenderRounds, [&](Rounds& r) {
            PrinterStudioSettingsModel edited = store.state();
            edited.bottomFeedMm = edited.bottomFeedMm == 8 ? 9 : 8;
            QElapsedTimer render;
            bool started = false;
            const QMetaObject::Connection watch = QObject::connect(exact, &StudioExactPreview::changed, [&] {
                if (exact->isRendering() && !started) {
                    started = true;
                    render.start();
                }
            });
            GuiGapWatch gaps(2);
            store.updateLive(edited);
            const bool done = waitFor(app, [&] { return started && !exact->isRendering(); });
            const double renderMs = done ? double(render.nsecsElapsed()) / 1e6 : -1;
            // The pages shown once, as the next frame shows them.
            (void)screen.grab();
            r.record("stall", gaps.stop());
            r.record("render", renderMs);
            QObject::disconnect(watch);
            pages = int(exact->pages().size());
        });
        std::printf("exact preview: %d page(s) at 144 dpi\n", pages);
        printGoalFigure("exact render (PDF + rasterise, off the GUI thread)", rounds.spread("render"), "none set; told for scale");
        printGoalFigure("longest GUI-thread stall meanwhile", rounds.spread("stall"), "< 50 ms");
        QCoro::waitFor(store.flush());
    }
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::printing), new test::FakePrinting);
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    shop.signInOwner();
    QCoro::waitFor(printerStudioProvider().loadSettings(false));
    std::printf("printer_studio_bench: the studio of %s at 1366 x 768, 80 mm roll\n",
                authProvider().state().currentUser ? "a signed-in owner" : "nobody (the sign-in did not take)");
    measure(app, PrinterStudioSettingsModel::kBuiltInSampleCount);
    measure(app, 40);
    return 0;
}
