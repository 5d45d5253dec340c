#pragma once
// The one rule by which a name somebody typed (a business, a party, a report title, a picked
// file) becomes part of a file name: every character that is not a letter or a digit becomes
// "_", so no name can reach another folder, hide an extension or reorder what is shown, and the
// result is safe in any file system, storage path and web address.
#include <QtCore/QString>

namespace tv {

// A-Z, a-z and 0-9 stay; everything else (blanks, dots, separators, "-", punctuation, other
// scripts' letters, marks and control characters) becomes one "_" per character.
QString safeFileNamePart(const QString& name);

// A name kept readable in a file name the user sees and picks again (a saved picture): A-Z,
// a-z, 0-9, "_", "-" and the plain blank stay; every other character (separators, dots, other
// scripts' letters, tabs and line breaks) becomes one "_" per character.
QString readableFileNamePart(const QString& name);

// The safe part, a dot and the safe extension (given without its dot): "Ali_Traders.pdf".
QString safeFileName(const QString& name, const QString& extension);

// A document's name as it is offered for saving or printing: trimmed, a ".pdf" it already
// ends with (any case) kept aside, the rest made safe, ".pdf" after it.
QString safePdfFileName(const QString& name);

} // namespace tv
