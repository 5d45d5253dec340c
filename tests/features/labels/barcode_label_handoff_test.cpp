// Printing or sharing the labels: the job and file names, the paper the print dialog starts on,
// and an outcome that says what really happened (done, cancelled, failed with its reason).
#include "features/labels/services/barcode_label_builder.h"

#include "core/documents/report_theme.h"
#include "core/platform/plugin_registry.h"
#include "features/labels/models/barcode_label_preset.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Runs the label hand-off end to end against fake plugins and checks what reached the print
// dialog, the save dialog or the share sheet. The fixture's handOut builds one queue and waits for
// the outcome; its toShare flag chooses printing or sharing. Sharing goes to the file selector
// when one is registered and to the share sheet otherwise, so tests choose the route by changing
// the plugin registry before calling handOut. The last test skips the hand-off and watches the
// background PDF build alone.
constexpr double kHandoffMm = 72 / 25.4;

// A print service whose dialog fails for another reason than the user's cancel.
class BrokenPrinting : public test::FakePrinting {
public:
    // Adds nothing to the job list, so a test can still expect an empty list after this failure.
    QCoro::Task<PlatformStatus> printWithDialog(QByteArray, QString, std::optional<PrintPageSetup>) override
    {
        co_return PlatformStatus::failure(QStringLiteral("the print service stopped"));
    }
};

class BarcodeLabelHandoffTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }

    // Looked up afresh on each call because tests replace plugins while they run; a reference kept
    // across such a swap would point at the old plugin. The result is dereferenced at once, so a
    // FakePrinting or a subclass must be registered.
    static test::FakePrinting& printing() { return *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing); }
    static test::FakeShare& share() { return *PluginRegistry::instance().get<test::FakeShare>(plugin_names::share); }

    static BarcodeSettingsModel tagSettings()
    {
        return BarcodeSettingsModel::defaults(QStringLiteral("biz-1")).applyPreset(*BarcodeLabelPreset::find(QStringLiteral("80mm_receipt_tag")));
    }

    // One product whose copies set the label count, so the default gives three labels. The code is
    // a valid EAN-13: its first twelve digits weigh 20 + 3 x 23 = 89, and 1 brings that to 90.
    static QList<BarcodePrintQueueItem> queue(int copies = 3)
    {
        BarcodePrintQueueItem item;
        item.product.id = QStringLiteral("p-1");
        item.product.name = QStringLiteral("Sugar 1 kg");
        item.product.barcode = QStringLiteral("4006381333931");
        item.product.barcodeSymbology = BarcodeSymbology::ean13;
        item.product.sellingPrice = Money::fromRupees(150);
        item.copies = copies;
        return {item};
    }

    static BarcodeLabelHandoff handOut(const QList<BarcodePrintQueueItem>& labels, bool toShare, const QString& business = QStringLiteral("Ali Traders"))
    {
        return test::run(BarcodeLabelBuilder::printOrShareLabels(business, QStringLiteral("Rs "), labels, tagSettings(), toShare));
    }

    // A fixed moment makes the file name predictable: noon UTC on this day gives
    // labels_1772452800000.pdf.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC)};
};

TEST_F(BarcodeLabelHandoffTest, PrintOpensTheDialogOnTheFirstPagesPaper)
{
    const BarcodeLabelHandoff outcome = handOut(queue(3), false);
    EXPECT_TRUE(outcome.done()) << outcome.error.toStdString();
    ASSERT_EQ(printing().jobs.size(), 1);
    const auto& job = printing().jobs.first();
    EXPECT_TRUE(job.printer.isEmpty()) << "through the dialog";
    EXPECT_EQ(job.jobName, QStringLiteral("Barcode Labels - Ali Traders"));
    EXPECT_TRUE(job.pdf.startsWith("%PDF"));
    // The page is optional and is dereferenced below, so the test has to stop here when it is
    // unset.
    ASSERT_TRUE(job.page);
    // Three 40 mm rows 4 mm apart, 2 mm margins and the 4 mm tail: 136 mm of a 72 mm roll.
    EXPECT_NEAR(job.page->sizePt.width(), 72 * kHandoffMm, 1e-6);
    EXPECT_NEAR(job.page->sizePt.height(), 136 * kHandoffMm, 1e-6);
    EXPECT_EQ(job.page->marginsPt, QMarginsF(2 * kHandoffMm, 2 * kHandoffMm, 2 * kHandoffMm, 2 * kHandoffMm));
    EXPECT_TRUE(share().sharedFiles.isEmpty());
}

