#include "studio_sample_receipt.h"

#include "core/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/talvoro_logo.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/pos/services/cashier_allocation.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "l10n/translate.h"

#include <QtCore/QJsonDocument>

#include <algorithm>

namespace tv {

namespace {

// The share (parts per 100,000) of an amount, to the nearest whole rupee, halves up: worked on
// the paisas at once, so a share of exactly half a rupee is not first rounded to the paisa and
// then a second time.
Money wholeRupeesOfShare(Money amount, qint64 partsPerLakh)
{
    const qint64 scaled = amount.paisas() * partsPerLakh; // in 1/100,000 of a paisa
    constexpr qint64 perRupee = 100 * 100000;
    const qint64 rupees = scaled >= 0 ? (scaled + perRupee / 2) / perRupee : -((-scaled + perRupee / 2 - 1) / perRupee);
    return Money::fromRupees(rupees);
}

// Up to the next hundred, as a customer hands over notes.
Money upToHundred(Money amount)
{
    const qint64 p = std::max<qint64>(0, amount.paisas());
    const qint64 hundreds = (p + 10000 - 1) / 10000;
    return Money::fromPaisas(hundreds * 10000);
}

Money maxZero(Money amount)
{
    return amount.paisas() < 0 ? Money() : amount;
}

} // namespace

StudioSampleShop StudioSampleShop::current()
{
    StudioSampleShop shop;
    shop.business = businessProvider().state().activeBusiness();
    if (const auto& user = authProvider().state().currentUser)
        shop.userAddress = user->address;
    shop.allocation = activeAllocation(AppContext::current());
    shop.now = Clock::instance().now();
    shop.language = shownLocale();
    return shop;
}

ReceiptDocumentData buildStudioSampleReceipt(const PrinterStudioSettingsModel& profile, const StudioSampleShop& shop,
                                             std::optional<QByteArray> logo)
{
    ReceiptDocumentData d;
    d.locale = shop.language;
    const QList<PrinterSampleProduct> items = profile.activeSampleItems();
    d.shopId = shop.business ? shop.business->id : QString();
    d.billNo = QStringLiteral("INV-TEST-%1").arg(items.size());
    d.date = shop.now;

    const QString name = shop.business ? shop.business->name.trimmed() : QString();
    d.storeName = name.isEmpty() ? kSampleStoreName : name;
    const QString businessAddress = shop.business ? shop.business->address.trimmed() : QString();
    if (!businessAddress.isEmpty())
        d.storeAddress = businessAddress;
    else
        d.storeAddress = shop.userAddress ? shop.userAddress->trimmed() : kSampleStoreAddress;
    const QString phone = shop.business ? shop.business->phone.value_or(QString()).trimmed() : QString();
    d.storePhone = phone.isEmpty() ? kSampleStorePhone : phone;
    d.logoBytes = std::move(logo);
    d.appLogoBytes = talvoroLogoPng();
    d.partyName = kSamplePartyName;
    d.partyPhone = kSamplePartyPhone;
    d.cashierName = shop.allocation ? shop.allocation->cashierName : kSampleCashierName;
    d.cashierSlot = shop.allocation ? shop.allocation->slotDisplay() : kSampleCashierSlot;

    Money subtotal;
    for (const PrinterSampleProduct& item : items) {
        d.items.append(ReceiptLineItem{item.name, item.qty, item.rate});
        subtotal += item.amount();
    }
    d.subtotal = subtotal;
    d.discount = wholeRupeesOfShare(subtotal, 2000); // 2 %
    d.discountLabel = QStringLiteral("Discount (2%):");
    d.tax = wholeRupeesOfShare(subtotal, 1500); // 1.5 %
    d.netTotal = maxZero(subtotal - d.discount + d.tax);
    d.receivedAmount = upToHundred(d.netTotal);
    d.changeAmount = maxZero(d.receivedAmount - d.netTotal);
    d.paymentMethod = QStringLiteral("Cash");
    d.invoiceMode = QStringLiteral("normal");
    d.headerNote = profile.headerNote;
    d.footerNote = profile.footerNote;
    return d;
}

QString studioPreviewKey(const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample)
{
    Money sum;
    for (const ReceiptLineItem& line : sample.items)
        sum += line.amount();
    const QStringList parts{QString::fromUtf8(QJsonDocument(profile.toJson()).toJson(QJsonDocument::Compact)), sample.shopId,
                            sample.storeName, QString::number(sample.logoBytes ? sample.logoBytes->size() : 0),
                            QString::number(sample.items.size()), QString::number(sum.toDouble(), 'f', 2)};
    return parts.join(u'|');
}

} // namespace tv
