#include "prepared_statements.h"

#include <cctype>
#include <cstring>

namespace tvb {

bool PreparedStatements::preparable(const QByteArray& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    for (const char* head : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"}) {
        const auto n = qsizetype(std::strlen(head));
        if (sql.size() - i > n && qstrnicmp(sql.constData() + i, head, n) == 0 && !std::isalnum(static_cast<unsigned char>(sql[i + n])))
            return true;
    }
    return false;
}

PreparedStatements::Use PreparedStatements::use(const QByteArray& sql, const QByteArray& role)
{
    if (!preparable(sql))
        return {};
    // A statement's text holds no NUL: the key names its role unambiguously.
    const QByteArray key = role + '\0' + sql;
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        makeRoom();
        m_entries.insert(key, Entry{{}, State::met, ++m_uses});
        return {};
    }
    it->lastUse = ++m_uses;
    if (it->state != State::met)
        return {it->name, false, key};
    it->name = "tv_s" + QByteArray::number(++m_names);
    it->state = State::preparing;
    return {it->name, true, key};
}

void PreparedStatements::prepared(const QByteArray& key)
{
    const auto it = m_entries.find(key);
    if (it != m_entries.end())
        it->state = State::ready;
}

void PreparedStatements::notPrepared(const QByteArray& key)
{
    // Its name was never made: nothing to close.
    m_entries.remove(key);
}

void PreparedStatements::drop(const QByteArray& key, bool stillThere)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    if (stillThere && it->state == State::ready)
        m_closing.append(it->name);
    m_entries.erase(it);
}

void PreparedStatements::clear()
{
    m_entries.clear();
    m_closing.clear();
}

int PreparedStatements::preparedCount() const
{
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.state == State::ready ? 1 : 0;
    return n;
}

void PreparedStatements::makeRoom()
{
    if (m_entries.size() < kLimit)
        return;
    // The least recently used goes; a scan of the few hundred places, and only when a new text
    // comes in with every place taken.
    // One being prepared in this round trip stays (it is among the newest anyway).
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->state != State::preparing && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
            oldest = it;
    if (oldest == m_entries.end())
        return;
    if (oldest->state == State::ready)
        m_closing.append(oldest->name);
    m_entries.erase(oldest);
}

} // namespace tvb
