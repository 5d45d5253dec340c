/*
 * Builds the month frame, search field and whole-team buttons, and turns clicks and typing into
 * signals. The bar keeps no month or date of its own: a chevron emits only a step, and the label
 * changes when the owner answers with showMonth. The day buttons' date likewise arrives through
 * showMarkingDate, so the owner calls both before the texts mean anything. Colours and chevron
 * icons are set in restyle, which runs at construction, on a theme change and when the layout
 * direction flips.
 */
#include "staff_book_month_bar.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The button has no text, so the tip doubles as its accessible name; without it a screen reader
// would have nothing to read out.
QToolButton* monthChevron(IconKind icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(makeIcon(icon, KitTheme::colors().primary, 22));
    return b;
}

} // namespace

StaffBookMonthBar::StaffBookMonthBar(QWidget* parent) : QFrame(parent)
{
    setObjectName("staffBookMonthBar");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* frame = new QFrame(this);
    frame->setObjectName("staffBookMonthFrame");
    frame->setAttribute(Qt::WA_StyledBackground);
    auto* monthRow = new QHBoxLayout(frame);
    monthRow->setContentsMargins(6, 4, 6, 4);
    m_previous = monthChevron(IconKind::chevronLeft, translate(QStringLiteral("Previous month")), "staffBookPreviousMonth", frame);
    monthRow->addWidget(m_previous);
    // This stretch and the equal one after the spinner share the spare width, which holds the
    // month block in the middle between the chevrons.
    monthRow->addStretch(1);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_caption = textLabel(translate(QStringLiteral("MONTH")), "bodyMedium", frame, Qt::AlignCenter);
    m_caption->setObjectName("staffBookMonthCaption");
    names->addWidget(m_caption);
    m_month = textLabel(QString(), "bodyLarge", frame, Qt::AlignCenter);
    m_month->setObjectName("staffBookMonthLabel");
    m_month->setWordWrap(false);
    names->addWidget(m_month);
    monthRow->addLayout(names);
    m_spinner = new Spinner(16, frame);
    m_spinner->setObjectName("staffBookMonthSpinner");
    // Keeps the month centred whether or not a load runs.
    QSizePolicy keep = m_spinner->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(keep);
    m_spinner->hide();
    monthRow->addWidget(m_spinner);
    monthRow->addStretch(1);
    m_next = monthChevron(IconKind::chevronRight, translate(QStringLiteral("Next month")), "staffBookNextMonth", frame);
    monthRow->addWidget(m_next);
    column->addWidget(frame);

    auto* tools = new QWidget(this);
    auto* flow = new FlowLayout(tools, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(tools);
    m_search->setObjectName("staffBookSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search staff by name, role or phone...")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->setMinimumWidth(240);
    m_search->setMaximumWidth(420);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    flow->addWidget(m_search);
    // Created without text because the label contains the marking date; showMarkingDate fills it
    // in.
    m_present = new KitButton(QString(), ButtonKind::filled, IconKind::checkCircle, tools);
    m_present->setObjectName("staffBookPresentAll");
    flow->addWidget(m_present);
    m_clearDay = new KitButton(translate(QStringLiteral("Clear Day")), ButtonKind::outlined, IconKind::deleteSweep, tools);
    m_clearDay->setObjectName("staffBookClearDay");
    flow->addWidget(m_clearDay);
    column->addWidget(tools);

    // Steps are relative. The owner has to carry over the year end, since showMonth builds a QDate
    // and month 13 or 0 would make it invalid.
    connect(m_previous, &QToolButton::clicked, this, [this] { emit monthStepped(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { emit monthStepped(1); });
    // textChanged also fires for the clear button and for setText from code, so those reach the
    // owner as well. " Ali " is sent as "ali", and adding a blank at the end sends the same query
    // again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { emit searchChanged(text.trimmed().toLower()); });
    connect(m_present, &QPushButton::clicked, this, &StaffBookMonthBar::markAllRequested);
    connect(m_clearDay, &QPushButton::clicked, this, &StaffBookMonthBar::clearDayRequested);
    // Registered for later theme changes and then called once directly, so the bar is styled when
    // the constructor returns. It must come after all widgets exist, because restyle uses them
    // without checks.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// The first of the month merely completes the date; the pattern prints month and year only.
// Expects a month from 1 to 12.
void StaffBookMonthBar::showMonth(int year, int month, bool loading)
{
    m_month->setText(shownDate(localeProvider().state(), QDate(year, month, 1), QStringLiteral("MMMM yyyy")));
    m_spinner->setVisible(loading);
}

// The date goes in after translation, so each translated text has to keep its %1. With the pattern
// "d MMM", 5 March gives the day without a leading zero.
void StaffBookMonthBar::showMarkingDate(const QDate& date)
{
    m_present->setText(translate(QStringLiteral("Present (%1)")).arg(shownDate(localeProvider().state(), date, QStringLiteral("d MMM"))));
}

// Hides both buttons rather than disabling them; their texts and connections stay, so showing them
// again needs no refresh.
void StaffBookMonthBar::setDateControlsVisible(bool visible)
{
    m_present->setVisible(visible);
    m_clearDay->setVisible(visible);
}

void StaffBookMonthBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The chevrons point along the reading direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        restyle();
}

// The frame is looked up by object name, so the name given in the constructor, the one here and
// the one in the selector must stay the same. The selector also keeps the border and background
// off the labels inside the frame, which would otherwise inherit them.
void StaffBookMonthBar::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    findChild<QFrame*>("staffBookMonthFrame")
        ->setStyleSheet(QStringLiteral("#staffBookMonthFrame { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(c.card.name(), c.fieldBorder.name()));
    m_caption->setStyleSheet(QStringLiteral("color: %1; font-size: 10px; font-weight: bold; letter-spacing: 1px;").arg(c.bodyMedium.name()));
    m_month->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(c.primary.name()));
    m_previous->setIcon(makeIcon(IconKind::chevronLeft, c.primary, 22));
    m_next->setIcon(makeIcon(IconKind::chevronRight, c.primary, 22));
}

} // namespace tv

#include "moc_staff_book_month_bar.cpp"
