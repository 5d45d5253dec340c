// The partnership book's tables, codes, partners, reads and audit trail on a real local database.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/data/partnership_tables.h"
#include "features/partnerships/services/partnership_ids.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "features/vouchers/data/voucher_repository.h"
#include "l10n/translation_dictionaries.h"
#include "support/fake_plugins.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <sqlite3.h>

namespace tv {
namespace {

using test::rs;
using test::run;

// Counts the creation statements a connection runs.
class CreateCounter {
public:
    // The trace callback receives this object's address, so the counter must stay where it was
    // built and must not outlive the connection. SQLite keeps one trace callback per connection,
    // so this one replaces any set before.
    explicit CreateCounter(SqliteConnection& c) : m_db(c.raw()) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &trace, this); }
    // A mask of zero switches tracing off; otherwise the next statement would call back into a
    // counter that no longer exists.
    ~CreateCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int creates = 0;

private:
    static int trace(unsigned, void* self, void*, void* text)
    {
        // For a statement event SQLite passes the SQL text as the last argument. The match is
        // exact, so a statement in lower case or with leading blanks would not be counted.
        if (QByteArray(static_cast<const char*>(text)).startsWith("CREATE "))
            ++static_cast<CreateCounter*>(self)->creates;
        return 0;
    }
    sqlite3* m_db;
};

// Runs the repository on the database of the application context that the base fixture supplies.
// The helpers build valid records with fixed contents and let a test write raw rows beside the
// repository's own create methods. Time stands still unless a test advances the clock, so dates,
// code months and creation order are all under the test's control.
class PartnershipRepositoryTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already ask the context for services.
        AppTest::SetUp();
        // June 2026 is what puts 202606 into the codes expected throughout these tests.
        m_clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
        // The tag is part of each partnership and partner code, so expected codes are built from
        // the value the application itself uses instead of a literal.
        m_tag = run(context().service<VoucherRepository>().counterTag());
        m_db = run(repo().connection());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the clock goes before the application.
        m_clock.reset();
        AppTest::TearDown();
    }

    PartnershipRepository& repo() { return context().service<PartnershipRepository>(); }
    SqliteConnection& db() { return *m_db; }

    // Each record gets the same code, whatever its id. Tests that depend on the sequence replace
    // the code by a generated one or through withCode.
    PartnershipModel partnership(const QString& id, const QString& business = QStringLiteral("biz-1"))
    {
        PartnershipModel p;
        p.id = id;
        p.businessId = business;
        p.name = QStringLiteral("Ali & Sons");
        p.code = QStringLiteral("PART-202606-%1-001").arg(m_tag);
        p.startDate = m_clock->now();
        p.financialYear = QStringLiteral("2026");
        p.createdAt = m_clock->now();
        return p;
    }

    PartnerModel partner(const QString& id, const QString& name, const QString& pship = QStringLiteral("PSHIP_1"))
    {
        PartnerModel p;
        p.id = id;
        p.partnershipId = pship;
        p.businessId = QStringLiteral("biz-1");
        p.code = QStringLiteral("PTR-%1-001").arg(m_tag);
        p.fullName = name;
        // Earlier than the clock's date on purpose, so a test can tell whether a movement was
        // dated by the joining day or by the moment of creation.
        p.joiningDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.createdAt = m_clock->now();
        p.paymentMethod = QStringLiteral("cash");
        return p;
    }

    static QVariantMap withCode(QVariantMap row, const QString& code)
    {
        row.insert(QStringLiteral("code"), code);
        return row;
    }
    // Goes to the table by insertRow instead of a create method, so that tests can set up states
    // such as odd codes, unknown movement types or ledger rows without a stored partner.
    void storeRow(const QString& table, const QVariantMap& row) { PartnershipRepository::insertRow(db(), table, row); }
    int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }

    std::unique_ptr<test::FakeClock> m_clock;
    QString m_tag;
    SqliteConnection* m_db = nullptr;
};

