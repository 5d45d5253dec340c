/*
 * Builds one plan's card once and then refills it for each plan it is given. The constructor makes
 * and wires the widgets without any plan data; bind() stores the plan in m_plan and writes the
 * texts, the visibility and the amounts. Colours come in two layers: restyle() sets those that do
 * not depend on the plan and ends in restyleLook(), which reads m_plan for the rest. bind() calls
 * restyleLook() only when its colour key, m_look, changes. Clicks emit m_plan as it stands at that
 * moment, so a reused card reports the plan it was bound to last.
 */
#include "installment_card.h"

#include "core/utils/amount_text.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/installments/widgets/installment_card_colours.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {


// One colour serves twice: at 14% strength as the fill and in full as the text.
QString cardChipStyle(const QColor& colour)
{
    return QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: bold;")
        .arg(KitTheme::rgba(colour, 0.14), colour.name());
}

// Only the calendar day is shown; the time of day in the date is dropped.
QString cardDay(const QDateTime& date)
{
    // Not isolated: an Urdu date reads day, month and year from the right like its sentence.
    return shownDate(localeProvider().state(), date.date(), QStringLiteral("dd MMM yyyy"));
}

// The button has no text, so the tip also becomes its accessible name for screen readers. The
// parent owns the button.
QToolButton* cardIconButton(IconKind icon, const QColor& colour, int size, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(icon, colour, size));
    b->setIconSize(QSize(size, size));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Made empty, with room for one line; bind() fills it in.
ElidedLabel* cardDataLabel(const char* name, const char* look, QWidget* parent)
{
    auto* l = new ElidedLabel(QString(), look, 1, parent);
    l->setObjectName(QLatin1String(name));
    // Without this Qt guesses the format, and a name typed with markup such as "<b>" could lose
    // those characters.
    l->setTextFormat(Qt::PlainText);
    // The shop's own words: shown as typed in every language.
    l->setProperty("tvData", true);
    return l;
}

// The status chip: the first rule that holds.
std::pair<QString, QColor> cardStatus(const InstallmentModel& plan)
{
    // Tested first, so a completed plan reads COMPLETED whatever isOverdue() returns.
    if (plan.status == InstallmentModel::kCompleted)
        return {translate(QStringLiteral("COMPLETED")), installment_colours::green};
    // Five days late reads "OVERDUE (5D)" in English. The order matters: this comes before the
    // cancelled test, so the late chip wins where both hold.
    if (plan.isOverdue())
        return {translate(QStringLiteral("OVERDUE (%1D)")).arg(plan.daysOverdue()), installment_colours::red};
    if (plan.status == InstallmentModel::kCancelled)
        return {translate(QStringLiteral("CANCELLED")), installment_colours::red};
    // The fallback for every status not matched above, not a test for kActive.
    return {translate(QStringLiteral("ACTIVE")), installment_colours::blue};
}

} // namespace

// "Ali Raza Khan" gives "AR" and "ali" gives "A". Blanks at the ends are trimmed first; a double
// blank inside makes an empty second piece, which adds no letter, so "Ali  Khan" gives "A".
QString InstallmentCard::initials(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("IK");
    const QStringList pieces = name->trimmed().split(u' ');
    QString letters;
    for (int i = 0; i < std::min<int>(2, int(pieces.size())); ++i)
        if (!pieces[i].isEmpty())
            letters += pieces[i].left(1);
    return letters.toUpper();
}

