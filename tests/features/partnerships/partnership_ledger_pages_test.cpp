// The capital ledger read a page at a time: pages in the ledger's order with ties broken by id,
// none lost or repeated when a movement is written between two pages; the provider shows the
// newest page, appends the next on readMore(), and reads again as many rows as it showed after a
// write. And the workspace's lists read their partnership once per change of the choice.
#include "features/partnerships/state/partnership_providers.h"
#include "partnership_book_fixture.h"
#include "support/fake_clock.h"

#include "core/providers/provider_scope.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>

namespace tv {
namespace {

// Writes capital movements straight into the test database and checks how they are read back: by
// the repository's cursor, through the ledger notifier's state, and as SQL statements counted on
// the connection. The expected order comes from one unpaged query, so the pages are held against
// an answer no cursor took part in. Rows written here tell no notifier, so a test has to
// invalidate() or select a partnership before the shown state can follow. The base fixture is set
// up first because the partnerships inserted after it need its database and business.
class PartnershipLedgerPagesTest : public test::PartnershipBookTest {
public:
    void SetUp() override
    {
        PartnershipBookTest::SetUp();
        // The partnership created later is the one worked on until a test selects another; the
        // tests wait for PSHIP_BIG without choosing it.
        partnership("PSHIP_BIG", "2026-01-01T09:00:00");
        partnership("PSHIP_SMALL", "2025-01-01T09:00:00");
    }
    void partnership(const QString& id, const QString& createdAt)
    {
        PartnershipModel p;
        p.id = id;
        p.businessId = business;
        p.name = id;
        p.code = id;
        p.financialYear = QStringLiteral("2026");
        p.startDate = QDateTime::fromString(createdAt, Qt::ISODate);
        p.createdAt = p.startDate;
        PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), p.toMap());
    }
    // Many movements share a day and a moment: five a day, two of each day at the same moment.
    void movements(const QString& partnershipId, int count)
    {
        // One transaction round the whole loop, so the rows are committed together and not one by
        // one.
        SqliteTransaction t(db());
        for (int i = 0; i < count; ++i) {
            // Five rows to a day: rows 0 to 4 fall on 1 January 2024 and row 449 on 30 March.
            const QString day = QDate(2024, 1, 1).addDays(i / 5).toString(Qt::ISODate) + QStringLiteral("T10:00:00");
            // The second is 0, 0, 1, 1, 2 within a day, so rows 0 and 1 tie on both dates, as do 2
            // and 3, and only the id can order them.
            const QString created = QDate(2024, 1, 1).addDays(i / 5).toString(Qt::ISODate) + QStringLiteral("T10:00:0%1").arg((i % 5) / 2);
            // Padded to four digits so that ids sort as text in the order they were numbered;
            // unpadded, _9 would come after _10 and the ties would fall differently.
            movement(partnershipId, QStringLiteral("%1_%2").arg(partnershipId).arg(i, 4, 10, QLatin1Char('0')), day, created);
        }
        t.commit();
    }
    void movement(const QString& partnershipId, const QString& id, const QString& date, const QString& created)
    {
        // Partner, type and amount are the same for every movement; only the ids and the two dates
        // matter to the order.
        db().run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, "
                 "amount, transaction_date, created_at) VALUES (?, ?, 'PTR_1', 'Ali', ?, 'additional_investment', 10, ?, ?)",
                 {id, partnershipId, business, date, created});
    }
    // The ids in the ledger's full order, ties by id, newest first.
    QStringList ledgerOrder(const QString& partnershipId)
    {
        QStringList ids;
        for (const QVariantMap& row : db().query("SELECT id FROM partnership_capital_transactions WHERE partnership_id = ? "
                                                 "ORDER BY transaction_date DESC, created_at DESC, id DESC",
                                                 {partnershipId}))
            ids << row.value("id").toString();
        return ids;
    }
    static QStringList idsOf(const QList<CapitalTransactionModel>& rows)
    {
        QStringList ids;
        for (const CapitalTransactionModel& m : rows)
            ids << m.id;
        return ids;
    }

    ProviderScope& scope() { return context().scope(); }
    CapitalLedgerNotifier& ledger() { return capitalLedgerProvider(scope()); }
    QStringList shown()
    {
        const auto& s = ledger().state();
        // A state still loading gives a marker instead of an empty list, so that waiting for an
        // empty or short ledger cannot succeed before the answer is there.
        return s.loaded() && s.value ? idsOf(*s.value) : QStringList{QStringLiteral("<not loaded>")};
    }

    test::FakeClock clock{QDateTime(QDate(2026, 12, 21), QTime(15, 0))};
};

