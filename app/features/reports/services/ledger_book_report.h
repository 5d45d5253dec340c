#pragma once
// The ledger book: the party-ledger entries of a period, one row each with its date, party or
// details, entry type and the amount under "You Gave" or "You Got", closed by the totals. It
// serves one party's ledger as well as the list of all entries.
#include "l10n/app_locale.h"
#include "core/documents/report_document.h"
#include "features/ledger/models/transaction_model.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <functional>
#include <optional>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

// One entry handed to the ledger book. A bare record names neither a party nor a side; a caller
// that knows better passes them.
struct LedgerBookEntry {
    TransactionModel transaction;
    // The caller's name for the party, for the "Party / Details" column.
    std::optional<QString> partyName{};
    // Overrides the side the entry type gives: true under "You Got", false under "You Gave".
    std::optional<bool> isYouGot{};
    // What the party owes the business after the entry (negative: what the business owes it);
    // one party's statement prints it in a "Balance" column.
    std::optional<Money> runningBalance{};
};

// The business's position over the listed parties, each party's entries netted first: what they
// owe it and what it owes them. Printed in place of got minus gave, which mixes the two.
struct LedgerBookPosition {
    Money receivable{};
    Money payable{};
    // One party's statement: its balance in one line instead of the two sides.
    bool oneParty = false;
    Money net() const { return receivable - payable; }
};

struct LedgerBookOptions {
    // The report's title; also names the file. None: "Ledger Book Report", file "LedgerBook".
    std::optional<QString> customTitle{};
    // None: the active business's logo.
    std::optional<QByteArray> businessLogoBytes{};
    std::optional<QByteArray> partyPhotoBytes{};
    std::optional<LedgerBookPosition> position{};
    // Rows laid out so far and all rows, reported on the GUI thread while the pages are laid out.
    std::function<void(int done, int total)> progress{};
};

// One printed row.
struct LedgerBookRow {
    QDateTime date;
    QString details;
    QString type;
    Money amount;
    bool got = false;
    std::optional<Money> runningBalance;
};

struct LedgerBookContent {
    QList<LedgerBookRow> rows;
    Money totalGave;
    Money totalGot;
    // Some row carries its running balance: the book gets the "Balance" column.
    bool withBalance = false;
    std::optional<LedgerBookPosition> position;
};

inline const QString kLedgerBookTitle = QStringLiteral("Ledger Book Report");
inline const QString kLedgerBookFileTitle = QStringLiteral("LedgerBook");
inline const QString kLedgerEntryText = QStringLiteral("Ledger Entry");
inline const QString kNoLedgerBookRows = QStringLiteral("No transactions found in selected date range");

// The rows dated within the range's whole days (00:00:00.000 of the start's day up to
// 23:59:59.999 of the end's), in the order given, with the totals of both sides.
LedgerBookContent ledgerBookContent(const QList<LedgerBookEntry>& entries, const ReportDateRange& range,
                                    std::optional<LedgerBookPosition> position = std::nullopt);
// The "Party / Details" text of an entry from its notes (party tag and the user's words) and the
// caller's party name.
QString ledgerBookDetails(const std::optional<QString>& notes, const QString& partyName);
// How an amount's digits print: exactly, or in whole units with the fraction dropped towards
// zero (the statement of several parties prints so).
enum class AmountDigits { exact, whole };
// An amount as the book prints it, exactly: the currency, a blank and the amount grouped by
// thousands, with its paisas when it has any ("Rs 99.99", "Rs. 6,200", "Rs -1,000.25").
QString ledgerBookAmount(const QString& currencySymbol, Money amount, AmountDigits digits = AmountDigits::exact);
// What is owed as the screens say it: "Rs. 4,200 — You will get", "… — You will give", "Rs. 0 — Settled".
// The side's words are in the given language.
QString ledgerBookBalance(const QString& currencySymbol, Money owedToBusiness, const AppLocale& locale = {},
                          AmountDigits digits = AmountDigits::exact);
// A running balance's cell: "Rs. 4,200 (Get)", "Rs. 800 (Give)", "Rs. 0".
QString ledgerBookRunning(const QString& currencySymbol, Money owedToBusiness, const AppLocale& locale = {});

// Pure layout; runs on any thread. progress, when given, is called on the laying-out thread. The
// book's own words are in the given language; the rows' details are the user's and stay as written.
ReportDocument layOutLedgerBook(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                const LedgerBookContent& content, const std::function<void(int, int)>& progress = {},
                                const AppLocale& locale = {});

// The finished document; the rows and pages are worked out on the report thread.
QCoro::Task<ReportDocument> buildLedgerBookPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range,
                                                 QList<LedgerBookEntry> entries, LedgerBookOptions options = {});

// "<title>_<yyyyMMdd>.pdf", the title made safe for a file name.
QString ledgerBookFileName(const std::optional<QString>& customTitle, const QDate& today);

} // namespace tv
