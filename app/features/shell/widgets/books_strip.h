#pragma once
// The strip of the five books (cash, stock, bills, staff, expenses) under a book's page on a
// phone: an icon over a small bold label each, the page's own button in the accent colour.
#include "core/widgets/icons.h"

#include <QtCore/QString>

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace tv {

struct BooksStripEntry {
    const char* label;
    IconKind icon;
    const char* route; // none: the page the strip stands on
};

// Adds one button per entry to the row; each is named namePrefix + its label and pushes its route.
void addBooksStripButtons(QHBoxLayout* row, QWidget* parent, const QString& namePrefix, std::initializer_list<BooksStripEntry> entries);

} // namespace tv
