#pragma once
// The interface language as the settings read it back from the secure store.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class StoredLanguage {
public:
    // The name of a stored code as the choosers list it: "ur", "ur_roman" (or the older
    // "roman"), else English.
    static QString nameOf(const QString& storedCode);
    // The stored code; "en" when none is stored, none when the store could not be read.
    static QCoro::Task<std::optional<QString>> readCode();
};

} // namespace tv
