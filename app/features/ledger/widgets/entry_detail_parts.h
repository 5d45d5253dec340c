#pragma once
// The pieces the ledger's and the cash book's entry detail pages are both built from: their
// labels and dividers, the linked party's rows and the share bar under the scrolling part. Object
// names start with the page's prefix ("detail", "cashDetail").
#include "core/ledger/linked_party_info.h"

#include <QtGui/QColor>
#include <QtCore/QString>

#include <functional>

class QFrame;
class QLabel;
class QWidget;

namespace tv {

class KitButton;

namespace entry_detail_parts {

QLabel* label(const QString& text, const QColor& colour, int px, int weight, QWidget* parent, const QString& name = {});
QFrame* divider(const QColor& colour, QWidget* parent);

// The party's type label with a "Ledger ›" link in the accent colour, above the party's badge;
// the link and the badge both run open. Names: prefix + "LinkedType", "LinkedLedger", "LinkedBadge".
QWidget* linkedPartyRows(const LinkedPartyInfo& party, const QColor& accent, const QColor& muted, bool dark, const QString& prefix,
                         std::function<void()> open, QWidget* parent);

// "WHATSAPP" and "SMS", of equal width up to 304 px each, in a bar that stays under the scrolling
// part. Names: prefix + "ShareBar", "WhatsApp", "Sms".
struct ShareBar {
    QWidget* bar = nullptr;
    KitButton* whatsApp = nullptr;
    KitButton* sms = nullptr;
};
ShareBar shareBar(const QString& prefix, QWidget* parent);

// Back one page with the result, or to the home when there is none to go back to.
void leave(const QVariant& result = {});

} // namespace entry_detail_parts
} // namespace tv
