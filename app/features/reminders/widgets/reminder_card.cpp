/*
 * Draws one reminder as a card and reports clicks on its buttons as signals that carry the
 * reminder's id; it stores and sends nothing itself. The constructor builds the widgets once, and
 * show() then fills them, so the same card can be given another reminder later. The reminder is
 * first reduced to a Look, from which the icon, the chip's tint and the border follow. Colours are
 * applied apart from the texts, in restyle(), so that a theme change can repaint the card without
 * the reminder being given again.
 */
#include "reminder_card.h"

#include "core/utils/amount_text.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/reminders/state/reminder_notifier.h"
#include "features/reminders/widgets/reminder_action_row.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kWhatsAppGreen(0x25, 0xD3, 0x66);
const QColor kDoneGreen(0x34, 0xD3, 0x99);
const QColor kIndigo(0x5F, 0x5A, 0xF6);
constexpr int kIconSize = 22;
constexpr int kSmallIcon = 16;

// The switch has no default, so a compiler that checks enum switches can point out a Look added
// later; waiting falls through to the last return.
IconKind iconOf(ReminderCard::Look look)
{
    switch (look) {
    case ReminderCard::Look::overdue: return IconKind::warning;
    case ReminderCard::Look::dueToday: return IconKind::eventAvailable;
    case ReminderCard::Look::completed: return IconKind::checkCircle;
    case ReminderCard::Look::waiting: break;
    }
    return IconKind::timelapse;
}

// The size is fixed here because paintInto() reads it back as the icon's size, and it must be
// right before a layout has run.
QLabel* iconLabel(QWidget* parent, int size)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(size, size);
    return l;
}

void paintInto(QLabel* label, IconKind kind, const QColor& color)
{
    label->setPixmap(makeIcon(kind, color, label->width()).pixmap(label->size()));
}

// The party as the card names it: a reminder made on this list names the customer in general.
QString partyTitle(const ReminderModel& r)
{
    // A stored name wins unless it is the general "Customer", which is translated like any other
    // caption. With no name at all the party's type decides: "customer" reads "Customer", and any
    // other type reads "Supplier".
    if (r.entityName && *r.entityName != ReminderNotifier::kGeneralName)
        return *r.entityName;
    if (r.entityName || r.entityType == QLatin1String("customer"))
        return translate(QStringLiteral("Customer"));
    return translate(QStringLiteral("Supplier"));
}

// Must use the same test as the first branch of partyTitle(): it tells show() whether the title is
// stored data or a translated word.
bool namesItsOwnParty(const ReminderModel& r)
{
    return r.entityName && *r.entityName != ReminderNotifier::kGeneralName;
}

QString statusText(const QString& status)
{
    if (status == ReminderModel::kPending)
        return translate(QStringLiteral("PENDING"));
    if (status == ReminderModel::kSent)
        return translate(QStringLiteral("SENT"));
    if (status == ReminderModel::kCompleted)
        return translate(QStringLiteral("COMPLETED"));
    // A status without a caption of its own is still shown, untranslated and in capitals: "paused"
    // would read "PAUSED".
    return status.toUpper();
}

} // namespace

ReminderCard::Look ReminderCard::lookOf(const ReminderModel& reminder)
{
    // The order decides when several hold: a reminder that is due today takes that look before its
    // completed status is asked.
    if (reminder.isOverdue())
        return Look::overdue;
    if (reminder.isDueToday())
        return Look::dueToday;
    if (reminder.status == ReminderModel::kCompleted)
        return Look::completed;
    return Look::waiting;
}

QColor ReminderCard::colorOf(Look look)
{
    switch (look) {
    case Look::overdue: return QColor(0xF8, 0x71, 0x71);
    case Look::dueToday: return QColor(0xFB, 0xBF, 0x24);
    case Look::completed: return kDoneGreen;
    case Look::waiting: break;
    }
    return kIndigo;
}

