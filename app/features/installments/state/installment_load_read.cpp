#include "installment_load_read.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_row_read.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/installments/state/installment_load_steps.h"

#include "core/utils/lasting_thread_pool.h"

#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace tv::installment_load {

namespace {

// The ids of the business's rows in the table, those waiting for their delete included.
QSet<QString> storedIds(SqliteConnection& c, const QString& table, const QString& businessId)
{
    QSet<QString> out;
    c.eachRow(("SELECT id FROM " + table + " WHERE business_id = ?").toUtf8(), {businessId}, [&](const SqliteCells& cells) {
        out.insert(cells.text(0).value_or(QString()));
    });
    return out;
}

// A row's id as its map gives it: a text, or any other cell in its text form.
QString rowId(const SqliteCells& cells, int column)
{
    if (cells.isNull(column))
        return QString();
    return cells.kind(column) == SqliteCells::Kind::text ? *cells.text(column) : cells.value(column).toString();
}

// The schedules of the rows, most of their reading, read while the rows are still stepped: in
// batches taken by whichever comes first of a helper thread and, once the rows are read, the
// stepping thread itself, so the read never waits for a helper that has not started.
class ScheduleBatches {
public:
    static constexpr qsizetype kBatch = 128;

    // A helper only where it leaves a core to the window's thread: on two cores it held up the
    // window's frames while it saved the read little (the rows then read whole, as they step).
    static bool help() { return QThread::idealThreadCount() > 2; }

    ScheduleBatches() : m_shared(std::make_shared<Shared>()) {}
    ScheduleBatches(const ScheduleBatches&) = delete;
    ScheduleBatches& operator=(const ScheduleBatches&) = delete;
    // Whatever happens to the read, no helper is left with work of it.
    ~ScheduleBatches() { close(); }

    // The schedule text of the plan at `plan` of the read's list.
    void add(qsizetype plan, QByteArray text)
    {
        m_open.plans.append(plan);
        m_open.texts.append(std::move(text));
        if (m_open.texts.size() >= kBatch)
            hand();
    }

    // Waits until every schedule is read (taking batches itself), then puts them in the plans.
    void finish(QList<InstallmentModel>& plans)
    {
        if (!m_open.texts.isEmpty())
            hand();
        close();
        while (readOne(*m_shared)) {
        }
        std::unique_lock lock(m_shared->m);
        m_shared->cv.wait(lock, [&] { return m_shared->busy == 0; });
        for (Batch& batch : m_shared->batches)
            for (qsizetype i = 0; i < batch.plans.size(); ++i)
                plans[batch.plans.at(i)].schedule = std::move(batch.read[i]);
    }

private:
    struct Batch {
        QList<qsizetype> plans;
        QList<QByteArray> texts;
        QList<QList<InstallmentScheduleItem>> read;
    };
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        // A deque: a batch taken stays where it is while later ones are added.
        std::deque<Batch> batches;
        std::size_t next = 0;
        int busy = 0;
        bool closed = false;
    };

    void hand()
    {
        bool first = false;
        {
            const std::lock_guard lock(m_shared->m);
            first = m_shared->batches.empty();
            m_shared->batches.push_back(std::move(m_open));
        }
        m_open = Batch{};
        m_shared->cv.notify_all();
        if (first) {
            static QThreadPool* helpers = newLastingThreadPool(QStringLiteral("installment schedules"), 1);
            helpers->start([shared = m_shared] {
                for (;;) {
                    {
                        std::unique_lock lock(shared->m);
                        shared->cv.wait(lock, [&] { return shared->closed || shared->next < shared->batches.size(); });
                        if (shared->next >= shared->batches.size())
                            return;
                    }
                    readOne(*shared);
                }
            });
        }
    }

    void close()
    {
        {
            const std::lock_guard lock(m_shared->m);
            m_shared->closed = true;
        }
        m_shared->cv.notify_all();
    }

    // Reads the next batch nobody took; false when none is left.
    static bool readOne(Shared& shared)
    {
        Batch* batch = nullptr;
        {
            const std::lock_guard lock(shared.m);
            if (shared.next >= shared.batches.size())
                return false;
            batch = &shared.batches[shared.next++];
            ++shared.busy;
        }
        {
            const InstallmentReadScope dates;
            batch->read.reserve(batch->texts.size());
            for (const QByteArray& text : std::as_const(batch->texts))
                batch->read.append(InstallmentModel::scheduleOfText(text));
            batch->texts.clear();
        }
        {
            const std::lock_guard lock(shared.m);
            --shared.busy;
        }
        shared.cv.notify_all();
        return true;
    }

