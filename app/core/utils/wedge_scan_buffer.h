#pragma once
// Turns the keys a keyboard-wedge scanner types into codes: printable characters collect, a
// pause of more than 200 ms starts a new code, Enter ends one; a code whose last character is
// more than 350 ms older than its Enter is a person typing, not a scan, and is dropped.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

class WedgeScanBuffer {
public:
    static constexpr qint64 kGapMs = 200;
    static constexpr qint64 kEndMs = 350;

    void addCharacter(const QString& text, const QDateTime& at);
    // The trimmed code when Enter ends one longer than one character.
    std::optional<QString> finish(const QDateTime& at);
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    QString m_text;
    QDateTime m_last;
};

} // namespace tv
