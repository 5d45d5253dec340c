// The store's construction and its load; its writes are in installment_writes.cpp.
#include "installment_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "features/installments/data/installment_tables.h"
#include "features/installments/state/installment_notifier_private.h"

namespace tv {

InstallmentNotifier::InstallmentNotifier(AppContext& context, QObject* parent)
    : RecordStore<InstallmentModel>(context, installmentsTable(), parent), d(std::make_unique<Private>())
{
}

InstallmentNotifier::~InstallmentNotifier() = default;

void InstallmentNotifier::joinAppReset()
{
    RecordStore<InstallmentModel>::joinAppReset();
}

QCoro::Task<> InstallmentNotifier::load()
{
    publish({});
    co_return;
}

InstallmentNotifier& installmentsProvider(ProviderScope& scope)
{
    return keptRecordStore<InstallmentNotifier>(scope);
}

InstallmentNotifier& installmentsProvider()
{
    return installmentsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_installment_notifier.cpp"
