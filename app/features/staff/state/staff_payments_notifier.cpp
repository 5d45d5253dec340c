#include "staff_payments_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

StaffPaymentsNotifier::StaffPaymentsNotifier(AppContext& context, QObject* parent)
    : StateNotifier<StaffPaymentsState>(StaffPaymentsState{}, parent), m_context(context)
{
}

StaffPaymentsNotifier::~StaffPaymentsNotifier() = default;

QCoro::Task<> StaffPaymentsNotifier::loadPayments(bool)
{
    co_return;
}

QCoro::Task<bool> StaffPaymentsNotifier::addPayment(StaffPaymentDraft)
{
    co_return false;
}

QCoro::Task<bool> StaffPaymentsNotifier::deletePayment(QString)
{
    co_return false;
}

QCoro::Task<bool> StaffPaymentsNotifier::restorePayment(QJsonObject)
{
    co_return false;
}

QList<StaffPaymentModel> StaffPaymentsNotifier::paymentsOf(const QString&, const std::optional<QString>&) const
{
    return {};
}

void StaffPaymentsNotifier::dispose() {}

StaffPaymentsNotifier& staffPaymentsProvider(ProviderScope& scope)
{
    return scope.get<StaffPaymentsNotifier>([&scope] { return new StaffPaymentsNotifier(scope.context()); }, KeepAlive::yes);
}

StaffPaymentsNotifier& staffPaymentsProvider()
{
    return staffPaymentsProvider(AppContext::current().scope());
}

void registerStaffPaymentRestorer() {}

} // namespace tv

#include "moc_staff_payments_notifier.cpp"
