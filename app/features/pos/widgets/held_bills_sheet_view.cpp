/*
 * Lists the parked bills as cards, each of which can be resumed or discarded. The holds notifier
 * supplies the list: its change signal rebuilds the cards, and a discard only asks it to delete,
 * leaving the cards alone until the list changes. Resume instead keeps the bill in the sheet and
 * accepts, so the choice can be read after closing. Small text helpers turn a stored bill into
 * what a card shows and fill in for missing fields.
 */
#include "held_bills_sheet_view.h"

#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/widgets/counter_amounts.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

QToolButton* heldSheetIconButton(IconKind kind, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(kind, KitTheme::colors().bodyMedium));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(40, 40);
    b->setAutoRaise(true);
    // A tool button normally takes focus by Tab only; this lets a click give it focus too.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolTip(tip);
    // The button shows just an icon, so the tip also serves as its name for screen readers.
    b->setAccessibleName(tip);
    return b;
}

// Without a question: the card goes when the store publishes the shorter list, and stays, with
// the reason said, when the store could not delete it.
QCoro::Task<> discardHold(QPointer<QWidget> sheet, QString id)
{
    // The id is held by value in the coroutine, because the card it came from may be gone before
    // the store answers.
    auto deleting = posHoldsProvider().deleteHold(id);
    const bool deleted = co_await deleting;
    if (!deleted && sheet)
        SnackBar::show(sheet, translate(QStringLiteral("The held bill could not be discarded. Please try again.")), SnackKind::error);
}

} // namespace

HeldBillsSheet::HeldBillsSheet(QString currencyPrefix, QWidget* parent) : BottomSheet(parent), m_prefix(std::move(currencyPrefix))
{
    setObjectName("heldBillsSheet");
    QVBoxLayout* column = contentLayout();

    auto* head = new QHBoxLayout;
    head->addWidget(new IconBadge(IconKind::basket, 32, 6, panel()));
    m_title = textLabel(QString(), "title", panel());
    m_title->setObjectName("heldBillsTitle");
    head->addWidget(m_title, 1);
    QToolButton* reload = heldSheetIconButton(IconKind::refresh, translate(QStringLiteral("Refresh")), "heldBillsRefresh", panel());
    QToolButton* close = heldSheetIconButton(IconKind::close, translate(QStringLiteral("Close")), "heldBillsClose", panel());
    head->addWidget(reload);
    head->addWidget(close);
    column->addLayout(head);
    auto* divider = new QFrame(panel());
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // Shares the space under the divider with the card list; refresh() shows one and hides the
    // other.
    m_empty = textLabel(translate(QStringLiteral("No parked bills right now.")) + u'\n'
                            + translate(QStringLiteral("Tap \"Hold\" on POS to park a customer basket.")),
                        "bodyMedium", panel(), Qt::AlignCenter);
    m_empty->setObjectName("heldBillsEmpty");
    column->addWidget(m_empty, 1);
    // Made without a parent; setWidget() below gives it to the scroll area.
    m_cards = new QWidget;
    m_cards->setObjectName("heldBillsCards");
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    m_scroll = new QScrollArea(panel());
    m_scroll->setObjectName("heldBillsList");
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_cards);
    column->addWidget(m_scroll, 1);

    // Only starts the reading. A new list reaches the sheet through the changed signal below.
    connect(reload, &QToolButton::clicked, this, [] { startDetached(posHoldsProvider().loadHolds()); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(&posHoldsProvider(), &PosHoldsNotifier::changed, this, &HeldBillsSheet::refresh);
    // The signal tells of later changes only, so the bills already held are shown by this first
    // call.
    refresh();
}

// Keeps the base panel's left edge and width but sets the height to a fixed share of the overlay,
// with the top placed so that the panel rests on the bottom edge.
QRect HeldBillsSheet::panelGeometry(const QSize& overlay) const
{
    QRect box = BottomSheet::panelGeometry(overlay);
    const int h = int(overlay.height() * kHeightShare);
    return QRect(box.left(), overlay.height() - h, box.width(), h);
}

// The note comes first, then the hold number, then a general title; an empty text counts as
// missing. A bill with an empty note and the number H-12 is titled H-12.
QString HeldBillsSheet::titleOf(const PosHeldBillModel& bill)
{
    if (bill.referenceNote && !bill.referenceNote->isEmpty())
        return *bill.referenceNote;
    if (bill.holdNumber && !bill.holdNumber->isEmpty())
        return *bill.holdNumber;
    return translate(QStringLiteral("Held Bill"));
}

QString HeldBillsSheet::tierOf(const PosHeldBillModel& bill)
{
    // The counter's own two tiers in the language; a tier another build stored, as stored.
    const QString tier = bill.priceTier.toUpper();
    // Compared in upper case, so retail and Retail both find the translation.
    return tier == QLatin1String("RETAIL") || tier == QLatin1String("WHOLESALE") ? translate(tier) : tier;
}

// Counts the entries of the stored array, not the units: two lines of five pieces each give 2.
// Text that does not parse, or is not an array, gives 0.
int HeldBillsSheet::lineCountOf(const PosHeldBillModel& bill)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bill.itemsJson.toUtf8());
    return doc.isArray() ? int(doc.array().size()) : 0;
}

