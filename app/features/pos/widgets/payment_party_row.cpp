/*
 * Builds the clickable party row and the small icon button of the payment screen, along with the
 * texts the row shows. The row is a push button with labels laid out inside it, and the helpers
 * for letter, phone and balance prepare their contents. Colours, currency symbol and the chosen
 * state are read once while building, so a row shows a later change only when it is built anew.
 */
#include "payment_party_row.h"

#include "counter_amounts.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QColor kPartyRowGreen{0x16, 0xA3, 0x4A};
const QColor kPartyRowRed{0xDC, 0x26, 0x26};
// The avatar's style sheet uses a radius of 18, half of this, to draw a circle; change the two
// together.
constexpr int kPartyRowAvatar = 36;
constexpr int kPartyIconButton = 40;

} // namespace

// "  ali store" is trimmed first and gives "A"; a name of blanks only gives the fallback.
QString paymentPartyLetter(const QString& name, const QString& fallback)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed.left(1).toUpper();
}

QToolButton* paymentIconButton(IconKind icon, const QString& tooltip, const char* name, QWidget* parent)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(icon, colours.primary, 22));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tooltip);
    // The button has no text, so a screen reader would otherwise have nothing to read out.
    b->setAccessibleName(tooltip);
    b->setFixedSize(kPartyIconButton, kPartyIconButton);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; background: transparent; }"
                                    "QToolButton:hover, QToolButton:focus { background: %2; }")
                         .arg(KitTheme::rgba(colours.primary, 0.45), KitTheme::rgba(colours.primary, 0.10)));
    return b;
}

// U+2066 and U+2069 are Unicode's left-to-right isolate and its end mark; they fix the number's
// direction without affecting the text around it. An empty number stays empty, so callers can
// still test for it.
QString paymentPartyPhoneText(const QString& phone)
{
    return phone.isEmpty() ? phone : QChar(0x2066) + phone + QChar(0x2069);
}

QString paymentPartyBalance(Money balance)
{
    return currencyProvider().state().symbol() + u' ' + counter_amounts::exactAmount(balance);
}

// The parent owns the tile, and the tile owns its labels. Connecting the click is left to the
// caller.
QPushButton* paymentPartyRow(const PaymentPartyRow& row, QWidget* parent)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* tile = new QPushButton(parent);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFlat(true);
    tile->setAutoDefault(false);
    // A click toggles the checked state by itself, but tint and check mark follow row.chosen as it
    // was at building time. The caller has to rebuild the row to show a new choice.
    tile->setCheckable(true);
    tile->setChecked(row.chosen);
    tile->setMinimumHeight(54);
    tile->setAccessibleName(row.name);
    // A chosen row keeps its tint and deepens it under the pointer, from 0.14 to 0.20; another
    // goes from transparent to 0.08.
    tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 10px; background: %1; }"
                                       "QPushButton:hover, QPushButton:focus { background: %2; }")
                            .arg(row.chosen ? KitTheme::rgba(colours.primary, 0.14) : QStringLiteral("transparent"),
                                 KitTheme::rgba(colours.primary, row.chosen ? 0.20 : 0.08)));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(10);
    auto* avatar = new QLabel(paymentPartyLetter(row.name, row.fallbackLetter), tile);
    avatar->setObjectName("partyRowAvatar");
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(kPartyRowAvatar, kPartyRowAvatar);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 18px; font-weight: bold; }")
                              .arg(KitTheme::rgba(colours.primary, 0.15), colours.primary.name()));
    line->addWidget(avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new ElidedLabel(row.name, "bodyLarge", 1, tile);
    name->setObjectName("partyRowName");
    texts->addWidget(name);
    // Only a real number gets the direction marks; the "No phone" text follows the direction of
    // its language.
    auto* phone = new ElidedLabel(row.phone.isEmpty() ? translate(QStringLiteral("No phone")) : paymentPartyPhoneText(row.phone), "bodyMedium", 1, tile);
    phone->setObjectName("partyRowPhone");
    texts->addWidget(phone);
    // The stretch gives the texts all spare width, which pushes the balance to the far end.
    line->addLayout(texts, 1);

    auto* money = new QVBoxLayout;
    money->setSpacing(0);
    auto* balance = textLabel(paymentPartyBalance(row.balance), "bodyLarge", tile, Qt::AlignRight | Qt::AlignVCenter);
    balance->setObjectName("partyRowBalance");
    balance->setWordWrap(false);
    // A balance of exactly 0 takes the theme's text colour.
    const QColor tone = row.balance.isPositive() ? kPartyRowGreen : row.balance.isNegative() ? kPartyRowRed : colours.bodyMedium;
    balance->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(tone.name()));
    money->addWidget(balance);
    if (row.balanceCaption) {
        auto* caption = textLabel(translate(QStringLiteral("Balance")), "bodyMedium", tile, Qt::AlignRight | Qt::AlignVCenter);
        caption->setObjectName("partyRowCaption");
        caption->setWordWrap(false);
        money->addWidget(caption);
    }
    line->addLayout(money);
    if (row.chosen) {
        auto* check = new QLabel(QStringLiteral("\u2713"), tile);
        check->setObjectName("partyRowCheck");
        check->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colours.primary.name()));
        line->addWidget(check);
    }
    // Clicks on a label must reach the button beneath it. This has to stay after the last label is
    // created, since one added later would not be found here.
    for (QLabel* label : tile->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tile;
}

} // namespace tv
