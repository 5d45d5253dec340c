/*
 * Tells whether a note mentions one of a set of bill numbers as a whole, not as a piece of a
 * longer run of letters and digits. Numbers are split into tokens when added and filed by shape,
 * and a note is split by the same rule when asked about, so spans of its tokens can be looked up
 * instead of searching the note for each number. Numbers without a letter or digit have no token
 * and are searched for as text. Bytes are compared exactly, so "inv-12" does not mention "INV-12".
 */
#include "bill_number_mentions.h"

#include <QtCore/QChar>
#include <QtCore/QVarLengthArray>

#include <algorithm>

namespace tv {

namespace {

// The code point that starts at `at` and its length in bytes; a broken sequence is one byte of
// no letter.
std::pair<char32_t, qsizetype> billMentionCodeAt(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return uchar(text[i]); };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    // A continuation byte (0x80 to 0xBF) cannot start a character and gets 0.
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return {0, 1};
    // The shift leaves the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) |
    // 0x29 gives U+00E9.
    char32_t code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

bool billMentionIsWord(char32_t code)
{
    if (code < 0x80)
        return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    return QChar::isLetterOrNumber(code);
}

bool billMentionWordAt(QByteArrayView text, qsizetype at)
{
    return at < text.size() && billMentionIsWord(billMentionCodeAt(text, at).first);
}

// Whether the character that ends just before `at` is a letter or digit.
bool billMentionWordBefore(QByteArrayView text, qsizetype at)
{
    if (at <= 0)
        return false;
    qsizetype start = at - 1;
    // Steps back over continuation bytes to the lead byte, at most four bytes from `at`, the
    // longest sequence.
    while (start > 0 && at - start < 4 && (uchar(text[start]) & 0xC0) == 0x80)
        --start;
    return billMentionIsWord(billMentionCodeAt(text, start).first);
}

// The text's tokens (runs of letters and digits) as byte spans.
template <typename Spans>
void billMentionTokens(QByteArrayView text, Spans& out)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size();) {
        const auto [code, length] = billMentionCodeAt(text, i);
        const bool word = billMentionIsWord(code);
        if (word && start < 0)
            start = i;
        else if (!word && start >= 0) {
            out.push_back({start, i});
            start = -1;
        }
        i += length;
    }
    // A token that runs to the end of the text has no mark after it to close it.
    if (start >= 0)
        out.push_back({start, text.size()});
}

} // namespace

void BillNumberMentions::add(QByteArrayView number)
{
    if (number.isEmpty())
        return;
    // Zero stands for no number yet, which is why empty numbers are turned away first.
    m_shortest = m_shortest == 0 ? number.size() : std::min(m_shortest, number.size());
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> tokens;
    billMentionTokens(number, tokens);
    if (tokens.isEmpty()) {
        const QByteArray bare = number.toByteArray();
        if (!m_bare.contains(bare))
            m_bare.append(bare);
        return;
    }
    const qsizetype a = tokens.front().first;
    const qsizetype b = tokens.back().second;
    const int count = int(tokens.size());
    // Kept ascending and without repeats; mentionedIn stops at the first count that no longer
    // fits.
    if (!std::binary_search(m_tokenCounts.begin(), m_tokenCounts.end(), count))
        m_tokenCounts.insert(std::upper_bound(m_tokenCounts.begin(), m_tokenCounts.end(), count), count);
    if (a == 0 && b == number.size()) {
        if (!m_plain.contains(number))
            m_plain.insert(m_arena.keep(number));
        return;
    }
    // Marks at the ends are outside the tokens, so "#12/" is filed under "12" with lead 1 and
    // trail 1.
    const QByteArrayView core = number.sliced(a, b - a);
    auto it = m_wrapped.find(core);
    if (it == m_wrapped.end())
        it = m_wrapped.insert(m_arena.keep(core), {});
    if (std::none_of(it->cbegin(), it->cend(), [&](const Wrapped& w) { return w.number == number; }))
        it->append({m_arena.keep(number), a, number.size() - b});
}

bool BillNumberMentions::wrappedAt(QByteArrayView note, qsizetype coreStart, qsizetype coreEnd, const Wrapped& w) const
{
    const qsizetype start = coreStart - w.lead;
    const qsizetype end = coreEnd + w.trail;
    // The marks must match too, and no letter or digit may touch them: "A#12" does not mention
    // "#12".
    return start >= 0 && end <= note.size() && note.sliced(start, end - start) == w.number && !billMentionWordBefore(note, start)
           && !billMentionWordAt(note, end);
}

// Whether the tokens from start to end are a counted number, alone or inside its own marks.
bool BillNumberMentions::coreAt(QByteArrayView note, qsizetype start, qsizetype end) const
{
    const QByteArrayView span = note.sliced(start, end - start);
    if (m_plain.contains(span))
        return true;
    if (m_wrapped.isEmpty())
        return false;
    const auto it = m_wrapped.constFind(span);
    if (it == m_wrapped.constEnd())
        return false;
    return std::any_of(it->cbegin(), it->cend(), [&](const Wrapped& w) { return wrappedAt(note, start, end, w); });
}

bool BillNumberMentions::mentionedIn(QByteArrayView note) const
{
    if (note.size() < m_shortest || note.isEmpty() || isEmpty())
        return false;
    if (!m_tokenCounts.empty()) {
        QVarLengthArray<std::pair<qsizetype, qsizetype>, 32> tokens;
        billMentionTokens(note, tokens);
        for (qsizetype i = 0; i < tokens.size(); ++i)
            for (const int k : m_tokenCounts) {
                if (i + k > tokens.size())
                    break;
                // In "paid INV-12 today" a count of 2 from the second token spans "INV-12", inner
                // dash included.
                if (coreAt(note, tokens[i].first, tokens[i + k - 1].second))
                    return true;
            }
    }
    for (const QByteArray& bare : m_bare) {
        // Moves on by one byte, so a rejected occurrence does not hide a later or overlapping one.
        for (qsizetype at = note.indexOf(bare); at >= 0; at = note.indexOf(bare, at + 1))
            if (!billMentionWordBefore(note, at) && !billMentionWordAt(note, at + bare.size()))
                return true;
    }
    return false;
}

} // namespace tv
