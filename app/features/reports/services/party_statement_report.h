#pragma once
// The detailed party statement: for each party a section of its own pages with its net balance,
// its ledger rows of the period with the running balance after each, and the period's totals.
#include "core/documents/report_kit.h"
#include "features/reports/models/party_statement.h"
#include "features/reports/models/report_date_range.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>

namespace tv {

struct PartyStatementLayout {
    QString businessName;
    QString currency;
    QList<PartyStatementParty> parties;
    ReportDateRange range;
    std::optional<QImage> businessLogo;
    // Decoded pictures, by index into parties.
    QHash<int, QImage> photos;
    QDateTime generatedAt = QDateTime::currentDateTime();
    // The statement's own words are written in it; names, phones and notes as they were typed.
    AppLocale language{};
};

namespace party_statement {

inline const QString kNoData = QStringLiteral("No data found for selected criteria.");

// "ComprehensiveReport_01 Mar 2025_31 Mar 2025.pdf".
QString fileName(const ReportDateRange& range);
// From 00:00 of the start's day to 23:59:59.999 of the end's day.
bool inRange(const QDateTime& moment, const ReportDateRange& range);
// The party's rows dated in the range, in the given order; nothing when the party has none and
// a zero balance (it gets no statement then).
std::optional<QList<LedgerRow>> rowsToPrint(const PartyStatementParty& party, const ReportDateRange& range);
// "<type> Report: <name> (<phone>)", a customer's when the type is blank.
QString titleOf(const PartyStatementParty& party, const AppLocale& language = {});
// "Rs 1,200 Dr": Dr while the party owes the business.
QString runningBalanceText(const PartyStatementParty& party, Money running, const QString& currency, const AppLocale& language = {});
// "Net Balance: Rs 1,200 — You will get", as the party's ledger states it.
QString netBalanceText(const PartyStatementParty& party, const QString& currency, const AppLocale& language = {});

// Pure layout; runs on any thread.
ReportDocument layout(const ReportKit& kit, const PartyStatementLayout& input);

} // namespace party_statement

// Looks up the business logo and the party pictures (each within its limit; a missing one is
// left out), then lays the document out off the GUI thread.
QCoro::Task<ReportDocument> buildComprehensivePartyPdfDoc(QString businessName, QString currency, QList<PartyStatementParty> parties,
                                                          ReportDateRange range);
// Builds the document and hands it to the system print dialog. Failures reach the caller.
QCoro::Task<> generateComprehensivePartyPdf(QString businessName, QString currency, QList<PartyStatementParty> parties,
                                            ReportDateRange range);

} // namespace tv
