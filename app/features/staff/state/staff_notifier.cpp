#include "staff_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

namespace {

RecordTable staffTable()
{
    RecordTable t;
    t.name = QStringLiteral("staff_accounts");
    t.noun = QStringLiteral("Staff");
    return t;
}

} // namespace

StaffNotifier::StaffNotifier(AppContext& context, QObject* parent) : RecordStore<StaffModel>(context, staffTable(), parent) {}

StaffNotifier::~StaffNotifier() = default;

QCoro::Task<bool> StaffNotifier::addStaff(StaffDraft)
{
    co_return false;
}

QCoro::Task<bool> StaffNotifier::updateStaffMember(StaffModel)
{
    co_return false;
}

QCoro::Task<bool> StaffNotifier::updateSalary(QString, std::optional<Money>)
{
    co_return false;
}

QCoro::Task<bool> StaffNotifier::deleteStaff(QString)
{
    co_return false;
}

QCoro::Task<bool> StaffNotifier::restoreStaff(QJsonObject)
{
    co_return false;
}

StaffNotifier& staffProvider(ProviderScope& scope)
{
    return scope.get<StaffNotifier>([&scope] { return new StaffNotifier(scope.context()); }, KeepAlive::yes);
}

StaffNotifier& staffProvider()
{
    return staffProvider(AppContext::current().scope());
}

void registerStaffRestorer() {}

} // namespace tv

#include "moc_staff_notifier.cpp"
