/*
 * Builds one partner's card as a snapshot: the constructor reads the model once, lays out heading,
 * figures and optional notes, and keeps only what a recolouring needs. That is the active flag,
 * the avatar and the status pill. Texts are never updated afterwards, so a changed partner needs a
 * new card. Colours live apart from the layout, in restyle(), which runs once at the end of
 * construction and again through the KitTheme callback.
 */
#include "partnership_partner_card.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Fixed for both light and dark themes, unlike the other colours here, which are read from the
// theme at each restyle.
const QColor kPartnerActiveGreen{0x10, 0xB9, 0x81};

// Adds a caption over a bold value as one cell of the row. Each cell gets stretch 1, so the
// figures share the width evenly. The value is wrapped as a left-to-right run, which keeps sign,
// digits and currency in order inside a right-to-left layout. The labels belong to the parent
// passed in, not to the layout.
QLabel* partnerFigure(QBoxLayout* row, const QString& caption, const QString& value, const char* name, QWidget* parent)
{
    auto* cell = new QVBoxLayout;
    cell->setSpacing(2);
    QLabel* top = textLabel(caption, "bodyMedium", parent);
    cell->addWidget(top);
    QLabel* figure = textLabel(bidi_text::leftToRight(value), "bodyLarge", parent);
    figure->setObjectName(QLatin1String(name));
    figure->setWordWrap(false);
    // font() gives a copy, so the bold version has to be set back on the label.
    QFont bold = figure->font();
    bold.setBold(true);
    figure->setFont(bold);
    cell->addWidget(figure);
    row->addLayout(cell, 1);
    return figure;
}

} // namespace

// The active flag is copied because restyle() runs long after the partner reference may be gone.
// The equity share arrives ready made, since it depends on the other partners' balances too.
PartnerCard::PartnerCard(const PartnerModel& partner, double equityShare, const QString& currency, QWidget* parent)
    : QFrame(parent), m_active(partner.isActive())
{
    setObjectName("partnerCard");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    // The name is trimmed before its first character is taken: " ali" gives "A", and a name of
    // spaces only gives "?" instead of a blank disc.
    m_avatar = new QLabel(partner.fullName.trimmed().isEmpty() ? QStringLiteral("?") : partner.fullName.trimmed().left(1).toUpper(), this);
    m_avatar->setObjectName("partnerCardAvatar");
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(42, 42);
    m_avatar->setProperty("tvData", true);
    head->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* name = new ElidedLabel(partner.fullName, "bodyLarge", 1, this);
    name->setObjectName("partnerCardName");
    // Names are typed by people, so text that looks like markup is shown as written and not
    // interpreted.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("tvData", true);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    who->addWidget(name);
    // A phone saved blank is still a phone: the bullet then has nothing after it.
    auto* sub = new ElidedLabel(partner.code + QStringLiteral(" • ") + (partner.phone ? *partner.phone : translate(QStringLiteral("No phone"))),
                                "bodyMedium", 1, this);
    sub->setObjectName("partnerCardCodePhone");
    sub->setTextFormat(Qt::PlainText);
    sub->setProperty("tvData", true);
    who->addWidget(sub);
    // The name column takes all spare width, and the pill after it keeps its own size, so a long
    // name is shortened before it pushes the status out.
    head->addLayout(who, 1);
    // The upper-cased status is the translation key: "active" is looked up as "ACTIVE".
    m_status = new QLabel(translate(partner.status.toUpper()), this);
    m_status->setObjectName("partnerCardStatus");
    head->addWidget(m_status, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* divider = new QFrame(this);
    divider->setObjectName("partnerCardDivider");
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* figures = new StackingRow(this);
    figures->row()->setSpacing(12);
    partnerFigure(figures->row(), translate(QStringLiteral("Current Capital")),
                  partnership_amounts::money(currency, partner.currentCapitalBalance), "partnerCardCapital", figures);
    partnerFigure(figures->row(), translate(QStringLiteral("Equity Share")), partnership_amounts::percent(equityShare), "partnerCardEquity",
                  figures);
    partnerFigure(figures->row(), translate(QStringLiteral("Agreed Profit %")), partnership_amounts::percent(partner.profitSharePercent),
                  "partnerCardAgreed", figures);
    column->addWidget(figures);

    // Present but blank details still make a line, as only a missing value leaves it out.
    if (partner.agreementDetails) {
        QLabel* deed = textLabel(translate(QStringLiteral("Deed: %1")).arg(*partner.agreementDetails), "bodyMedium", this);
        deed->setObjectName("partnerCardDeed");
        deed->setTextFormat(Qt::PlainText);
        QFont italic = deed->font();
        italic.setItalic(true);
        deed->setFont(italic);
        column->addWidget(deed);
    }
    if (partner.paymentDetails) {
        // Both values go into one arg() call, so a "%2" inside the first text is not taken for a
        // place to fill. A method "cash" with details "till 2" is looked up as "CASH" and reads
        // "Payment: CASH (till 2)" when untranslated.
        QLabel* payment = textLabel(translate(QStringLiteral("Payment: %1 (%2)")).arg(translate(partner.paymentMethod.toUpper()), *partner.paymentDetails),
                                    "bodyMedium", this);
        payment->setObjectName("partnerCardPayment");
        payment->setTextFormat(Qt::PlainText);
        column->addWidget(payment);
    }

    // Comes last, because restyle() writes to m_avatar and m_status and both must exist by then.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

void PartnerCard::restyle()
{
    const ThemeColors& colors = KitTheme::colors();
    const QColor tone = m_active ? kPartnerActiveGreen : colors.bodyMedium;
    // The selectors name the card and its divider. A sheet without selectors would pass the border
    // and background on to every child label.
    setStyleSheet(QStringLiteral("#partnerCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "#partnerCardDivider { background: %2; }")
                      .arg(colors.card.name(), colors.fieldBorder.name()));
    // The radius of 21 is half the avatar's fixed 42 pixels, which makes it a circle. Change the
    // two together.
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 21px; font-weight: bold; font-size: 18px;")
                                .arg(KitTheme::rgba(colors.primary, 0.14), colors.primary.name()));
    m_status->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: bold;")
                                .arg(KitTheme::rgba(tone, 0.14), tone.name()));
}

} // namespace tv

#include "moc_partnership_partner_card.cpp"
