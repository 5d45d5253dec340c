#include "voucher_sample_data_seeder.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/vouchers/data/voucher_repository.h"

#include <QtCore/QList>

#include <array>
#include <optional>

namespace tv {

namespace {

struct Borrowed {
    QString id;
    QString name;
};

enum class Party { none, customer, supplier };

struct Sample {
    VoucherType type;
    qint64 amount; // rupees
    std::optional<qint64> paid;      // none: the amount
    std::optional<qint64> remaining; // none: 0
    QString method;
    Party party = Party::none;
    QString nameOnly{};              // a party named without a record
    bool bankAccount = false;
    QString narration{};
    bool itemLine = false;
    std::optional<QString> adjustment{};
};

const QString kSampleBank = QStringLiteral("Sample Bank");
const QString kSampleProduct = QStringLiteral("Sample Product");
const QString kAuthor = QStringLiteral("03000000000");

// The first row of the business in the table; the fallback for what it lacks.
Borrowed firstOf(SqliteConnection& c, const char* table, const char* nameColumn, const QString& businessId, Borrowed fallback)
{
    const QList<QVariantMap> rows =
        c.query(QByteArray("SELECT id, ") + nameColumn + " AS name FROM " + table + " WHERE business_id = ? LIMIT 1", {businessId});
    if (rows.isEmpty())
        return fallback;
    const QString id = rows.first().value(QStringLiteral("id")).toString();
    const QString name = rows.first().value(QStringLiteral("name")).toString();
    return {id.isEmpty() ? fallback.id : id, name.isEmpty() ? fallback.name : name};
}

QList<Sample> samples()
{
    using T = VoucherType;
    const QString cash = QStringLiteral("cash"), bank = QStringLiteral("bank"), credit = QStringLiteral("credit");
    return {
        {T::receipt, 12500, {}, {}, cash, Party::customer, {}, false, QStringLiteral("Cash received against outstanding customer invoice")},
        {T::payment, 8500, {}, {}, bank, Party::supplier, {}, true, QStringLiteral("Supplier vendor invoice clearance via bank transfer")},
        {T::journal, 3400, {}, {}, cash, Party::none, {}, false, QStringLiteral("Monthly shop maintenance & repair adjustment")},
        {T::contra, 25000, {}, {}, bank, Party::none, {}, true, QStringLiteral("Cash deposit from store cash counter into ") + kSampleBank},
        {T::sales, 6500, 2000, 4500, credit, Party::customer, {}, false, QStringLiteral("Credit merchandise sale with partial cash advance"), true},
        {T::purchase, 15000, {}, {}, cash, Party::supplier, {}, false, QStringLiteral("Bulk inventory restocking from main wholesale distributor"), true},
        {T::salesReturn, 1200, 0, 1200, credit, Party::customer, {}, false, QStringLiteral("Defective items returned by client with credit adjustment"), true},
        {T::purchaseReturn, 2500, 0, 2500, credit, Party::supplier, {}, false, QStringLiteral("Excess order returned back to vendor warehouse"), true},
        {T::expense, 2800, {}, {}, cash, Party::none, {}, false, QStringLiteral("Store utility bill & refreshments for staff")},
        {T::income, 7500, {}, {}, cash, Party::none, {}, false, QStringLiteral("Brokerage commission & packing scrap revenue")},
        {T::advance, 6000, {}, {}, cash, Party::none, QStringLiteral("Sample Employee"), false, QStringLiteral("Monthly salary advance payment to employee")},
        {T::openingBalance, 150000, {}, {}, cash, Party::none, {}, false, QStringLiteral("Initial starting capital & reserve funds")},
        {T::stockAdjustment, 1800, 0, 1800, cash, Party::none, {}, false, QStringLiteral("Quarterly audit inventory shortage write-off"), true,
         QStringLiteral("shortage")},
        {T::debitNote, 3000, {}, {}, credit, Party::supplier, {}, false, QStringLiteral("Debit note issued for trade discount agreement")},
        {T::creditNote, 1500, {}, {}, credit, Party::customer, {}, false, QStringLiteral("Credit note issued to customer for loyalty rebate")},
        {T::payroll, 35000, {}, {}, cash, Party::none, QStringLiteral("Store Management Team"), false, QStringLiteral("Monthly staff salaries & operational allowances")},
    };
}

bool isCustomerSide(VoucherType type)
{
    return type == VoucherType::receipt || type == VoucherType::sales || type == VoucherType::salesReturn || type == VoucherType::creditNote;
}

} // namespace

QCoro::Task<int> VoucherSampleDataSeeder::seedAll16Vouchers(QString businessId, VoucherRepository* repository)
{
    if (businessId.isEmpty()) {
        notice(QStringLiteral("Error seeding vouchers: "), QStringLiteral("no business to write into"));
        co_return 0;
    }
    VoucherRepository& repo = repository ? *repository : VoucherRepository::instance();
    AppContext& context = AppContext::current();
    SqliteConnection* c = co_await context.service<OfflineDatabase>().database();
    const QDateTime start = Clock::instance().now().toLocalTime();

    Borrowed customer{QStringLiteral("cust_seed_01"), QStringLiteral("Sample Customer")};
    Borrowed supplier{QStringLiteral("supp_seed_01"), QStringLiteral("Sample Supplier")};
    Borrowed bank{QStringLiteral("bank_seed_01"), kSampleBank};
    Borrowed product{QStringLiteral("prod_seed_01"), kSampleProduct};
    try {
        customer = firstOf(*c, "customers", "name", businessId, customer);
        supplier = firstOf(*c, "suppliers", "name", businessId, supplier);
        bank = firstOf(*c, "bank_accounts", "bank_name", businessId, bank);
        product = firstOf(*c, "products", "name", businessId, product);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error reading master records: "), QString::fromUtf8(e.what()));
        product.name = kSampleProduct;
    }

    int saved = 0;
    const QList<Sample> list = samples();
    for (int i = 0; i < list.size(); ++i) {
        const Sample& s = list.at(i);
        const QString typeName = voucher_type::name(s.type);
        const Money amount = Money::fromRupees(s.amount);

        VoucherModel v;
        v.id = QStringLiteral("seed_voucher_%1_%2_%3").arg(typeName).arg(start.toMSecsSinceEpoch()).arg(i);
        v.businessId = businessId;
        v.voucherNumber = co_await repo.generateVoucherNumber(businessId, s.type);
        v.voucherType = s.type;
        v.voucherDate = start.addSecs(-qint64(i) * 2 * 3600);
        v.status = VoucherModel::kApproved;
        if (s.party != Party::none) {
            const Borrowed& party = s.party == Party::customer ? customer : supplier;
            v.partyType = isCustomerSide(s.type) ? QStringLiteral("customer") : QStringLiteral("supplier");
            v.partyId = party.id;
            v.partyName = party.name;
        } else {
            v.partyName = s.nameOnly.isEmpty() ? customer.name : s.nameOnly;
        }
        if (s.bankAccount) {
            v.accountId = bank.id;
            v.accountName = bank.name;
        }
        v.paymentMethod = s.method.isEmpty() ? QStringLiteral("cash") : s.method;
        v.narration = s.narration;
        v.totalAmount = amount;
        v.paidAmount = s.paid ? Money::fromRupees(*s.paid) : amount;
        v.remainingBalance = Money::fromRupees(s.remaining.value_or(0));
        v.createdBy = kAuthor;
        v.createdAt = start;

        if (s.itemLine) {
            VoucherItemModel line;
            line.id = QStringLiteral("seed_item_%1_%2").arg(typeName).arg(i);
            line.businessId = businessId;
            line.productId = product.id;
            line.productName = product.name;
            line.quantity = 5;
            line.rate = amount.dividedBy(5);
            line.totalAmount = amount;
            line.adjustmentType = s.adjustment;
            v.items = {line};
        }
        if (s.type == VoucherType::journal) {
            VoucherEntryModel debit, credit;
            debit.id = QStringLiteral("seed_jv_dr_%1").arg(i);
            debit.accountId = QStringLiteral("repairs_maintenance");
            debit.accountName = QStringLiteral("Repairs & Maintenance Expense");
            debit.accountType = VoucherAccountType::expense;
            debit.debit = amount;
            credit.id = QStringLiteral("seed_jv_cr_%1").arg(i);
            credit.accountId = supplier.id;
            credit.accountName = supplier.name;
            credit.accountType = VoucherAccountType::liability;
            credit.credit = amount;
            for (VoucherEntryModel* line : {&debit, &credit}) {
                line->businessId = businessId;
                line->entryDate = start;
            }
            v.entries = {debit, credit};
        }

        const VoucherSaveOutcome outcome = co_await repo.saveVoucher(std::move(v));
        if (outcome.ok())
            ++saved;
        else
            notice(QStringLiteral("Error saving seeded voucher ") + voucher_type::code(s.type) + QStringLiteral(": "), outcome.error);
    }
    co_return saved;
}

} // namespace tv
