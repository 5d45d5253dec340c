#pragma once
// What the ledger's and the cash book's entry detail pages do alike: share a summary through the
// messaging applications and open the linked party's ledger.
#include "core/ledger/linked_party_info.h"

#include <QtCore/QUrl>

#include <optional>

class QWidget;

namespace tv {

// Opens the link; when the system has no application for it, says "Could not launch SMS" on the
// page. A failing platform stays quiet.
void shareBySms(QWidget* page, QUrl link);
// Opens the link; "Could not launch WhatsApp" without an application for it, "Error: " and the
// failure's text when the platform fails.
void shareByWhatsApp(QWidget* page, QUrl link);
// "/customer-detail", "/supplier-detail" or "/bank-detail" by the party's type; none for any other
// type (the cash book included) or a party without id.
std::optional<QString> linkedLedgerRoute(const LinkedPartyInfo& party);

} // namespace tv
