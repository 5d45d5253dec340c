#pragma once
// The backend's ledger rows have no description: it travels inside the notes, joined as
// notes + " - " + description. Joining is idempotent and reading back takes the two apart again,
// so repeated edits and pulls never pile a description (an entry's item list) into its notes.
#include <QtCore/QString>

#include <optional>

namespace tv::backend_notes {

inline const QString kSeparator = QStringLiteral(" - ");

// The notes the backend stores; none when both are empty. Notes that already end with the
// description (a joined text read back whole) are not joined again.
std::optional<QString> join(const std::optional<QString>& notes, const std::optional<QString>& description);

struct Split {
    std::optional<QString> notes;
    std::optional<QString> description;
    bool operator==(const Split&) const = default;
};
// The notes and description a backend text stands for. `known` is the description this device
// holds for the entry, which is recognised whatever it says; without it only an item list is
// told apart from the words before it.
Split split(const std::optional<QString>& backendNotes, const std::optional<QString>& known = std::nullopt);

} // namespace tv::backend_notes
