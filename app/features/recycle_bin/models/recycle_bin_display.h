#pragma once
// How a deleted item reads on its card: its title without the tags and record ids the deleting
// feature stored in it, and the badge that names its section.
#include <QtGui/QColor>
#include <QtCore/QString>

namespace tv {

// "Cash Book: Rent [Party:customer:<id>:City Traders]" -> "Cash Book: Rent (City Traders)". A
// short leading label up to its colon stays as it is; tags and record ids go; a title left with
// nothing but tags says their category or party, else "Entry".
QString cleanRecycleBinTitle(const QString& title);

// The badge's English text, by section (any case) and kind of record: "SUPPLIER", "STOCK", ...;
// for a section this system does not know, the kind of record in capitals.
QString getBadgeLabel(const QString& section, const QString& entityType);
// One colour per section, and grey for any other.
QColor getBadgeColor(const QString& section);

} // namespace tv
