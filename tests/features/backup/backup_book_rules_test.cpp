// A restore holds a backup's bills and vouchers to the rules of the books, counting the rows already
// on the device: a backup that breaks them is refused whole, says what is wrong and changes nothing.
#include "backup_fixture.h"

#include "core/platform/plugin_registry.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/state/backup_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>

namespace tv {
namespace {

using test::kShopA;
using test::kShopB;
using test::kShopC;

using Tables = QList<QPair<QString, QJsonArray>>;

// Every case brings in a document that names shop B while shop A is the active business. The
// seeded rows are what the incoming ones can clash with or lean on: INV-0001 is taken in shop A,
// INV-0009 only in shop C, and v-here already balances at 100 on each side.
class BackupBookRulesTest : public test::BackupTest {
protected:
    void SetUp() override
    {
        // Runs first, as the base set-up makes shop A the active business before the rows are put
        // in.
        test::BackupTest::SetUp();
        // On the device: a bill of this business, one of shop C, and an approved voucher of 100 / 100.
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, _sync_status, _local_updated_at) "
                 "VALUES ('bill-here', ?, 'INV-0001', 1450, 'paid', 'synced', '2026-01-10T08:00:00.000000Z')", {kShopA});
        // Shares its number with the incoming bill-8, which must still be accepted: a bill number
        // has to be unique within one business, not across the device.
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, _sync_status) VALUES ('bill-c', ?, 'INV-0009', 500, 'paid', 'synced')",
                 {kShopC});
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount, total_debit, total_credit, _sync_status) "
                 "VALUES ('v-here', ?, 'JV-0100', 'journal', '2026-01-10', 'approved', 100, 100, 100, 'synced')", {kShopA});
        // Two lines, debit 100 and credit 100, that agree with the totals stated by v-here. Their
        // ids return in a later case, so they must stay as they are.
        for (const auto& [id, debit, credit] : {std::tuple{"e-here-1", 100, 0}, std::tuple{"e-here-2", 0, 100}})
            db().run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date, _sync_status) "
                     "VALUES (?, 'v-here', ?, 'cash', 'Cash', 'asset', ?, ?, '2026-01-10', 'synced')", {QString::fromLatin1(id), kShopA, debit, credit});
    }

    // Each table of the format starts as an empty array, and a case's rows then replace the whole
    // array of the table they name. A case therefore lists only what it is about, and the rest of
    // the document keeps the full shape.
    static QJsonObject documentWith(const Tables& rows)
    {
        QJsonObject tables;
        for (const QString& t : backup_format::tables())
            tables.insert(t, QJsonArray());
        tables.insert("businesses", QJsonArray{QJsonObject{{"id", kShopB}, {"name", "Karachi Traders"}}});
        for (const auto& [table, list] : rows)
            tables.insert(table, list);
        return {{"app", "Talvoro"}, {"version", "1.0.0"}, {"backup_version", 2}, {"business_id", kShopB}, {"tables", tables}};
    }
    // The default stamp is two days later than that of bill-here. The case that brings bill-here
    // again passes a later one still, 14 January.
    static QJsonObject bill(const QString& id, const QString& number, const QString& stamp = "2026-01-12T09:00:00.000000Z")
    {
        return {{"id", id}, {"business_id", kShopB}, {"invoice_number", number}, {"total_amount", 1450.0}, {"status", "paid"},
                {"_sync_status", "synced"}, {"_local_updated_at", stamp}};
    }
    // Carries no business of its own: the invoice_id is its only tie to a bill, which is what the
    // stray-line cases break.
    static QJsonObject line(const QString& id, const QString& bill, const QString& product = "Basmati 5kg")
    {
        return {{"id", id}, {"invoice_id", bill}, {"product_name", product}, {"quantity", 1.0}, {"unit_price", 1450.0}, {"total_price", 1450.0}};
    }
    // The totals have three forms: a number is written as it is, Null writes the key with a null
    // value, and Undefined leaves the key out. The total_amount stays 999 whatever the debit and
    // credit are.
    static QJsonObject voucher(const QString& id, const QString& number, const QJsonValue& debit, const QJsonValue& credit, const QString& status = "approved")
    {
        QJsonObject v{{"id", id}, {"business_id", kShopB}, {"voucher_number", number}, {"voucher_type", "journal"}, {"voucher_date", "2026-01-12"},
                      {"status", status}, {"total_amount", 999.0}};
        if (!debit.isUndefined())
            v.insert("total_debit", debit);
        if (!credit.isUndefined())
            v.insert("total_credit", credit);
        return v;
    }
    static QJsonObject entry(const QString& id, const QString& voucher, double debit, double credit)
    {
        return {{"id", id}, {"voucher_id", voucher}, {"business_id", kShopB}, {"account_id", "cash"}, {"account_name", "Cash"},
                {"account_type", "asset"}, {"debit", debit}, {"credit", credit}, {"entry_date", "2026-01-12"}};
    }

    // Every row of the tables a restore may touch, in order: equal before and after means nothing changed.
    static QString everything()
    {
        // The queue is read along with the books, so a refused restore that left a change waiting
        // to be sent would show as a difference too. Ordering by rowid keeps the text comparable
        // from one call to the next.
        QStringList out;
        for (const char* t : {"invoices", "invoice_items", "vouchers", "voucher_entries", "_sync_queue"})
            for (const QVariantMap& row : db().query(QByteArray("SELECT * FROM ") + t + " ORDER BY rowid"))
                out << QString::fromLatin1(t) + ": " + QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact));
        return out.join('\n');
    }
    // A refusal comes out of the wait as a thrown BackupError, so callers need a try block to tell
    // it from an outcome.
    static RestoreOutcome restore(const QJsonObject& document) { return test::run(service().restoreFromBackupPayload(document)); }
};

