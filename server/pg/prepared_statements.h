#pragma once
// The statements one database connection keeps prepared, by their text: a statement met again is
// parsed and planned once per connection instead of on every request. A text is prepared the
// second time it is met, so one-off statements (a page at some offset) never take a place; the
// places are bounded, and those given up are closed on the connection's next round trip. Each
// database role has statements of its own: PostgreSQL checks the right to call a function it
// inlined when it plans the statement, not when it runs the plan again, so a plan made for one
// role would run a function another role may not call.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <utility>

namespace tvb {

class PreparedStatements {
public:
    static constexpr int kLimit = 256; // texts remembered, prepared or met once

    // Only plain queries are kept: transaction control, LISTEN and scripts always go unnamed.
    static bool preparable(const QByteArray& sql);

    // The name to run the text by as the role (empty: the connection's own), or empty: run it
    // unnamed. `prepare` says whether the name must be prepared first (in the same round trip); a
    // text met twice in one round trip is prepared once. Every prepare sent is answered with
    // prepared() or notPrepared() of its key before the next use.
    struct Use {
        QByteArray name;
        bool prepare = false;
        QByteArray key; // the text as the role runs it
    };
    Use use(const QByteArray& sql, const QByteArray& role);

    // What the connection answered to a prepare that was sent.
    void prepared(const QByteArray& key);
    void notPrepared(const QByteArray& key);
    // The prepared statement no longer fits its text (its table's columns changed) or is gone:
    // it is prepared afresh on its next use; `stillThere` closes the old one.
    void drop(const QByteArray& key, bool stillThere);

    // Names given up, to close before the next statements; taken, they are the caller's to close.
    QList<QByteArray> takeClosing() { return std::exchange(m_closing, {}); }
    bool hasClosing() const { return !m_closing.isEmpty(); }
    // A new session on the connection: it holds none of the statements.
    void clear();

    int preparedCount() const;

private:
    enum class State { met, preparing, ready };
    struct Entry {
        QByteArray name; // none while only met once
        State state = State::met;
        quint64 lastUse = 0;
    };
    void makeRoom();

    QHash<QByteArray, Entry> m_entries;
    QList<QByteArray> m_closing;
    quint64 m_uses = 0;
    quint64 m_names = 0;
};

} // namespace tvb
