/*
 * Checks where and when the memory of a report document is released. A picture with a cleanup
 * callback is planted on the first page, and the callback records the thread it ran on. Short
 * documents must be freed at once on the dropping thread, long ones on another thread, and shared
 * pages not before their last owner goes.
 */
#include "core/documents/report_document.h"

#include "support/test_app.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace tv {
namespace {

// Where the last reference to a picture on the document's first page was let go.
struct ReportDocumentFreed {
    std::atomic<bool> done{false};
    std::atomic<QThread*> thread{nullptr};
};

void reportDocumentPictureFreed(void* info)
{
    auto* freed = static_cast<ReportDocumentFreed*>(info);
    // The thread is stored before the flag, because the waiting test reads it as soon as done
    // turns true.
    freed->thread = QThread::currentThread();
    freed->done = true;
}

// Pages of a few text runs each, the first also holding a picture whose freeing is recorded.
ReportDocument reportDocumentOfPages(int count, uchar* pixels, ReportDocumentFreed* freed)
{
    ReportDocument doc;
    for (int i = 0; i < count; ++i) {
        ReportPage page;
        for (int run = 0; run < 20; ++run)
            page.items.append(
                ReportTextRun{QRectF(10, 10 + run * 12, 200, 10), QStringLiteral("Row %1 of page %2").arg(run).arg(i + 1)});
        doc.pages.append(std::move(page));
    }
    ReportImage picture;
    picture.box = QRectF(0, 0, 30, 30);
    // The image wraps the caller's 16 bytes (2 x 2 pixels of 4 bytes) without copying them, so
    // pixels and freed must outlive the last copy of the document.
    picture.image = QImage(pixels, 2, 2, QImage::Format_ARGB32, reportDocumentPictureFreed, freed);
    // Needs a count of at least one, as first() must not be called on an empty list.
    doc.pages.first().items.append(std::move(picture));
    return doc;
}

TEST(ReportDocumentTest, ALongDocumentDroppedOnTheGuiThreadIsFreedElsewhereAndAShortOneAtOnce)
{
    struct Case {
        const char* name;
        int pages;
        bool freedAtOnce;
    };
    const Case cases[] = {
        {"a receipt of one page", 1, true},
        {"a month's book of 30 pages", 30, true},
        {"three years of the till, 6,667 pages", 6667, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uchar pixels[16] = {};
        ReportDocumentFreed freed;
        {
            ReportDocument doc = reportDocumentOfPages(c.pages, pixels, &freed);
            ASSERT_EQ(doc.pageCount(), c.pages);
        }
        if (c.freedAtOnce) {
            EXPECT_TRUE(freed.done);
            EXPECT_EQ(freed.thread.load(), QThread::currentThread());
        } else {
            // The wait also keeps pixels and freed in scope until the other thread has finished
            // with the picture.
            ASSERT_TRUE(test::waitUntil([&] { return freed.done.load(); }));
            EXPECT_NE(freed.thread.load(), QThread::currentThread());
        }
    }
}

TEST(ReportDocumentTest, PagesACopyStillSharesStayWithItUntilItGoesToo)
{
    uchar pixels[16] = {};
    ReportDocumentFreed freed;
    std::optional<ReportDocument> kept;
    {
        ReportDocument doc = reportDocumentOfPages(500, pixels, &freed);
        // The copy shares the pages, so the end of the inner scope drops one owner and not the
        // last.
        kept = doc;
    }
    // Gives a release that wrongly started in the background time to show itself.
    test::settle();
    EXPECT_FALSE(freed.done);
    ASSERT_EQ(kept->pageCount(), 500);
    EXPECT_EQ(kept->texts(499).last(), QStringLiteral("Row 19 of page 500"));
    kept.reset();
    ASSERT_TRUE(test::waitUntil([&] { return freed.done.load(); }));
}

} // namespace
} // namespace tv
