/*
 * Turns the lines of a bank statement into ledger book entries and offers the finished report for
 * delivery. bankStatementReport is plain data work: it settles the period, then names each line's
 * other party and maps the entry to a transaction. showBankStatementReport first loads the logo,
 * then passes a build operation to the options sheet, which gets the PDF from it.
 */
#include "bank_statement_report.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/services/entity_media_service.h"
#include "core/utils/clock.h"
#include "core/widgets/report_delivery.h"
#include "features/parties/services/linked_party_resolver.h"

#include <algorithm>

namespace tv {

// Filled by position, so the order here must follow the order of the fields in CashEntryLink.
CashEntryLink bankEntryLink(const CashEntryModel& e)
{
    return {e.description, e.partyType, e.partyId, e.category};
}

BankStatementReport bankStatementReport(const BankAccountModel& account, const QList<BankStatementLine>& lines, const PartyNameMaps& names,
                                        const QString& businessName, const QString& currencySymbol, const QDateTime& now)
{
    BankStatementReport report;
    const QString trimmed = businessName.trimmed();
    report.businessName = trimmed.isEmpty() ? QStringLiteral("Talvoro") : trimmed;
    report.currencySymbol = currencySymbol;
    report.title = account.bankName + QStringLiteral(" (Bank Ledger)");
    // The empty case is handled apart because the search below would give end iterators, which
    // must not be read. The seconds are 3,650 days of 86,400 each.
    if (lines.isEmpty()) {
        report.range = {now.addSecs(-315360000), now};
    } else {
        // The lines may be sorted by amount, so the first and last in the list need not be the
        // earliest and latest.
        const auto [first, last] = std::minmax_element(lines.cbegin(), lines.cend(), [](const BankStatementLine& a, const BankStatementLine& b) {
            return a.entry.entryDate < b.entry.entryDate;
        });
        report.range = {first->entry.entryDate, last->entry.entryDate};
    }
    const BankViewer viewer{.currentBankId = account.id};
    for (const BankStatementLine& line : lines) {
        const CashEntryModel& e = line.entry;
        const std::optional<LinkedPartyInfo> party = LinkedPartyResolver::forCashEntry(bankEntryLink(e), names.customers, names.suppliers, names.banks, viewer);
        const QString note = PartyLinkHelper::cleanUserNotes(e.description);
        // A linked party with the type label "Customer", the name "Ali" and the note "rent" gives
        // "Customer: Ali (rent)". Without a party the bank's name takes the front place, and an
        // empty note or a lone dash adds no brackets.
        QString label = party ? party->typeLabel() + QStringLiteral(": ") + party->name : account.bankName;
        if (!note.isEmpty() && note != u"-")
            label += QStringLiteral(" (") + note + u')';
        // This transaction exists only for the report layout. Money in becomes a credit that was
        // received, money out a debit that was given.
        TransactionModel t;
        t.amount = e.amount;
        t.type = e.isCashIn() ? TransactionType::credit : TransactionType::debit;
        t.subType = e.isCashIn() ? TransactionSubType::paymentReceived : TransactionSubType::paymentGiven;
        t.paymentMethod = LedgerPaymentMethod::bank;
        t.notes = label;
        t.description = note;
        t.transactionDate = e.entryDate;
        // The running balance is taken from the line and not added up again, so it stays right for
        // its entry in any sort order.
        report.entries.append({.transaction = std::move(t), .partyName = label, .isYouGot = e.isCashIn(), .runningBalance = line.runningBalance});
    }
    return report;
}

QCoro::Task<> showBankStatementReport(QWidget* context, BankStatementReport report, std::optional<QString> logoUrl, QString mediaKey)
{
    std::optional<QByteArray> photo;
    // A missing or blank address skips the loading, and the report is built without a picture.
    if (logoUrl && !logoUrl->trimmed().isEmpty()) {
        QCoro::Task<std::optional<QByteArray>> resolving = AppContext::current().service<EntityMediaService>().resolveBytes(*logoUrl, mediaKey);
        photo = co_await resolving;
    }
    const QString fileName = ledgerBookFileName(report.title, Clock::instance().now().date());
    const QString title = report.title;
    // The report and picture are captured by copy, so the operation does not rely on this
    // coroutine's own variables when it is called.
    ReportBuildOperation build = [report, photo]() -> QCoro::Task<ReportDocument> {
        LedgerBookOptions options{.customTitle = report.title, .partyPhotoBytes = photo};
        return buildLedgerBookPdfDoc(report.businessName, report.currencySymbol, report.range, report.entries, std::move(options));
    };
    QCoro::Task<> showing = showReportActionOptionsSheet(context, std::move(build), fileName, title);
    co_await showing;
}

} // namespace tv
