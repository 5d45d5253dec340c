#pragma once
// The values a restore reads from a deleted record's JSON: the first of the given keys that holds
// one; a value of the wrong kind (a number under "name") throws, so the restore fails and the
// item stays in the bin.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace tv {

class BinRecord {
public:
    // Given to a customer, supplier or staff member whose record has no phone number.
    static inline const QString kPlaceholderPhone = QStringLiteral("00000000000");

    explicit BinRecord(QJsonObject data) : m_data(std::move(data)) {}

    std::optional<QString> text(std::initializer_list<const char*> keys) const;
    std::optional<double> number(std::initializer_list<const char*> keys) const;
    // None when missing or when the text is no date.
    std::optional<QDateTime> date(const char* key) const;
    const QJsonObject& data() const { return m_data; }

private:
    QJsonObject m_data;
};

} // namespace tv
