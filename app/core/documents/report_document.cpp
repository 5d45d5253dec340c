/*
 * Moves, measures and searches the positioned items of a laid-out report, and decides which thread
 * frees its pages. Blocks are merged by shifting copies of their items, with each item kind
 * handled through the variant. Lookups take a zero-based page and answer empty or null outside the
 * range.
 */
#include "report_document.h"

#include "report_background.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <memory>

namespace tv {

namespace {

// Below this many pages (a receipt, a voucher, a month's book) freeing is quicker than a hand-off.
constexpr qsizetype kReportPagesFreedElsewhere = 64;

bool reportDocumentOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

ReportDocument::~ReportDocument()
{
    // A list still shared with another copy only loses a reference here, so there is nothing heavy
    // to hand off.
    if (pages.size() < kReportPagesFreedElsewhere || !pages.isDetached() || !reportDocumentOnGuiThread())
        return;
    // The pool takes a copyable task: the pages go in a shared holder, let go on the pool thread.
    auto held = std::make_shared<QList<ReportPage>>(std::move(pages));
    // Moving the holder leaves none in this function, which could otherwise be the last to let go
    // and free the pages here.
    reportThreadPool()->start([held = std::move(held)]() mutable { held.reset(); });
}

QRectF boundsOf(const ReportItem& item)
{
    return std::visit(
        [](const auto& it) -> QRectF {
            using T = std::decay_t<decltype(it)>;
            // A line has no box, and one drawn leftwards would give a negative width: from (10, 5)
            // to (2, 5) normalizes to x 2, width 8, height 0.
            if constexpr (std::is_same_v<T, ReportLine>)
                return QRectF(it.from, it.to).normalized();
            else
                return it.box;
        },
        item);
}

void translateItem(ReportItem& item, QPointF offset)
{
    std::visit(
        [offset](auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, ReportLine>) {
                it.from += offset;
                it.to += offset;
            } else {
                it.box.translate(offset);
            }
        },
        item);
}

void ReportBlock::place(const ReportBlock& other, QPointF offset)
{
    items.reserve(items.size() + other.items.size());
    // Taken by value, so the other block keeps its own origin and can be placed again elsewhere.
    for (ReportItem item : other.items) {
        translateItem(item, offset);
        items.append(std::move(item));
    }
}

QList<ReportTextRun> ReportDocument::textRuns(int page) const
{
    QList<ReportTextRun> runs;
    if (page < 0 || page >= pages.size())
        return runs;
    for (const ReportItem& item : pages[page].items)
        if (const auto* run = std::get_if<ReportTextRun>(&item))
            runs.append(*run);
    return runs;
}

QStringList ReportDocument::texts(int page) const
{
    QStringList out;
    for (const ReportTextRun& run : textRuns(page))
        out.append(run.text);
    return out;
}

// The pointer leads into the page's own list: it is good only while the document lives and those
// items stay unchanged. An empty needle matches the first run.
const ReportTextRun* ReportDocument::findText(int page, const QString& needle) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const ReportItem& item : pages[page].items)
        if (const auto* run = std::get_if<ReportTextRun>(&item); run && run->text.contains(needle))
            return run;
    return nullptr;
}

} // namespace tv
