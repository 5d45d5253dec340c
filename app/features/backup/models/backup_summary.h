#pragma once
// What a checked backup file holds, shown to the user before its rows are written.
#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

struct BackupSummary {
    // The file's own name, as the user picked it.
    QString fileName;
    // The rows its tables carry.
    int records = 0;
    // When it was made, as the document states it (UTC); none when it does not say.
    std::optional<QDateTime> createdAt{};

    bool operator==(const BackupSummary&) const = default;
};

// Asked, once a picked file has passed the check, whether its rows are to be written.
using BackupImportConfirm = std::function<QCoro::Task<bool>(BackupSummary)>;

} // namespace tv
