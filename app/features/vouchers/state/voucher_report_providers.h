#pragma once
// The four books of the accounting reports for the active business. Each key of a family keeps
// the rows it read first until it is invalidated; the reports screen asks for new keys when it
// opens.
#include "features/vouchers/models/voucher_book_rows.h"
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/state/voucher_query_notifier.h"

#include <QtCore/QDateTime>

namespace tv {

class ProviderScope;

class TrialBalanceReportNotifier : public VoucherQueryNotifier<TrialBalanceRow> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
};

class DayBookReportNotifier : public VoucherQueryNotifier<DayBookRow> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
};

class CashBookReportNotifier : public VoucherQueryNotifier<VoucherBookLine> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
};

class BankBookReportNotifier : public VoucherQueryNotifier<VoucherBookLine> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
};

TrialBalanceReportNotifier& trialBalanceReportProvider(ProviderScope& scope);
DayBookReportNotifier& dayBookReportProvider(ProviderScope& scope, const QDateTime& day);
CashBookReportNotifier& cashBookReportProvider(ProviderScope& scope, const VoucherDateRange& range);
BankBookReportNotifier& bankBookReportProvider(ProviderScope& scope, const VoucherDateRange& range);

} // namespace tv
