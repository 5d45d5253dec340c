#include "table_description.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <deque>

namespace tv {

namespace {

struct Registry {
    QMutex lock;
    // A deque keeps every description at its address while more are added.
    std::deque<TableSpec> tables;
    QHash<QString, TableSpec*> byName;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void TableSpecs::add(TableSpec table)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    if (TableSpec* known = r.byName.value(table.name)) {
        *known = std::move(table);
        return;
    }
    r.tables.push_back(std::move(table));
    r.byName.insert(r.tables.back().name, &r.tables.back());
}

const TableSpec& TableSpecs::of(const QString& table)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    if (const TableSpec* s = r.byName.value(table))
        return *s;
    static const TableSpec plain;
    return plain;
}

bool TableSpecs::has(const QString& table)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    return r.byName.contains(table);
}

QList<const TableSpec*> TableSpecs::matching(const std::function<bool(const TableSpec&)>& wanted)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    QList<const TableSpec*> out;
    for (const TableSpec& s : r.tables)
        if (wanted(s))
            out.append(&s);
    return out;
}

QList<const TableSpec*> TableSpecs::pulled()
{
    return matching([](const TableSpec& s) { return s.pulled; });
}

QList<const TableSpec*> TableSpecs::settlingAfterCrash()
{
    return matching([](const TableSpec& s) { return bool(s.settleAfterCrash); });
}

} // namespace tv
