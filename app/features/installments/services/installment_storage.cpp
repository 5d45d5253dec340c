#include "installment_storage.h"

#include "core/app_context.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_copy_files.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>
#include <type_traits>
#include <numeric>

namespace tv {

namespace {

const QString kSaveError = QStringLiteral("InstallmentStorage save error: ");

template <typename Record>
struct Parsed {
    QList<Record> records;
    int skipped = 0;
    QString error;
    // The text was no JSON list at all.
    bool damaged = false;
    // The key the records were read under.
    QString key;
};

// The records of a stored JSON list; an element that cannot be read is skipped and counted.
template <typename Record>
Parsed<Record> parseWhole(const QByteArray& text)
{
    Parsed<Record> out;
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isArray()) {
        out.error = parsed.error != QJsonParseError::NoError ? parsed.errorString() : QStringLiteral("the stored text is no list");
        out.damaged = true;
        return out;
    }
    const QJsonArray array = doc.array();
    const InstallmentReadScope dates;
    out.records.reserve(array.size());
    for (const QJsonValue& v : array) {
        QString error;
        std::optional<Record> r = v.isObject() ? Record::fromJson(v.toObject(), &error) : std::nullopt;
        if (!r) {
            if (out.skipped++ == 0)
                out.error = v.isObject() ? error : QStringLiteral("an element is no map");
            continue;
        }
        out.records.append(std::move(*r));
    }
    return out;
}

// A list's text cut between its elements into about `parts` runs of like size, each made a list
// of its own; nothing when the text is no plain list. Only ASCII bytes are looked at: no byte of
// a longer UTF-8 character is one.
QList<QByteArray> elementRuns(const QByteArray& text, int parts)
{
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    const char* at = begin;
    while (at < end && blank(*at))
        ++at;
    if (at == end || *at != '[')
        return {};
    const qsizetype target = text.size() / parts + 1;
    QList<QByteArray> runs;
    const char* runStart = ++at;
    int depth = 0;
    bool inString = false;
    for (; at < end; ++at) {
        const char c = *at;
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth-- == 0)
                break;
        } else if (c == ',' && depth == 0 && at - runStart >= target) {
            runs.append('[' + QByteArray(runStart, at - runStart) + ']');
            runStart = at + 1;
        }
    }
    if (at >= end)
        return {};
    for (const char* rest = at + 1; rest < end; ++rest)
        if (!blank(*rest))
            return {};
    runs.append('[' + QByteArray(runStart, at - runStart) + ']');
    return runs;
}

// A big copy (the first paint waits for it) is read in runs on several threads, the calling one
// among them; any run that is no valid JSON sends the whole text through the one parse, so what
// a damaged text gives and says stays the same.
template <typename Record>
Parsed<Record> parse(const QByteArray& text)
{
    constexpr qsizetype kRunBytes = 128 * 1024;
    constexpr int kMostRuns = 8;
    const int parts = int(std::min<qsizetype>(std::min(QThread::idealThreadCount(), kMostRuns), text.size() / kRunBytes));
    const QList<QByteArray> runs = parts > 1 ? elementRuns(text, parts) : QList<QByteArray>{};
    if (runs.size() < 2)
        return parseWhole<Record>(text);
    QList<Parsed<Record>> read(runs.size());
    QList<qsizetype> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    QtConcurrent::blockingMap(order, [&](qsizetype i) { read[i] = parseWhole<Record>(runs.at(i)); });
    Parsed<Record> out;
    for (Parsed<Record>& run : read) {
        if (run.damaged)
            return parseWhole<Record>(text);
        if (out.error.isEmpty())
            out.error = run.error;
        out.skipped += run.skipped;
        out.records.append(std::move(run.records));
    }
    return out;
}

