// The attachment card with references as they arrive from other devices: inline data is shown
// and opened (as a fresh PNG copy); another site, a path on this PC or a file URI is never read,
// opened or handed to another program, and says so when asked to open. PDFs open in the app.
#include "core/utils/async.h"
#include "features/ledger/widgets/attachment_enlarged_view.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "entry_detail_fixture.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Feeds the attachment card references of different kinds and checks what it shows, what it opens
// and what it says when it will not open one. SetUp shows and activates one host window and
// empties the launcher fake; card() then builds a card inside that host and returns it once
// loading has ended. The tests compare the card's own state, the launcher's list of launched URLs
// and the last snack bar text. The last two outlive a card, so they are cleared before a new case
// is judged.
class DesktopAttachmentPreviewTest : public test::EntryDetailTest {
protected:
    void SetUp() override
    {
        EntryDetailTest::SetUp();
        host.resize(800, 600);
        host.show();
        QApplication::setActiveWindow(&host);
        test::fakeUrlLauncher().launched.clear();
        test::fakeUrlLauncher().refuse = false;
    }
    // The card is a child of the host and is also held by the returned pointer. Deleting it takes
    // it out of the host's children, and the host outlives a test's local pointer, so it is
    // deleted once. The wait comes before the return because the card's state could otherwise be
    // read while it is still loading.
    std::unique_ptr<DesktopAttachmentPreview> card(const QString& reference, std::function<void()> remove = {}, bool dark = false)
    {
        auto c = std::make_unique<DesktopAttachmentPreview>(reference, std::move(remove), dark, &host);
        c->resize(480, 220);
        c->show();
        test::waitUntil([&] { return !c->isLoading(); });
        test::settle();
        return c;
    }
    QWidget host;
};

TEST_F(DesktopAttachmentPreviewTest, ReferencesFromPeers)
{
    // One written picture serves two rows, once as a bare path and once as a file URI; both must
    // be refused although the path leads to a picture.
    const QString localPicture = writePhoto("from_this_pc.png");
    struct Row {
        const char* what;
        QString reference;
        bool picture;
        bool opened; // an external viewer got a PNG copy
    };
    const Row rows[] = {
        {"inline picture", pictureUri(), true, true},
        {"inline data without a comma", "data:image/png;base64", false, false},
        {"inline data that is no picture", "data:image/png;base64,bm90IGEgcGljdHVyZQ==", false, false},
        {"another site", "https://files.example.com/storage/v1/object/public/attachments/transactions/b/x.png", false, false},
        {"a picture file on this PC", localPicture, false, false},
        {"a file URI", QUrl::fromLocalFile(localPicture).toString(), false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SnackBar::clearLast();
        test::fakeUrlLauncher().launched.clear();
        auto c = card(r.reference);
        EXPECT_EQ(c->showsPicture(), r.picture);
        EXPECT_FALSE(c->isPdf());
        test::run(c->openExternally());
        // The size is asserted before element 0 is read. For the five refused references it must
        // be 0: not even an attempt reaches the launcher.
        ASSERT_EQ(test::fakeUrlLauncher().launched.size(), r.opened ? 1 : 0);
        if (r.opened) {
            const QUrl launched = test::fakeUrlLauncher().launched[0];
            ASSERT_TRUE(launched.isLocalFile());
            const QFileInfo copy(launched.toLocalFile());
            EXPECT_EQ(copy.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
            EXPECT_TRUE(copy.fileName().startsWith("attachment_"));
            EXPECT_EQ(copy.suffix(), "png");
            EXPECT_FALSE(QImage(copy.filePath()).isNull()) << "the copy is a picture";
            // The copy is a real file in the temp folder, so it is removed once its contents have
            // been read.
            QFile::remove(copy.filePath());
            EXPECT_TRUE(SnackBar::lastText().isEmpty());
        } else {
            EXPECT_TRUE(SnackBar::lastText().startsWith("Could not open attachment: ")) << SnackBar::lastText().toStdString();
        }
    }
}

TEST_F(DesktopAttachmentPreviewTest, PdfTilesAndTheRemoveLink)
{
    struct Row {
        const char* what;
        QString reference;
        bool pdf;
        const char* title;
    };
    // The third address ends in .jpg and still counts as a PDF, because .pdf stands earlier in its
    // path; the second shows that capitals make no difference.
    const Row rows[] = {
        {"inline PDF", "data:application/pdf;base64,JVBERi0xLjQK", true, "PDF Document"},
        {"a PDF address in capitals", "https://files.example.com/BILL.PDF", true, "PDF Document"},
        {"a folder named .pdf", "https://files.example.com/a.pdf/photo.jpg", true, "PDF Document"},
        {"a picture", pictureUri(), false, "Attached Photo / Receipt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto c = card(r.reference);
        EXPECT_EQ(c->isPdf(), r.pdf);
        EXPECT_EQ(c->findChild<QLabel*>("attachmentTitle")->text(), QString::fromUtf8(r.title));
        EXPECT_EQ(c->findChild<QWidget*>("attachmentPdfTile") != nullptr, r.pdf);
        EXPECT_FALSE(c->removeLink()) << "no remove action, no link";
    }
    SnackBar::clearLast();
    auto foreignPdf = card("https://files.example.com/BILL.PDF");
    test::run(foreignPdf->openAttachment());
    EXPECT_TRUE(SnackBar::lastText().startsWith("Could not open attachment: "));
    // No row above opens anything, so the list is still as SetUp emptied it and an entry here
    // would come from this card.
    EXPECT_TRUE(test::fakeUrlLauncher().launched.isEmpty()) << "never handed to the browser";

    // The counter is declared before the card whose callback refers to it, so it outlives that
    // callback. One key press is enough to reach 1: the card runs the callback without a question
    // of its own.
    int removed = 0;
    auto withRemove = card(pictureUri(), [&removed] { ++removed; });
    ASSERT_TRUE(withRemove->removeLink());
    withRemove->removeLink()->setFocus();
    QTest::keyClick(withRemove->removeLink(), Qt::Key_Space);
    EXPECT_EQ(removed, 1) << "the link works from the keyboard";
}

TEST_F(DesktopAttachmentPreviewTest, EnlargedViewByKeyboard)
{
    auto c = card(pictureUri(), {}, true);
    auto* thumbnail = c->findChild<QWidget*>("attachmentThumbnail");
    thumbnail->setFocus();
    QTest::keyClick(thumbnail, Qt::Key_Return);
    test::settle();
    auto* view = host.findChild<AttachmentEnlargedView*>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->externalButton()->toolTip(), "Open in External Viewer");
    EXPECT_EQ(view->closeButton()->toolTip(), "Close");
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_GT(view->zoom(), 1.0);
    // With the press above this makes 21 steps up, which must stop at kMaxZoom; the 40 steps down
    // that follow cross the whole range and must stop at kMinZoom.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view->zoom(), AttachmentEnlargedView::kMaxZoom);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view->zoom(), AttachmentEnlargedView::kMinZoom);
    test::expectSoundLayout("attachment_enlarged_view_dark", host);
    test::renderPng(host, "attachment_enlarged_view_dark", 800, 600);
    QTest::keyClick(view, Qt::Key_Escape);
    test::settle();
    // Finding no view under the host means it has left the widget tree and is not merely hidden.
    EXPECT_FALSE(host.findChild<AttachmentEnlargedView*>());
}

} // namespace
} // namespace tv
