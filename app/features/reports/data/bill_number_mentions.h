#pragma once
// The numbers of the bills a statement counted, and whether a note names one of them as a whole
// token: bounded on both sides by a character that is no letter or digit, or by the note's ends.
// So INV-1 is named in "Bill INV-1, paid" but not in "Bill INV-12", and an empty number names
// nothing. A note is looked up by its own tokens in a hash, never against every number in turn:
// a year of a big shop has a hundred thousand of them.
#include "features/reports/data/byte_arena.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <vector>

namespace tv {

class BillNumberMentions {
public:
    // Room for this many numbers, so a year's bills are added without growing the sets.
    void reserve(qsizetype numbers) { m_plain.reserve(numbers); }
    // UTF-8, as the books hold it; the letter case counts.
    void add(QByteArrayView number);
    bool isEmpty() const { return m_plain.isEmpty() && m_wrapped.isEmpty() && m_bare.isEmpty(); }
    bool mentionedIn(QByteArrayView note) const;

private:
    // A number looked up by its core: the number less the characters at its ends that are no
    // letter or digit ("#12/" has the core "12"). The core begins and ends a token in the note.
    struct Wrapped {
        QByteArrayView number;
        qsizetype lead = 0;
        qsizetype trail = 0;
    };
    bool wrappedAt(QByteArrayView note, qsizetype coreStart, qsizetype coreEnd, const Wrapped& w) const;
    bool coreAt(QByteArrayView note, qsizetype start, qsizetype end) const;

    ByteArena m_arena;
    // Numbers that are their own core, and the others by their core.
    QSet<QByteArrayView> m_plain;
    QHash<QByteArrayView, QList<Wrapped>> m_wrapped;
    // How many tokens the cores hold, each count once ("INV-12" holds two).
    std::vector<int> m_tokenCounts;
    // Numbers with no letter or digit at all, found by a plain search.
    QList<QByteArray> m_bare;
    // The shortest number's length in bytes: a shorter note names none.
    qsizetype m_shortest = 0;
};

} // namespace tv