// The cases run one after another on the same database, which works only because each refusal
// leaves it untouched. A case that did write something would make the comparisons of the later
// cases fail as well.
TEST_F(BackupBookRulesTest, ABackupThatBreaksTheBooksIsRefusedWholeAndChangesNothing)
{
    // Makes voucher() leave both total keys out, so that the debits and credits in the message can
    // come only from the lines.
    const QJsonValue none = QJsonValue::Undefined;
    QJsonArray manyStrays;
    // Seven faults of one kind. The expected text counts 2 more, which leaves five to be named one
    // by one.
    for (int i = 1; i <= 7; ++i)
        manyStrays.append(line(QStringLiteral("stray-%1").arg(i), "bill-gone", QStringLiteral("Item %1").arg(i)));
    // The expected figures follow from the rows. For JV-0100 the incoming debit of 50 joins the
    // 100 on the device, giving 150 against 100. For JV-0002 the lines balance at 999 but the
    // stated totals are 500, so it is refused for a different reason than an unbalanced voucher.
    struct Case {
        const char* label;
        Tables rows;
        const char* says;
    } cases[] = {
        {"a line whose bill is nowhere", {{"invoice_items", {line("l-1", "bill-gone")}}},
         "A bill line for Basmati 5kg belongs to a bill that is neither in the backup nor on this device."},
        {"an approved voucher of Dr 999 / Cr 0", {{"vouchers", {voucher("v-1", "JV-0001", 999.0, 0.0)}}, {"voucher_entries", {entry("e-1", "v-1", 999, 0)}}},
         "Voucher JV-0001 is approved, but its lines do not balance: debits 999.00, credits 0.00."},
        {"an approved voucher without totals, lines unbalanced", {{"vouchers", {voucher("v-1", "JV-0001", none, none)}}, {"voucher_entries", {entry("e-1", "v-1", 999, 0)}}},
         "Voucher JV-0001 is approved, but its lines do not balance: debits 999.00, credits 0.00."},
        {"totals that are not its lines'",
         {{"vouchers", {voucher("v-2", "JV-0002", 500.0, 500.0)}}, {"voucher_entries", {entry("e-2", "v-2", 999, 0), entry("e-3", "v-2", 0, 999)}}},
         "Voucher JV-0002 states debits 500.00 and credits 500.00, but its lines come to 999.00 on each side."},
        {"a line added to a voucher on the device", {{"voucher_entries", {entry("e-4", "v-here", 50, 0)}}},
         "Voucher JV-0100 is approved, but its lines do not balance: debits 150.00, credits 100.00."},
        {"a number another bill of the business holds", {{"invoices", {bill("bill-2", "INV-0001")}}},
         "Bill number INV-0001 of the backup is already used by another bill of this business."},
        {"two bills of the backup with one number", {{"invoices", {bill("bill-3", "INV-0007"), bill("bill-4", "INV-0007")}}},
         "Bill number INV-0007 is given to two different bills in the backup."},
        {"many faults: the first named, the rest counted", {{"invoice_items", manyStrays}}, "2 more problems like these were found."},
    };
    // Taken once, ahead of the loop, so each case is measured against the seeded state and not
    // against what the case before it left.
    const std::string before = everything().toStdString();
    for (const Case& c : cases) {
        try {
            restore(documentWith(c.rows));
            // Reached only when the restore did not throw, that is, when a backup that breaks the
            // rules was let in.
            ADD_FAILURE() << c.label << ": restored";
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.text().startsWith("This backup was not restored, and nothing on this device was changed")) << c.label << ": " << e.what();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << c.label << ": " << e.what();
        }
        // Stands outside the try block, so the rows are compared whether the restore threw or not.
        EXPECT_EQ(everything().toStdString(), before) << c.label;
    }
}

