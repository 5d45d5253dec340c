/*
 * Loads a business's staff on request and keeps its cloud copies in step. init reads the members
 * first and leaves the sync running detached, so its caller does not wait for it. A sync goes in a
 * fixed order: recover members from the staff document, upload the document, then pull the
 * payments.
 */
#include "staff_storage.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/providers/record_store_steps.h"
#include "core/services/app_reset_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "features/staff/services/staff_attendance_parts.h"
#include "features/staff/services/staff_register_copies.h"

namespace tv {

struct StaffStorage::Payments {};

StaffStorage& StaffStorage::instance()
{
    return AppContext::current().service<StaffStorage>();
}

StaffStorage::StaffStorage(AppContext& context)
    : m_context(context), m_members(std::make_unique<Members>()), m_attendance(std::make_unique<Attendance>()),
      m_payments(std::make_unique<Payments>())
{
    Attendance::watch(*this);
    // Every copy forgets its businesses on a switch and on the clearing of all data.
    context.service<AppResetService>().registerSessionCache(QStringLiteral("staff_storage"), [alive = QPointer<StaffStorage>(this)] {
        // The reset service holds this callback, so the QPointer turns it into a no-op once the
        // storage is destroyed.
        if (alive)
            alive->clearMemoryCaches();
    });
    connect(&context.service<ConnectivityService>(), &ConnectivityService::reconnected, this, [this] { uploadOwedDocuments(); });
}

StaffStorage::~StaffStorage() = default;

QCoro::Task<> StaffStorage::init(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    QCoro::Task<> members = initMembers(businessId);
    co_await members;
    if (!m_members->synced.contains(businessId))
        startDetached(syncWithCloud(businessId));
}

void StaffStorage::clearMemoryCaches()
{
    clearMemberCaches();
}

QCoro::Task<> StaffStorage::syncWithCloud(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    // Entered before the reachability test, so a later init does not start a second sync even when
    // this one ends offline.
    m_members->synced.insert(businessId);
    if (!record_store_steps::backendReachable(m_context))
        co_return;
    const QDateTime now = Clock::instance().now();
    const auto last = m_members->lastSyncAt.constFind(businessId);
    if (last != m_members->lastSyncAt.constEnd() && last->secsTo(now) < 300)
        co_return;
    // Stamped before the first wait, so a second call arriving during this sync leaves at the test
    // above. An offline call returns earlier and uses up nothing.
    m_members->lastSyncAt.insert(businessId, now);
    const ContextAlive alive = ContextAlive::of(m_context);
    QCoro::Task<> recovering = recoverFromDocument(businessId);
    co_await recovering;
    if (alive.gone())
        co_return;
    QCoro::Task<> uploading = uploadStaffDocument(businessId, false);
    co_await uploading;
    if (alive.gone())
        co_return;
    QCoro::Task<QList<StaffPaymentModel>> payments = getStaffPayments(businessId, std::nullopt, std::nullopt, true);
    co_await payments;
}

} // namespace tv

#include "moc_staff_storage.cpp"
