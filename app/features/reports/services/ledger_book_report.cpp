/*
 * Turns ledger entries into a printable book with a gave and a got column, an optional running
 * balance and a closing summary. The work has two stages: the first picks the entries of the range
 * and settles their side, wording and totals, and the second translates and draws that content
 * without deciding any of it again. The coroutine gathers the logo, language and theme first, then
 * runs both stages on a worker. Progress travels back the other way, posted to the application's
 * thread.
 */
#include "ledger_book_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_kit.h"
#include "core/ledger/party_link_helper.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "core/app_context.h"
#include "features/cash_counter/services/comma_placement.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace tv {

namespace {

// How often layout reports its progress: often enough for a smooth bar, rarely enough to cost nothing.
constexpr int kProgressStep = 250;

// An explicit side on the entry wins. Otherwise the stored name of the sub-type decides: it counts
// as got when it contains one of the three words below, and anything else counts as gave.
bool countsAsGot(const LedgerBookEntry& entry)
{
    if (entry.isYouGot)
        return *entry.isYouGot;
    const QString subType = toStoredText(entry.transaction.subType).toLower();
    return subType.contains(QLatin1String("received")) || subType.contains(QLatin1String("income"))
        || subType.contains(QLatin1String("debit_entry"));
}

QString withDetails(const QString& text, const QString& details, bool shown)
{
    // Details already contained in the text are not added twice: "Ali" with "rent" becomes "Ali
    // (rent)", while "Ali rent" stays as it is.
    if (!shown || text.contains(details))
        return text;
    return text + QStringLiteral(" (") + details + u')';
}

// Progress handed from the report thread to the GUI thread, where the caller's callback runs.
std::function<void(int, int)> onGuiThread(std::function<void(int, int)> progress)
{
    // An empty callback stays empty instead of being wrapped, so the layout's own test can skip
    // reporting altogether.
    if (!progress)
        return {};
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    // The callback is copied into each queued call, so a call still waiting in the event loop does
    // not depend on the worker's job being alive. Queued delivery also means the worker does not
    // wait for the callback to run.
    return [progress = std::move(progress), app](int done, int total) {
        if (app)
            QMetaObject::invokeMethod(app, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
}

std::optional<QString> givenTitle(const std::optional<QString>& customTitle)
{
    // A title of blanks counts as none, so each caller falls back to its own default; a real title
    // is returned untrimmed.
    if (customTitle && !customTitle->trimmed().isEmpty())
        return customTitle;
    return std::nullopt;
}

} // namespace

QString ledgerBookDetails(const std::optional<QString>& notes, const QString& partyName)
{
    // Missing and empty notes become a dash, so the tag parser and the stripper always get a text.
    // The dash is then recognised below as nothing to show.
    const std::optional<QString> text = notes && !notes->isEmpty() ? notes : std::optional<QString>(QStringLiteral("-"));
    const std::optional<LinkedPartyInfo> tag = PartyLinkHelper::parsePartyFromNotes(text);
    const QString details = PartyLinkHelper::stripPartyTag(text);
    const bool shown = !details.isEmpty() && details != QLatin1String("-");
    // The generic entry text passed as a party name counts as no name, otherwise it would be
    // printed as if it were a party.
    const bool named = !partyName.isEmpty() && partyName != kLedgerEntryText;
    // Without a tag the party name leads and the notes follow in brackets; with no name the notes
    // stand alone, and with neither the generic entry text is used.
    if (!tag) {
        if (named)
            return withDetails(partyName, details, shown);
        return shown ? details : kLedgerEntryText;
    }
    // The tag decides whose name is shown. The given name is kept only when it contains the tag's
    // name: "Ali Traders" stays for a tag "Ali", but "Bilal" gives way to "Ali".
    const QString start = named && partyName.contains(tag->name) ? partyName : tag->name;
    return withDetails(start, details, shown);
}

QString ledgerBookAmount(const QString& currencySymbol, Money amount, AmountDigits digits)
{
    // Whole units towards zero: C++ division truncates.
    const Money shown = digits == AmountDigits::whole ? Money::fromPaisas(amount.paisas() / 100 * 100) : amount;
    // With whole digits, 12345 paisas have become 12300 by now, and -12345 have become -12300; the
    // cut is made before formatting, so nothing is rounded up.
    return currencySymbol + u' ' + formatWithComma(shown, CommaPlacement::international);
}

QString ledgerBookBalance(const QString& currencySymbol, Money owed, const AppLocale& locale, AmountDigits digits)
{
    // The side is told in words, so the amount beside it is printed without its sign. A positive
    // balance is money owed to the user, and exactly zero is settled.
    const QString side = translate(locale, owed.isPositive()   ? QStringLiteral("You will get")
                                           : owed.isNegative() ? QStringLiteral("You will give")
                                                               : QStringLiteral("Settled"));
    return ledgerBookAmount(currencySymbol, owed.abs(), digits) + QStringLiteral(" \u2014 ") + side;
}

QString ledgerBookRunning(const QString& currencySymbol, Money owed, const AppLocale& locale)
{
    // The sign is dropped here too and replaced by the marker in the text. A translation has to
    // keep the %1, since the amount is filled in after translating; a zero balance gets no marker.
    const QString amount = ledgerBookAmount(currencySymbol, owed.abs());
    if (owed.isPositive())
        return translate(locale, QStringLiteral("%1 (Get)")).arg(amount);
    if (owed.isNegative())
        return translate(locale, QStringLiteral("%1 (Give)")).arg(amount);
    return amount;
}

LedgerBookContent ledgerBookContent(const QList<LedgerBookEntry>& entries, const ReportDateRange& range,
                                    std::optional<LedgerBookPosition> position)
{
    // The range is widened to whole days whatever times it carries, and the comparison below
    // includes both the first and the last millisecond.
    const QDateTime from(range.start.date(), QTime(0, 0));
    const QDateTime to(range.end.date(), QTime(23, 59, 59, 999));
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    LedgerBookContent content;
    // The position is handed through as given; it is not worked out from the entries, so the range
    // does not affect it.
    content.position = position;
    for (const LedgerBookEntry& entry : entries) {
        const TransactionModel& t = entry.transaction;
        const qint64 at = t.transactionDate.toMSecsSinceEpoch();
        if (at < fromMs || at > toMs)
            continue;
        LedgerBookRow row;
        row.date = t.transactionDate;
        row.amount = t.amount;
        // The side is settled once and then drives the type text, the column and the total. An
        // opening balance gets its own type text but still falls on one of the two sides and is
        // counted there.
        row.got = countsAsGot(entry);
        // The ledger's own names for the two sides, as every screen shows them.
        row.type = t.isOpeningBalance ? TransactionModel::kOpeningBalance : row.got ? QStringLiteral("You Got") : QStringLiteral("You Gave");
        row.runningBalance = entry.runningBalance;
        // One entry with a running balance is enough to give the whole table the extra column;
        // rows without one show a dash in it.
        content.withBalance = content.withBalance || entry.runningBalance.has_value();
        row.details = ledgerBookDetails(t.notes, entry.partyName.value_or(QString()));
        (row.got ? content.totalGot : content.totalGave) += t.amount;
        content.rows.append(std::move(row));
    }
    return content;
}

ReportDocument layOutLedgerBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                const LedgerBookContent& content, const std::function<void(int, int)>& progress,
                                const AppLocale& locale)
{
    // The language comes in as an argument because this layout runs on the worker, away from the
    // provider that holds it.
    const auto words = [&locale](const QString& text) { return translate(locale, text); };
    ReportPager pager(kit, header);
    const qreal width = pager.bodyWidth();
    QStringList headings{QStringLiteral("#"), words(QStringLiteral("Date & Time")), words(QStringLiteral("Party / Details")), words(QStringLiteral("Type")),
                         words(QStringLiteral("You Gave")) + QStringLiteral(" (") + currencySymbol + u')',
                         words(QStringLiteral("You Got")) + QStringLiteral(" (") + currencySymbol + u')'};
    // From here on every row needs the same number of cells as the headings, six or seven, so the
    // same test is repeated for the empty row and for each entry.
    if (content.withBalance)
        headings.append(words(QStringLiteral("Balance")));
    pager.add(kit.tableHeader(headings, width));
    const int total = int(content.rows.size());
    if (total == 0) {
        QStringList empty{QStringLiteral("-"), words(kNoLedgerBookRows), {}, {}, {}, {}};
        if (content.withBalance)
            empty.append(QString());
        pager.add(kit.tableRow(empty, width));
    }
    const QString dash = QStringLiteral("-");
    for (int i = 0; i < total; ++i) {
        const LedgerBookRow& row = content.rows[i];
        const QString amount = ledgerBookAmount(currencySymbol, row.amount);
        // The generic entry text is stored untranslated and compared as such, so it is translated
        // only here; notes and names typed by the user are printed as they are.
        const QString details = row.details == kLedgerEntryText ? words(kLedgerEntryText) : row.details;
        QStringList cells{QString::number(i + 1), formatReportMoment(row.date), details, words(row.type), row.got ? dash : amount,
                          row.got ? amount : dash};
        if (content.withBalance)
            cells.append(row.runningBalance ? ledgerBookRunning(currencySymbol, *row.runningBalance, locale) : dash);
        pager.add(kit.tableRow(cells, width, i % 2 == 1));
        // Progress is reported at each full step and once at the end: 600 rows report 250, 500 and
        // 600, while 500 rows report 250 and 500 without a repeat. An empty book reports nothing.
        if (progress && ((i + 1) % kProgressStep == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    QList<ReportSummaryItem> summary{{words(QStringLiteral("Total Entries")), QString::number(total)},
                                          {words(QStringLiteral("Total You Gave")), ledgerBookAmount(currencySymbol, content.totalGave)},
                                          {words(QStringLiteral("Total You Got")), ledgerBookAmount(currencySymbol, content.totalGot)}};
    // One party gets a single balance line, while a position over several parties is split into
    // receivable, payable and net.
    if (content.position && content.position->oneParty) {
        summary.append({words(QStringLiteral("Balance")), ledgerBookBalance(currencySymbol, content.position->net(), locale)});
    } else if (content.position) {
        summary.append({words(QStringLiteral("Receivable")), ledgerBookAmount(currencySymbol, content.position->receivable)});
        summary.append({words(QStringLiteral("Payable")), ledgerBookAmount(currencySymbol, content.position->payable)});
        summary.append({words(QStringLiteral("Net Balance")), ledgerBookBalance(currencySymbol, content.position->net(), locale)});
    } else {
        // With no position given, the net is the difference of the two totals of the range and
        // keeps its sign: got 300 and gave 500 make -200.
        summary.append({words(QStringLiteral("Net Balance")), ledgerBookAmount(currencySymbol, content.totalGot - content.totalGave)});
    }
    pager.addSummary(summary);
    pager.addEndStamp();
    return pager.finish();
}

// Arguments are held by value so that they outlive the suspension at the logo and can be moved
// into the worker's job.
QCoro::Task<ReportDocument> buildLedgerBookPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range,
                                                 QList<LedgerBookEntry> entries, LedgerBookOptions options)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(options.businessLogoBytes);
    ReportHeaderInfo header;
    // The language is read here, on the interface's thread; the worker is given it.
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    // A given title is used as typed, while the default one is translated into the language read
    // above.
    header.title = givenTitle(options.customTitle).value_or(translate(locale, kLedgerBookTitle));
    header.start = range.start;
    header.end = range.end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.partyPhoto = options.partyPhotoBytes ? ReportKit::decodeImage(*options.partyPhotoBytes) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The theme is taken here: the worker only reads the faces it names.
    ReportKit kit(reportTheme());
    // The progress callback is wrapped before it enters the job, so the layout can call it from
    // the worker without knowing about threads. The entries and the header are moved and must not
    // be used below.
    auto work = [kit = std::move(kit), header = std::move(header), currencySymbol = std::move(currencySymbol), range,
                 entries = std::move(entries), position = options.position, progress = onGuiThread(std::move(options.progress)), locale] {
        const LedgerBookContent content = ledgerBookContent(entries, range, position);
        return layOutLedgerBook(kit, header, currencySymbol, content, progress, locale);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QString ledgerBookFileName(const std::optional<QString>& customTitle, const QDate& today)
{
    // The fallback title of the file is not translated, unlike the one in the header. The date in
    // year, month, day order makes files of the same title sort by age, as in "_20250305.pdf" for
    // 5 March 2025.
    const QString title = givenTitle(customTitle).value_or(kLedgerBookFileTitle);
    return safeFileNamePart(title) + u'_' + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf");
}

} // namespace tv
