// The till's SQL views over a random book against the same rule worked over the records in
// memory: the combined list of the cash book and the ledger (combined_cash_entries::build), less
// the bank accounts' own rows. Days, closings, filters, categories, the newest rows and the figures.
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/services/combined_cash_entries.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/text_values.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>


#include <random>

namespace tv {
namespace till_rows {
void PrintTo(const Day& d, std::ostream* out)
{
    *out << d.day.toString(Qt::ISODate).toStdString() << " net " << d.net.paisas() << " closing " << d.closing.paisas() << " till net "
         << d.tillNet.paisas();
}
void PrintTo(const Figures& f, std::ostream* out)
{
    *out << "in hand " << f.cashInHand.paisas() << " in " << f.todayIn.paisas() << " out " << f.todayOut.paisas();
}
} // namespace till_rows
namespace {

struct Bank {
    QString id;
    QString name;
};

class TillRowsRandomTest : public test::AppTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(draw); }
    template <typename T>
    const T& oneOf(const QList<T>& list) { return list.at(below(int(list.size()))); }

    // The stored date of a moment, written one of the ways rows arrive: day only (the cash book's
    // own), local wall time, UTC with "Z", or with an offset.
    QString dateText(const QDateTime& at, bool dayOnly)
    {
        if (dayOnly)
            return at.date().toString(Qt::ISODate);
        switch (below(3)) {
        case 0: return at.toString("yyyy-MM-ddTHH:mm:ss.zzz");
        case 1: return at.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ");
        default: return at.toOffsetFromUtc(5 * 3600).toString(Qt::ISODateWithMs);
        }
    }

    void fill()
    {
        const QStringList customers{"c-ali", "c-sara", newUuid()};
        const QStringList suppliers{"s-metro", newUuid()};
        for (const QString& id : customers)
            db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES (?, ?, ?, '0300')", {id, business, "Customer " + id.left(6)});
        for (const QString& id : suppliers)
            db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES (?, ?, ?, '0300')", {id, business, "Supplier " + id.left(6)});
        banks = {{newUuid(), "HBL"}, {newUuid(), "Meezan"}, {newUuid(), "Meezan"}, {newUuid(), "UBL"}};
        for (const Bank& b : banks)
            db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES (?, ?, ?)", {b.id, business, b.name});
        const QStringList categories{"Sales", "Expense", "Rent", "HBL", "Bank — HBL", "bank - ubl konnect", "Meezan", "Bank - Meezan", ""};
        // The record reads the method trimmed and in any letter case.
        const QStringList methods{"cash", "cash", "cash", "bank", "cheque", "online", "other", "", "Cash", "Cheque", "bank ", " ONLINE", "Other\t", "CASH "};
        const QStringList subTypes{"payment_received", "credit_entry", "debit_entry", "payment_given", ""};
        const QDateTime start(QDate(2026, 2, 1), QTime(0, 0));
        for (int i = 0; i < 260; ++i) {
            const QDateTime at = start.addSecs(qint64(below(60 * 24)) * 60 * 60 + below(3600));
            const QDateTime made = at.addSecs(below(7200));
            const double amount = (below(200000) + 1) / 100.0;
            const QString sync = below(12) == 0 ? "pending_delete" : below(2) ? "synced" : "pending_create";
            const QString owner = below(20) == 0 ? QStringLiteral("other-business") : business;
            if (below(2)) {
                QVariant partyType, partyId;
                switch (below(5)) {
                case 0: partyType = "customer", partyId = oneOf(customers); break;
                case 1: partyType = "supplier", partyId = oneOf(suppliers); break;
                case 2: partyType = "bank", partyId = oneOf(banks).id; break;
                default: break;
                }
                const QString id = newUuid();
                cashIds << id;
                db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, "
                         "created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {id, owner, below(9) == 0 ? "sideways" : below(2) ? "cash_in" : "cash_out", amount,
                          below(6) == 0 ? QVariant() : QVariant(oneOf(categories)), partyType, partyId,
                          below(10) == 0 ? QVariant("To bank From Cash Book") : QVariant(), dateText(at, below(4) != 0), dateText(made, false), sync});
            } else {
                // Some ledger entries are the mirror of a cash entry: the same id.
                const QString id = !cashIds.isEmpty() && below(5) == 0 ? oneOf(cashIds) : newUuid();
                const int who = below(3);
                db().run("INSERT OR IGNORE INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, payment_method, "
                         "notes, transaction_date, created_at, is_opening_balance, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {id, owner, who == 0 ? QVariant(oneOf(customers)) : QVariant(), who == 1 ? QVariant(oneOf(suppliers)) : QVariant(), amount,
                          below(6) == 0 ? "income" : "credit", oneOf(subTypes), oneOf(methods),
                          below(8) == 0 ? QVariant("from Cash Book") : below(3) == 0 ? QVariant() : QVariant("Note " + QString::number(below(5))),
                          dateText(at, false), below(5) == 0 ? QVariant() : QVariant(dateText(made, false)), below(15) == 0 ? 1 : 0, sync});
            }
        }
    }

    // The rule over the records: the combined list less the bank accounts' own rows.
    QList<CashEntryModel> tillInMemory()
    {
        const auto records = [this]<typename T>(const char* table, std::optional<T> (*read)(const QVariantMap&, QString*)) {
            QList<T> out;
            for (const QVariantMap& row : db().query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ? AND coalesce(_sync_status, '') <> "
                                                     "'pending_delete'",
                                                     {business}))
                if (std::optional<T> r = read(row, nullptr))
                    out.append(*r);
            return out;
        };
        const QList<CashEntryModel> cash = records("cash_entries", &CashEntryModel::fromRow);
        const QList<TransactionModel> ledger = records("transactions", &TransactionModel::fromRow);
        const auto nameOf = [this](PartyKind kind, const QString& id) -> std::optional<QString> {
            const QVariant name = db().scalar(kind == PartyKind::customer ? "SELECT name FROM customers WHERE id = ?" : "SELECT name FROM suppliers WHERE id = ?", {id});
            return name.isNull() ? std::nullopt : std::optional(name.toString());
        };
        QList<CashEntryModel> till;
        for (const CashEntryModel& e : combined_cash_entries::build(cash, ledger, nameOf))
            if (!isBankRow(e))
                till << e;
        return till;
    }
    bool isBankRow(const CashEntryModel& e) const
    {
        if (e.partyType == CashEntryModel::kBank)
            return true;
        if (e.partyId && !e.partyId->trimmed().isEmpty() || !e.category)
            return false;
        const QString category = e.category->trimmed().toLower();
        int named = 0;
        for (const Bank& b : banks) {
            const QString name = b.name.trimmed().toLower();
            if (category == name || category.startsWith(QStringLiteral("bank — ") + name) || category.startsWith(QStringLiteral("bank - ") + name))
                ++named;
        }
        return named == 1;
    }
    static bool passes(const CashEntryModel& e, const till_rows::Filter& f)
    {
        if (f.type == till_rows::EntryType::in && !e.isCashIn())
            return false;
        if (f.type == till_rows::EntryType::out && e.isCashIn())
            return false;
        return !f.category || e.category == f.category;
    }
    static QDate dayOf(const CashEntryModel& e) { return e.entryDate.toLocalTime().date(); }
    static QStringList idsOf(const QList<CashEntryModel>& list)
    {
        QStringList out;
        for (const CashEntryModel& e : list)
            out << e.id;
        return out;
    }

    std::mt19937 draw;
    QString business;
    QList<Bank> banks;
    QStringList cashIds;
};

