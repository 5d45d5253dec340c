#pragma once
// What the business card starts from and what it hands on: the five texts worked out from the
// active business and the signed-in user, the picture's file, and the WhatsApp message.
#include "core/providers/signed_in_user_notifier.h"
#include "core/widgets/business_card/business_card_canvas.h"
#include "features/business/models/business.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace tv {

// The texts a card shows when neither the business nor the user gives one: plain words that
// tell the owner what to type. A phone or an address is never made up: without one the card
// leaves it out and the sheet asks for it.
struct BusinessCardFallbacks {
    static inline const QString shopName = QStringLiteral("My Shop");
    static inline const QString ownerName = QStringLiteral("Owner");
    static inline const QString category = QStringLiteral("Electronics Distributor");
};

// Each text trimmed, the first choice that is not blank, else the fallback; the address empty
// without one. The phone is the user's mobile number, else the business's phone exactly as
// stored, else empty.
BusinessCardTexts businessCardStartingTexts(const std::optional<Business>& business, const std::optional<SignedInUser>& user);

// "BusinessCard_<shop name>.png", the name made safe by the one file-name rule.
QString businessCardFileName(const QString& shopName);
// The caption that goes with the downloaded picture.
QString businessCardCaption(const QString& shopName);
// The lines of the WhatsApp message ("*" marks bold); a blank phone or address has no line.
QString businessCardMessage(const BusinessCardTexts& texts);

struct BusinessCardFile {
    QString path{};  // when written
    QString error{}; // what failed
    bool written() const { return error.isEmpty(); }
};
// Writes the picture to the app's outbox folder under the card's file name, replacing a file of
// that name; the file appears only once every byte is on disk.
BusinessCardFile writeBusinessCardFile(const QByteArray& png, const QString& shopName);
// The folder the pictures go to.
QString businessCardFolder();

} // namespace tv