// Every child is created here and kept for the card's life; bind() only changes texts, visibility
// and colours. Widgets are owned through their Qt parents, so the raw member pointers need no
// deletion.
InstallmentCard::InstallmentCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("installmentCard");
    // Asks Qt to paint the background from the style sheet that restyle() sets.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    // Who: avatar, name with the status and the menu; below them the phone with its chat icon
    // and the paid count, across the whole width beside the avatar.
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName("installmentCardAvatar");
    m_avatar->setAlignment(Qt::AlignCenter);
    // The 21px corner radius in restyle() is half of this side, which makes the avatar a circle;
    // change the two together.
    m_avatar->setFixedSize(42, 42);
    m_avatar->setProperty("tvData", true);
    head->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    m_name = cardDataLabel("installmentCardName", "bodyLarge", this);
    // Works on a copy of the label's font, so the size and family of its look stay and only the
    // weight changes.
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // The stretch hands the row's spare width to the name; the status chip and menu button have
    // none.
    top->addWidget(m_name, 1);
    m_status = new QLabel(this);
    m_status->setObjectName("installmentCardStatus");
    top->addWidget(m_status, 0, Qt::AlignVCenter);
    m_menuButton = cardIconButton(IconKind::more, KitTheme::colors().bodyMedium, 20, translate(QStringLiteral("Plan menu")), "installmentCardMenu", this);
    // A press opens the menu at once; the button has no action of its own.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow Qt draws on a tool button that has a menu.
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // Parented to the button because setMenu() does not take ownership.
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName("installmentCardMenuList");
    m_statement = m_menu->addAction(translate(QStringLiteral("Share Statement")));
    m_complete = m_menu->addAction(translate(QStringLiteral("Mark Completed")));
    m_delete = m_menu->addAction(makeIcon(IconKind::bin, installment_colours::red, 18), translate(QStringLiteral("Delete Plan")));
    m_menuButton->setMenu(m_menu);
    top->addWidget(m_menuButton, 0, Qt::AlignVCenter);
    who->addLayout(top);
    auto* sub = new QHBoxLayout;
    sub->setSpacing(4);
    m_phone = new QLabel(this);
    m_phone->setObjectName("installmentCardPhone");
    m_phone->setTextFormat(Qt::PlainText);
    m_phone->setProperty("tvData", true);
    sub->addWidget(m_phone);
    m_chat = cardIconButton(IconKind::message, installment_colours::green, 16, translate(QStringLiteral("Open WhatsApp chat")), "installmentCardChat", this);
    sub->addWidget(m_chat);
    m_paidChip = new QLabel(this);
    m_paidChip->setObjectName("installmentCardPaidCount");
    sub->addWidget(m_paidChip);
    // Takes the spare width, so the paid count moves up to the start of the row when the phone and
    // chat icon are hidden.
    sub->addStretch(1);
    who->addLayout(sub);
    head->addLayout(who, 1);
    column->addLayout(head);

    // What was bought and on which terms, in one line.
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    m_item = new QLabel(this);
    m_item->setObjectName("installmentCardItem");
    m_item->setTextFormat(Qt::PlainText);
    m_item->setProperty("tvData", true);
    chips->addWidget(m_item);
    m_terms = new QLabel(this);
    m_terms->setObjectName("installmentCardTerms");
    chips->addWidget(m_terms);
    m_guarantor = new QLabel(this);
    m_guarantor->setObjectName("installmentCardGuarantor");
    m_guarantor->setTextFormat(Qt::PlainText);
    chips->addWidget(m_guarantor);
    chips->addStretch(1);
    column->addLayout(chips);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName("installmentCardProgress");
    // A thousand steps let the bar move by a tenth of a percent; bind() scales the paid fraction
    // to match.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    column->addWidget(m_progress);
    auto* progressRow = new QHBoxLayout;
    m_percent = textLabel(QString(), "bodyMedium", this);
    m_percent->setObjectName("installmentCardPercent");
    m_percent->setWordWrap(false);
    progressRow->addWidget(m_percent);
    progressRow->addStretch(1);
    m_left = textLabel(QString(), "bodyMedium", this);
    m_left->setObjectName("installmentCardLeft");
    m_left->setWordWrap(false);
    progressRow->addWidget(m_left);
    column->addLayout(progressRow);

    // The four amounts, two by two so a phone's width holds them in full.
    auto* box = new QFrame(this);
    box->setObjectName("installmentCardAmounts");
    box->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // The order is shared: bind() fills m_values in the same order, restyle() colours the first
    // three, and restyleLook() and remainingValue() take index 3 as the remaining amount.
    const QString captions[4] = {translate(QStringLiteral("Total Plan")), translate(QStringLiteral("Advance")),
                                 translate(QStringLiteral("Per Installment")), translate(QStringLiteral("Remaining"))};
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(1);
        m_captions[i] = textLabel(captions[i], "bodyMedium", box);
        m_captions[i]->setWordWrap(false);
        m_captions[i]->setObjectName(QStringLiteral("installmentCardCaption%1").arg(i));
        cell->addWidget(m_captions[i]);
        m_values[i] = new ElidedLabel(QString(), "bodyMedium", 1, box);
        m_values[i]->setObjectName(QStringLiteral("installmentCardValue%1").arg(i));
        QFont strongValue = m_values[i]->font();
        strongValue.setBold(true);
        m_values[i]->setFont(strongValue);
        cell->addWidget(m_values[i]);
        // Fills row by row: index 1 lands in row 0, column 1, and index 2 in row 1, column 0.
        grid->addLayout(cell, i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addWidget(box);

    // The due banner keeps its room on plans without one, so every card has one height; two
    // lines, so a phone's width takes the longer banners in full.
    m_bannerBox = new QFrame(this);
    m_bannerBox->setObjectName("installmentCardBannerBox");
    m_bannerBox->setAttribute(Qt::WA_StyledBackground);
    auto* bannerRow = new QHBoxLayout(m_bannerBox);
    bannerRow->setContentsMargins(10, 6, 10, 6);
    m_banner = new ElidedLabel(QString(), "bodyMedium", 2, m_bannerBox);
    m_banner->setObjectName("installmentCardBanner");
    QFont strong = m_banner->font();
    strong.setBold(true);
    m_banner->setFont(strong);
    bannerRow->addWidget(m_banner);
    // Two lines in the bold font the banner is drawn in, plus the 6px margins above and below and
    // 2px to spare: a line spacing of 17 gives 48.
    m_bannerBox->setFixedHeight(2 * QFontMetrics(strong).lineSpacing() + 14);
    QSizePolicy kept = m_bannerBox->sizePolicy();
    // A hidden widget normally gives up its place in the layout; this keeps the banner's room when
    // bind() hides it.
    kept.setRetainSizeWhenHidden(true);
    m_bannerBox->setSizePolicy(kept);
    column->addWidget(m_bannerBox);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_pay = new KitButton(QString(), ButtonKind::filled, IconKind::payments, this);
    m_pay->setObjectName("installmentCardPay");
    m_pay->setCaptionAsWritten(true);
    QSizePolicy payKept = m_pay->sizePolicy();
    // bind() hides this button on plans that are not active; keeping its room leaves Schedule and
    // the reminder icon where they are.
    payKept.setRetainSizeWhenHidden(true);
    payKept.setHorizontalPolicy(QSizePolicy::Expanding);
    m_pay->setSizePolicy(payKept);
    actions->addWidget(m_pay, 1);
    m_schedule = new KitButton(translate(QStringLiteral("Schedule")), ButtonKind::outlined, IconKind::calendar, this);
    m_schedule->setObjectName("installmentCardSchedule");
    actions->addWidget(m_schedule);
    m_reminder = cardIconButton(IconKind::message, installment_colours::green, 22, translate(QStringLiteral("Send WhatsApp Reminder")), "installmentCardReminder", this);
    actions->addWidget(m_reminder);
    column->addLayout(actions);

    // The lambdas read m_plan at the click, so they are connected once and stay right across
    // rebinds. The signals pass a reference to m_plan itself: a directly connected slot that leads
    // to bind() on this card sees the plan change under it.
    connect(m_pay, &QPushButton::clicked, this, [this] { emit payRequested(m_plan); });
    connect(m_schedule, &QPushButton::clicked, this, [this] { emit scheduleRequested(m_plan); });
    connect(m_reminder, &QToolButton::clicked, this, [this] { emit reminderRequested(m_plan); });
    connect(m_chat, &QToolButton::clicked, this, [this] { emit chatRequested(m_plan); });
    connect(m_statement, &QAction::triggered, this, [this] { emit statementRequested(m_plan); });
    connect(m_complete, &QAction::triggered, this, [this] { emit completeRequested(m_plan); });
    connect(m_delete, &QAction::triggered, this, [this] { emit deleteRequested(m_plan); });
    KitTheme::follow(this, [this] { restyle(); });
    // Must come after all the widgets exist, since it writes through their pointers.
    restyle();
}