TEST_F(PartnershipRepositoryTest, TablesAreMadeOncePerOpenWithTheirFixedColumns)
{
    // The test has not created anything itself at this point; the tables must be there as soon as
    // SetUp has obtained the repository's connection.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('partnerships', 'partners', "
                    "'partnership_capital_transactions', 'partnership_profit_calculations', 'partnership_profit_distributions', "
                    "'partnership_payouts', 'partnership_agreements', 'partnership_audit_logs')"),
              8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('idx_partnerships_biz', 'idx_partners_pship', "
                    "'idx_capital_tx_ptr', 'idx_capital_tx_pship_order', 'idx_profit_calc_pship', 'idx_profit_dist_calc', 'idx_payouts_ptr')"),
              7);
    // Eight tables and seven indexes, one statement for each.
    EXPECT_EQ(partnership_tables::creationStatements().size(), 15);
    ASSERT_EQ(partnershipTables().size(), 8);
    for (const QString& table : partnershipTables()) {
        QStringList stored;
        for (const QVariantMap& r : db().query("SELECT name FROM pragma_table_info(?)", {table}))
            stored << r.value("name").toString();
        // The list comparison includes the order: the declared columns must stand in the order the
        // table itself has them.
        EXPECT_EQ(stored, partnershipColumns(table)) << table.toStdString();
    }
    // A table outside the partnership book has no column list; asking for one gives an empty list
    // and not an error.
    EXPECT_TRUE(partnershipColumns(QStringLiteral("customers")).isEmpty());

    // Attached after the database was opened, so the statements of that first creation are not in
    // the count.
    CreateCounter counter(db());
    for (int i = 0; i < 3; ++i) {
        run(repo().getPartners(QStringLiteral("PSHIP_1")));
        run(repo().createPartnership(partnership(QStringLiteral("PSHIP_%1").arg(i))));
    }
    EXPECT_EQ(counter.creates, 0) << "the creation statements ran again on the same open database";
    // Here the statements run against tables that already exist. The 15 shows that the zero above
    // means no creation ran, and not that the trace was deaf.
    partnership_tables::create(db());
    EXPECT_EQ(counter.creates, 15) << "the counter sees each statement";
}

TEST_F(PartnershipRepositoryTest, PartnershipCodesCountPerBusinessMonthAndCounter)
{
    const QString june = QStringLiteral("PART-202606-%1-").arg(m_tag);
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, june + "001");

    PartnershipModel first = partnership(QStringLiteral("PSHIP_A"));
    // Asking for a code reserves nothing: 001 was already handed out above and comes again here.
    // The sequence moves when a partnership with that code is stored, so a caller has to store
    // what it was given before asking for the next.
    first.code = *run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value;
    ASSERT_TRUE(run(repo().createPartnership(first)).ok());
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, june + "002");
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-2"))).value, june + "001") << "another business's codes count";

    // Another counter's codes and a code whose sequence is no number leave this counter's count alone.
    storeRow("partnerships", withCode(partnership(QStringLiteral("PSHIP_B")).toMap(), "PART-202606-ZZZZ-007"));
    storeRow("partnerships", withCode(partnership(QStringLiteral("PSHIP_C")).toMap(), june + "ABC"));
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, june + "002");

    // The greatest number, not the greatest text: after 999 and 1000 comes 1001.
    storeRow("partnerships", withCode(partnership(QStringLiteral("PSHIP_D")).toMap(), june + "999"));
    // As text "1000" sorts before "999". Taking the greatest text would find 999 and hand out 1000
    // a second time.
    storeRow("partnerships", withCode(partnership(QStringLiteral("PSHIP_E")).toMap(), june + "1000"));
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, june + "1001");

    m_clock->advance(std::chrono::hours(24 * 25)); // 5 July
    // The month is part of the prefix, so June's 1000 has no bearing on July and the count starts
    // again at 001.
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, QStringLiteral("PART-202607-%1-001").arg(m_tag));
}