template <typename Record>
QByteArray serialised(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& r : records)
        array.append(r.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Newest first, one record per id, as many as the copy keeps.
QList<InstallmentPaymentRecord> keptPayments(QList<InstallmentPaymentRecord> payments)
{
    std::stable_sort(payments.begin(), payments.end(),
                     [](const InstallmentPaymentRecord& a, const InstallmentPaymentRecord& b) { return a.createdAt > b.createdAt; });
    QSet<QString> seen;
    QList<InstallmentPaymentRecord> out;
    for (InstallmentPaymentRecord& p : payments) {
        if (out.size() >= InstallmentStorage::kKeptPayments)
            break;
        if (!p.id.isEmpty() && seen.contains(p.id))
            continue;
        seen.insert(p.id);
        out.append(std::move(p));
    }
    return out;
}

// The newest plans, as many as the copy keeps: the first paint shows them while the table, the
// record, is read. A copy of every plan would rewrite megabytes after each payment.
QList<InstallmentModel> keptPlans(QList<InstallmentModel> plans)
{
    if (plans.size() <= InstallmentStorage::kKeptPlans)
        return plans;
    std::stable_sort(plans.begin(), plans.end(), [](const InstallmentModel& a, const InstallmentModel& b) { return a.createdAt > b.createdAt; });
    plans.resize(InstallmentStorage::kKeptPlans);
    return plans;
}

// The copies an older build kept in the preference file, of every business.
QStringList preferenceCopies(const Preferences& preferences)
{
    QStringList out;
    for (const QString& key : preferences.keys())
        if (key.startsWith(QLatin1String("talvoro_installments_")) || key.startsWith(QLatin1String("talvoro_inst_payments_v2_")))
            out << key;
    return out;
}

// The copies of one application context: the static interface answers the current one's.
class DeviceCopies {
public:
    explicit DeviceCopies(AppContext& context) : m_context(context), m_files(context.home(), kSaveError)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(InstallmentStorage::kWriteDelay);
        QObject::connect(&m_timer, &QTimer::timeout, &m_owner, [this] { writeChanged(); });
        m_context.service<AppResetService>().registerSessionCache(QStringLiteral("installment_storage"),
                                                                  [this, alive = QPointer<QObject>(&m_owner)] {
                                                                      if (alive)
                                                                          clear();
                                                                  });
        // Queued before any read of the files, so every read finds what it moved.
        startDetached(m_files.moveFromPreferences(context, preferenceCopies(context.preferences())));
    }
    ~DeviceCopies() { flush(); }

    // One business's list of one kind in memory.
    template <typename Record>
    QHash<QString, QList<Record>>& memory()
    {
        if constexpr (std::is_same_v<Record, InstallmentModel>)
            return m_plans;
        else
            return m_payments;
    }
    template <typename Record>
    QSet<QString>& changedOf()
    {
        if constexpr (std::is_same_v<Record, InstallmentModel>)
            return m_changedPlans;
        else
            return m_changedPayments;
    }

    // A list in memory counts as held when it has records or waits to be written.
    template <typename Record>
    bool holds(const QString& b)
    {
        return !memory<Record>().value(b).isEmpty() || changedOf<Record>().contains(b);
    }
    template <typename Record>
    QList<Record> held(const QString& b)
    {
        return memory<Record>().value(b);
    }
    template <typename Record>
    void set(const QString& b, QList<Record> list)
    {
        if constexpr (std::is_same_v<Record, InstallmentModel>)
            m_plans.insert(b, keptPlans(std::move(list)));
        else
            m_payments.insert(b, keptPayments(std::move(list)));
        changedOf<Record>().insert(b);
        if (!m_timer.isActive())
            m_timer.start();
    }

    // The records of the first of the keys whose copy holds text, read and parsed after the
    // writes asked before, off the window's thread. A key the preference file still holds (its
    // move failed or is not done yet) is read from there when it has no file.
    template <typename Record>
    QCoro::Task<Parsed<Record>> read(QStringList keys)
    {
        QList<std::optional<QString>> unmoved;
        for (const QString& key : std::as_const(keys))
            unmoved.append(m_context.preferences().getString(key));
        return m_files.afterWrites([files = &m_files, keys, unmoved] {
            for (qsizetype i = 0; i < keys.size(); ++i) {
                DeviceCopyFiles::Read stored = files->readFile(keys.at(i));
                if (stored.status == DeviceCopyFiles::Read::Status::failed)
                    return Parsed<Record>{.error = stored.error, .key = keys.at(i)};
                if (!stored.found() && unmoved.at(i))
                    stored.bytes = unmoved.at(i)->toUtf8();
                if (stored.bytes.trimmed().isEmpty())
                    continue;
                Parsed<Record> parsed = parse<Record>(stored.bytes);
                parsed.key = keys.at(i);
                return parsed;
            }
            return Parsed<Record>{};
        });
    }

    void clear()
    {
        writeChanged();
        m_plans.clear();
        m_payments.clear();
    }

    // Writes what waits now and blocks until it is on disk.
    void flush()
    {
        writeChanged();
        m_files.waitForWrites();
    }

private:
    // The one write path: the lists that changed go to their files, serialised there.
    void writeChanged()
    {
        m_timer.stop();
        for (const QString& b : std::as_const(m_changedPlans))
            m_files.write(InstallmentStorage::plansKey(b), [list = m_plans.value(b)] { return serialised(list); });
        for (const QString& b : std::as_const(m_changedPayments))
            m_files.write(InstallmentStorage::paymentsKey(b), [list = m_payments.value(b)] { return serialised(list); });
        m_changedPlans.clear();
        m_changedPayments.clear();
    }

    AppContext& m_context;
    DeviceCopyFiles m_files;
    QObject m_owner;
    QTimer m_timer;
    QHash<QString, QList<InstallmentModel>> m_plans;
    QHash<QString, QList<InstallmentPaymentRecord>> m_payments;
    // The businesses whose lists wait to be written.
    QSet<QString> m_changedPlans;
    QSet<QString> m_changedPayments;
};

DeviceCopies& copies()
{
    return AppContext::current().service<DeviceCopies>();
}

template <typename Record>
void noteSkipped(const char* what, const Parsed<Record>& parsed)
{
    if (!parsed.error.isEmpty())
        notice(QStringLiteral("InstallmentStorage ") + QLatin1String(what) + QStringLiteral(" error: "),
               parsed.skipped > 0 ? QStringLiteral("%1 unreadable records skipped in %2 (first: %3)").arg(parsed.skipped).arg(parsed.key, parsed.error)
                                  : parsed.key + QStringLiteral(": ") + parsed.error);
}