TEST_P(TillRowsRandomTest, TheSqlViewsCountAsTheRuleOverTheRecords)
{
    draw.seed(GetParam());
    fill();
    QList<CashEntryModel> till = tillInMemory();
    std::stable_sort(till.begin(), till.end(), [](const CashEntryModel& a, const CashEntryModel& b) {
        return a.entryDate != b.entryDate ? a.entryDate > b.entryDate : a.createdAt > b.createdAt;
    });
    ASSERT_GT(till.size(), 60);

    const QDate today(2026, 3, 3);
    till_rows::Figures want;
    for (const CashEntryModel& e : till) {
        want.cashInHand += e.signedAmount();
        if (dayOf(e) == today)
            (e.isCashIn() ? want.todayIn : want.todayOut) += e.amount;
    }
    EXPECT_EQ(till_rows::figures(db(), business, today), want);

    QList<till_rows::Filter> filters{{}, {till_rows::EntryType::in, std::nullopt}, {till_rows::EntryType::out, std::nullopt}};
    for (const QString& category : {"Sales", "Rent", "Bank — HBL", "Meezan"})
        filters << till_rows::Filter{till_rows::EntryType::all, category};
    filters << till_rows::Filter{till_rows::EntryType::in, QStringLiteral("Sales")};
    // A month, a stretch across the first and last rows, and one day.
    const QList<std::pair<QDate, QDate>> ranges{{QDate(2026, 2, 1), QDate(2026, 2, 28)}, {QDate(2026, 1, 20), QDate(2026, 4, 10)},
                                                {QDate(2026, 2, 14), QDate(2026, 2, 14)}};
    for (const auto& [first, last] : ranges)
        for (const till_rows::Filter& f : filters) {
            SCOPED_TRACE(QStringLiteral("%1..%2 %3 %4").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)).arg(int(f.type)).arg(f.category.value_or("*")).toStdString());
            QList<CashEntryModel> rows;
            for (const CashEntryModel& e : till)
                if (dayOf(e) >= first && dayOf(e) <= last && passes(e, f))
                    rows << e;
            EXPECT_EQ(idsOf(till_rows::between(db(), business, first, last, f)), idsOf(rows));

            QList<till_rows::Day> days;
            Money closing;
            for (const CashEntryModel& e : till)
                if (dayOf(e) < first)
                    closing += e.signedAmount();
            for (QDate d = first; d <= last; d = d.addDays(1)) {
                Money net, tillNet;
                for (const CashEntryModel& e : till) {
                    if (dayOf(e) != d)
                        continue;
                    closing += e.signedAmount();
                    tillNet += e.signedAmount();
                    if (passes(e, f))
                        net += e.signedAmount();
                }
                days.prepend({d, net, closing, tillNet});
            }
            EXPECT_EQ(till_rows::days(db(), business, first, last, f), days);
        }

    QStringList categories;
    for (const CashEntryModel& e : till)
        if (e.category && !e.category->isEmpty() && !categories.contains(*e.category))
            categories << *e.category;
    EXPECT_EQ(till_rows::categories(db(), business), categories);
    EXPECT_EQ(idsOf(till_rows::latest(db(), business, 20)), idsOf(till.mid(0, 20)));
    QDate first = dayOf(till.first());
    for (const CashEntryModel& e : till)
        first = std::min(first, dayOf(e));
    EXPECT_EQ(till_rows::firstDay(db(), business), first);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TillRowsRandomTest, testing::Values(1, 2, 3, 4));

} // namespace
} // namespace tv