ReminderCard::ReminderCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("reminderCard");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_icon = iconLabel(this, kIconSize);
    m_icon->setObjectName("reminderCardIcon");
    head->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_title = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_title->setObjectName("reminderCardTitle");
    m_title->setTextFormat(Qt::PlainText);
    // The label's own font is copied and only its weight changed, so the family and size it was
    // given stay.
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    head->addWidget(m_title, 1);
    m_chip = new QLabel(this);
    m_chip->setObjectName("reminderCardStatus");
    m_chip->setAlignment(Qt::AlignCenter);
    head->addWidget(m_chip, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_message = textLabel(QString(), "bodyMedium", this);
    m_message->setObjectName("reminderCardMessage");
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    // The shop's own words, shown as typed in every language.
    m_message->setProperty("tvData", true);
    column->addWidget(m_message);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(6);
    m_dateIcon = iconLabel(this, kSmallIcon);
    facts->addWidget(m_dateIcon);
    m_date = textLabel(QString(), "bodyMedium", this);
    m_date->setObjectName("reminderCardDate");
    m_date->setWordWrap(false);
    facts->addWidget(m_date);
    facts->addSpacing(12);
    m_amountIcon = iconLabel(this, kSmallIcon);
    facts->addWidget(m_amountIcon);
    m_amount = textLabel(QString(), "bodyMedium", this);
    m_amount->setObjectName("reminderCardAmount");
    m_amount->setWordWrap(false);
    m_amount->setProperty("tvData", true);
    facts->addWidget(m_amount);
    facts->addStretch(1);
    column->addLayout(facts);

    // Kept in a typed local as well, because addButton() belongs to ReminderActionRow while the
    // member is a plain QWidget.
    auto* actions = new ReminderActionRow(this);
    m_actions = actions;
    m_actions->setObjectName("reminderCardActions");
    m_whatsApp = new KitButton(translate(QStringLiteral("WhatsApp")), ButtonKind::outlined, IconKind::message, m_actions);
    m_whatsApp->setObjectName("reminderCardWhatsApp");
    m_sms = new KitButton(translate(QStringLiteral("SMS")), ButtonKind::outlined, IconKind::smartphone, m_actions);
    m_sms->setObjectName("reminderCardSms");
    m_done = new KitButton(translate(QStringLiteral("Done")), ButtonKind::filled, IconKind::check, m_actions);
    m_done->setObjectName("reminderCardDone");
    for (KitButton* b : {m_whatsApp, m_sms, m_done}) {
        // Expanding lets each button fill the width its grid column gets; with a preferred width
        // the shared room would stay empty around it.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        actions->addButton(b);
    }
    column->addWidget(m_actions);

    // The id is read at the click, not when connecting, so after another show() the buttons speak
    // for the reminder shown last.
    connect(m_whatsApp, &QPushButton::clicked, this, [this] { emit whatsAppRequested(m_reminder.id); });
    connect(m_sms, &QPushButton::clicked, this, [this] { emit smsRequested(m_reminder.id); });
    connect(m_done, &QPushButton::clicked, this, [this] { emit doneRequested(m_reminder.id); });
    // Comes after all labels and buttons are made, since restyle() uses them and their pointers
    // have no value before. The direct call below gives the card its waiting look until show() is
    // called.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// Hides QWidget::show() for callers holding a ReminderCard, who make the card itself visible with
// setVisible(true).
void ReminderCard::show(const ReminderModel& reminder, const QString& currencySymbol)
{
    m_reminder = reminder;
    m_look = lookOf(reminder);
    m_title->setFullText(partyTitle(reminder));
    // Set anew on each call, because a card may go from a stored name to the translated word or
    // back.
    m_title->setProperty("tvData", namesItsOwnParty(reminder));
    m_chip->setText(statusText(reminder.status));
    const bool hasMessage = reminder.message && !reminder.message->isEmpty();
    m_message->setText(hasMessage ? *reminder.message : QString());
    m_message->setVisible(hasMessage);
    m_date->setText(shownDate(localeProvider().state(), reminder.dueDay(), QStringLiteral("dd MMM yyyy")));
    // Without an amount both the text and its icon go; an amount of zero is still an amount and
    // stays visible. The left-to-right wrapping keeps symbol and figures in order inside
    // right-to-left text.
    m_amount->setText(reminder.amount ? bidi_text::leftToRight(amountGroupedPaisasText(currencySymbol, *reminder.amount)) : QString());
    m_amount->setVisible(reminder.amount.has_value());
    m_amountIcon->setVisible(reminder.amount.has_value());
    // Sent reminders keep their buttons, so they can be sent again or closed; any other status, an
    // unknown one too, hides the whole row.
    m_actions->setVisible(reminder.status == ReminderModel::kPending || reminder.status == ReminderModel::kSent);
    // Has to follow the change of m_look, from which the colours are taken.
    restyle();
}

// The style sheets hold colours as fixed text and the icons are finished pixmaps, so neither
// follows the theme alone; all are rebuilt here.
void ReminderCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor tone = colorOf(m_look);
    const bool overdue = m_look == Look::overdue;
    // The selector names this card, so the border and background do not spread to the labels and
    // buttons inside it.
    setStyleSheet(QStringLiteral("#reminderCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(c.card.name(), overdue ? KitTheme::rgba(tone, 0.5) : c.fieldBorder.name()));
    paintInto(m_icon, iconOf(m_look), tone);
    m_chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 8px; font-size: 11px; font-weight: bold;")
                              .arg(KitTheme::rgba(tone, 0.15), tone.name()));
    const QColor grey = c.bodyMedium;
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(grey.name()));
    paintInto(m_dateIcon, IconKind::calendar, overdue ? tone : grey);
    m_date->setStyleSheet(QStringLiteral("color: %1;").arg((overdue ? tone : grey).name()));
    paintInto(m_amountIcon, IconKind::payments, grey);
    m_whatsApp->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; }").arg(kWhatsAppGreen.name()));
    // The icon is a picture that a style sheet's text colour does not reach, so it is made again
    // in the green.
    m_whatsApp->setIcon(makeIcon(IconKind::message, kWhatsAppGreen, m_whatsApp->iconSize().width()));
    m_sms->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; }").arg(kIndigo.name()));
    m_done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; }").arg(kDoneGreen.name()));
}

} // namespace tv

#include "moc_reminder_card.cpp"
