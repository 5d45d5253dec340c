// The read side of the voucher repository: each read runs on the database worker, so a book of
// hundreds of thousands of lines never holds up the screen.
#include "voucher_repository.h"

#include "voucher_books.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <functional>
#include <memory>

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace voucher_queries_detail {

template <typename T>
QCoro::Task<VoucherQueryOutcome<T>> onWorker(AppContext& context, QString what, std::function<T(SqliteConnection&)> read)
{
    try {
        const ContextAlive alive = ContextAlive::of(context);
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        auto answer = std::make_shared<std::optional<T>>();
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        std::function<int(SqliteConnection&)> job = [read = std::move(read), answer](SqliteConnection& c) {
            answer->emplace(read(c));
            return 0;
        };
        QCoro::Task<int> done = DatabaseWorker::run(database, std::move(job));
        co_await done;
        alive.check();
        co_return VoucherQueryOutcome<T>{std::move(*answer), {}};
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        notice(QStringLiteral("VoucherRepository %1 error: ").arg(what), why);
        co_return VoucherQueryOutcome<T>{std::nullopt, QStringLiteral("The vouchers could not be read: ") + why};
    }
}

} // namespace voucher_queries_detail

using voucher_queries_detail::onWorker;

QCoro::Task<VoucherQueryOutcome<QList<VoucherModel>>> VoucherRepository::getVouchers(QString businessId, VoucherFilter filter)
{
    // Other counters' vouchers arrive through the mirror, once per business and run.
    co_await takeOverFromMirror(businessId);
    QCoro::Task<VoucherQueryOutcome<QList<VoucherModel>>> reading =
        onWorker<QList<VoucherModel>>(m_context, QStringLiteral("getVouchers"), [businessId, filter](SqliteConnection& c) {
            return voucher_books::vouchers(c, businessId, filter);
        });
    co_return co_await reading;
}

QCoro::Task<VoucherQueryOutcome<QList<TrialBalanceRow>>> VoucherRepository::getTrialBalance(QString businessId)
{
    const QDateTime now = Clock::instance().now().toLocalTime();
    return onWorker<QList<TrialBalanceRow>>(m_context, QStringLiteral("getTrialBalance"), [businessId, now](SqliteConnection& c) {
        return voucher_books::trialBalance(c, businessId, now);
    });
}

QCoro::Task<VoucherQueryOutcome<QList<DayBookRow>>> VoucherRepository::getDayBook(QString businessId, QDateTime day)
{
    const QDate date = day.toLocalTime().date();
    return onWorker<QList<DayBookRow>>(m_context, QStringLiteral("getDayBook"), [businessId, date](SqliteConnection& c) {
        return voucher_books::dayBook(c, businessId, date);
    });
}

QCoro::Task<VoucherQueryOutcome<QList<VoucherBookLine>>> VoucherRepository::getCashBook(QString businessId, QDateTime from, QDateTime to)
{
    return onWorker<QList<VoucherBookLine>>(m_context, QStringLiteral("getCashBook"), [businessId, from, to](SqliteConnection& c) {
        return voucher_books::cashBook(c, businessId, from, to);
    });
}

QCoro::Task<VoucherQueryOutcome<QList<VoucherBookLine>>> VoucherRepository::getBankBook(QString businessId, QDateTime from, QDateTime to)
{
    return onWorker<QList<VoucherBookLine>>(m_context, QStringLiteral("getBankBook"), [businessId, from, to](SqliteConnection& c) {
        return voucher_books::bankBook(c, businessId, from, to);
    });
}

} // namespace tv