TEST_F(PartnershipRepositoryTest, CodeSequences)
{
    struct Case {
        const char* what;
        // The greatest code stored so far; empty when there is none.
        const char* greatest;
        const char* next;
    };
    // The number after the prefix is raised by one and padded to at least three digits: 009
    // becomes 010, while 1234 becomes 1235 and is not cut. A code with another prefix or without a
    // number starts the sequence at 001.
    const Case cases[] = {
        {"none yet", "", "PTR-K7Q2-001"},     {"after 009", "PTR-K7Q2-009", "PTR-K7Q2-010"},
        {"not a number", "PTR-K7Q2-X", "PTR-K7Q2-001"}, {"four digits", "PTR-K7Q2-1234", "PTR-K7Q2-1235"},
        {"another counter's", "PTR-ZZZZ-041", "PTR-K7Q2-001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partnership_ids::nextNumber(QStringLiteral("PTR-K7Q2-"), QString::fromLatin1(c.greatest)), c.next) << c.what;
    // ABC is no number and 099 belongs to another prefix, so the choice is between 002 and 010.
    EXPECT_EQ(partnership_ids::greatestNumbered("PTR-K7Q2-", {"PTR-K7Q2-002", "PTR-K7Q2-ABC", "PTR-K7Q2-010", "PTR-ZZZZ-099"}), "PTR-K7Q2-010");
    // Two counters numbering offline never give one number twice: their prefixes differ.
    const QDate month(2026, 6, 1);
    EXPECT_NE(partnership_ids::partnershipCodePrefix(month, "K7Q2"), partnership_ids::partnershipCodePrefix(month, "M3XA"));
    EXPECT_EQ(partnership_ids::payoutVoucherPrefix(month, "K7Q2"), "PAY-202606-K7Q2-");
    EXPECT_EQ(partnership_ids::partnerCodePrefix("K7Q2"), "PTR-K7Q2-");

    const QString prefix = partnership_ids::partnerCodePrefix(m_tag);
    EXPECT_EQ(*run(repo().generatePartnerCode(QStringLiteral("PSHIP_1"))).value, prefix + "001");
    storeRow("partners", withCode(partner("PTR_9", "Ali").toMap(), prefix + "009"));
    // This greater number belongs to a partner of PSHIP_2. Partner codes count per partnership, so
    // PSHIP_1 goes on from 009 to 010.
    storeRow("partners", withCode(partner("PTR_X", "Bilal", "PSHIP_2").toMap(), prefix + "044"));
    EXPECT_EQ(*run(repo().generatePartnerCode(QStringLiteral("PSHIP_1"))).value, prefix + "010");
}

TEST_F(PartnershipRepositoryTest, TwoCountersNumberingOfflineNeverCollide)
{
    PartnershipModel onA = partnership(QStringLiteral("PSHIP_A"));
    onA.code = *run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value;
    ASSERT_TRUE(run(repo().createPartnership(onA)).ok());
    const QString partnerOnA = *run(repo().generatePartnerCode(QStringLiteral("PSHIP_A"))).value;

    // A second application context with its own home directory plays the other counter; neither
    // database sees the other's rows.
    auto counterB = std::make_unique<AppContext>(home() + "/counter-b");
    // The fake secure storage is shared by both contexts. Without removing the stored fingerprint
    // and giving B a new random one, B could pass for the same device and get the same tag.
    test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
    counterB->preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
    PartnershipRepository& repoB = counterB->service<PartnershipRepository>();
    PartnershipModel onB = partnership(QStringLiteral("PSHIP_B"));
    onB.code = *run(repoB.generatePartnershipCode(QStringLiteral("biz-1"))).value;
    ASSERT_TRUE(run(repoB.createPartnership(onB)).ok());
    // Asked for the same partnership id as on counter A, and B's database holds no partners
    // either. Both sequences therefore start at 001 and the tag alone must make the codes differ.
    const QString partnerOnB = *run(repoB.generatePartnerCode(QStringLiteral("PSHIP_A"))).value;
    // Read into a map of its own while B's connection is still open, because the next line
    // destroys that context.
    const QVariantMap rowOfB = run(repoB.connection())->query("SELECT * FROM partnerships WHERE id = 'PSHIP_B'").value(0);
    counterB.reset();
    // With B gone, the first context is made current again before its repository is used further.
    context().makeCurrent();

    EXPECT_NE(onA.code, onB.code);
    EXPECT_NE(partnerOnA, partnerOnB);
    // Shows that the codes really would have collided without the tag: both counters gave out
    // sequence 001.
    EXPECT_TRUE(onA.code.endsWith("-001") && onB.code.endsWith("-001"));
    // B's partnership arriving here leaves this counter's sequence as it was.
    storeRow("partnerships", rowOfB);
    // B's row has the same business and month but another tag, so A counts its single code and
    // goes on to 002.
    EXPECT_EQ(*run(repo().generatePartnershipCode(QStringLiteral("biz-1"))).value, QStringLiteral("PART-202606-%1-002").arg(m_tag));
}

TEST_F(PartnershipRepositoryTest, IdsNeverCollideWithinOneMillisecond)
{
    // The clock stands still, so the millisecond part is the same in all the ids and just the
    // eight hex digits can tell them apart. Independent random draws of 32 bits would repeat among
    // 20000 ids in roughly one run out of twenty, so the suffix cannot rest on chance alone.
    const QRegularExpression form(QStringLiteral("^CAP_%1_[0-9A-F]{8}$").arg(m_clock->now().toMSecsSinceEpoch()));
    QSet<QString> ids;
    for (int i = 0; i < 20000; ++i) {
        const QString id = partnership_ids::newId(QStringLiteral("CAP_"));
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        if (ids.contains(id))
            ADD_FAILURE() << "twice: " << id.toStdString() << " at " << i;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20000);
}

TEST_F(PartnershipRepositoryTest, CreatePartnerStoresItsOpeningCapital)
{
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_A", "Ali"), rs(250000))).ok());
    // The opening movement's id is the partner's id with "_init" added. Being derived, it is the
    // same each time that partner is stored, which the replacement further down depends on.
    const QVariantMap opening = db().query("SELECT * FROM partnership_capital_transactions WHERE id = 'PTR_A_init'").value(0);
    EXPECT_EQ(opening.value("transaction_type").toString(), "initial_investment");
    EXPECT_EQ(opening.value("amount").toDouble(), 250000.0);
    EXPECT_EQ(opening.value("balance_after").toDouble(), 250000.0);
    EXPECT_EQ(opening.value("payment_method").toString(), "cash");
    EXPECT_EQ(opening.value("narration").toString(), "Initial Capital Investment upon joining partnership");
    // The opening capital is dated by the joining date, 1 January, and not by the clock's 10 June.
    EXPECT_EQ(opening.value("transaction_date").toString(), "2026-01-01T00:00:00.000");

    // Zero capital is allowed: the partner is stored, but no movement of nothing is written to the
    // ledger.
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_B", "Bilal"), Money{})).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = 'PTR_B'"), 0);
    const QList<PartnershipAuditModel> audit = *run(repo().getAuditLogs(QStringLiteral("PSHIP_1"))).value;
    ASSERT_EQ(audit.size(), 2);
    // Both audit rows carry the same clock time, so their order is not relied on; the texts are
    // collected and searched instead.
    QStringList details;
    for (const PartnershipAuditModel& a : audit) {
        EXPECT_EQ(a.action, "ADD_PARTNER");
        EXPECT_EQ(a.entityType, "Partner");
        EXPECT_EQ(a.performedBy, "Admin");
        details << a.details;
    }
    EXPECT_TRUE(details.contains(QStringLiteral("Added partner \"Bilal\" (PTR-%1-001) with initial capital PKR 0.00").arg(m_tag)));
    EXPECT_TRUE(details.contains(QStringLiteral("Added partner \"Ali\" (PTR-%1-001) with initial capital PKR 250000.00").arg(m_tag)));

    // Stored again under the same id: replaced, not added beside.
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_A", "Ali Raza"), rs(300000))).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partners WHERE id = 'PTR_A'"), 1);
    // The second opening movement has the id PTR_A_init again and replaces the first. With a fresh
    // id there would be two rows, and the ledger would sum to 550000 instead of 300000.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = 'PTR_A'"), 1);
    EXPECT_EQ(db().scalar("SELECT full_name FROM partners WHERE id = 'PTR_A'").toString(), "Ali Raza");
    EXPECT_EQ(db().scalar("SELECT current_capital_balance FROM partners WHERE id = 'PTR_A'").toDouble(), 300000.0);

    // A name of blanks counts as empty, and negative capital is refused although zero is not. The
    // count below confirms that neither attempt left a partner behind.
    EXPECT_FALSE(run(repo().createPartner(partner("PTR_C", "  "), rs(10))).ok());
    EXPECT_FALSE(run(repo().createPartner(partner("PTR_C", "Chand"), rs(-10))).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partners WHERE id = 'PTR_C'"), 0);
}

