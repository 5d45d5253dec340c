// Where a finished document goes: the named printer when this computer has it, the print dialog
// (starting on the document's page) when it does not, and what the caller is told either way.
#include "core/services/document_printer.h"

#include "core/platform/plugin_registry.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Sends a document through printDocument with a fake printing plugin and compares the outcome the
// caller gets with the job the plugin recorded. Each call of printing() installs the fakes anew,
// so a row counts only its own jobs. After the rows, a plugin that cannot print takes the place of
// the fake, and the fakes are put back for the tests that follow.
test::FakePrinting& printing()
{
    test::installFakePlugins();
    return *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
}

TEST(DocumentPrinter, NamedPrinterOrTheDialog)
{
    // Points per millimetre: 72 / 25.4 is about 2.835, so the 80 mm width is about 226.8 points.
    // The height of 300 is already in points.
    const double mm = 72 / 25.4;
    const PdfPageFormat receipt{80 * mm, 300, 3 * mm, 2 * mm, 3 * mm, 2 * mm};
    struct Row {
        const char* name;
        QString printer;
        bool dialogAccepts;
        bool printed;
        DocumentPrintOutcome::Route route;
    };
    // An unknown printer name and an empty one both end at the dialog; the route is reported as
    // dialog even when the user cancels.
    const Row rows[] = {
        {"an installed printer prints straight away", "POS-80", true, true, DocumentPrintOutcome::Route::namedPrinter},
        {"a printer this computer lacks falls back to the dialog", "Counter 2 Printer", true, true,
         DocumentPrintOutcome::Route::dialog},
        {"no printer chosen: the dialog", "", true, true, DocumentPrintOutcome::Route::dialog},
        {"a cancelled dialog prints nothing and says so", "", false, false, DocumentPrintOutcome::Route::dialog},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakePrinting& fake = printing();
        fake.dialogAccepts = row.dialogAccepts;
        const auto outcome = test::run(printDocument("%PDF-1.4", row.printer, "Bill_7.pdf", receipt));
        EXPECT_EQ(outcome.printed, row.printed);
        EXPECT_EQ(outcome.route, row.route);
        // The error is empty exactly when something was printed, so a cancelled dialog also
        // carries a text.
        EXPECT_EQ(outcome.error.isEmpty(), row.printed);
        // Must stop the test on a mismatch, since jobs.first() below needs a job to be there.
        ASSERT_EQ(fake.jobs.size(), row.printed ? 1 : 0);
        if (!row.printed)
            continue;
        const auto& job = fake.jobs.first();
        EXPECT_EQ(job.jobName, "Bill_7.pdf");
        if (row.route == DocumentPrintOutcome::Route::namedPrinter) {
            EXPECT_EQ(job.printer, row.printer);
        } else {
            // A job from the dialog names no printer but brings the page format, which has to
            // arrive with the receipt's size and margins.
            EXPECT_TRUE(job.printer.isEmpty());
            ASSERT_TRUE(job.page);
            EXPECT_EQ(job.page->sizePt, QSizeF(80 * mm, 300));
            EXPECT_EQ(job.page->marginsPt, QMarginsF(3 * mm, 2 * mm, 3 * mm, 2 * mm));
        }
    }

    // A plain QObject takes the printing name, so even a printer that worked above, "POS-80",
    // gives an error instead of a job.
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject); // no printing here
    const auto none = test::run(printDocument("%PDF-1.4", "POS-80", "Bill_7.pdf", receipt));
    EXPECT_FALSE(none.printed);
    EXPECT_EQ(none.error, "Printing is not available on this device");
    test::installFakePlugins();
}

} // namespace
} // namespace tv