// The card may have held another plan before, so optional parts are set visible or hidden on every
// call, never only one way. Without a banner the earlier banner text stays in its label, only
// hidden.
void InstallmentCard::bind(const InstallmentModel& plan, const QString& symbol)
{
    // Stored before anything else because restyleLook(), called at the end, reads m_plan and not
    // the argument.
    m_plan = plan;
    m_symbol = symbol;
    const bool active = plan.status == InstallmentModel::kActive;
    const bool overdue = plan.isOverdue();

    m_avatar->setText(initials(plan.customerName));
    m_name->setFullText(plan.customerName && !plan.customerName->isEmpty() ? *plan.customerName : translate(QStringLiteral("General Customer")));
    // A missing phone and an empty one are treated alike: the number and its chat icon both
    // disappear.
    const QString phone = plan.customerPhone.value_or(QString());
    m_phone->setText(phone);
    m_phone->setVisible(!phone.isEmpty());
    m_chat->setVisible(!phone.isEmpty());
    m_paidChip->setText(translate(QStringLiteral("%1/%2 Paid")).arg(plan.paidCount).arg(plan.installmentCount));

    // A long name is shortened to its chip's room rather than pushing the terms off the card.
    const int room = std::max(80, width() / 3);
    m_item->setText(m_item->fontMetrics().elidedText(plan.itemName ? *plan.itemName : translate(InstallmentModel::kDefaultItem), Qt::ElideRight, room));
    m_terms->setText(translate(QStringLiteral("%1 • %2 Payments")).arg(translate(plan.frequency.toUpper())).arg(plan.installmentCount));
    const QString guarantor = plan.guarantorName.value_or(QString());
    // The whole phrase is shortened, so the translated "Guarantor:" part counts against the room
    // too.
    m_guarantor->setText(m_guarantor->fontMetrics().elidedText(translate(QStringLiteral("Guarantor: %1")).arg(guarantor), Qt::ElideRight, room));
    m_guarantor->setVisible(!guarantor.isEmpty());

    // A fraction, not a percentage: 0.375 puts the bar at 375 of 1000 and reads "38% paid", as
    // lround() rounds halves away from zero. It has to stay within 0 to 1, because QProgressBar
    // ignores a value outside its range and would keep the previous plan's.
    const double progress = plan.progressPercent();
    m_progress->setValue(int(std::lround(progress * 1000)));
    m_percent->setText(translate(QStringLiteral("%1% paid")).arg(std::lround(progress * 100)));
    m_left->setText(translate(QStringLiteral("%1 payments left")).arg(plan.remainingCount()));

    const Money remaining = plan.remainingAmount();
    // Same order as the captions in the constructor.
    const Money amounts[4] = {plan.totalAmount, plan.downPayment, plan.amountPerInstallment, remaining};
    for (int i = 0; i < 4; ++i)
        m_values[i]->setFullText(amountGroupedPaisasText(symbol, amounts[i]));

    // Needs both an active plan and a due date, so the date can be read below without a further
    // check.
    const bool hasBanner = active && plan.nextDueDate.has_value();
    if (hasBanner) {
        const QString due = cardDay(*plan.nextDueDate);
        if (overdue) {
            m_banner->setFullText(translate(QStringLiteral("⚠️ Overdue by %1 days! Due date was %2")).arg(plan.daysOverdue()).arg(due));
        } else {
            // Zero days or fewer reads "today"; three reads "in 3 days".
            const int days = plan.daysUntilDue();
            const QString when = days <= 0 ? translate(QStringLiteral("today")) : translate(QStringLiteral("in %1 days")).arg(days);
            // Both texts go in with one arg() call, so nothing inside the first can be taken for a
            // placeholder of the second.
            m_banner->setFullText(translate(QStringLiteral("⏳ Next Installment due on %1 (%2)")).arg(due, when));
        }
    }
    m_bannerBox->setVisible(hasBanner);

    m_pay->setText(translate(QStringLiteral("Pay %1")).arg(bidi_text::leftToRight(amountGroupedPaisasText(symbol, plan.amountPerInstallment))));
    m_pay->setVisible(active);
    // Only an active plan offers Mark Completed; the statement and delete entries stay for every
    // plan.
    m_complete->setVisible(active);
    m_status->setText(cardStatus(plan).first);
    // Style sheets are parsed anew on each set: a rebound card restyles only when its colours change.
    const QString look = cardStatus(plan).second.name() + (overdue ? u'!' : u'.') + (plan.remainingAmount().isPositive() ? u'+' : u'0');
    // The key joins the chip's colour, late or not, and owing or not: an active plan on time with
    // money owed gives "#0ea5e9.+", a late one "#ef4444!+". m_look starts empty, so the first bind
    // always restyles. Any further plan state that restyleLook() comes to depend on must join the
    // key, or reused cards keep the old colours.
    if (look != m_look) {
        m_look = look;
        restyleLook();
    }
}

