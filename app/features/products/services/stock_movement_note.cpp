/*
 * Reads stored English notes back into a kind and its references, and writes them out again in a
 * given locale. One table of forms serves both ways: each form becomes a pattern to match a stored
 * note, and is also the key under which its translation is looked up. "Sold via Invoice 42" is
 * thus read as the kind sold with the reference 42, and 42 is put into the translated sentence.
 * Text that fits no form passes through untranslated.
 */
#include "stock_movement_note.h"

#include "l10n/translate.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

// The English forms, which are also the keys of their translations. %1 and %2 stand for the
// references.
struct NoteForm {
    StockNoteKind kind;
    const char* english;
};

// Changing a form's wording here stops notes stored with the old wording from being recognised,
// and changes its translation key.
constexpr NoteForm kNoteForms[] = {
    {StockNoteKind::opening, "Opening stock on item creation"},
    {StockNoteKind::bulkUpdate, "Bulk stock / price update"},
    {StockNoteKind::editorCount, "Stock set in the item editor"},
    {StockNoteKind::adjusted, "Stock adjusted"},
    {StockNoteKind::sold, "Sold via Invoice %1"},
    {StockNoteKind::returned, "Return from Bill %1"},
    {StockNoteKind::exchanged, "Exchange on Bill %1"},
    {StockNoteKind::billDeleted, "Deleted Invoice %1"},
    {StockNoteKind::billRestored, "Restored Invoice %1"},
    {StockNoteKind::entryDeleted, "Deleted Entry"},
    {StockNoteKind::entryRestored, "Restored Entry"},
    {StockNoteKind::voucher, "Voucher: %1 (%2)"},
    {StockNoteKind::voucherReversal, "Reversal of voucher %1"},
    {StockNoteKind::partyOpening, "Opening Balance \u2014 %1"},
    {StockNoteKind::cashIn, "Cash In \u2014 %1"},
    {StockNoteKind::cashOut, "Cash Out \u2014 %1"},
};

// The form as a whole-text pattern: its words literal, each reference a group. The first
// reference takes as little as it can, so a product name in brackets stays whole.
QRegularExpression patternOf(const QString& english)
{
    QString pattern;
    qsizetype from = 0;
    // A marker is two characters, so the loop needs one more after the percent sign and continues
    // two further on.
    for (qsizetype at = english.indexOf(u'%'); at >= 0 && at + 1 < english.size(); at = english.indexOf(u'%', from)) {
        pattern += QRegularExpression::escape(english.mid(from, at - from));
        // "Voucher: 12 (Rice (5kg))" gives 12 and "Rice (5kg)": the first group stops at the first
        // opening bracket, the second runs to the last closing one. The first may not be empty,
        // the second may.
        pattern += english[at + 1] == u'1' ? QStringLiteral("(.+?)") : QStringLiteral("(.*)");
        from = at + 2;
    }
    pattern += QRegularExpression::escape(english.mid(from));
    // Anchored at both ends, so a typed sentence that merely contains a form is not taken for one.
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

const QList<std::pair<StockNoteKind, QRegularExpression>>& patterns()
{
    // Built on the first call and kept, so the patterns are not compiled again for each note. They
    // stay in the table's order, and the first match wins.
    static const QList<std::pair<StockNoteKind, QRegularExpression>> all = [] {
        QList<std::pair<StockNoteKind, QRegularExpression>> out;
        for (const NoteForm& form : kNoteForms)
            out.append({form.kind, patternOf(QString::fromUtf8(form.english))});
        return out;
    }();
    return all;
}

QString englishOf(StockNoteKind kind)
{
    for (const NoteForm& form : kNoteForms)
        if (form.kind == kind)
            return QString::fromUtf8(form.english);
    // Reached for a kind without a form in the table, such as typed; the bare marker would give
    // just the reference.
    return QStringLiteral("%1");
}

} // namespace

std::optional<StockNote> stockNoteOf(const StockMovement& movement)
{
    const QString stored = movement.notes.value_or(QString()).trimmed();
    if (stored.isEmpty()) {
        // Written without words: the kind is the movement's own.
        if (movement.referenceType == StockReference::opening)
            return StockNote{StockNoteKind::opening, {}};
        if (movement.referenceType == StockReference::bulkUpdate)
            return StockNote{StockNoteKind::bulkUpdate, {}};
        return std::nullopt;
    }
    for (const auto& [kind, pattern] : patterns()) {
        const QRegularExpressionMatch match = pattern.match(stored);
        // The first captured text is the whole match, so it is dropped; a form without markers
        // leaves an empty list.
        if (match.hasMatch())
            return StockNote{kind, match.capturedTexts().mid(1)};
    }
    // The note is kept as stored, with its outer blanks; trimming served only the matching.
    return StockNote{StockNoteKind::typed, {*movement.notes}};
}

std::optional<QString> stockNoteText(const StockMovement& movement, const AppLocale& locale)
{
    const std::optional<StockNote> note = stockNoteOf(movement);
    if (!note)
        return std::nullopt;
    // Returned before any translation or filling in, so a typed "%1" stays as it is.
    if (note->kind == StockNoteKind::typed)
        return note->references.value(0);
    const QString words = translate(locale, englishOf(note->kind));
    const QStringList& refs = note->references;
    // In one go, so a reference holding "%2" stays as it is.
    return refs.size() >= 2 ? words.arg(refs[0], refs[1]) : refs.isEmpty() ? words : words.arg(refs[0]);
}

} // namespace tv
