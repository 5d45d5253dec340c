/*
 * Supplies the texts and colours of the QR payment card without keeping state. The field starts
 * from qrOpeningInput and changes with the tab through qrInputForWallet; qrContentForTyped turns
 * it into the content, and qrEncodedText makes sure the encoder gets something.
 */
#include "qr_payment_content.h"

#include "core/utils/file_names.h"

namespace tv {

QString qrWalletName(QrWallet wallet)
{
    // There is no default label, so a compiler can warn when a new wallet is left out; custom
    // breaks out to the return below.
    switch (wallet) {
    case QrWallet::jazzCash: return QStringLiteral("JazzCash");
    case QrWallet::easypaisa: return QStringLiteral("Easypaisa");
    case QrWallet::bank: return QStringLiteral("Bank");
    case QrWallet::custom: break;
    }
    return QStringLiteral("Custom");
}

QColor qrWalletAccent(QrWallet wallet)
{
    switch (wallet) {
    case QrWallet::jazzCash: return QColor::fromRgba(0xFFFF6B00);
    case QrWallet::easypaisa: return QColor::fromRgba(0xFF00C853);
    case QrWallet::bank: return QColor::fromRgba(0xFF1E3A8A);
    case QrWallet::custom: break;
    }
    return QColor::fromRgba(0xFF5F5AF6);
}

QString QrCardOwner::labelFor(const std::optional<QString>& businessName)
{
    return businessName ? *businessName : QStringLiteral("Talvoro Merchant");
}

QString qrOpeningInput(const QrCardOwner& owner)
{
    return owner.businessPhone.isEmpty() ? owner.paymentPageUrl : owner.businessPhone;
}

QString qrInputForWallet(QrWallet wallet, const QrCardOwner& owner, const QString& current)
{
    // Only emptiness is tested, so the phone must arrive trimmed: one made of blanks would count
    // as a phone.
    const bool hasPhone = !owner.businessPhone.isEmpty();
    switch (wallet) {
    case QrWallet::jazzCash:
    case QrWallet::easypaisa: return hasPhone ? owner.businessPhone : QString();
    case QrWallet::bank: return hasPhone ? QStringLiteral("Bank Account: ") + owner.businessPhone : QString();
    case QrWallet::custom: break;
    }
    return current;
}

QString qrContentForTyped(const QString& typed, const QrCardOwner& owner)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? owner.merchantLabel : trimmed;
}

QString qrEncodedText(const QString& content)
{
    // The content can still be empty after qrContentForTyped, when both the typed text and the
    // merchant's label are.
    return content.isEmpty() ? QStringLiteral("Talvoro") : content;
}

QString qrDownloadFileName(const QString& merchantLabel)
{
    return QStringLiteral("QR_Code_") + readableFileNamePart(merchantLabel) + QStringLiteral(".png");
}

QString qrShareFileName(qint64 msSinceEpoch)
{
    return QStringLiteral("qr_code_") + QString::number(msSinceEpoch) + QStringLiteral(".png");
}

QString qrShareMessage(const QString& merchantLabel, const QString& content)
{
    return QStringLiteral("Scan this QR Code for ") + merchantLabel + QStringLiteral("\nPayload: ") + content +
           QStringLiteral("\nGenerated via Talvoro App");
}

} // namespace tv