    std::shared_ptr<Shared> m_shared;
    Batch m_open;
};

} // namespace

void DeviceCopyHandoff::set(QList<InstallmentModel> device)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_set)
            return;
        m_device = std::move(device);
        m_set = true;
    }
    m_ready.notify_all();
}

QList<InstallmentModel> DeviceCopyHandoff::take()
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_set; });
    return std::move(m_device);
}

DeviceCopyHandoff::Giver::~Giver()
{
    m_handoff->set({});
}

QCoro::Task<TableRead> readTable(AppContext& context, TableAsk ask)
{
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    // Filled on the worker, read here once the job has ended.
    auto read = std::make_shared<TableRead>();
    std::function<int(SqliteConnection&)> job = [read, ask = std::move(ask)](SqliteConnection& c) {
        const LocalRowsOf rows{QStringLiteral("installments"), ask.businessId, QStringLiteral("created_at"), false};
        // Room for every row at once: a growing list moves each plan it holds again and again.
        read->plans.reserve(c.scalar("SELECT count(*) FROM installments WHERE business_id = ?", {ask.businessId}).toLongLong());
        {
            const InstallmentReadScope dates;
            const bool helped = ScheduleBatches::help();
            ScheduleBatches schedules;
            eachLocalCells(c, rows, InstallmentModel::cellColumns(), [&](const SqliteCells& cells, const CellColumns& at) {
                if (ask.deletedIds.contains(rowId(cells, at[0])))
                    return;
                QString error;
                QByteArray schedule;
                std::optional<InstallmentModel> plan =
                    helped ? InstallmentModel::fromCellsLeavingSchedule(cells, at, &schedule, &error) : InstallmentModel::fromCells(cells, at, &error);
                if (!plan) {
                    read->unreadable.append(error);
                    return;
                }
                if (!schedule.isEmpty())
                    schedules.add(read->plans.size(), std::move(schedule));
                read->plans.append(std::move(*plan));
            });
            schedules.finish(read->plans);
        }
        // The rows as read, for the copies the load writes back (a list copy shares them).
        const QList<InstallmentModel> asRead = read->plans;
        // A device copy still being read is waited for here, where the rows are already read.
        read->plans = joinedWithDeviceCopy(read->plans, ask.laterDevice ? ask.laterDevice->take() : ask.device);
        if (!ask.mirror.isEmpty()) {
            MirrorMerge merged = mergedWithMirror(read->plans, ask.mirror, ask.deletedIds);
            read->further = std::move(merged.further);
            read->missing = std::move(merged.missing);
            read->plans = replacedById(std::move(read->plans), read->further);
            read->plans.append(read->missing);
            read->plans = newestFirst(std::move(read->plans));
        }
        if (!ask.mirrorPayments.isEmpty()) {
            const QSet<QString> held = storedIds(c, QStringLiteral("installment_payments"), ask.businessId);
            for (const InstallmentPaymentRecord& r : ask.mirrorPayments)
                if (!r.id.isEmpty() && !held.contains(r.id) && !ask.deletedIds.contains(r.installmentId))
                    read->missingPayments.append(r);
        }
        if (ask.rebuildFromLedger)
            read->rebuilt = rebuiltFromLedger(read->plans, installmentReceipts(c, ask.businessId));
        read->stamps = stampsOf(asRead + read->missing, read->further + read->rebuilt);
        return int(read->plans.size());
    };
    QCoro::Task<int> running = DatabaseWorker::run(database, std::move(job));
    co_await running;
    co_return std::move(*read);
}

QCoro::Task<> storeAsPulled(AppContext& context, QString table, QString businessId, QJsonArray rows, QStringList sweptIds)
{
    if (rows.isEmpty() && sweptIds.isEmpty())
        co_return;
    TableSpec spec = TableSpecs::of(table);
    spec.name = table;
    RemoteRows remote = remoteRowsFor(context, spec, std::move(rows), businessId, false);
    remote.sweepIds = std::move(sweptIds);
    QCoro::Task<MergeOutcome> storing = DatabaseWorker::merge(context.service<OfflineDatabase>(), std::move(remote));
    const MergeOutcome merged = co_await storing;
    announcePulled(context, merged);
}

} // namespace tv::installment_load