// Sets the colours that hold for every plan, some from the theme and some fixed. It reads the
// theme anew on each run, so it can be repeated at any time.
void InstallmentCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // A late plan's thicker red border comes from a property, so a rebound card repolishes only
    // itself rather than parsing a sheet again for every child.
    setStyleSheet(QStringLiteral("#installmentCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 " #installmentCard[late=\"true\"] { border: 2px solid %3; }")
                      .arg(c.card.name(), c.fieldBorder.name(), installment_colours::red.name()));
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 21px; font-weight: bold; font-size: 15px;")
                                .arg(KitTheme::rgba(installment_colours::indigo, 0.15), installment_colours::indigo.name()));
    m_paidChip->setStyleSheet(cardChipStyle(installment_colours::indigo));
    m_item->setStyleSheet(cardChipStyle(installment_colours::blue));
    m_terms->setStyleSheet(cardChipStyle(c.bodyMedium));
    m_guarantor->setStyleSheet(cardChipStyle(installment_colours::amber));
    // The amounts box has no member and is found by the object name given in the constructor. The
    // name must match there, here and in the sheet's selector; findChild() returns null for an
    // unknown one.
    findChild<QFrame*>("installmentCardAmounts")
        ->setStyleSheet(QStringLiteral("#installmentCardAmounts { background: %1; border-radius: 10px; }").arg(KitTheme::rgba(installment_colours::indigo, 0.05)));
    // Three colours for four values: the remaining amount depends on what is owed and is left to
    // restyleLook().
    const QColor valueColours[3] = {c.bodyLarge, installment_colours::blue, c.bodyLarge};
    for (int i = 0; i < 3; ++i)
        m_values[i]->setStyleSheet(QStringLiteral("color: %1;").arg(valueColours[i].name()));
    m_pay->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 6px 12px;"
                                        " font-weight: bold; }")
                             .arg(installment_colours::green.name()));
    // Gives the state colours their first values when the constructor runs this, before any bind()
    // has set m_look.
    restyleLook();
}

