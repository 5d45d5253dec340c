#include "installment_storage.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/services/app_reset_service.h"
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
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <algorithm>

namespace tv {

namespace {

template <typename Record>
struct Parsed {
    QList<Record> records;
    int skipped = 0;
    QString error;
};

// The records of a stored JSON list; an element that cannot be read is skipped and counted.
template <typename Record>
Parsed<Record> parse(const QString& text)
{
    Parsed<Record> out;
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isArray()) {
        out.error = parsed.error != QJsonParseError::NoError ? parsed.errorString() : QStringLiteral("the stored text is no list");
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

template <typename Record>
QString serialised(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& r : records)
        array.append(r.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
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
// record, is read. A copy of every plan would rewrite megabytes of preferences after each payment.
QList<InstallmentModel> keptPlans(QList<InstallmentModel> plans)
{
    if (plans.size() <= InstallmentStorage::kKeptPlans)
        return plans;
    std::stable_sort(plans.begin(), plans.end(), [](const InstallmentModel& a, const InstallmentModel& b) { return a.createdAt > b.createdAt; });
    plans.resize(InstallmentStorage::kKeptPlans);
    return plans;
}

// The copies of one application context: the static interface answers the current one's.
class DeviceCopies {
public:
    explicit DeviceCopies(AppContext& context) : m_context(context)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(InstallmentStorage::kWriteDelay);
        QObject::connect(&m_timer, &QTimer::timeout, &m_owner, [this] { startDetached(writeSoonDone()); });
        m_context.service<AppResetService>().registerSessionCache(QStringLiteral("installment_storage"),
                                                                  [this, alive = QPointer<QObject>(&m_owner)] {
                                                                      if (alive)
                                                                          clear();
                                                                  });
    }
    ~DeviceCopies() { flush(); }

    QHash<QString, QList<InstallmentModel>> plans;
    QHash<QString, QList<InstallmentPaymentRecord>> payments;

    // A list in memory counts as held when it has records or waits to be written.
    bool holdsPlans(const QString& b) const { return !plans.value(b).isEmpty() || m_changed.contains(InstallmentStorage::plansKey(b)); }
    bool holdsPayments(const QString& b) const { return !payments.value(b).isEmpty() || m_changed.contains(InstallmentStorage::paymentsKey(b)); }

    void setPlans(const QString& b, QList<InstallmentModel> list)
    {
        plans.insert(b, keptPlans(std::move(list)));
        changed(InstallmentStorage::plansKey(b));
    }
    void setPayments(const QString& b, QList<InstallmentPaymentRecord> list)
    {
        payments.insert(b, keptPayments(std::move(list)));
        changed(InstallmentStorage::paymentsKey(b));
    }

    Preferences& preferences() { return m_context.preferences(); }
    AppContext& context() { return m_context; }

    void clear()
    {
        flush();
        plans.clear();
        payments.clear();
    }

    // Everything that waits, serialised and written here and now.
    void flush()
    {
        m_timer.stop();
        write(snapshot());
    }

private:
    struct Snapshot {
        // Key → the change it holds and the lists to write (one of the two).
        QHash<QString, quint64> changes;
        QHash<QString, QList<InstallmentModel>> plans;
        QHash<QString, QList<InstallmentPaymentRecord>> payments;
    };
    using Texts = QList<QPair<QString, QVariant>>;

    void changed(const QString& key)
    {
        m_changed.insert(key, ++m_changes);
        if (!m_timer.isActive() && !m_writing)
            m_timer.start();
    }

    Snapshot snapshot()
    {
        Snapshot s;
        for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
            s.changes.insert(it.key(), it.value());
            for (auto p = plans.cbegin(); p != plans.cend(); ++p)
                if (InstallmentStorage::plansKey(p.key()) == it.key())
                    s.plans.insert(it.key(), p.value());
            for (auto p = payments.cbegin(); p != payments.cend(); ++p)
                if (InstallmentStorage::paymentsKey(p.key()) == it.key())
                    s.payments.insert(it.key(), p.value());
        }
        m_changed.clear();
        return s;
    }

    static Texts texts(const Snapshot& s)
    {
        Texts out;
        for (auto it = s.changes.cbegin(); it != s.changes.cend(); ++it)
            out.append({it.key(), s.payments.contains(it.key()) ? serialised(s.payments.value(it.key())) : serialised(s.plans.value(it.key()))});
        return out;
    }

    void write(const Snapshot& s) { store(s.changes, texts(s)); }

    // A text older than one already written for its key (a flush passed a write in the
    // background) is dropped.
    void store(const QHash<QString, quint64>& changes, Texts values)
    {
        values.erase(std::remove_if(values.begin(), values.end(), [&](const QPair<QString, QVariant>& v) { return m_written.value(v.first) > changes.value(v.first); }),
                     values.end());
        if (values.isEmpty())
            return;
        for (const auto& v : std::as_const(values))
            m_written.insert(v.first, changes.value(v.first));
        try {
            if (!m_context.preferences().setValues(values))
                notice(QStringLiteral("InstallmentStorage save error: "), QStringLiteral("the preference file could not be written"));
        } catch (const std::exception& e) {
            notice(QStringLiteral("InstallmentStorage save error: "), QString::fromUtf8(e.what()));
        }
    }

    // The timer's write: the texts of thousands of plans are made off the window's thread.
    QCoro::Task<> writeSoonDone()
    {
        const ContextAlive alive = ContextAlive::of(m_context);
        m_writing = true;
        try {
            const Snapshot s = snapshot();
            QCoro::Task<Texts> making = runInBackground(QThreadPool::globalInstance(), [s] { return texts(s); });
            Texts values = co_await making;
            if (alive.gone())
                co_return;
            store(s.changes, std::move(values));
        } catch (const std::exception& e) {
            if (alive.gone())
                co_return;
            notice(QStringLiteral("InstallmentStorage save error: "), QString::fromUtf8(e.what()));
        }
        m_writing = false;
        if (!m_changed.isEmpty() && !m_timer.isActive())
            m_timer.start();
    }

    AppContext& m_context;
    QObject m_owner;
    QTimer m_timer;
    bool m_writing = false;
    quint64 m_changes = 0;
    // Key → the last change not yet written; key → the change last written.
    QHash<QString, quint64> m_changed;
    QHash<QString, quint64> m_written;
};

DeviceCopies& copies()
{
    return AppContext::current().service<DeviceCopies>();
}

template <typename Record>
void noteSkipped(const char* what, const QString& key, const Parsed<Record>& parsed)
{
    if (!parsed.error.isEmpty())
        notice(QStringLiteral("InstallmentStorage ") + QLatin1String(what) + QStringLiteral(" error: "),
               parsed.skipped > 0 ? QStringLiteral("%1 unreadable records skipped in %2 (first: %3)").arg(parsed.skipped).arg(key, parsed.error)
                                  : key + QStringLiteral(": ") + parsed.error);
}

// The stored text of a key, read off the window's thread.
template <typename Record>
QCoro::Task<Parsed<Record>> readStored(QString text)
{
    QCoro::Task<Parsed<Record>> parsing = runInBackground(QThreadPool::globalInstance(), [text] { return parse<Record>(text); });
    co_return co_await parsing;
}

} // namespace

QCoro::Task<QList<InstallmentModel>> InstallmentStorage::loadInstallments(QString businessId)
{
    if (businessId.isEmpty())
        co_return QList<InstallmentModel>{};
    DeviceCopies* held = &copies();
    if (held->holdsPlans(businessId))
        co_return held->plans.value(businessId);
    const ContextAlive alive = ContextAlive::take();
    try {
        QString key = plansKey(businessId);
        std::optional<QString> text = held->preferences().getString(key);
        if (!text || text->trimmed().isEmpty()) {
            key = olderPlansKey(businessId);
            text = held->preferences().getString(key);
        }
        if (!text || text->trimmed().isEmpty())
            co_return QList<InstallmentModel>{};
        QCoro::Task<Parsed<InstallmentModel>> reading = readStored<InstallmentModel>(*text);
        Parsed<InstallmentModel> parsed = co_await reading;
        alive.check();
        noteSkipped("load", key, parsed);
        // A save made meanwhile is newer than the text read.
        if (held->holdsPlans(businessId))
            co_return held->plans.value(businessId);
        held->plans.insert(businessId, parsed.records);
        co_return parsed.records;
    } catch (const std::exception& e) {
        if (alive.gone())
            co_return QList<InstallmentModel>{};
        notice(QStringLiteral("InstallmentStorage load error: "), QString::fromUtf8(e.what()));
    }
    co_return held->plans.value(businessId);
}

QCoro::Task<> InstallmentStorage::saveInstallments(QString businessId, QList<InstallmentModel> plans)
{
    if (!businessId.isEmpty())
        copies().setPlans(businessId, std::move(plans));
    co_return;
}

QCoro::Task<> InstallmentStorage::addOrUpdateInstallment(QString businessId, InstallmentModel plan)
{
    if (businessId.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::take();
    DeviceCopies* held = &copies();
    QCoro::Task<QList<InstallmentModel>> loading = loadInstallments(businessId);
    QList<InstallmentModel> list = co_await loading;
    // The copies belong to the context: gone with it.
    if (alive.gone())
        co_return;
    const auto at = std::find_if(list.begin(), list.end(), [&plan](const InstallmentModel& p) { return p.id == plan.id; });
    if (at != list.end())
        *at = std::move(plan);
    else
        list.prepend(std::move(plan));
    held->setPlans(businessId, std::move(list));
}

QCoro::Task<> InstallmentStorage::deleteInstallment(QString businessId, QString planId)
{
    if (businessId.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::take();
    DeviceCopies* held = &copies();
    QCoro::Task<QList<InstallmentModel>> loading = loadInstallments(businessId);
    QList<InstallmentModel> list = co_await loading;
    if (alive.gone())
        co_return;
    if (list.removeIf([&planId](const InstallmentModel& p) { return p.id == planId; }) > 0)
        held->setPlans(businessId, std::move(list));
}

QCoro::Task<QList<InstallmentPaymentRecord>> InstallmentStorage::loadPayments(QString businessId)
{
    if (businessId.isEmpty())
        co_return QList<InstallmentPaymentRecord>{};
    DeviceCopies* held = &copies();
    if (held->holdsPayments(businessId))
        co_return held->payments.value(businessId);
    const ContextAlive alive = ContextAlive::take();
    try {
        const QString key = paymentsKey(businessId);
        const std::optional<QString> text = held->preferences().getString(key);
        if (!text || text->trimmed().isEmpty())
            co_return QList<InstallmentPaymentRecord>{};
        QCoro::Task<Parsed<InstallmentPaymentRecord>> reading = readStored<InstallmentPaymentRecord>(*text);
        Parsed<InstallmentPaymentRecord> parsed = co_await reading;
        alive.check();
        noteSkipped("loadPayments", key, parsed);
        if (held->holdsPayments(businessId))
            co_return held->payments.value(businessId);
        held->payments.insert(businessId, parsed.records);
        co_return parsed.records;
    } catch (const std::exception& e) {
        if (alive.gone())
            co_return QList<InstallmentPaymentRecord>{};
        notice(QStringLiteral("InstallmentStorage loadPayments error: "), QString::fromUtf8(e.what()));
    }
    co_return QList<InstallmentPaymentRecord>{};
}

QCoro::Task<> InstallmentStorage::savePayments(QString businessId, QList<InstallmentPaymentRecord> payments)
{
    if (!businessId.isEmpty())
        copies().setPayments(businessId, std::move(payments));
    co_return;
}

QCoro::Task<> InstallmentStorage::recordPayment(QString businessId, InstallmentPaymentRecord payment)
{
    if (businessId.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::take();
    DeviceCopies* held = &copies();
    QCoro::Task<QList<InstallmentPaymentRecord>> loading = loadPayments(businessId);
    QList<InstallmentPaymentRecord> list = co_await loading;
    if (alive.gone())
        co_return;
    list.prepend(std::move(payment));
    held->setPayments(businessId, std::move(list));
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
