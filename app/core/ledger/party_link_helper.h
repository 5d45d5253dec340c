#pragma once
// Party tags inside the notes of cash-book, ledger and expense entries: written, stripped, read,
// and the notes cleaned down to what the user typed. Pure text operations; none throws.
#include "linked_party_info.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

class PartyLinkHelper {
public:
    struct Tag {
        QString type{};
        QString id{};
        QString name{};
    };
    // The notes without any tag, then one party tag at the end. The name is escaped ("[", "]"
    // and "%" as %5B, %5D, %25), the type cut to letters, digits and "_", the id to the
    // characters an id has, so no typed text can end the tag early or add a second one; a tag
    // opening left in the user's own text is defused the same way.
    static QString buildNotesWithPartyTag(const std::optional<QString>& notes, const Tag& tag);
    // Without party, category, type and cash-in/out tags, trimmed.
    static QString stripPartyTag(const std::optional<QString>& notes);
    // The first party tag, or none (also when its name is blank).
    static std::optional<LinkedPartyInfo> parsePartyFromNotes(const std::optional<QString>& notes);
    // Only what the user typed: tags and generated phrases removed.
    static QString cleanUserNotes(const std::optional<QString>& notes);

    static QString escapeName(const QString& name);
    static QString unescapeName(const QString& name);
};

class CategoryHelper {
public:
    // Every category tag replaced by one for the trimmed category; none for a blank category.
    static QString buildNotesWithCategoryTag(const QString& notes, const QString& category);
    static QString stripCategoryTag(const QString& notes);
    static std::optional<QString> parseCategory(const std::optional<QString>& notes);
};

} // namespace tv