TEST_F(BarcodeLabelHandoffTest, APcSavesThePdfWhereTheUserPicks)
{
    auto* dialog = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    const QString picked = home() + QStringLiteral("/Desktop/labels.pdf");
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    // A single answer is queued for two hand-outs: the first takes it, and the second, further
    // down, stands for a dialog closed without a choice.
    dialog->nextAnswers = {picked};
    // The slashes and angle brackets would be trouble in a file name; the suggested name below is
    // built from the time alone and holds none of them.
    const BarcodeLabelHandoff outcome = handOut(queue(), true, QStringLiteral("Ali / Sons <Traders>"));
    ASSERT_TRUE(outcome.done()) << outcome.error.toStdString();
    EXPECT_EQ(dialog->suggestedNames, QStringList{QStringLiteral("labels_%1.pdf").arg(clock.now().toMSecsSinceEpoch())});
    EXPECT_EQ(outcome.path, picked);
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_TRUE(share().sharedFiles.isEmpty()) << "no share sheet where the PC has a save dialog";
    EXPECT_TRUE(printing().jobs.isEmpty());

    // Closing the dialog saves nothing and says nothing went wrong.
    const BarcodeLabelHandoff closed = handOut(queue(), true);
    EXPECT_EQ(closed.kind, BarcodeLabelHandoff::Kind::cancelled);
}

TEST_F(BarcodeLabelHandoffTest, WithoutASaveDialogTheShareSheetTakesTheFileNamedAfterTheMoment)
{
    // A null entry takes the save dialog away, which sends the share route to the share sheet.
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::fileSelector), nullptr);
    const BarcodeLabelHandoff outcome = handOut(queue(), true, QStringLiteral("Ali / Sons <Traders>"));
    ASSERT_TRUE(outcome.done()) << outcome.error.toStdString();
    const QString expected = QStringLiteral("labels_%1.pdf").arg(clock.now().toMSecsSinceEpoch());
    EXPECT_EQ(QFileInfo(outcome.path).fileName(), expected);
    ASSERT_EQ(share().sharedFiles.size(), 1);
    EXPECT_EQ(share().sharedFiles.first(), QStringList{outcome.path});
    EXPECT_TRUE(QFileInfo(outcome.path).absolutePath().startsWith(home())) << "in this app's own folder";
    QFile file(outcome.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_TRUE(printing().jobs.isEmpty());
}

TEST_F(BarcodeLabelHandoffTest, OutcomesSayWhatHappened)
{
    struct Case {
        const char* what;
        bool share;
        // Runs after the fakes are reinstalled and before the hand-off, so each case starts from
        // working plugins and breaks just what it needs.
        std::function<void()> arrange;
        BarcodeLabelHandoff::Kind kind;
        QString error;
    };
    const Case cases[] = {
        {"the user cancels the print dialog", false, [] { printing().dialogAccepts = false; }, BarcodeLabelHandoff::Kind::cancelled, {}},
        {"the print service fails", false,
         [] { PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::printing), new BrokenPrinting); },
         BarcodeLabelHandoff::Kind::failed, QStringLiteral("the print service stopped")},
        {"the share sheet fails", true,
         [] {
             // The save dialog has to go first; with it in place the share sheet would not be
             // asked and its failure would never show.
             PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::fileSelector), nullptr);
             share().failWith = QStringLiteral("no app takes PDF files");
         },
         BarcodeLabelHandoff::Kind::failed, QStringLiteral("no app takes PDF files")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case's changes. Without it the broken print service and the missing
        // file selector would carry over into the cases that follow.
        test::installFakePlugins();
        c.arrange();
        const BarcodeLabelHandoff outcome = handOut(queue(), c.share);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_FALSE(outcome.done());
        EXPECT_EQ(outcome.error, c.error);
        // For the broken print service this lookup still works, because that class derives from
        // FakePrinting.
        EXPECT_TRUE(printing().jobs.isEmpty());
        EXPECT_TRUE(share().sharedFiles.isEmpty());
    }
}

TEST_F(BarcodeLabelHandoffTest, AnEmptyQueueIsRefused)
{
    for (const bool toShare : {false, true}) {
        SCOPED_TRACE(toShare ? "share" : "print");
        const BarcodeLabelHandoff outcome = handOut({}, toShare);
        EXPECT_EQ(outcome.kind, BarcodeLabelHandoff::Kind::failed);
        // Only the presence of a reason is checked, so its wording may change freely.
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_TRUE(printing().jobs.isEmpty());
        EXPECT_TRUE(share().sharedFiles.isEmpty());
    }
}

// A thousand labels are made on the report worker: the GUI thread keeps turning its loop.
TEST_F(BarcodeLabelHandoffTest, AThousandLabelsAreBuiltOffTheGuiThread)
{
    // Two entries of 500 rather than one of 1000, because one entry's copies are capped at 500
    // labels.
    QList<BarcodePrintQueueItem> labels = queue(500);
    labels.append(queue(500));
    // Changes the second entry alone, so the document mixes EAN-13 and EAN-8 bars.
    labels.last().product.barcode = QStringLiteral("96385074");
    labels.last().product.barcodeSymbology = BarcodeSymbology::ean8;
    QCoro::Task<QByteArray> building =
        BarcodeLabelBuilder::buildPdfDocumentInBackground(QStringLiteral("Ali Traders"), QStringLiteral("Rs "), labels, tagSettings());
    int turns = 0;
    QTimer ticker;
    // Ticks are delivered only while this thread's event loop runs. A build that held the GUI
    // thread until it finished would leave the count at zero.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(1);
    const QByteArray pdf = test::run(std::move(building));
    ticker.stop();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(turns, 0) << "the event loop ran while the document was made";
}

} // namespace
} // namespace tv
