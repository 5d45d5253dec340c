#include "voucher_report_providers.h"

#include "voucher_providers.h"

#include "core/providers/provider_scope.h"
#include "features/vouchers/data/voucher_repository.h"

namespace tv {

namespace {

QString keyOf(const QDateTime& when)
{
    return when.toString(Qt::ISODateWithMs);
}

QString dayKeyOf(const QDateTime& day)
{
    return day.toLocalTime().date().toString(Qt::ISODate);
}

template <typename N>
void markChanged(ProviderScope& scope)
{
    for (N* book : scope.findChildren<N*>(QString(), Qt::FindDirectChildrenOnly))
        book->booksChanged();
}

QString keyOf(const VoucherDateRange& range)
{
    return keyOf(range.start) + QLatin1Char('/') + keyOf(range.end);
}

} // namespace

TrialBalanceReportNotifier& trialBalanceReportProvider(ProviderScope& scope)
{
    return scope.get<TrialBalanceReportNotifier>([&scope] {
        return new TrialBalanceReportNotifier(scope.context(), QStringLiteral("trialBalanceReport"), [&scope](QString businessId) {
            return voucherRepositoryProvider(scope).getTrialBalance(std::move(businessId));
        });
    }, KeepAlive::yes);
}

DayBookReportNotifier& dayBookReportProvider(ProviderScope& scope, const QDateTime& day)
{
    return scope.get<DayBookReportNotifier>([&scope, day] {
        return new DayBookReportNotifier(scope.context(), QStringLiteral("dayBookReport"), [&scope, day](QString businessId) {
            return voucherRepositoryProvider(scope).getDayBook(std::move(businessId), day);
        });
    }, KeepAlive::yes, dayKeyOf(day));
}

CashBookReportNotifier& cashBookReportProvider(ProviderScope& scope, const VoucherDateRange& range)
{
    return scope.get<CashBookReportNotifier>([&scope, range] {
        return new CashBookReportNotifier(scope.context(), QStringLiteral("cashBookReport"), [&scope, range](QString businessId) {
            return voucherRepositoryProvider(scope).getCashBook(std::move(businessId), range.start, range.end);
        });
    }, KeepAlive::yes, keyOf(range));
}

BankBookReportNotifier& bankBookReportProvider(ProviderScope& scope, const VoucherDateRange& range)
{
    return scope.get<BankBookReportNotifier>([&scope, range] {
        return new BankBookReportNotifier(scope.context(), QStringLiteral("bankBookReport"), [&scope, range](QString businessId) {
            return voucherRepositoryProvider(scope).getBankBook(std::move(businessId), range.start, range.end);
        });
    }, KeepAlive::yes, keyOf(range));
}

void voucherReportBooksChanged(ProviderScope& scope)
{
    if (scope.contains<TrialBalanceReportNotifier>())
        trialBalanceReportProvider(scope).invalidate();
    markChanged<DayBookReportNotifier>(scope);
    markChanged<CashBookReportNotifier>(scope);
    markChanged<BankBookReportNotifier>(scope);
}

} // namespace tv

#include "moc_voucher_report_providers.cpp"
