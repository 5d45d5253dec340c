// The read side of the voucher repository: each read runs on the database worker, so a book of
// hundreds of thousands of lines never holds up the screen.
#include "voucher_repository.h"

#include "voucher_books.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/utils/clock.h"

#include <functional>

namespace tv {

namespace {

template <typename T>
QCoro::Task<QueryOutcome<T>> onWorker(AppContext& context, const QString& what, std::function<T(SqliteConnection&)> read)
{
    return worker_read::onWorker<T>(context, QStringLiteral("VoucherRepository ") + what, QStringLiteral("The vouchers could not be read"),
                                    std::move(read));
}

} // namespace

QCoro::Task<QueryOutcome<QList<VoucherModel>>> VoucherRepository::getVouchers(QString businessId, VoucherFilter filter)
{
    // Other counters' vouchers arrive through the mirror, once per business and run.
    co_await takeOverFromMirror(businessId);
    QCoro::Task<QueryOutcome<QList<VoucherModel>>> reading =
        onWorker<QList<VoucherModel>>(m_context, QStringLiteral("getVouchers"), [businessId, filter](SqliteConnection& c) {
            return voucher_books::vouchers(c, businessId, filter);
        });
    co_return co_await reading;
}

QCoro::Task<QueryOutcome<QList<TrialBalanceRow>>> VoucherRepository::getTrialBalance(QString businessId)
{
    const QDateTime now = Clock::instance().now().toLocalTime();
    return onWorker<QList<TrialBalanceRow>>(m_context, QStringLiteral("getTrialBalance"), [businessId, now](SqliteConnection& c) {
        return voucher_books::trialBalance(c, businessId, now);
    });
}

QCoro::Task<QueryOutcome<QList<DayBookRow>>> VoucherRepository::getDayBook(QString businessId, QDateTime day)
{
    const QDate date = day.toLocalTime().date();
    return onWorker<QList<DayBookRow>>(m_context, QStringLiteral("getDayBook"), [businessId, date](SqliteConnection& c) {
        return voucher_books::dayBook(c, businessId, date);
    });
}

QCoro::Task<QueryOutcome<QList<VoucherBookLine>>> VoucherRepository::getCashBook(QString businessId, QDateTime from, QDateTime to)
{
    return onWorker<QList<VoucherBookLine>>(m_context, QStringLiteral("getCashBook"), [businessId, from, to](SqliteConnection& c) {
        return voucher_books::cashBook(c, businessId, from, to);
    });
}

QCoro::Task<QueryOutcome<QList<VoucherBookLine>>> VoucherRepository::getBankBook(QString businessId, QDateTime from, QDateTime to)
{
    return onWorker<QList<VoucherBookLine>>(m_context, QStringLiteral("getBankBook"), [businessId, from, to](SqliteConnection& c) {
        return voucher_books::bankBook(c, businessId, from, to);
    });
}

} // namespace tv
