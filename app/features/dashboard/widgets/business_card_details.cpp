/*
 * Prepares the business card's data at both ends. It works out the texts a card starts with from
 * the optional business and user, and later turns the edited texts into a caption, a message and a
 * PNG file on disk. The functions keep no state between calls, and failures of the file writing
 * come back as text in the result.
 */
#include "business_card_details.h"

#include "core/platform/home_paths.h"
#include "core/utils/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QStringList>

namespace tv {

namespace {

// Returns the trimmed text, but the fallback exactly as given.
QString firstNonBlank(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

BusinessCardTexts businessCardStartingTexts(const std::optional<Business>& business, const std::optional<SignedInUser>& user)
{
    BusinessCardTexts t;
    t.shopName = firstNonBlank(business ? business->name : QString(), BusinessCardFallbacks::shopName);
    t.ownerName = firstNonBlank(user ? user->fullName : QString(), BusinessCardFallbacks::ownerName);
    t.category = firstNonBlank(business ? business->businessType : QString(), BusinessCardFallbacks::category);
    t.address = business ? business->address.trimmed() : QString();
    // A mobile number of spaces only counts as missing, so the business's phone gets its turn.
    const QString mobile = user ? user->mobileNumber.trimmed() : QString();
    if (!mobile.isEmpty())
        t.phone = mobile;
    else if (business && business->phone)
        t.phone = *business->phone;
    return t;
}

QString businessCardFileName(const QString& shopName)
{
    // The shop name is free text typed by the owner and becomes part of a path, hence the
    // cleaning.
    return QStringLiteral("BusinessCard_") + safeFileNamePart(shopName) + QStringLiteral(".png");
}

QString businessCardCaption(const QString& shopName)
{
    return QStringLiteral("📇 ") + shopName + QStringLiteral(" Business Card");
}

QString businessCardMessage(const BusinessCardTexts& texts)
{
    // With phone and address blank the message has six lines, two of them empty; with both it has
    // eight. "My Shop" gives "🏪 *MY SHOP*".
    QStringList lines{
        QStringLiteral("🏪 *") + texts.shopName.toUpper() + u'*',
        QStringLiteral("📋 ") + texts.category,
        QString(),
        QStringLiteral("👤 *") + texts.ownerName + u'*',
    };
    if (const QString phone = texts.phone.trimmed(); !phone.isEmpty())
        lines << QStringLiteral("📞 ") + phone;
    if (const QString address = texts.address.trimmed(); !address.isEmpty())
        lines << QStringLiteral("📍 ") + address;
    lines << QString() << QStringLiteral("✨ *Talvoro Digital Business Card*");
    return lines.join(u'\n');
}

QString businessCardFolder()
{
    return paths::talvoroHome() + QStringLiteral("/outbox");
}

BusinessCardFile writeBusinessCardFile(const QByteArray& png, const QString& shopName)
{
    if (png.isEmpty())
        return {{}, QStringLiteral("the picture is empty")};
    const QString folder = businessCardFolder();
    // A folder that already exists counts as success.
    if (!QDir().mkpath(folder))
        return {{}, QStringLiteral("the outbox folder could not be made")};
    const QString path = folder + u'/' + businessCardFileName(shopName);
    QSaveFile file(path);
    // The order matters: commit puts the file in place only after a complete write. On an early
    // return the unfinished file is discarded and an older card of that name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return {{}, file.errorString().isEmpty() ? QStringLiteral("the picture could not be written") : file.errorString()};
    return {path, {}};
}

} // namespace tv
