#pragma once
// What the referral banner, row and sheets share: the code as shown, whole-rupee figures, the
// link and message a user shares, and putting the code on the clipboard.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

class Money;

namespace more {
struct ReferralState;
}

// The account's code, or "..." while it is not loaded.
QString shownReferralCode(const more::ReferralState& state);
// "Rs 100": the whole part, the paisas dropped.
QString wholeRupeesText(Money amount);
// The landing address of a shared link followed by "/ref/" and the code; empty when the build
// names no landing address, so no made-up address is shared.
QString referralLink(const QString& code);
// The More screen's seven-line message: the code twice where it stands, the link last.
QString referralShareMessage(const QString& code);
// The settings sheet's one-line message.
QString referralShareLine(const QString& code);
void copyReferralCode(const QString& code);
// Hands the text to the share sheet; a failure is said in a snack bar over context.
QCoro::Task<> shareReferralText(QWidget* context, QString text);

} // namespace tv
