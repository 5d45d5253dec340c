#pragma once
// The rows one user action writes, each with its queued change, stored by the offline repository
// in one local transaction: a crash or a refused row leaves all of them or none. What follows a
// stored write in memory (a published list, a moved stock figure) is told only once all of it is
// stored.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <functional>

namespace tv {

class SqliteConnection;
class LocalUnitOfWork;

// What an action writes beside a store's record (the goods of an entry), built by the store once
// the business is known, right before the one transaction that stores them all.
using WritesAlongside = std::function<LocalUnitOfWork(const QString& business)>;

class LocalUnitOfWork {
public:
    enum class Kind { insert, update, upsert, remove, write };
    struct Step {
        Kind kind;
        QString table;
        QString id{};
        QVariantMap data{};
        // For a write: a local statement that queues nothing (a cached figure); it may throw.
        std::function<void(SqliteConnection&)> statement{};
        // For an insert: fills in the row's figures from the file inside the transaction, right
        // before the row and its queued change are written (what an earlier step already moved).
        std::function<void(SqliteConnection&, QVariantMap&)> complete{};
    };

    void insert(QString table, QString id, QVariantMap row) { m_steps.append({Kind::insert, std::move(table), std::move(id), std::move(row)}); }
    // The same with figures read in the transaction itself; complete may throw.
    void insert(QString table, QString id, QVariantMap row, std::function<void(SqliteConnection&, QVariantMap&)> complete)
    {
        m_steps.append({Kind::insert, std::move(table), std::move(id), std::move(row), {}, std::move(complete)});
    }
    void update(QString table, QString id, QVariantMap changes) { m_steps.append({Kind::update, std::move(table), std::move(id), std::move(changes)}); }
    // The record stored whole, new or not (see OfflineRepository::upsertLocal).
    void upsert(QString table, QString id, QVariantMap row) { m_steps.append({Kind::upsert, std::move(table), std::move(id), std::move(row)}); }
    // The record deleted, as OfflineRepository::deleteLocal deletes it.
    void remove(QString table, QString id) { m_steps.append({Kind::remove, std::move(table), std::move(id)}); }
    void write(QString table, std::function<void(SqliteConnection&)> statement)
    {
        m_steps.append({Kind::write, std::move(table), {}, {}, std::move(statement)});
    }
    void onStored(std::function<void()> then) { m_onStored.append(std::move(then)); }

    // The other's steps after these, and its followers after these.
    void append(const LocalUnitOfWork& other)
    {
        m_steps.append(other.m_steps);
        m_onStored.append(other.m_onStored);
    }

    bool isEmpty() const { return m_steps.isEmpty(); }
    // Whether a step stores this record (another part of the action already writes it).
    bool writes(const QString& table, const QString& id) const
    {
        return std::any_of(m_steps.cbegin(), m_steps.cend(), [&](const Step& s) { return s.kind != Kind::write && s.table == table && s.id == id; });
    }
    const QList<Step>& steps() const { return m_steps; }
    // Run by the repository once every step is stored.
    void stored() const
    {
        for (const auto& then : m_onStored)
            then();
    }

private:
    QList<Step> m_steps;
    QList<std::function<void()>> m_onStored;
};

} // namespace tv
