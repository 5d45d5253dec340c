/*
 * Holds the expense accounts and entries of each business in memory and copies them as JSON arrays
 * to the preference store. A read goes through load(), which parses a business's own key once and
 * then answers from memory; init() can fill the same lists earlier from the two combined keys.
 * save() and remove() change memory, mark the business dirty and start a zero-interval timer, so
 * several saves in one turn of the event loop end in one flush(). flush() gathers the waiting
 * accounts and entries into a single setValues() call.
 */
#include "expense_storage.h"

#include "core/app_context.h"
#include "core/services/app_reset_service.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

#include <algorithm>

namespace tv {

namespace {

// The records of a stored JSON array; an element that cannot be read is skipped and counted.
template <typename Record>
std::optional<QList<Record>> readArray(const QString& text, const QString& key, const char* what)
{
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parsed);
    // Text that is no array gives nullopt, while an array whose records all fail gives an empty
    // list. load() relies on the difference: after nullopt the business does not count as read.
    if (parsed.error != QJsonParseError::NoError || !doc.isArray()) {
        notice(QStringLiteral("ExpenseStorage ") + QLatin1String(what) + QStringLiteral(" error: "),
               key + QStringLiteral(" is no list: ") + parsed.errorString());
        return std::nullopt;
    }
    QList<Record> out;
    int skipped = 0;
    QString firstError;
    for (const QJsonValue& v : doc.array()) {
        QString error;
        std::optional<Record> r = v.isObject() ? Record::fromJson(v.toObject(), &error) : std::nullopt;
        if (!r) {
            // The count is compared before it goes up, so the log carries the reason of the first
            // failure and the total of them.
            if (skipped++ == 0)
                firstError = v.isObject() ? error : QStringLiteral("not a record");
            continue;
        }
        out.append(std::move(*r));
    }
    if (skipped > 0)
        notice(QStringLiteral("ExpenseStorage ") + QLatin1String(what) + QStringLiteral(" error: "),
               QStringLiteral("%1 unreadable records skipped in %2 (first: %3)").arg(skipped).arg(key, firstError));
    return out;
}

template <typename Record>
QString writeArray(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& r : records)
        array.append(r.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// One record per id: the first place, the last values.
template <typename Record>
QList<Record> oncePerId(QList<Record> records)
{
    // Maps an id to its index in the result. Records a1, b1, a2, where a1 and a2 share an id, come
    // out as a2, b1. Records with an empty id would share one place too.
    QHash<QString, qsizetype> at;
    QList<Record> out;
    out.reserve(records.size());
    for (Record& r : records) {
        const auto found = at.constFind(r.id);
        if (found != at.cend()) {
            out[found.value()] = std::move(r);
            continue;
        }
        // The size before the append is the index the record is about to get, so this must come
        // before the append.
        at.insert(r.id, out.size());
        out.append(std::move(r));
    }
    return out;
}

// The newest entries first, as many as the copy keeps.
QList<ExpenseEntryModel> newest(QList<ExpenseEntryModel> entries)
{
    // The stable sort leaves entries of the same date in the order they came, so the cut below
    // picks the same ones for the same input.
    std::stable_sort(entries.begin(), entries.end(), [](const ExpenseEntryModel& a, const ExpenseEntryModel& b) { return a.expenseDate > b.expenseDate; });
    // Without this check, resize() would lengthen a shorter list with blank entries.
    if (entries.size() > ExpenseStorage::kCachedEntries)
        entries.resize(ExpenseStorage::kCachedEntries);
    return entries;
}

// Duplicates go before the cut, so they take no place among the newest: 201 entries with one id
// twice leave 200 different ones. Accounts are not cut and keep their given order.
template <typename Record>
QList<Record> kept(QList<Record> records)
{
    if constexpr (std::is_same_v<Record, ExpenseEntryModel>)
        return newest(oncePerId(std::move(records)));
    else
        return oncePerId(std::move(records));
}

} // namespace

ExpenseStorage& ExpenseStorage::instance()
{
    return AppContext::current().service<ExpenseStorage>();
}

ExpenseStorage::ExpenseStorage(AppContext& context) : m_context(context)
{
    // Single shot with no delay: the write happens once, when control is back in the event loop,
    // and not inside the save that asked for it.
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(0);
    QObject::connect(&m_writeTimer, &QTimer::timeout, &m_owner, [this] { flush(); });
    // Another business's lists leave memory on a switch and on the clearing of all data.
    m_context.service<AppResetService>().registerSessionCache(QStringLiteral("expense_storage"), [this, alive = QPointer<QObject>(&m_owner)] {
        // The registered callback can outlive this object. The pointer turns null with m_owner, so
        // "this" is not touched afterwards.
        if (alive)
            clearMemoryCaches();
    });
}

ExpenseStorage::~ExpenseStorage()
{
    // Changes still waiting for the timer are written here, so the context must still be able to
    // give its preferences at this point.
    flush();
}

QCoro::Task<> ExpenseStorage::init()
{
    // clearMemoryCaches() resets the flag, so a call after it reads the combined keys again.
    if (m_initialized)
        co_return;
    try {
        Preferences& prefs = m_context.preferences();
        // Neither "read" nor "dirty" is set here: a later load() still looks at the business's own
        // key first, and nothing is written back because of a start.
        const auto fill = [&prefs]<typename Record>(Lists<Record>& lists, const QString& key, const char* what) {
            const std::optional<QString> text = prefs.getString(key);
            if (!text || text->trimmed().isEmpty())
                return;
            const std::optional<QList<Record>> records = readArray<Record>(*text, key, what);
            if (!records)
                return;
            for (const Record& r : *records) {
                if (!lists.byBusiness.contains(r.businessId))
                    lists.order.append(r.businessId);
                QList<Record>& list = lists.byBusiness[r.businessId];
                // A record whose id the list already has is passed over, so the values in memory
                // stay.
                if (std::none_of(list.cbegin(), list.cend(), [&r](const Record& held) { return held.id == r.id; }))
                    list.append(r);
            }
        };
        fill(m_accounts, kAllAccountsKey, "init");
        fill(m_entries, kAllEntriesKey, "init");
        // Set even when a key was missing or held no list. An exception skips it, and the next
        // call tries again.
        m_initialized = true;
        notice(QStringLiteral("ExpenseStorage initialized. Cached businesses: "), QString::number(m_accounts.byBusiness.size()));
    } catch (const std::exception& e) {
        notice(QStringLiteral("ExpenseStorage init error: "), QString::fromUtf8(e.what()));
    }
}

template <typename Record>
QList<Record> ExpenseStorage::load(Lists<Record>& lists, const QString& businessId, const QString& key, const char* what)
{
    if (businessId.isEmpty())
        return {};
    // "read" decides, not the presence of a list: init() may have put a list there while the
    // business's own key has not been looked at yet.
    if (!lists.read.contains(businessId)) {
        try {
            const std::optional<QString> text = m_context.preferences().getString(key);
            if (text && !text->trimmed().isEmpty()) {
                if (std::optional<QList<Record>> records = readArray<Record>(*text, key, what)) {
                    if (!lists.byBusiness.contains(businessId))
                        lists.order.append(businessId);
                    // The list from the own key replaces what init() gathered; the two are not
                    // merged.
                    lists.byBusiness.insert(businessId, std::move(*records));
                    lists.read.insert(businessId);
                }
            } else {
                // Nothing under its own key: what init() gathered (possibly nothing) stands.
                lists.read.insert(businessId);
            }
        } catch (const std::exception& e) {
            notice(QStringLiteral("ExpenseStorage ") + QLatin1String(what) + QStringLiteral(" error: "), QString::fromUtf8(e.what()));
        }
    }
    return lists.byBusiness.value(businessId);
}

template <typename Record>
void ExpenseStorage::save(Lists<Record>& lists, const QString& businessId, QList<Record> records)
{
    if (businessId.isEmpty())
        return;
    if (!lists.byBusiness.contains(businessId))
        lists.order.append(businessId);
    lists.byBusiness.insert(businessId, kept(std::move(records)));
    // Counts as read from now on, else the next load() would put the older stored text over this
    // list before it is written.
    lists.read.insert(businessId);
    lists.dirty.insert(businessId);
    // The combined key holds the lists of several businesses, so a change in one of them means
    // writing it anew.
    lists.allDirty = true;
    writeSoon();
}

template <typename Record>
void ExpenseStorage::remove(Lists<Record>& lists, const QString& businessId, const QString& key, const QString& id, const char* what)
{
    // Called for its effect on the lists; the loop below works on its own copy.
    load(lists, businessId, key, what);
    // A stored list that could not be read stays as stored.
    if (!lists.read.contains(businessId))
        return;
    QList<Record> list = lists.byBusiness.value(businessId);
    const auto gone = std::remove_if(list.begin(), list.end(), [&id](const Record& r) { return r.id == id; });
    if (gone == list.end())
        return;
    list.erase(gone, list.end());
    save(lists, businessId, std::move(list));
}

QList<ExpenseAccountModel> ExpenseStorage::loadAccounts(const QString& businessId)
{
    return load(m_accounts, businessId, accountsKey(businessId), "loadAccounts");
}

QList<ExpenseEntryModel> ExpenseStorage::loadEntries(const QString& businessId)
{
    return load(m_entries, businessId, entriesKey(businessId), "loadEntries");
}

void ExpenseStorage::saveAccounts(const QString& businessId, QList<ExpenseAccountModel> accounts)
{
    save(m_accounts, businessId, std::move(accounts));
}

void ExpenseStorage::saveEntries(const QString& businessId, QList<ExpenseEntryModel> entries)
{
    save(m_entries, businessId, std::move(entries));
}

void ExpenseStorage::removeAccount(const QString& businessId, const QString& accountId)
{
    remove(m_accounts, businessId, accountsKey(businessId), accountId, "loadAccounts");
}

void ExpenseStorage::removeEntry(const QString& businessId, const QString& entryId)
{
    remove(m_entries, businessId, entriesKey(businessId), entryId, "loadEntries");
}

void ExpenseStorage::clearMemoryCaches()
{
    // Must come before the lists are emptied: write() takes its values and its dirty marks from
    // them, and waiting changes would be lost.
    flush();
    m_accounts = {};
    m_entries = {};
    m_initialized = false;
}

void ExpenseStorage::writeSoon()
{
    // A running timer is not started again, so a stream of saves cannot keep pushing the write
    // back.
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

template <typename Record>
void ExpenseStorage::write(Lists<Record>& lists, QString (*key)(const QString&), const QString& allKey, QList<QPair<QString, QVariant>>& out)
{
    for (const QString& business : std::as_const(lists.dirty))
        out.append({key(business), writeArray(lists.byBusiness.value(business))});
    if (lists.allDirty) {
        // Ids are compared across businesses here: a record held under two of them is written
        // once, with the values of the business later in the order.
        QList<Record> all;
        for (const QString& business : std::as_const(lists.order))
            all.append(lists.byBusiness.value(business));
        out.append({allKey, writeArray(oncePerId(std::move(all)))});
    }
    lists.dirty.clear();
    lists.allDirty = false;
}

void ExpenseStorage::flush()
{
    // This call writes what the timer was waiting for, so its own firing is no longer needed.
    m_writeTimer.stop();
    QList<QPair<QString, QVariant>> values;
    write(m_accounts, &ExpenseStorage::accountsKey, kAllAccountsKey, values);
    write(m_entries, &ExpenseStorage::entriesKey, kAllEntriesKey, values);
    if (values.isEmpty())
        return;
    // flush() also runs from the destructor and from a timer slot, where an escaping exception
    // would end the program or reach the event loop; a failure is logged instead.
    try {
        if (!m_context.preferences().setValues(values))
            notice(QStringLiteral("ExpenseStorage save error: "), QStringLiteral("the preference file could not be written"));
    } catch (const std::exception& e) {
        notice(QStringLiteral("ExpenseStorage save error: "), QString::fromUtf8(e.what()));
    }
}

} // namespace tv
