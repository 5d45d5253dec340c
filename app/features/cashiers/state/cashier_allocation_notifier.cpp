#include "cashier_allocation_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

// First form: the roster's owner replaces these bodies.
CashierAllocationNotifier::CashierAllocationNotifier(AppContext& context, QObject* parent)
    : StateNotifier<CashierAllocationState>({}, parent), m_context(context)
{
}

CashierAllocationNotifier::~CashierAllocationNotifier() = default;

QCoro::Task<> CashierAllocationNotifier::loadAllocations(bool) { co_return; }

QCoro::Task<std::optional<IssuedCashierPin>> CashierAllocationNotifier::addAllocation(QString, QString, QString, std::optional<QString>,
                                                                                      QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> CashierAllocationNotifier::updateAllocation(CashierAllocationModel) { co_return false; }
QCoro::Task<bool> CashierAllocationNotifier::deleteAllocation(QString) { co_return false; }
QCoro::Task<bool> CashierAllocationNotifier::deleteCashierByName(QString) { co_return false; }
QCoro::Task<bool> CashierAllocationNotifier::toggleCashierAccess(QString, bool) { co_return false; }
QCoro::Task<std::optional<QString>> CashierAllocationNotifier::regeneratePin(QString) { co_return std::nullopt; }
QCoro::Task<bool> CashierAllocationNotifier::restoreAllocation(QJsonObject) { co_return false; }
void CashierAllocationNotifier::setActiveCashier(std::optional<QString>) {}
std::optional<CashierAllocationModel> CashierAllocationNotifier::activeAllocation() const { return std::nullopt; }

CashierAllocationNotifier& cashierAllocationProvider(ProviderScope& scope)
{
    return scope.get<CashierAllocationNotifier>([&scope] { return new CashierAllocationNotifier(scope.context()); }, KeepAlive::yes);
}

CashierAllocationNotifier& cashierAllocationProvider()
{
    return cashierAllocationProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_cashier_allocation_notifier.cpp"
