#pragma once
// The ids of ledger and cash-book rows deleted on this device since the application started. A
// load hides them, so an entry never comes back from a copy (local or backend) that has not caught
// up with its deletion yet. One set per application context: another device in the same process
// keeps its own.
#include <QtCore/QSet>
#include <QtCore/QString>

namespace tv {

class DeletedEntryIds {
public:
    void add(const QString& id)
    {
        if (!id.isEmpty())
            m_ids.insert(id);
    }
    // A delete the server refused: the entry shows again.
    void remove(const QString& id) { m_ids.remove(id); }
    bool contains(const QString& id) const { return !id.isEmpty() && m_ids.contains(id); }

private:
    QSet<QString> m_ids;
};

} // namespace tv
