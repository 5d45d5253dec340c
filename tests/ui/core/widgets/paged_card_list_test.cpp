/*
 * Checks which rows a PagedCardList holds when its reads answer late, out of order or with an
 * error. The list gets a row count and a read function; each call of that function records its
 * offset and a gate, then waits until the test releases the gate. A test therefore sets the rows,
 * scrolls to cause reads, opens the gates in the order it wants and looks at what the list holds.
 */
#include "core/widgets/paged_card_list.h"

#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

constexpr int kPagedRows = 1000;
constexpr int kPagedStretch = 50;

// A list of plain texts "row N"; its reads wait until the test lets each one answer.
class PagedTextList : public PagedCardList<QString> {
public:
    PagedTextList() : PagedCardList(kPagedStretch, nullptr) {}
    using PagedCardList::clearRows;
    using PagedCardList::setRows;
    QStringList failures;

protected:
    QString keyAt(int row) const override
    {
        const QString* text = rowAt(row);
        return text ? *text : QString();
    }
    QWidget* makeCard(QWidget* parent) override { return new QLabel(parent); }
    // Needs a row the list holds at that moment, because the pointer from rowAt is used without
    // the null check that keyAt makes.
    void bindCard(QWidget* card, int row) override { static_cast<QLabel*>(card)->setText(*rowAt(row)); }
    void stretchFailed(const QString& error) override { failures.append(error); }
};

// The gate is shared between the test and the waiting read, so it lives until both have let go of
// it.
struct PagedHeldRead {
    qint64 offset;
    std::shared_ptr<test::Gate> gate;
};

class PagedCardListTest : public ::testing::Test {
protected:
    PagedCardListTest()
    {
        list.resize(400, 300);
        list.show();
    }
    // No read is left waiting past the test.
    ~PagedCardListTest() override { releaseAll(); }

    void releaseAll()
    {
        // Gates that a test has already opened are released again here, so a second release must
        // do no harm.
        for (const PagedHeldRead& r : reads)
            r.gate->release();
        test::settle();
    }

    // The returned lambda is a coroutine that reaches the fixture through its capture, so the
    // closure has to outlive the reads it has suspended.
    PagedTextList::PageRead read()
    {
        return [this](qint64 offset, int count) -> QCoro::Task<QueryOutcome<QList<QString>>> {
            auto gate = std::make_shared<test::Gate>();
            reads.append({offset, gate});
            QCoro::Task<> held = gate->wait();
            co_await std::move(held);
            // Looked at only after the gate opens: what counts is the failure set at the time of
            // release, not at the time of the call.
            if (!failure.isEmpty())
                co_return QueryOutcome<QList<QString>>{std::nullopt, failure};
            QList<QString> rows;
            // The end is cut at the last row: 50 rows from offset 980 give rows 980 to 999.
            for (qint64 row = offset; row < std::min<qint64>(kPagedRows, offset + count); ++row)
                rows.append(QStringLiteral("row %1").arg(row));
            co_return QueryOutcome<QList<QString>>{rows, {}};
        };
    }

    QString textAt(int row) const
    {
        const QString* text = list.rowAt(row);
        return text ? *text : QString();
    }

    PagedTextList list;
    QList<PagedHeldRead> reads;
    QString failure;
};

// Two reads race (the top, then a scroll far down): whichever answers last, the newer read's rows
// are the ones held.
TEST_F(PagedCardListTest, AnOlderAnswerNeverOverwritesANewerOne)
{
    struct Case {
        const char* name;
        bool olderAnswersFirst;
    };
    const Case cases[] = {{"older first", true}, {"older last", false}};
    for (const Case& c : cases) {
        list.clearRows();
        list.verticalScrollBar()->setValue(0);
        // Reads left from the case before are let go while their gates are still recorded; after
        // that the record is emptied, so indexes 0 and 1 mean this case's reads.
        releaseAll();
        reads.clear();
        list.setRows(kPagedRows, read(), false);
        ASSERT_EQ(reads.size(), 1) << c.name;
        list.scrollToRow(600);
        ASSERT_EQ(reads.size(), 2) << c.name << ": the rows far down are read at once";
        ASSERT_LE(reads[1].offset, 600) << c.name;

        // Copied out of the list, so the gates stay valid even if another read is recorded and the
        // list moves its elements.
        const std::shared_ptr<test::Gate> older = reads[0].gate;
        const std::shared_ptr<test::Gate> newer = reads[1].gate;
        (c.olderAnswersFirst ? older : newer)->release();
        (c.olderAnswersFirst ? newer : older)->release();
        EXPECT_TRUE(test::waitUntil([&] { return !list.isReading(); })) << c.name;
        EXPECT_TRUE(test::waitUntil([&] { return textAt(600) == QStringLiteral("row 600"); })) << c.name;
        // Gives a late answer one more chance to do damage before the rows are checked.
        test::settle();
        EXPECT_EQ(textAt(600), QStringLiteral("row 600")) << c.name;
        EXPECT_EQ(list.rowAt(0), nullptr) << c.name << ": the top's late answer was dropped";
        EXPECT_EQ(reads.size(), 2) << c.name;
    }
}

// A failed read is said once; the list asks nothing more until it is given its rows anew.
TEST_F(PagedCardListTest, AFailedReadIsSaidOnceAndNotAskedAgainUntilTheRowsAreGivenAnew)
{
    failure = QStringLiteral("disk I/O error");
    list.setRows(kPagedRows, read(), false);
    ASSERT_EQ(reads.size(), 1);
    reads[0].gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return !list.failures.isEmpty(); }));
    EXPECT_EQ(list.readError(), failure);
    // Rows 700 and 20 are far apart, so a list that still asked for rows would have read at least
    // once more.
    list.scrollToRow(700);
    list.scrollToRow(20);
    test::settle();
    EXPECT_EQ(reads.size(), 1);
    EXPECT_EQ(list.failures, QStringList{failure});

    // Cleared before the rows are given again, so the second read succeeds and the old error has
    // to vanish from the list.
    failure.clear();
    list.setRows(kPagedRows, read(), true);
    ASSERT_EQ(reads.size(), 2);
    reads[1].gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return textAt(20) == QStringLiteral("row 20"); }));
    EXPECT_TRUE(list.readError().isEmpty());
    EXPECT_EQ(list.failures.size(), 1);
}

} // namespace
} // namespace tv
