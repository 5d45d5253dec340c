/*
 * Drives a report from the choice sheet through the background build to the preview, printing and
 * saving, and checks that a failure or a dismissal leaves no dialog open. The sheet and progress
 * flows are started detached, and the tests then act as the user, polling until the expected
 * widget, job or file appears. The one-step path skips both sheet and preview and is run to its
 * end directly. The printing and file selector fakes come from the plugin registry and hold the
 * recorded jobs and the preset answers.
 */
#include "support/test_paths.h"
#include "core/documents/report_background.h"
#include "core/documents/report_pager.h"
#include "core/platform/plugin_registry.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "core/utils/async.h"
#include "kit_test.h"

#include <QtCore/QFile>
#include <QtPdf/QPdfDocument>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <stdexcept>

namespace tv {
namespace {

// Finds a visible widget by type and object name together; the name is what tells one plain
// QDialog from another, as with the progress dialog. Gives null when none is up, which the tests
// use both to wait for a dialog and to prove that one is closed.
template <typename T>
T* shown(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

class ReportDeliveryTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Set here so that the folder is in place before a test lays out a report.
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        screen.resize(1000, 760);
        screen.show();
    }
    // Serves both as the sheet's build callback and as a direct source of a finished report. The
    // layout runs in the background and the coroutine resumes with its result.
    static QCoro::Task<ReportDocument> twoPageReport()
    {
        ReportHeaderInfo header;
        header.title = QStringLiteral("Cash Book Report");
        header.businessName = QStringLiteral("Ali Traders");
        header.start = header.end = QDateTime::currentDateTime();
        // Captures the header by value, because the closure is moved into the background job and
        // should carry all it needs.
        auto layOut = [header] {
            ReportPager pager(ReportKit(reportTheme()), header);
            QList<QStringList> rows;
            // Fifty rows run past one page but fit on two, the count the preview test expects;
            // changing the number of rows or the header can break that.
            for (int i = 0; i < 50; ++i)
                rows.append({QStringLiteral("Khalid"), QStringLiteral("Rs %1").arg(i)});
            pager.addTable({QStringLiteral("Party"), QStringLiteral("Amount")}, rows);
            return pager.finish();
        };
        ReportDocument doc = co_await runInBackground(std::move(layOut));
        co_return doc;
    }
    test::FakePrinting& printing() { return *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing); }
    test::FakeFileSelector& files()
    {
        return *PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    }
    QWidget screen;
};

TEST_F(ReportDeliveryTest, BothChoicesOpenThePreviewWhichPrintsAndSaves)
{
    for (const char* choice : {"printReportChoice", "downloadReportChoice"}) {
        SCOPED_TRACE(choice);
        startDetached(showReportActionOptionsSheet(&screen, twoPageReport, QStringLiteral("Ali_Traders_cash_book"),
                                                   QStringLiteral("Cash Book Report")));
        // Looked up with no wait, so the sheet has to be open by the time the detached call
        // returns.
        auto* sheet = shown<ReportActionSheet>("reportActionSheet");
        ASSERT_NE(sheet, nullptr);
        QTest::mouseClick(sheet->findChild<QPushButton*>(choice), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([] { return shown<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
        auto* preview = shown<PdfPreviewDialog>("pdfPreviewDialog");
        EXPECT_EQ(preview->fileName(), QStringLiteral("Ali_Traders_cash_book.pdf"));
        EXPECT_EQ(preview->document()->pageCount(), 2);
        EXPECT_EQ(shown<QDialog>("reportProgressDialog"), nullptr) << "progress closed before the preview";

        // Counted from here, because the job list keeps growing over both passes of the loop.
        const int jobs = int(printing().jobs.size());
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return printing().jobs.size() == jobs + 1; }));
        EXPECT_TRUE(printing().jobs.last().pdf.startsWith("%PDF"));

        const QString path = home() + QStringLiteral("/saved.pdf");
        // The answer must be queued before the click, as saving asks the selector for a path.
        files().nextAnswers = {path};
        QTest::mouseClick(preview->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
        // Without this the second pass would find the first pass's file and its wait would succeed
        // at once.
        QFile::remove(path);
        preview->reject();
        test::settle();
    }
}

TEST_F(ReportDeliveryTest, AFailingBuildClosesTheProgressAndSaysWhy)
{
    // The wait below ends on any non-empty text, so a message left from before would satisfy it
    // too early.
    SnackBar::clearLast();
    auto failing = []() -> QCoro::Task<ReportDocument> {
        // Throws inside the background job, so the message has to travel through runInBackground
        // and the awaiting coroutine to reach the snack bar.
        auto fail = []() -> int { throw std::runtime_error("no rows for this period"); };
        co_await runInBackground(std::move(fail));
        co_return ReportDocument();
    };
    startDetached(generateAndHandlePdf(&screen, failing, QStringLiteral("x.pdf"), true, QStringLiteral("Cash Book Report")));
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Failed to generate report: no rows for this period"));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    test::settle();
    EXPECT_EQ(shown<QDialog>("reportProgressDialog"), nullptr);
    EXPECT_EQ(shown<PdfPreviewDialog>("pdfPreviewDialog"), nullptr);
}

TEST_F(ReportDeliveryTest, DismissingTheSheetBuildsNothingAndTheOneStepPathSkipsThePreview)
{
    bool built = false;
    auto build = [&]() -> QCoro::Task<ReportDocument> {
        built = true;
        co_return ReportDocument();
    };
    startDetached(showReportActionOptionsSheet(&screen, build, QStringLiteral("x.pdf"), QStringLiteral("Tax Report")));
    auto* sheet = shown<ReportActionSheet>("reportActionSheet");
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    test::settle();
    EXPECT_FALSE(built);

    const int jobs = int(printing().jobs.size());
    ReportDocument doc = test::run(twoPageReport());
    test::run(printOrDownloadPdf(doc, QStringLiteral("Stock_Book.pdf")));
    EXPECT_EQ(printing().jobs.size(), jobs + 1);
    EXPECT_EQ(shown<PdfPreviewDialog>("pdfPreviewDialog"), nullptr);
}

TEST_F(ReportDeliveryTest, TheOneStepPathFailsWhenTheDialogPrintedNothingButNotWhenClosed)
{
    ReportDocument doc = test::run(twoPageReport());
    // A dialog that fails and one the user closes are told apart: the first throws, the second
    // ends quietly.
    printing().dialogFailsWith = QStringLiteral("the PDF file could not be written: Permission denied");
    EXPECT_THROW(test::run(printOrDownloadPdf(doc, QStringLiteral("Stock_Book.pdf"))), std::runtime_error);
    printing().dialogFailsWith.clear();
    printing().dialogAccepts = false;
    EXPECT_NO_THROW(test::run(printOrDownloadPdf(doc, QStringLiteral("Stock_Book.pdf"))));
    // The fake belongs to the registry, not to this test, so its accepting answer is put back.
    printing().dialogAccepts = true;
}

} // namespace
} // namespace tv