// A business's list of one kind: from memory, else read under the first of the keys that holds
// text. A save made while it is read is newer than the text and wins.
template <typename Record>
QCoro::Task<QList<Record>> loadCopy(QString businessId, const char* what, QStringList keys)
{
    if (businessId.isEmpty())
        co_return QList<Record>{};
    DeviceCopies* copy = &copies();
    if (copy->holds<Record>(businessId))
        co_return copy->held<Record>(businessId);
    const ContextAlive alive = ContextAlive::take();
    try {
        QCoro::Task<Parsed<Record>> reading = copy->read<Record>(std::move(keys));
        Parsed<Record> parsed = co_await reading;
        alive.check();
        noteSkipped(what, parsed);
        if (!copy->holds<Record>(businessId))
            copy->memory<Record>().insert(businessId, std::move(parsed.records));
        co_return copy->held<Record>(businessId);
    } catch (const std::exception& e) {
        if (alive.gone())
            co_return QList<Record>{};
        notice(QStringLiteral("InstallmentStorage ") + QLatin1String(what) + QStringLiteral(" error: "), QString::fromUtf8(e.what()));
    }
    co_return QList<Record>{};
}

// The business's list as the edit leaves it, when the edit changed it.
template <typename Record, typename Edit>
QCoro::Task<> editCopy(QString businessId, const char* what, QStringList keys, Edit edit)
{
    if (businessId.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::take();
    DeviceCopies* copy = &copies();
    QCoro::Task<QList<Record>> loading = loadCopy<Record>(businessId, what, std::move(keys));
    QList<Record> list = co_await loading;
    // The copies belong to the context: gone with it.
    if (alive.gone())
        co_return;
    if (edit(list))
        copy->set<Record>(businessId, std::move(list));
}

template <typename Record>
QCoro::Task<> saveCopy(QString businessId, QList<Record> list)
{
    if (!businessId.isEmpty())
        copies().set<Record>(businessId, std::move(list));
    co_return;
}

} // namespace

namespace {
QStringList plansKeys(const QString& businessId)
{
    return {InstallmentStorage::plansKey(businessId), InstallmentStorage::olderPlansKey(businessId)};
}
} // namespace

QCoro::Task<> InstallmentStorage::init()
{
    copies();
    co_return;
}

QCoro::Task<QList<InstallmentModel>> InstallmentStorage::loadInstallments(QString businessId)
{
    const QStringList keys = plansKeys(businessId);
    return loadCopy<InstallmentModel>(std::move(businessId), "load", keys);
}

QCoro::Task<> InstallmentStorage::saveInstallments(QString businessId, QList<InstallmentModel> plans)
{
    return saveCopy(std::move(businessId), std::move(plans));
}

QCoro::Task<> InstallmentStorage::addOrUpdateInstallment(QString businessId, InstallmentModel plan)
{
    const QStringList keys = plansKeys(businessId);
    return editCopy<InstallmentModel>(std::move(businessId), "load", keys, [plan = std::move(plan)](QList<InstallmentModel>& list) mutable {
        const auto at = std::find_if(list.begin(), list.end(), [&plan](const InstallmentModel& p) { return p.id == plan.id; });
        if (at != list.end())
            *at = std::move(plan);
        else
            list.prepend(std::move(plan));
        return true;
    });
}

QCoro::Task<> InstallmentStorage::deleteInstallment(QString businessId, QString planId)
{
    const QStringList keys = plansKeys(businessId);
    return editCopy<InstallmentModel>(std::move(businessId), "load", keys, [planId = std::move(planId)](QList<InstallmentModel>& list) {
        return list.removeIf([&planId](const InstallmentModel& p) { return p.id == planId; }) > 0;
    });
}

QCoro::Task<QList<InstallmentPaymentRecord>> InstallmentStorage::loadPayments(QString businessId)
{
    const QStringList keys{paymentsKey(businessId)};
    return loadCopy<InstallmentPaymentRecord>(std::move(businessId), "loadPayments", keys);
}

QCoro::Task<> InstallmentStorage::savePayments(QString businessId, QList<InstallmentPaymentRecord> payments)
{
    return saveCopy(std::move(businessId), std::move(payments));
}

QCoro::Task<> InstallmentStorage::recordPayment(QString businessId, InstallmentPaymentRecord payment)
{
    const QStringList keys{paymentsKey(businessId)};
    return editCopy<InstallmentPaymentRecord>(std::move(businessId), "loadPayments", keys, [payment = std::move(payment)](QList<InstallmentPaymentRecord>& list) mutable {
        list.prepend(std::move(payment));
        return true;
    });
}

void InstallmentStorage::clearMemoryCaches()
{
    if (AppContext::hasCurrent())
        copies().clear();
}

void InstallmentStorage::flush()
{
    if (AppContext::hasCurrent())
        copies().flush();
}

} // namespace tv