TEST_F(PartnershipLedgerPagesTest, PagesFollowTheLedgersOrderAndAWriteBetweenThemMovesNothing)
{
    movements("PSHIP_BIG", 450);
    const QStringList order = ledgerOrder("PSHIP_BIG");
    ASSERT_EQ(order.size(), 450);

    struct Case {
        int limit;
        QList<int> pageSizes;
    };
    // 450 rows cut in different places: 150 and 450 end on a full page that must carry no cursor,
    // and 1000 asks for more than there is. 449 cuts through a tie: row 0001 closes the first page
    // and row 0000, with the same two dates, must still come alone on the second.
    const Case cases[] = {{200, {200, 200, 50}}, {150, {150, 150, 150}}, {449, {449, 1}}, {450, {450}}, {1000, {450}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        QStringList read;
        QList<int> sizes;
        // Unset for the first call, which asks for the newest page; after that it is the cursor
        // the previous page handed back.
        std::optional<CapitalLedgerCursor> after;
        do {
            const auto page = test::run(repo().getCapitalLedgerPage("PSHIP_BIG", c.limit, after));
            ASSERT_TRUE(page.ok()) << page.error.toStdString();
            sizes << int(page.value->rows.size());
            read << idsOf(page.value->rows);
            // A page without a next cursor ends the loop. The longest case takes three pages, so
            // the bound of ten is met only by a cursor that never runs out, which then fails on
            // the sizes instead of hanging.
            after = page.value->next;
        } while (after && sizes.size() < 10);
        EXPECT_EQ(sizes, c.pageSizes);
        EXPECT_EQ(read, order);
    }

    // A movement written above the cursor (today's) and one dated inside the pages already read
    // leave the next page as it was: what follows the cursor is read once, none twice.
    const auto first = test::run(repo().getCapitalLedgerPage("PSHIP_BIG", 200));
    ASSERT_TRUE(first.ok() && first.value->next);
    movement("PSHIP_BIG", "NEW_TODAY", "2026-12-21T10:00:00", "2026-12-21T10:00:00");
    // Row 10 of the order lies well inside the first page of 200, so its day has already been
    // read.
    const QString readDay = db().scalar("SELECT transaction_date FROM partnership_capital_transactions WHERE id = ?", {order.at(10)}).toString();
    // Created in 2030, it sorts first within that day and so stays above the cursor.
    movement("PSHIP_BIG", "NEW_ABOVE", readDay, "2030-01-01T00:00:00");
    const auto second = test::run(repo().getCapitalLedgerPage("PSHIP_BIG", 200, first.value->next));
    ASSERT_TRUE(second.ok());
    // The order taken before the two writes still holds. Counting 200 rows from the top would now
    // be off by two and repeat the last two rows of the first page.
    EXPECT_EQ(idsOf(second.value->rows), order.mid(200, 200));

    // An unknown partnership is an empty ledger, not an error: no rows and no cursor.
    const auto none = test::run(repo().getCapitalLedgerPage("PSHIP_NONE", 200));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value->rows.isEmpty());
    EXPECT_FALSE(none.value->next);
}

TEST_F(PartnershipLedgerPagesTest, TheProviderShowsPagesAndKeepsTheShownCountAfterAWrite)
{
    movements("PSHIP_BIG", 450);
    movements("PSHIP_SMALL", 3);
    const QStringList order = ledgerOrder("PSHIP_BIG");

    ASSERT_TRUE(test::waitUntil([&] { return shown() == order.mid(0, CapitalLedgerNotifier::kPage); })) << shown().size();
    EXPECT_TRUE(ledger().hasMore());
    ledger().readMore();
    // Waits for the rows and for the end of the read, so the next readMore() does not meet one
    // still under way.
    ASSERT_TRUE(test::waitUntil([&] { return shown().size() == 400 && !ledger().readingMore(); })) << shown().size();
    EXPECT_EQ(shown(), order.mid(0, 400));
    ledger().readMore();
    ASSERT_TRUE(test::waitUntil([&] { return shown().size() == 450 && !ledger().readingMore(); }));
    EXPECT_EQ(shown(), order);
    EXPECT_FALSE(ledger().hasMore());
    ledger().readMore();
    EXPECT_EQ(shown(), order) << "nothing left to read";

    // A write and its invalidate: the newest again, as many rows as were shown.
    movement("PSHIP_BIG", "NEW_TODAY", "2026-12-21T10:00:00", "2026-12-21T10:00:00");
    // The movement went in by plain SQL, so the notifier has to be told by hand.
    ledger().invalidate();
    const QStringList after = ledgerOrder("PSHIP_BIG");
    // There are 451 rows now. The 450 shown are NEW_TODAY and the 449 newest of the old ones,
    // which leaves PSHIP_BIG_0000 for a further page.
    ASSERT_TRUE(test::waitUntil([&] { return shown() == after.mid(0, 450); })) << shown().size();
    EXPECT_TRUE(ledger().hasMore()) << "the oldest movement is one page further now";

    // Another partnership starts at its newest page; back again, at the newest page too.
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_SMALL"));
    ASSERT_TRUE(test::waitUntil([&] { return shown() == ledgerOrder("PSHIP_SMALL"); })) << shown().size();
    EXPECT_FALSE(ledger().hasMore());
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_BIG"));
    // The 450 rows shown earlier do not carry over a change of partnership; the count starts again
    // at one page.
    ASSERT_TRUE(test::waitUntil([&] { return shown() == after.mid(0, CapitalLedgerNotifier::kPage); })) << shown().size();
}

