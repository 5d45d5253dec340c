#pragma once
// What the QR payment card says: the wallet tabs with their colours, the text each tab starts
// from, the name the card is saved under and the message it is shared with.
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <optional>

namespace tv {

enum class QrWallet { jazzCash, easypaisa, bank, custom };

inline constexpr std::array<QrWallet, 4> kQrWallets{QrWallet::jazzCash, QrWallet::easypaisa, QrWallet::bank, QrWallet::custom};

// "JazzCash", "Easypaisa", "Bank", "Custom": the wallets' own names, the same in every language.
QString qrWalletName(QrWallet wallet);
// The colour the sheet takes on while the wallet's tab is chosen.
QColor qrWalletAccent(QrWallet wallet);

// The card's owner and the texts offered when the business has none of its own.
struct QrCardOwner {
    QString merchantLabel;   // the active business's name, "Talvoro Merchant" without one
    QString businessPhone;   // trimmed; empty when the business has no phone
    QString paymentPageUrl;  // offered when there is no phone

    // The name the card shows for the business, or the stand-in without one.
    static QString labelFor(const std::optional<QString>& businessName);
};

// The field's text when the sheet opens: the phone, else the payment page.
QString qrOpeningInput(const QrCardOwner& owner);
// The field's text after a tap on the wallet's tab; the custom tab keeps what is typed. A wallet
// or bank tab of a business without a phone has nothing true to offer: an empty text.
QString qrInputForWallet(QrWallet wallet, const QrCardOwner& owner, const QString& current);
// What the code holds for a typed text: the text trimmed, the merchant's name when it is blank.
QString qrContentForTyped(const QString& typed, const QrCardOwner& owner);
// What the encoder is given: the content, "Talvoro" for an empty one.
QString qrEncodedText(const QString& content);

// "QR_Code_<label>.png", the label readable in a file name; the same business saves over its
// older card.
QString qrDownloadFileName(const QString& merchantLabel);
// "qr_code_<ms since the epoch>.png": every share a file of its own.
QString qrShareFileName(qint64 msSinceEpoch);
// The message that goes with a shared card.
QString qrShareMessage(const QString& merchantLabel, const QString& content);

} // namespace tv