void InstallmentCard::restyleLook()
{
    // Before the first bind the id is empty, and the card then counts as not late without asking
    // the blank plan.
    const bool overdue = !m_plan.id.isEmpty() && m_plan.isOverdue();
    // An unset property also converts to false, so the validity test makes the first pass set it
    // even for a plan that is not late.
    if (property("late").toBool() != overdue || !property("late").isValid()) {
        setProperty("late", overdue);
        // Qt matches property selectors when a widget is polished; changing "late" alone would
        // leave the old border in place.
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    m_status->setStyleSheet(cardChipStyle(cardStatus(m_plan).second));
    const QColor bar = overdue ? installment_colours::red : installment_colours::green;
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                             " QProgressBar::chunk { background: %2; border-radius: 4px; }")
                                  .arg(KitTheme::rgba(bar, 0.15), bar.name()));
    // The same test as in bind()'s key: red while anything is owed, green once nothing is.
    const bool owes = m_plan.remainingAmount().isPositive();
    m_values[3]->setStyleSheet(QStringLiteral("color: %1;").arg((owes ? installment_colours::red : installment_colours::green).name()));
    const QColor bannerColour = overdue ? installment_colours::red : installment_colours::indigo;
    m_bannerBox->setStyleSheet(QStringLiteral("#installmentCardBannerBox { background: %1; border-radius: 8px; }").arg(KitTheme::rgba(bannerColour, 0.1)));
    // Transparent so the box's tint shows through behind the text.
    m_banner->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(bannerColour.name()));
}

} // namespace tv

#include "moc_installment_card.cpp"
