#pragma once
// The two built-in dictionaries of interface texts: English key to Urdu (Arabic script) and to
// Roman Urdu. Both hold the same keys; their order matters for the case-insensitive lookup.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::l10n {

struct DictionaryEntry {
    QString key;
    QString value;
};

const QList<DictionaryEntry>& urduDictionary();
const QList<DictionaryEntry>& romanUrduDictionary();

} // namespace tv::l10n
