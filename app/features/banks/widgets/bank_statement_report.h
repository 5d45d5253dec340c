#pragma once
// The printed statement of one bank account: the lines as the screen shows them (after search,
// dates and sort) laid out as a ledger book titled "<bank> (Bank Ledger)".
#include "features/banks/models/bank_account_model.h"
#include "features/banks/services/bank_ledger.h"
#include "features/parties/models/party_name_maps.h"
#include "features/reports/services/ledger_book_report.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

struct CashEntryLink;

// The fields of an entry that name the party on its other side.
CashEntryLink bankEntryLink(const CashEntryModel& entry);

struct BankStatementReport {
    QString businessName;
    QString currencySymbol;
    ReportDateRange range;
    QList<LedgerBookEntry> entries;
    QString title;
};

// The period runs from the earliest to the latest line's date whatever the order; with no lines,
// the 3,650 days up to now.
BankStatementReport bankStatementReport(const BankAccountModel& account, const QList<BankStatementLine>& lines, const PartyNameMaps& names,
                                        const QString& businessName, const QString& currencySymbol, const QDateTime& now);

// The print-or-download sheet for it, the account's logo as the party picture.
QCoro::Task<> showBankStatementReport(QWidget* context, BankStatementReport report, std::optional<QString> logoUrl, QString mediaKey);

} // namespace tv