TEST_F(PartnershipRepositoryTest, RefusalsAreTextsOfTheDictionaries)
{
    // An entry whose value equals its key does not count, so an English text merely copied into a
    // dictionary still fails.
    const auto holds = [](const QList<l10n::DictionaryEntry>& dictionary, const QString& key) {
        return std::any_of(dictionary.cbegin(), dictionary.cend(), [&key](const l10n::DictionaryEntry& e) { return e.key == key && e.value != key; });
    };
    PartnerModel nameless = partner("PTR_N", "");
    // The empty third argument leaves the partner without a partnership.
    PartnerModel homeless = partner("PTR_H", "Hamid", "");
    // The first four reasons are provoked through the repository, so a change of wording there
    // shows up as a missing dictionary key. The last two are given as templates because the
    // dictionaries are looked up with %1 still in place.
    QStringList reasons{run(repo().createPartnership(partnership("PSHIP_X", ""))).error, run(repo().createPartner(nameless, rs(1))).error,
                        run(repo().createPartner(homeless, rs(1))).error, run(repo().createPartner(partner("PTR_M", "Moin"), rs(-1))).error,
                        QStringLiteral("The partnership book could not be saved on this PC: %1"),
                        QStringLiteral("The partnership book could not be read on this PC: %1")};
    for (const QString& reason : reasons) {
        ASSERT_FALSE(reason.isEmpty());
        EXPECT_TRUE(holds(l10n::urduDictionary(), reason)) << "Urdu: " << reason.toStdString();
        EXPECT_TRUE(holds(l10n::romanUrduDictionary(), reason)) << "Roman Urdu: " << reason.toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM partners"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnerships"), 0);
}

