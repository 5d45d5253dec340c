#include "ledger_book_report.h"

#include "core/documents/report_background.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_kit.h"
#include "core/ledger/party_link_helper.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "core/app_context.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QPointer>

namespace tv {

namespace {

// How often layout reports its progress: often enough for a smooth bar, rarely enough to cost nothing.
constexpr int kProgressStep = 250;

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
    if (!shown || text.contains(details))
        return text;
    return text + QStringLiteral(" (") + details + u')';
}

// Progress handed from the report thread to the GUI thread, where the caller's callback runs.
std::function<void(int, int)> onGuiThread(std::function<void(int, int)> progress)
{
    if (!progress)
        return {};
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    return [progress = std::move(progress), app](int done, int total) {
        if (app)
            QMetaObject::invokeMethod(app, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
}

std::optional<QString> givenTitle(const std::optional<QString>& customTitle)
{
    if (customTitle && !customTitle->trimmed().isEmpty())
        return customTitle;
    return std::nullopt;
}

} // namespace

QString ledgerBookDetails(const std::optional<QString>& notes, const QString& partyName)
{
    const std::optional<QString> text = notes && !notes->isEmpty() ? notes : std::optional<QString>(QStringLiteral("-"));
    const std::optional<LinkedPartyInfo> tag = PartyLinkHelper::parsePartyFromNotes(text);
    const QString details = PartyLinkHelper::stripPartyTag(text);
    const bool shown = !details.isEmpty() && details != QLatin1String("-");
    const bool named = !partyName.isEmpty() && partyName != kLedgerEntryText;
    if (!tag) {
        if (named)
            return withDetails(partyName, details, shown);
        return shown ? details : kLedgerEntryText;
    }
    const QString start = named && partyName.contains(tag->name) ? partyName : tag->name;
    return withDetails(start, details, shown);
}

QString ledgerBookAmount(const QString& currencySymbol, Money amount)
{
    // Whole units towards zero: C++ division truncates.
    return currencySymbol + u' ' + QLocale(QLocale::English).toString(amount.paisas() / 100);
}

QString ledgerBookBalance(const QString& currencySymbol, Money owed, const AppLocale& language)
{
    const QString side = owed.isPositive() ? QStringLiteral("You will get") : owed.isNegative() ? QStringLiteral("You will give")
                                                                                               : QStringLiteral("Settled");
    return ledgerBookAmount(currencySymbol, owed.abs()) + QStringLiteral(" \u2014 ") + translate(language, side);
}

QString ledgerBookRunning(const QString& currencySymbol, Money owed, const AppLocale& language)
{
    const QString amount = ledgerBookAmount(currencySymbol, owed.abs());
    if (owed.isPositive())
        return translate(language, QStringLiteral("%1 (Get)")).arg(amount);
    if (owed.isNegative())
        return translate(language, QStringLiteral("%1 (Give)")).arg(amount);
    return amount;
}

LedgerBookContent ledgerBookContent(const QList<LedgerBookEntry>& entries, const ReportDateRange& range,
                                    std::optional<LedgerBookPosition> position)
{
    const QDateTime from(range.start.date(), QTime(0, 0));
    const QDateTime to(range.end.date(), QTime(23, 59, 59, 999));
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    LedgerBookContent content;
    content.position = position;
    for (const LedgerBookEntry& entry : entries) {
        const TransactionModel& t = entry.transaction;
        const qint64 at = t.transactionDate.toMSecsSinceEpoch();
        if (at < fromMs || at > toMs)
            continue;
        LedgerBookRow row;
        row.date = t.transactionDate;
        row.amount = t.amount;
        row.got = countsAsGot(entry);
        // The ledger's own names for the two sides, as every screen shows them.
        row.type = t.isOpeningBalance ? TransactionModel::kOpeningBalance : row.got ? QStringLiteral("You Got") : QStringLiteral("You Gave");
        row.runningBalance = entry.runningBalance;
        content.withBalance = content.withBalance || entry.runningBalance.has_value();
        row.details = ledgerBookDetails(t.notes, entry.partyName.value_or(QString()));
        (row.got ? content.totalGot : content.totalGave) += t.amount;
        content.rows.append(std::move(row));
    }
    return content;
}

ReportDocument layOutLedgerBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                const LedgerBookContent& content, const std::function<void(int, int)>& progress, const AppLocale& language)
{
    const auto say = [&language](const QString& english) { return translate(language, english); };
    ReportPageSetup setup;
    setup.footerLabel = say(kPoweredByLabel);
    ReportPager pager(kit, header, setup);
    const qreal width = pager.bodyWidth();
    QStringList headings{QStringLiteral("#"), say(QStringLiteral("Date & Time")), say(QStringLiteral("Party / Details")), say(QStringLiteral("Type")),
                         say(QStringLiteral("You Gave")) + QStringLiteral(" (") + currencySymbol + u')',
                         say(QStringLiteral("You Got")) + QStringLiteral(" (") + currencySymbol + u')'};
    if (content.withBalance)
        headings.append(say(QStringLiteral("Balance")));
    pager.add(kit.tableHeader(headings, width));
    const int total = int(content.rows.size());
    if (total == 0) {
        QStringList empty{QStringLiteral("-"), say(kNoLedgerBookRows), {}, {}, {}, {}};
        if (content.withBalance)
            empty.append(QString());
        pager.add(kit.tableRow(empty, width));
    }
    const QString dash = QStringLiteral("-");
    for (int i = 0; i < total; ++i) {
        const LedgerBookRow& row = content.rows[i];
        const QString amount = ledgerBookAmount(currencySymbol, row.amount);
        QStringList cells{QString::number(i + 1), formatReportDateTime(row.date), row.details == kLedgerEntryText ? say(row.details) : row.details,
                          say(row.type), row.got ? dash : amount, row.got ? amount : dash};
        if (content.withBalance)
            cells.append(row.runningBalance ? ledgerBookRunning(currencySymbol, *row.runningBalance, language) : dash);
        pager.add(kit.tableRow(cells, width, i % 2 == 1));
        if (progress && ((i + 1) % kProgressStep == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    QList<ReportSummaryItem> summary{{say(QStringLiteral("Total Entries")), QString::number(total)},
                                     {say(QStringLiteral("Total You Gave")), ledgerBookAmount(currencySymbol, content.totalGave)},
                                     {say(QStringLiteral("Total You Got")), ledgerBookAmount(currencySymbol, content.totalGot)}};
    if (content.position && content.position->oneParty) {
        summary.append({say(QStringLiteral("Balance")), ledgerBookBalance(currencySymbol, content.position->net(), language)});
    } else if (content.position) {
        summary.append({say(QStringLiteral("Receivable")), ledgerBookAmount(currencySymbol, content.position->receivable)});
        summary.append({say(QStringLiteral("Payable")), ledgerBookAmount(currencySymbol, content.position->payable)});
        summary.append({say(QStringLiteral("Net Balance")), ledgerBookBalance(currencySymbol, content.position->net(), language)});
    } else {
        // The net's fraction is dropped after the subtraction, not from each side.
        summary.append({say(QStringLiteral("Net Balance")), ledgerBookAmount(currencySymbol, content.totalGot - content.totalGave)});
    }
    pager.addSummary(summary);
    pager.addEndStamp({.label = say(kPoweredByLabel)});
    return pager.finish();
}

QCoro::Task<ReportDocument> buildLedgerBookPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range,
                                                 QList<LedgerBookEntry> entries, LedgerBookOptions options)
{
    // Read here, on the caller's thread: the worker is handed the language, not the setting.
    const AppLocale language = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(options.businessLogoBytes);
    ReportHeaderInfo header;
    header.title = givenTitle(options.customTitle).value_or(translate(language, kLedgerBookTitle));
    header.start = range.start;
    header.end = range.end;
    header.businessName = businessName;
    header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    header.partyPhoto = options.partyPhotoBytes ? ReportKit::decodeImage(*options.partyPhotoBytes) : std::nullopt;
    header.generatedAt = Clock::instance().now();
    // The theme is taken here: the worker only reads the faces it names.
    ReportKit kit(reportTheme());
    auto work = [kit = std::move(kit), header = std::move(header), currencySymbol = std::move(currencySymbol), range,
                 entries = std::move(entries), position = options.position, progress = onGuiThread(std::move(options.progress)), language] {
        const LedgerBookContent content = ledgerBookContent(entries, range, position);
        return layOutLedgerBook(kit, header, currencySymbol, content, progress, language);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QString ledgerBookFileName(const std::optional<QString>& customTitle, const QDate& today)
{
    const QString title = givenTitle(customTitle).value_or(kLedgerBookFileTitle);
    return safeFileNamePart(title) + u'_' + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf");
}

} // namespace tv