// These cases share one database too, and here the rows stay: each case adds to what the earlier
// ones wrote. New cases need ids and numbers of their own, or they will meet those rows.
TEST_F(BackupBookRulesTest, BackupsThatKeepTheRulesComeInAsBefore)
{
    // The count covers rows of all tables: a bill with two lines makes 3, a draft with one entry
    // makes 2. The lines of v-here brought again make 0, and they must be matched by id: counted
    // on top of the device's, they would come to 200 against stated totals of 100.
    struct Case {
        const char* label;
        Tables rows;
        int written;
    } cases[] = {
        {"a bill with its lines", {{"invoices", {bill("bill-5", "INV-0005")}}, {"invoice_items", {line("l-5", "bill-5"), line("l-6", "bill-5", "Sugar 1kg")}}}, 3},
        {"a line of a bill on the device", {{"invoice_items", {line("l-7", "bill-here")}}}, 1},
        {"the device's own bill brought again, newer", {{"invoices", {bill("bill-here", "INV-0001", "2026-01-14T09:00:00.000000Z")}}}, 1},
        {"a number only another business uses", {{"invoices", {bill("bill-8", "INV-0009")}}}, 1},
        {"a balanced approved voucher",
         {{"vouchers", {voucher("v-5", "JV-0005", 999.0, 999.0)}}, {"voucher_entries", {entry("e-5", "v-5", 999, 0), entry("e-6", "v-5", 0, 999)}}}, 3},
        {"a voucher kept before totals travelled", {{"vouchers", {voucher("v-6", "JV-0006", QJsonValue::Null, QJsonValue::Null)}}}, 1},
        {"a draft that does not balance yet", {{"vouchers", {voucher("v-7", "JV-0007", 999.0, 0.0, "draft")}}, {"voucher_entries", {entry("e-7", "v-7", 999, 0)}}}, 2},
        {"the device's voucher lines brought again", {{"voucher_entries", {entry("e-here-1", "v-here", 100, 0), entry("e-here-2", "v-here", 0, 100)}}}, 0},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(restore(documentWith(c.rows)).written(), c.written) << c.label;
        } catch (const BackupError& e) {
            // Catching the refusal here lets the remaining cases run and puts its reason beside
            // the case's label.
            ADD_FAILURE() << c.label << ": refused: " << e.what();
        }
    }
    EXPECT_EQ(cell("invoice_items", "l-5", "invoice_id"), "bill-5");
    // The bill came in naming shop B and now belongs to shop A, the active business. INV-0009 is
    // thus held by shop A and shop C at once.
    EXPECT_EQ(cell("invoices", "bill-8", "business_id"), kShopA);
}

// The refusal reaches the screen in the language chosen, each fault with its own figures.
TEST_F(BackupBookRulesTest, TheRefusalSpeaksTheLanguageChosen)
{
    // The voucher number and both amounts are the same in all three languages; only the words
    // around them change.
    struct Case {
        const char* locale;
        QString lead;
        QString fault;
    } cases[] = {
        {"en", "This backup was not restored, and nothing on this device was changed", "Voucher JV-0001 is approved, but its lines do not balance: debits 999.00, credits 0.00."},
        {"ur", QStringLiteral("یہ بیک اپ بحال نہیں ہوا"), QStringLiteral("واؤچر JV-0001 منظور شدہ ہے، مگر اس کی لائنیں برابر نہیں: ڈیبٹ 999.00، کریڈٹ 0.00۔")},
        {"ur_roman", "Yeh backup bahal nahi hua", "Voucher JV-0001 manzoor shuda hai, magar is ki lines barabar nahi: debit 999.00, credit 0.00."},
    };
    // Stands in for the file dialog, so importFromFile can be driven by a path the test supplies.
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("unbalanced.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(documentWith({{"vouchers", {voucher("v-1", "JV-0001", 999.0, 0.0)}}, {"voucher_entries", {entry("e-1", "v-1", 999, 0)}}})).toJson());
    // Closing flushes what was written, so the import finds the complete document at the path.
    file.close();
    BackupNotifier& notifier = backupProvider();
    for (const Case& c : cases) {
        test::run(localeProvider().setLocale(QString::fromLatin1(c.locale)));
        // Given anew in each round, since each language makes an import of its own.
        picker->nextAnswers = {path};
        EXPECT_FALSE(test::run(notifier.importFromFile())) << c.locale;
        // An assertion and not an expectation, because the next line dereferences the message.
        ASSERT_TRUE(notifier.state().errorMessage) << c.locale;
        const QString said = *notifier.state().errorMessage;
        EXPECT_TRUE(said.startsWith(c.lead)) << c.locale << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(c.fault)) << c.locale << ": " << said.toStdString();
    }
    // The loop ends on ur_roman; this puts the language back to English.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
    // Three imports were tried, and none may have left the voucher behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vouchers WHERE id = 'v-1'"), 0);
}

} // namespace
} // namespace tv
