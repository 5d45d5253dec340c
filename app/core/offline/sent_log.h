#pragma once
// The records of tables whose changes move other tables' rows (a product's stock by its movements),
// in the order the backend took them from this file. A pull's answer asked before one was taken
// may have been made before it arrived: the merge asks for those taken since its mark.
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <optional>

namespace tv {

class SentLog {
public:
    // Taken just before a pull sends its request.
    quint64 mark() const;
    // The backend took these records of the table (told before the file marks them sent, so a
    // merge that finds them sent always finds them here). Other tables' records are not kept.
    void note(const QString& table, const QStringList& ids);
    // The table's records taken after the mark; none when some of them are no longer kept.
    std::optional<QStringList> since(const QString& table, quint64 mark) const;

private:
    struct Taken {
        quint64 at;
        QString table;
        QString id;
    };
    mutable QMutex m_mutex;
    std::deque<Taken> m_taken;
    quint64 m_count = 0;
};

} // namespace tv