TEST_F(PartnershipRepositoryTest, AFailingStepOfCreatePartnerLeavesNothing)
{
    // The trigger fails the ledger insert, one step within createPartner. The capital passed below
    // must not be zero: with zero no movement is written and the trigger would never fire.
    db().exec("CREATE TRIGGER fail_capital BEFORE INSERT ON partnership_capital_transactions BEGIN SELECT RAISE(ABORT, 'disk said no'); END");
    const PartnershipWrite write = run(repo().createPartner(partner("PTR_A", "Ali"), rs(5000)));
    EXPECT_FALSE(write.ok());
    EXPECT_TRUE(write.error.contains("disk said no")) << write.error.toStdString();
    // The partner row and the opening movement stand or fall together. A partner left without his
    // movement would show a balance of zero, as balances are summed from the ledger.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partners"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs"), 0);
}

TEST_F(PartnershipRepositoryTest, AFailingAuditRowDoesNotFailTheAction)
{
    // Emptied so that the single notice expected below can only come from this test.
    notice_log::clear();
    db().exec("CREATE TRIGGER fail_audit BEFORE INSERT ON partnership_audit_logs BEGIN SELECT RAISE(ABORT, 'audit full'); END");
    ASSERT_TRUE(run(repo().createPartnership(partnership(QStringLiteral("PSHIP_1")))).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnerships WHERE id = 'PSHIP_1'"), 1);
    // The failure is not passed to the caller but leaves exactly one notice behind, the one trace
    // that an audit row is missing.
    EXPECT_EQ(notice_log::withPrefix(QStringLiteral("Audit logging non-fatal error: ")).size(), 1);
    // The trigger has to go before the next part, which counts audit rows that are really written.
    db().exec("DROP TRIGGER fail_audit");

    // A partnership with the same id again replaces it; its audit row is a second one, never lost to a duplicate id.
    ASSERT_TRUE(run(repo().createPartnership(partnership(QStringLiteral("PSHIP_1")))).ok());
    ASSERT_TRUE(run(repo().createPartnership(partnership(QStringLiteral("PSHIP_1")))).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnerships"), 1);
    // Two and not three, although the partnership was created three times: the first creation's
    // audit row was refused by the trigger.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE action = 'CREATE_PARTNERSHIP'"), 2);
    EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs LIMIT 1").toString(),
              QStringLiteral("Created partnership \"Ali & Sons\" with code PART-202606-%1-001").arg(m_tag));
}

TEST_F(PartnershipRepositoryTest, PartnersCarryTheLedgersSum)
{
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_A", "Ali"), rs(1000))).ok());
    // Moves the clock so that the two partners get different creation times; the order checked
    // below would otherwise be undetermined.
    m_clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_B", "Bilal"), rs(500))).ok());
    // Writes a bare ledger row and leaves the balance column of the partner alone, so the balances
    // read later must come from the sum.
    const auto movement = [&](const char* id, const char* partnerId, const char* type, double amount) {
        CapitalTransactionModel t;
        t.id = id;
        t.partnershipId = "PSHIP_1";
        t.partnerId = partnerId;
        t.partnerName = "x";
        t.businessId = "biz-1";
        t.transactionType = type;
        t.amount = *Money::fromDouble(amount);
        t.transactionDate = m_clock->now();
        t.createdAt = m_clock->now();
        storeRow("partnership_capital_transactions", t.toMap());
    };
    movement("CAP_1", "PTR_A", "withdrawal", 300.10);
    movement("CAP_2", "PTR_A", "profit_credit", 50.10);
    movement("CAP_3", "PTR_A", "bonus", 9999);
    movement("CAP_4", "PTR_B", "loss_debit", 800);
    // Plants a stored balance that disagrees with the ledger, to show that getPartners does not
    // pass it on.
    db().run("UPDATE partners SET current_capital_balance = 1000 WHERE id = 'PTR_A'");

    const QList<PartnerModel> partners = *run(repo().getPartners(QStringLiteral("PSHIP_1"))).value;
    ASSERT_EQ(partners.size(), 2);
    EXPECT_EQ(partners[0].fullName, "Ali") << "oldest first";
    // The sum is 1000 - 300.10 + 50.10 = 750.00, or 75000 paisas; the 9999 of the unknown type
    // "bonus" counts as nothing.
    EXPECT_EQ(partners[0].currentCapitalBalance, Money::fromPaisas(75000)) << "the stored 1000 is not what the ledger sums";
    EXPECT_EQ(partners[1].currentCapitalBalance, rs(-300)) << "a loss beyond the capital leaves a negative balance";
    EXPECT_EQ(PartnershipRepository::capitalBalanceWithin(db(), "PTR_A"), Money::fromPaisas(75000));
    // A partner without movements has a balance of zero; it is not an error.
    EXPECT_EQ(PartnershipRepository::capitalBalanceWithin(db(), "PTR_NONE"), Money{});
}

TEST_F(PartnershipRepositoryTest, TheListAndThePartnersOwnBalanceAgree)
{
    ASSERT_TRUE(run(repo().createPartner(partner("PTR_A", "Ali"), rs(1000))).ok());
    // A row of Ali's that carries another partnership's id (mirrored from an older counter) still
    // moves his balance, and a row of another partnership's partner never moves it.
    const auto movement = [&](const char* id, const char* partnershipId, const char* partnerId, double amount) {
        CapitalTransactionModel t;
        t.id = id;
        t.partnershipId = partnershipId;
        t.partnerId = partnerId;
        t.partnerName = "x";
        t.businessId = "biz-1";
        t.transactionType = "withdrawal";
        t.amount = *Money::fromDouble(amount);
        t.transactionDate = m_clock->now();
        t.createdAt = m_clock->now();
        storeRow("partnership_capital_transactions", t.toMap());
    };
    movement("CAP_1", "PSHIP_OTHER", "PTR_A", 100.01);
    // PTR_STRANGER is not in the partners table at all, though his row names PSHIP_1.
    movement("CAP_2", "PSHIP_1", "PTR_STRANGER", 50);

    const Money own = *run(repo().getPartnerCapitalBalance(QStringLiteral("PTR_A"))).value;
    // 1000 - 100.01 = 899.99: the withdrawal counts because it names Ali as partner, whatever
    // partnership id it carries.
    EXPECT_EQ(own, Money::fromPaisas(89999));
    const QList<PartnerModel> partners = *run(repo().getPartners(QStringLiteral("PSHIP_1"))).value;
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(partners[0].currentCapitalBalance, own);
    // The balances of a partnership are gathered for its own partners, so the stranger's movement
    // does not add an entry.
    EXPECT_EQ(PartnershipRepository::capitalBalancesWithin(db(), QStringLiteral("PSHIP_1")).size(), 1);
}

TEST_F(PartnershipRepositoryTest, ReadsInTheirOrder)
{
    const auto audit = [&](int i) {
        PartnershipAuditModel a;
        a.id = QStringLiteral("AUDIT_%1").arg(i);
        a.partnershipId = "PSHIP_1";
        a.action = "X";
        a.entityType = "Partner";
        a.details = QString::number(i);
        // One second apart, so a higher number means a later row and the order is fully
        // determined.
        a.createdAt = m_clock->now().addSecs(i);
        storeRow("partnership_audit_logs", a.toMap());
    };
    for (int i = 0; i < 105; ++i)
        audit(i);
    const QList<PartnershipAuditModel> logs = *run(repo().getAuditLogs(QStringLiteral("PSHIP_1"))).value;
    // The audit read stops at 100 rows. Of the 105 written, numbered 0 to 104, the oldest five are
    // left out, which makes 5 the last one shown.
    ASSERT_EQ(logs.size(), 100);
    EXPECT_EQ(logs.first().details, "104");
    EXPECT_EQ(logs.last().details, "5");

    // Same value date: the newest made first.
    for (int i = 0; i < 3; ++i) {
        CapitalTransactionModel t;
        t.id = QStringLiteral("CAP_%1").arg(i);
        t.partnershipId = "PSHIP_1";
        t.partnerId = "PTR_A";
        t.transactionDate = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
        // The creation time decides between movements of one value date, so it has to differ from
        // row to row.
        t.createdAt = m_clock->now().addSecs(i);
        storeRow("partnership_capital_transactions", t.toMap());
    }
    const QList<CapitalTransactionModel> ledger = *run(repo().getCapitalLedger(QStringLiteral("PSHIP_1"))).value;
    ASSERT_EQ(ledger.size(), 3);
    EXPECT_EQ(ledger[0].id, "CAP_2");
    EXPECT_EQ(ledger[2].id, "CAP_0");

    ASSERT_TRUE(run(repo().createPartnership(partnership("PSHIP_OLD"))).ok());
    // Without this step both partnerships would carry the same creation time and newest first
    // would decide nothing.
    m_clock->advance(std::chrono::seconds(5));
    ASSERT_TRUE(run(repo().createPartnership(partnership("PSHIP_NEW"))).ok());
    const QList<PartnershipModel> list = *run(repo().getPartnerships(QStringLiteral("biz-1"))).value;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, "PSHIP_NEW");
    EXPECT_EQ(run(repo().getPartnershipById(QStringLiteral("PSHIP_OLD"))).value->value().id, "PSHIP_OLD");
    // An unknown id is a successful read with an empty inner optional, so a caller can tell "not
    // found" from a read that failed.
    EXPECT_FALSE(run(repo().getPartnershipById(QStringLiteral("missing"))).value->has_value());
}