// The statements of the lists' reads, each counted by the table it reads.
class ListReads {
public:
    // SQLite keeps a pointer to this object and calls count() as each statement finishes. A
    // connection has one trace callback, a later one replacing the earlier, so each counter lives
    // in its own block.
    explicit ListReads(SqliteConnection& c) : m_c(c) { sqlite3_trace_v2(c.raw(), SQLITE_TRACE_PROFILE, &count, this); }
    // Tracing is switched off before the object goes, or the next statement would call back into a
    // destroyed counter.
    ~ListReads() { sqlite3_trace_v2(m_c.raw(), 0, nullptr, nullptr); }
    // A table never read has no entry, so an empty map means no list was read, and comparing whole
    // maps catches a missing list as well as a repeated one.
    std::map<std::string, int> counts;

private:
    // Static because SQLite takes a plain C callback; the object comes back through the context
    // pointer given at registration.
    static int count(unsigned, void* self, void* statement, void*)
    {
        // The text as prepared, with its placeholders, so the match does not depend on which
        // partnership was bound.
        const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static const char* const lists[] = {"partners",        "partnership_capital_transactions", "partnership_profit_calculations",
                                            "partnership_payouts", "partnership_agreements",       "partnership_audit_logs",
                                            "partnership_profit_distributions"};
        // A match from position 0 only. The WHERE belongs to the prefix because "partners" also
        // begins "partnerships", whose reads would otherwise be counted as the partners list.
        for (const char* table : lists)
            if (sql.rfind(std::string("SELECT * FROM ") + table + " WHERE partnership_id", 0) == 0)
                ++static_cast<ListReads*>(self)->counts[table];
        return 0;
    }
    SqliteConnection& m_c;
};

TEST_F(PartnershipLedgerPagesTest, EachListReadsOncePerChangeOfThePartnershipWorkedOn)
{
    ProviderScope& s = scope();
    auto loaded = [&] {
        return partnersListProvider(s).state().loaded() && ledger().state().loaded() && profitCalculationsProvider(s).state().loaded()
            && payoutsListProvider(s).state().loaded() && agreementsListProvider(s).state().loaded() && auditLogsProvider(s).state().loaded()
            && distributionsListProvider(s).state().loaded();
    };
    // The loaded answer may itself hold no partnership, hence the second check; that case gives an
    // empty id.
    auto workedOn = [&] {
        const auto& state = selectedPartnershipProvider(s).state();
        return state.loaded() && *state.value ? (*state.value)->id : QString();
    };
    // The first reads finish before any counter is attached, so they are not counted as part of a
    // change.
    ASSERT_TRUE(test::waitUntil([&] { return loaded() && workedOn() == "PSHIP_BIG"; }));
    const std::map<std::string, int> once{{"partners", 1},
                                          {"partnership_capital_transactions", 1},
                                          {"partnership_profit_calculations", 1},
                                          {"partnership_payouts", 1},
                                          {"partnership_agreements", 1},
                                          {"partnership_audit_logs", 1},
                                          {"partnership_profit_distributions", 1}};
    {
        ListReads reads(db());
        selectedPartnershipIdProvider(s).select(QStringLiteral("PSHIP_SMALL"));
        // Waits for the partnership as well as the lists, since loaded() says nothing about whose
        // rows they hold.
        ASSERT_TRUE(test::waitUntil([&] { return loaded() && workedOn() == "PSHIP_SMALL"; }));
        // The condition is never true, so this runs the full 200 ms and gives a second, unwanted
        // read the time to be counted.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(reads.counts, once) << "picking another partnership";
    }
    {
        ListReads reads(db());
        selectedPartnershipIdProvider(s).select(QStringLiteral("PSHIP_SMALL"));
        test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_TRUE(reads.counts.empty()) << "the partnership already worked on, picked again";
    }
    {
        // A partnership created: the workspace chooses its id, then reads the partnerships again
        // (loading, then the list with it).
        ListReads reads(db());
        partnership("PSHIP_NEW", "2026-12-21T15:00:00");
        // The id is chosen before the partnerships are read again, so for a moment it names a row
        // the loaded list does not have. That step in between must not cost the lists a read of
        // their own.
        selectedPartnershipIdProvider(s).select(QStringLiteral("PSHIP_NEW"));
        selectedPartnershipProvider(s).invalidate();
        ASSERT_TRUE(test::waitUntil([&] { return loaded() && workedOn() == "PSHIP_NEW"; }));
        test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(reads.counts, once) << "a partnership created and chosen";
    }
}

} // namespace
} // namespace tv
