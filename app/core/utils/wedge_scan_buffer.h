#pragma once
// Turns the keys a keyboard-wedge scanner types into codes: printable characters collect, a
// pause of more than 200 ms before any key (Enter and keys without a character too) starts a new
// code, Enter ends one; a run whose last character is more than 350 ms old is a person typing,
// not a scan, and is dropped.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

class WedgeScanBuffer {
public:
    static constexpr qint64 kGapMs = 200;
    static constexpr qint64 kEndMs = 350;

    void addCharacter(const QString& text, const QDateTime& at);
    // A key without a character (Shift, an arrow): it adds nothing but counts for the pause rule.
    void addOtherKey(const QDateTime& at);
    // The trimmed code when Enter ends one longer than one character.
    std::optional<QString> finish(const QDateTime& at);
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    // Empties the buffer after a pause, and counts the key.
    void countKey(const QDateTime& at);

    QString m_text;
    QDateTime m_lastKey;
    QDateTime m_lastCharacter;
};

} // namespace tv