TEST_F(PartnershipRepositoryTest, UpdatesAndAgreements)
{
    PartnershipModel p = partnership("PSHIP_1");
    ASSERT_TRUE(run(repo().createPartnership(p)).ok());
    p.name = "Ali Brothers";
    p.currency = "USD";
    ASSERT_TRUE(run(repo().updatePartnership(p)).ok());
    EXPECT_EQ(db().scalar("SELECT currency FROM partnerships WHERE id = 'PSHIP_1'").toString(), "USD");
    // The audit text carries the new name, the one passed to the update, and not the name the
    // partnership had before.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE action = 'UPDATE_PARTNERSHIP' AND details = ?",
                    {"Updated details for partnership \"Ali Brothers\""}),
              1);

    AgreementDocumentModel deed;
    deed.id = "AGR_1";
    deed.partnershipId = "PSHIP_GONE";
    deed.version = "2.0";
    deed.effectiveDate = m_clock->now();
    deed.createdAt = m_clock->now();
    ASSERT_TRUE(run(repo().saveAgreement(deed)).ok()) << "an agreement of a partnership not stored is still kept";
    EXPECT_EQ(run(repo().getAgreements(QStringLiteral("PSHIP_GONE"))).value->size(), 1);
    // No title was set on the deed, so the audit text shows the model's default title; the "v" is
    // put there by the text and is not part of the stored version.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE details = ?", {"Saved agreement document \"Partnership Deed\" (v2.0)"}), 1);

    // No statement is built from a key that is not a column.
    EXPECT_THROW(PartnershipRepository::updateRow(db(), "partners", "PTR_A", {{"status = 'x'; DROP TABLE partners; --", 1}}), std::exception);
    EXPECT_THROW(PartnershipRepository::insertRow(db(), "partners", {{"id", "x"}, {"evil) VALUES (1); --", 1}}), std::exception);
    // The name column does exist in sqlite_master, so here it is the table that is refused: writes
    // are limited to the partnership tables.
    EXPECT_THROW(PartnershipRepository::updateRow(db(), "sqlite_master", "x", {{"name", 1}}), std::exception);
    EXPECT_TRUE(db().hasTable("partners"));
    // Audit amounts have two decimals and no thousands separators, unlike the grouped text used
    // elsewhere. The sign stands in front, and small amounts keep their zeros: 5 paisas is 0.05.
    EXPECT_EQ(PartnershipRepository::auditAmount(Money::fromPaisas(-9876540)), "-98765.40");
    EXPECT_EQ(PartnershipRepository::auditAmount(Money::fromPaisas(5)), "0.05");
}

} // namespace
} // namespace tv
