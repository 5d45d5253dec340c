/*
 * Builds the statement of several parties as one document. buildComprehensivePartyPdfDoc collects
 * the logo and the pictures, then gives layout() a self-contained input on a background thread;
 * generateComprehensivePartyPdf passes the result to the print dialog. layout() runs a separate
 * pager for each party and joins their pages. rowsToPrint decides both who gets a section and
 * whose picture is looked up, so the two passes agree. Pictures are tied to parties by list index,
 * so the list must keep its order between the passes.
 */
#include "party_statement_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/ledger/party_link_helper.h"
#include "features/reports/services/ledger_book_report.h"
#include "features/reports/services/party_photo_fetcher.h"
#include "core/services/report_print_dialog.h"
#include "core/app_context.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

namespace tv {

namespace {

const QColor kNetGreen(0x4C, 0xAF, 0x50);
const QColor kNetRed(0xF4, 0x43, 0x36);

// Amounts print whole and grouped, the fraction dropped towards zero.
QString amountText(const QString& currency, Money amount)
{
    return ledgerBookAmount(currency, amount, AmountDigits::whole);
}

// The date is the moment's own and the result is in local time, so the ends of a range are
// expected as local times.
QDateTime dayStart(const QDateTime& moment)
{
    return QDateTime(moment.date(), QTime(0, 0));
}

QDateTime dayEnd(const QDateTime& moment)
{
    // The last millisecond of the day, so that the inclusive comparison in inRange still takes an
    // entry made late that evening.
    return QDateTime(moment.date(), QTime(23, 59, 59, 999));
}

// The ledger's own names for the entry's column, as the party's ledger shows it.
QString typeCell(const PartyStatementParty& party, const LedgerRow& row, const AppLocale& locale)
{
    const TransactionModel& t = row.transaction;
    const PartyKind kind = party.isSupplier() ? PartyKind::supplier : PartyKind::customer;
    // An opening balance keeps its own name whichever column it falls in; the column is asked only
    // for other entries.
    QString label = t.isOpeningBalance ? TransactionModel::kOpeningBalance
                    : columnOf(kind, row) == LedgerColumn::gave ? QStringLiteral("You Gave")
                                                                : QStringLiteral("You Got");
    label = translate(locale, label);
    // Added after the translation, so the name from the notes stays as it was typed: "You Gave
    // (Ali)".
    if (const auto tagged = PartyLinkHelper::parsePartyFromNotes(t.notes))
        label += QStringLiteral(" (") + tagged->name + u')';
    return label;
}

// What layout() returns when no party has a section, so the document still has one page to show or
// print.
ReportDocument noDataPage(const ReportKit& kit, const AppLocale& locale)
{
    // Standard margins of 2 cm, no header or footer.
    constexpr qreal margin = 56.69;
    ReportDocument doc;
    doc.theme = kit.theme();
    doc.title = translate(locale, party_statement::kNoData);
    const qreal width = doc.pageSize.width() - 2 * margin;
    const ReportBlock text = kit.text(doc.title, ReportFontRole::regular, 12, kPdfDark, width);
    const ReportBlock stamp = kit.endStamp(width);
    ReportBlock page;
    // Positions count from the page's corner, so the margin is added to both. The text is centred
    // by half of the width it leaves free, and the stamp follows directly beneath it.
    page.place(text, QPointF(margin + (width - text.size.width()) / 2, margin));
    page.place(stamp, QPointF(margin, margin + text.size.height()));
    doc.pages.append(ReportPage{page.items});
    return doc;
}

} // namespace

namespace party_statement {

// Made from the two dates alone, so two statements over the same days get the same name, whichever
// parties they cover.
QString fileName(const ReportDateRange& range)
{
    return QStringLiteral("ComprehensiveReport_") + formatReportDate(range.start.date()) + u'_' + formatReportDate(range.end.date()) +
           QStringLiteral(".pdf");
}

bool inRange(const QDateTime& moment, const ReportDateRange& range)
{
    // Only the days of the range matter, not its times: a range starting at 15:00 on 1 March still
    // takes an entry of 09:00 that day. A range whose end day lies before its start day matches
    // nothing.
    return moment >= dayStart(range.start) && moment <= dayEnd(range.end);
}

std::optional<QList<LedgerRow>> rowsToPrint(const PartyStatementParty& party, const ReportDateRange& range)
{
    QList<LedgerRow> rows;
    for (const LedgerRow& row : party.transactions)
        if (inRange(row.transaction.transactionDate, range))
            rows.append(row);
    // An empty list and no list differ: a party with a balance but no rows in the range still gets
    // a section, with an empty table, while nullopt tells the callers to pass the party over.
    if (rows.isEmpty() && party.balance.isZero())
        return std::nullopt;
    return rows;
}

QString titleOf(const PartyStatementParty& party, const AppLocale& locale)
{
    const QString type = party.type.trimmed().isEmpty() ? QStringLiteral("Customer") : party.type;
    // The type is translated by itself and then put into the translated pattern, so each language
    // can place it where its grammar wants it.
    const QString report = translate(locale, QStringLiteral("%1 Report:")).arg(translate(locale, type));
    // A mark ends an Urdu name's right-to-left run, so the phone after it keeps its order.
    const QString name = party.name.isRightToLeft() ? party.name + QChar(0x200E) : party.name;
    return report + u' ' + name + QStringLiteral(" (") + party.phone + u')';
}

QString runningBalanceText(const PartyStatementParty& party, Money running, const QString& currency, const AppLocale& locale)
{
    // A copy of the party carries the running balance, so owedToBusiness() applies the same sign
    // rule for this kind of party as it does to the net balance.
    PartyStatementParty sign = party;
    sign.balance = running;
    // The letters carry the sign, so the amount is printed without one: 1,200 owed to the business
    // reads "Rs 1,200 Dr", 800 owed by it "Rs 800 Cr". Zero takes "Cr".
    const QString side = sign.owedToBusiness().isPositive() ? QStringLiteral("%1 Dr") : QStringLiteral("%1 Cr");
    return translate(locale, side).arg(amountText(currency, running.abs()));
}

QString netBalanceText(const PartyStatementParty& party, const QString& currency, const AppLocale& locale)
{
    // Taken from the party's own balance, not from the rows in the range, so it need not equal the
    // difference of the section's two totals.
    return translate(locale, QStringLiteral("Net Balance:")) + u' ' + ledgerBookBalance(currency, party.owedToBusiness(), locale, AmountDigits::whole);
}

ReportDocument layout(const ReportKit& kit, const PartyStatementLayout& in)
{
    ReportDocument doc;
    doc.theme = kit.theme();
    const auto words = [&in](const QString& text) { return translate(in.locale, text); };
    doc.title = words(QStringLiteral("Party Statement"));
    // The index is also the key into the photos, so parties that are passed over still use up
    // theirs.
    for (int i = 0; i < in.parties.size(); ++i) {
        const PartyStatementParty& party = in.parties[i];
        const std::optional<QList<LedgerRow>> rows = rowsToPrint(party, in.range);
        if (!rows)
            continue;
        ReportHeaderInfo header;
        header.title = titleOf(party, in.locale);
        header.start = in.range.start;
        header.end = in.range.end;
        header.businessName = in.businessName;
        header.businessLogo = in.businessLogo;
        if (const auto it = in.photos.constFind(i); it != in.photos.constEnd())
            header.partyPhoto = *it;
        header.generatedAt = in.generatedAt;
        // A new pager for each party starts its section on a fresh page under its own header.
        ReportPager pager(kit, header);

        // Only a balance the business owes is red; a settled party prints in green.
        const bool red = party.owedToBusiness().isNegative();
        pager.add(kit.text(netBalanceText(party, in.currency, in.locale), ReportFontRole::bold, 16, red ? kNetRed : kNetGreen, pager.bodyWidth()));
        // Sums over the printed rows only. Entries counted as -500 and +1,200 give 500 received
        // and 1,200 given.
        Money received;
        Money given;
        QList<QStringList> cells;
        cells.reserve(rows->size());
        for (int n = 0; n < rows->size(); ++n) {
            const LedgerRow& row = (*rows)[n];
            // What the entry did to this party's balance decides its side, so the totals move
            // the way the running balance does.
            (row.counted.isNegative() ? received : given) += row.counted.abs();
            // Numbers start at 1 for each party. The running balance is the one that came with the
            // row and is not restarted at the range's first day, so it includes whatever was
            // counted before. The five cells must stay in the order of the headings below.
            cells.append({QString::number(n + 1), formatReportDate(row.transaction.transactionDate.date()), typeCell(party, row, in.locale),
                          amountText(in.currency, row.transaction.amount),
                          runningBalanceText(party, row.runningBalance, in.currency, in.locale)});
        }
        pager.addTable({QStringLiteral("#"), words(QStringLiteral("Date")), words(QStringLiteral("Type")), words(QStringLiteral("Amount")),
                        words(QStringLiteral("Bal."))},
                       cells);
        pager.addSummary({{words(QStringLiteral("Total Received (In Range)")), amountText(in.currency, received)},
                          {words(QStringLiteral("Total Given (In Range)")), amountText(in.currency, given)},
                          {words(QStringLiteral("Total Entries")), QString::number(rows->size())}});
        pager.addEndStamp();
        ReportDocument section = pager.finish();
        // Only the pages are taken over; the title and theme are those set on the joined document
        // above.
        doc.pages.append(std::move(section.pages));
    }
    if (doc.pages.isEmpty())
        return noDataPage(kit, in.locale);
    return doc;
}

} // namespace party_statement

QCoro::Task<ReportDocument> buildComprehensivePartyPdfDoc(QString businessName, QString currency, QList<PartyStatementParty> parties,
                                                          ReportDateRange range)
{
    PartyStatementLayout in;
    in.businessName = std::move(businessName);
    in.currency = std::move(currency);
    in.range = range;
    in.locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    std::optional<QByteArray> noBytes;
    QCoro::Task<std::optional<QByteArray>> logoLookup = ReportLogoCache::instance().prepareActiveBusinessLogo(noBytes);
    const std::optional<QByteArray> logo = co_await std::move(logoLookup);
    if (logo)
        in.businessLogo = ReportKit::decodeImage(*logo);

    // Pictures only for the parties that get a statement, at most the fetcher's limit of them.
    PartyPhotoFetcher& fetcher = PartyPhotoFetcher::instance();
    // Counts the parties sent to the fetcher, including those it answers from memory.
    int looked = 0;
    for (int i = 0; i < parties.size(); ++i) {
        const PartyStatementParty& party = parties[i];
        // The same test as in layout(), so no lookup is spent on a party that will not be printed.
        if (!party_statement::rowsToPrint(party, range))
            continue;
        // Bytes that came with the party win over its address and do not count towards the limit.
        // If they cannot be decoded the section has no picture; the address is not tried instead.
        if (party.photoBytes) {
            if (auto image = ReportKit::decodeImage(*party.photoBytes))
                in.photos.insert(i, *image);
            continue;
        }
        // The count before the increment is compared, so with a limit of 60 the values 0 to 59
        // pass and the 61st party is refused. The loop goes on, since later parties may bring
        // their own bytes.
        if (looked++ >= PartyPhotoFetcher::kMaxPhotos)
            continue;
        PartyPhotoRequest request{party.type, party.id, party.photoUrl};
        std::optional<QImage> photo = co_await fetcher.fetchOne(std::move(request));
        if (photo)
            in.photos.insert(i, *photo);
    }
    // Moved only now: the loop above reads the list by reference, across its awaits.
    in.parties = std::move(parties);

    // The theme is read here, before the work leaves this thread. The job owns copies of the kit
    // and the input, so it shares no locals with this coroutine.
    const ReportKit kit(reportTheme());
    auto work = [kit, in = std::move(in)] { return party_statement::layout(kit, in); };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QCoro::Task<> generateComprehensivePartyPdf(QString businessName, QString currency, QList<PartyStatementParty> parties,
                                            ReportDateRange range)
{
    const QString name = party_statement::fileName(range);
    QCoro::Task<ReportDocument> build = buildComprehensivePartyPdfDoc(std::move(businessName), std::move(currency), std::move(parties), range);
    // An exception from the build leaves here, before any dialog is opened.
    ReportDocument doc = co_await std::move(build);
    co_await printReportWithDialog(std::move(doc), name);
}

} // namespace tv