// Joins customer, line count and local time of day, without the date. A bill with no customer and
// three lines starts with Walk-in and 3, each in the shown language.
QString HeldBillsSheet::detailsOf(const PosHeldBillModel& bill)
{
    const QString customer = bill.customerName && !bill.customerName->isEmpty() ? *bill.customerName : translate(QStringLiteral("Walk-in"));
    return customer + QStringLiteral(" • ") + QString::number(lineCountOf(bill)) + translate(QStringLiteral(" items • "))
           + shownClockTime(shownLocale(), bill.createdAt.toLocalTime().time());
}

void HeldBillsSheet::refresh()
{
    const QList<PosHeldBillModel>& bills = posHoldsProvider().state();
    m_title->setText(translate(QStringLiteral("Held / Parked Bills (%1)")).arg(bills.size()));
    // Held bills are a handful: the cards are made again on each change of the list.
    while (QLayoutItem* item = m_cardColumn->takeAt(0)) {
        // Deleted later and not at once, because a discard starts in the click of a button on one
        // of these cards, which may still be running.
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt() hands the layout item over to the caller, so it is freed here; the stretch at
        // the end is such an item too, without a widget.
        delete item;
    }
    for (const PosHeldBillModel& bill : bills)
        m_cardColumn->addWidget(cardOf(bill));
    // Keeps a few cards at the top instead of spreading them over the height.
    m_cardColumn->addStretch(1);
    m_empty->setVisible(bills.isEmpty());
    m_scroll->setVisible(!bills.isEmpty());
}

QWidget* HeldBillsSheet::cardOf(const PosHeldBillModel& bill)
{
    auto* card = new QFrame(m_cards);
    card->setObjectName("heldBillCard");
    card->setFrameShape(QFrame::StyledPanel);
    // All cards share one object name, so this property is what ties a card to its hold.
    card->setProperty("holdId", bill.id);
    // Texts over the whole width, the actions under them: a phone's width leaves no room beside.
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 8, 8);
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(titleOf(bill), card);
    title->setObjectName("heldBillTitle");
    // The note and customer name are free text, so the labels show them as typed.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* tier = new QLabel(tierOf(bill), card);
    tier->setObjectName("heldBillTier");
    tier->setTextFormat(Qt::PlainText);
    tier->setStyleSheet(QStringLiteral("QLabel { border-radius: 6px; padding: 1px 6px; font-size: 11px; font-weight: 600; color: %1; background: %2; }")
                            .arg(KitTheme::colors().primary.name(), KitTheme::rgba(KitTheme::colors().primary, 0.14)));
    titleRow->addWidget(title, 1);
    titleRow->addWidget(tier, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    auto* details = new QLabel(detailsOf(bill), card);
    details->setObjectName("heldBillDetails");
    details->setTextFormat(Qt::PlainText);
    details->setWordWrap(true);
    details->setProperty("tvText", "bodyMedium");
    column->addWidget(details);
    auto* actions = new QHBoxLayout;
    auto* total = new QLabel(m_prefix + counter_amounts::wholeRupees(bill.totalAmount), card);
    total->setObjectName("heldBillTotal");
    total->setTextFormat(Qt::PlainText);
    total->setStyleSheet(QStringLiteral("QLabel { color: #16a34a; font-weight: 700; font-size: 15px; }"));
    actions->addWidget(total, 1);
    QToolButton* discard = heldSheetIconButton(IconKind::bin, translate(QStringLiteral("Discard Hold")), "heldBillDiscard", card);
    // Replaces the neutral icon with one in the error colour, which sets discarding apart from the
    // other icon buttons.
    discard->setIcon(makeIcon(IconKind::bin, KitTheme::colors().error));
    auto* resume = new KitButton(translate(QStringLiteral("Resume")), ButtonKind::filled, IconKind::forward, card);
    resume->setObjectName("heldBillResume");
    actions->addWidget(discard);
    actions->addWidget(resume);
    column->addLayout(actions);
    // bill refers into the notifier's list, which can change while the card is shown, so the
    // handlers keep copies.
    const QString id = bill.id;
    connect(discard, &QToolButton::clicked, this, [this, id] { startDetached(discardHold(this, id)); });
    connect(resume, &QPushButton::clicked, this, [this, bill] {
        // Set before accept(), so the choice is in place when the sheet reports that it has
        // finished.
        m_chosen = bill;
        accept();
    });
    return card;
}

} // namespace tv

#include "moc_held_bills_sheet_view.cpp"
