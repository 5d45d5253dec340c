#pragma once
// The newest of the copies of one settings record that a layered load offers (local row, mirror
// document, backend row): the copy with the latest updated_at wins whole, a later copy on a tie.
// A copy without a readable stamp is older than any stamped one: reading it as "now" would let a
// stale copy win over every real change.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

#include <functional>
#include <optional>

namespace tv {

template <typename Record>
class NewestRecord {
public:
    // read: the record of a copy, or none when the copy cannot be read (it is passed over).
    explicit NewestRecord(std::function<std::optional<Record>(const QJsonObject&)> read) : m_read(std::move(read)) {}

    void offer(const QJsonObject& json)
    {
        const QDateTime stamp = QDateTime::fromString(json.value(QLatin1String("updated_at")).toString(), Qt::ISODateWithMs);
        if (m_record && m_stamp.isValid() && (!stamp.isValid() || stamp < m_stamp))
            return;
        std::optional<Record> record = m_read(json);
        if (!record)
            return;
        m_record = std::move(record);
        m_stamp = stamp;
    }
    Record recordOr(const Record& fallback) const { return m_record.value_or(fallback); }
    bool hasRecord() const { return m_record.has_value(); }

private:
    std::function<std::optional<Record>(const QJsonObject&)> m_read;
    std::optional<Record> m_record;
    QDateTime m_stamp;
};

} // namespace tv
