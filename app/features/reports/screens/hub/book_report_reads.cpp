/*
 * Gathers the records behind the book reports, waiting for the reads in coroutines. Failure is
 * told in two ways: ledgerEntries returns an outcome carrying the error, while billsOfDays and
 * staffBookDocument throw, and billBookDocument lets the exception of billsOfDays through.
 * Customer, bank and staff lists come from shared stores that may change during a wait, so it
 * matters whether they are read before or after a co_await.
 */
#include "book_report_reads.h"

#include "core/app_context.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/pos/services/bill_lookup.h"
#include "features/reports/services/bill_book_report.h"
#include "features/staff/reports/staff_book_report.h"
#include "features/staff/state/staff_notifier.h"

#include <QtCore/QPointer>

#include <memory>
#include <stdexcept>

namespace tv::book_report {

namespace {

PartyNames bookReportBanks()
{
    PartyNames banks;
    for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
        if (!b.idOrEmpty().isEmpty())
            banks.append({b.idOrEmpty(), b.bankName});
    return banks;
}

// The returned function owns its three lists, so it may outlive this call. All three have the same
// type and the resolver takes the banks first, unlike the parameters here: a mix-up would compile
// and link entries to the wrong kind of party.
AllEntriesLedger::LinkOf bookReportLinks(PartyNames customers, PartyNames suppliers, PartyNames banks)
{
    return [customers = std::move(customers), suppliers = std::move(suppliers), banks = std::move(banks)](const TransactionModel& t) {
        return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers);
    };
}

} // namespace

// The combined ledger of the range's days as the all-entries list keeps it, with its parties.
QCoro::Task<QueryOutcome<QList<LedgerBookEntry>>> ledgerEntries(ReportDateRange range)
{
    // A list of its own for this one read, shown nowhere; the coroutine keeps it while it reads.
    auto book = std::make_unique<AllEntriesNotifier>(AppContext::current(), &bookReportLinks, &LinkedPartyResolver::lookedUpBy,
                                                     bookReportBanks());
    book->setShown(false);
    AllEntriesFilter filter;
    // Only the calendar days go into the filter; the times of day in the range play no part.
    filter.startDate = range.start.date();
    filter.endDate = range.end.date();
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> reading = book->readReport(filter);
    QueryOutcome<AllEntriesReportRows> read = co_await std::move(reading);
    // The error is passed on with no value, which lets the caller tell a failed read from a range
    // without entries.
    if (!read.ok())
        co_return QueryOutcome<QList<LedgerBookEntry>>{std::nullopt, read.error};
    QList<LedgerBookEntry> entries;
    entries.reserve(read.value->rows.size());
    for (const entry_links::PageRow& r : read.value->rows)
        entries.append({r.row.transaction, r.row.partyName, r.row.isYouGot});
    co_return QueryOutcome<QList<LedgerBookEntry>>{std::move(entries), {}};
}

// The bills of the range's local days, newest first; throws when the book cannot be read.
QCoro::Task<QList<InvoiceModel>> billsOfDays(ReportDateRange range)
{
    // Both ends are turned to local time before their day is taken, as the day can differ: 31
    // March 22:00 UTC is already 1 April at UTC+5.
    const QDate first = range.start.toLocalTime().date();
    // The end handed over is the day after the last one, so March goes as 1 March and 1 April.
    const QDate end = range.end.toLocalTime().date().addDays(1);
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = bill_lookup::ofDays(AppContext::current().scope(), first, end);
    QueryOutcome<QList<InvoiceModel>> read = co_await std::move(reading);
    // Must come before the value is dereferenced below, since a failed read may hold none.
    if (!read.ok())
        throw std::runtime_error(QStringLiteral("The bills could not be read: %1").arg(read.error).toStdString());
    co_return std::move(*read.value);
}

// Customers without an id are left out, and if two share an id the later one's name stands.
// Nothing is loaded here, so a list not yet loaded gives an empty map.
QHash<QString, QString> customerNames()
{
    QHash<QString, QString> names;
    for (const CustomerModel& customer : customersProvider().state().listOrEmpty())
        if (customer.id && !customer.id->isEmpty())
            names.insert(*customer.id, customer.name);
    return names;
}

// The bill book as the sheet builds it: the bills are read at that moment.
QCoro::Task<ReportDocument> billBookDocument(QString business, QString symbol, ReportDateRange range, QString title)
{
    QCoro::Task<QList<InvoiceModel>> reading = billsOfDays(range);
    QList<InvoiceModel> bills = co_await std::move(reading);
    // The names are collected after the bills have arrived, so they reflect the customer list at
    // that later moment.
    QCoro::Task<ReportDocument> building =
        buildBillBookPdfDoc(std::move(business), std::move(symbol), customerNames(), std::move(bills), range, std::move(title));
    co_return co_await std::move(building);
}

// The staff register as the sheet builds it, loaded once when the store holds nobody.
QCoro::Task<ReportDocument> staffBookDocument(QString business, QString symbol, ReportDateRange range)
{
    // The store can be destroyed while the load is awaited; the guarded pointer then turns null,
    // which is checked before the state is read again.
    QPointer<StaffNotifier> staff(&staffProvider());
    if (staff->state().listOrEmpty().isEmpty()) {
        QCoro::Task<> loading = staff->loadStaff();
        co_await std::move(loading);
    }
    if (!staff)
        throw std::runtime_error("The staff register closed while it was read");
    // An error counts only when nobody is listed: people already held are still printed, and a
    // register that loaded empty gives an empty book rather than an exception.
    if (staff->state().status == ListState<StaffModel>::Status::error && staff->state().listOrEmpty().isEmpty())
        throw std::runtime_error(
            QStringLiteral("The staff register could not be read: %1").arg(staff->state().error.value_or(QString())).toStdString());
    QCoro::Task<ReportDocument> building = buildStaffBookPdfDoc(std::move(business), std::move(symbol), range, staff->state().listOrEmpty());
    co_return co_await std::move(building);
}

} // namespace tv::book_report
