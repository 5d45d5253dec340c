#include "recycle_bin_sheet.h"

#include "date_range_picker_dialog.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/recycle_bin/models/recycle_bin_display.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "l10n/translate.h"
#include "l10n/translation_dictionaries.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr double kHeightShare = 0.88;
// Wide enough on a desktop for every section chip in one row without scrolling.
constexpr int kSheetMaxWidth = 680;
// Below this a card puts its Restore button under its texts, so a title keeps a readable width.
constexpr int kNarrowBelow = 480;
const QColor kRestoreGreen(0x16, 0xA3, 0x4A);
const QColor kAmountRed(0xDC, 0x26, 0x26);
const QColor kDaysAmber(0xB4, 0x53, 0x09);

QString say(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// A text from outside this sheet (a store's reason, a badge) in the chosen language when the
// dictionaries know it whole, else as it came: a half-translated sentence reads worse than either.
QString translateKnown(const QString& text)
{
    static const QSet<QString> known = [] {
        QSet<QString> keys;
        for (const l10n::DictionaryEntry& e : l10n::urduDictionary())
            keys.insert(e.key.trimmed().toLower());
        return keys;
    }();
    return known.contains(text.trimmed().toLower()) ? translate(text) : text;
}

// "Deleted 5 mins ago" in the chosen language: the item words it, the number goes into the
// translated form of the same words.
QString deletedAgo(const RecycleBinItem& item, const QDateTime& now)
{
    const QString english = item.formattedTime(now);
    static const QRegularExpression form(QStringLiteral("^Deleted (\\d+) (mins?|hrs?|days?) ago$"));
    const QRegularExpressionMatch m = form.match(english);
    if (!m.hasMatch())
        return translateKnown(english);
    return translate(QStringLiteral("Deleted %1 ") + m.captured(2) + QStringLiteral(" ago")).arg(m.captured(1));
}

QString itemCount(qsizetype n)
{
    return (n == 1 ? say("%1 item") : say("%1 items")).arg(n);
}

QLabel* sheetLabel(const QString& text, const char* name, const char* look, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setProperty("tvText", look);
    return label;
}

// A small rounded tag in a colour of its own: the card's section and its days left.
QLabel* tagLabel(const QString& text, const char* name, const QColor& colour, QWidget* parent)
{
    auto* tag = new QLabel(text, parent);
    tag->setObjectName(QString::fromLatin1(name));
    tag->setTextFormat(Qt::PlainText);
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 2px 6px;"
                                      " font-size: 10px; font-weight: 700; }")
                           .arg(colour.name(), KitTheme::rgba(colour, 0.14)));
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tag;
}

} // namespace

RecycleBinSheet::RecycleBinSheet(QWidget* parent) : BottomSheet(parent), m_bin(&recycleBinProvider())
{
    setObjectName("recycleBinSheet");
    m_narrow = sheetWidth(parent ? parent->window()->size() : QSize(kSheetMaxWidth, 0)) < kNarrowBelow;
    m_body = new QWidget;
    m_body->setObjectName("recycleBinBody");
    auto* body = new QVBoxLayout(m_body);
    // A gap between the cards and the scroll bar, on whichever side the bar stands.
    body->setContentsMargins(isRightToLeft() ? 6 : 0, 0, isRightToLeft() ? 0 : 6, 0);
    body->setSpacing(14);
    buildHeader();
    buildFilters();

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* title = sheetLabel(say("DELETED ITEMS (30-DAY RETENTION)"), "recycleBinListHeading", "bodyMedium", m_body);
    title->setWordWrap(true);
    QFont headingFont = title->font();
    headingFont.setBold(true);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(headingFont);
    heading->addWidget(title, 1);
    m_count = sheetLabel(QString(), "recycleBinCount", "bodyMedium", m_body);
    heading->addWidget(m_count, 0, Qt::AlignVCenter);
    body->addLayout(heading);

    m_list = new QWidget(m_body);
    m_list->setObjectName("recycleBinList");
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    body->addWidget(m_list);
    buildEmptyState();
    body->addStretch(1);

    m_scroll = addScrollingBody(m_body, QStringLiteral("recycleBinScroll"));

    connect(m_bin, &Notifier::changed, this, &RecycleBinSheet::refresh);
    applyWidth();
    restyle();
    KitTheme::follow(this, [this] {
        restyle();
        refresh();
    });
    refresh();
    // Items that aged out while nobody looked go now; the list follows when the bin publishes.
    startDetached(m_bin->purgeExpiredItems());
}

int RecycleBinSheet::sheetWidth(const QSize& overlay)
{
    return std::min(overlay.width(), kSheetMaxWidth);
}

QRect RecycleBinSheet::panelGeometry(const QSize& overlay) const
{
    const int w = sheetWidth(overlay);
    const int h = int(overlay.height() * kHeightShare);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void RecycleBinSheet::resizeEvent(QResizeEvent* event)
{
    BottomSheet::resizeEvent(event);
    const bool narrow = sheetWidth(size()) < kNarrowBelow;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    applyWidth();
    refresh();
}

void RecycleBinSheet::applyWidth()
{
    // A phone's width goes to the texts rather than to the sheet's edges.
    contentLayout()->setContentsMargins(m_narrow ? 14 : 20, 32, m_narrow ? 14 : 20, m_narrow ? 14 : 20);
}

void RecycleBinSheet::buildHeader()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_mark = new IconBadge(IconKind::deleteSweep, 40, 9, m_body);
    m_mark->setObjectName("recycleBinMark");
    header->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto* title = sheetLabel(say("Recycle Bin"), "recycleBinTitle", "title", m_body);
    header->addWidget(title, 1, Qt::AlignVCenter);
    m_close = new QToolButton(m_body);
    m_close->setObjectName("recycleBinClose");
    m_close->setAutoRaise(true);
    m_close->setToolTip(say("Close"));
    m_close->setAccessibleName(say("Close"));
    m_close->setIconSize(QSize(22, 22));
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* note = new QFrame(m_body);
    note->setObjectName("recycleBinNote");
    m_note = note;
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 10, 12, 10);
    noteRow->setSpacing(10);
    m_noteIcon = new QLabel(note);
    m_noteIcon->setObjectName("recycleBinNoteIcon");
    m_noteIcon->setFixedSize(20, 20);
    noteRow->addWidget(m_noteIcon, 0, Qt::AlignTop);
    auto* text = sheetLabel(say("Items are stored for 30 days only. After 30 days, items are purged automatically. Restored items return to "
                               "their exact section."),
                            "recycleBinNoteText", "bodyMedium", note);
    text->setWordWrap(true);
    noteRow->addWidget(text, 1);
    layout->addWidget(note);
}

void RecycleBinSheet::buildFilters()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    m_search = new LabeledField({.hint = say("Search deleted entries by title, amount..."), .icon = IconKind::search}, m_body);
    m_search->setObjectName("recycleBinSearch");
    m_clear = m_search->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_clear->setObjectName("recycleBinSearchClear");
    m_clear->setToolTip(say("Clear search"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] { m_search->setText(QString()); });
    connect(m_search, &LabeledField::textChanged, this, [this](const QString& text) {
        m_filter.query = text;
        m_clear->setVisible(!text.isEmpty());
        refresh();
    });
    layout->addWidget(m_search);

    auto* sections = new QWidget;
    sections->setObjectName("recycleBinSectionRow");
    new QHBoxLayout(sections);
    buildSectionChip(RecycleBinSection::all, QStringLiteral("All Modules"), IconKind::category, sections);
    buildSectionChip(RecycleBinSection::party, QStringLiteral("Party"), IconKind::people, sections);
    buildSectionChip(RecycleBinSection::stock, QStringLiteral("Stock"), IconKind::warehouse, sections);
    buildSectionChip(RecycleBinSection::bills, QStringLiteral("Bills"), IconKind::receipt, sections);
    buildSectionChip(RecycleBinSection::cashExpense, QStringLiteral("Cash & Expense"), IconKind::cash, sections);
    m_sectionStrip = chipStrip(sections, "recycleBinSections");
    layout->addWidget(m_sectionStrip);

    auto* dates = new QWidget;
    dates->setObjectName("recycleBinDateRow");
    new QHBoxLayout(dates);
    buildDateChip(RecycleBinPeriod::all, QStringLiteral("All Time"), dates);
    buildDateChip(RecycleBinPeriod::today, QStringLiteral("Today"), dates);
    buildDateChip(RecycleBinPeriod::last7Days, QStringLiteral("Last 7 Days"), dates);
    buildDateChip(RecycleBinPeriod::last30Days, QStringLiteral("Last 30 Days"), dates);
    KitButton* custom = buildDateChip(RecycleBinPeriod::custom, QStringLiteral("Custom Range"), dates);
    custom->setLeadingIcon(IconKind::calendar);
    m_dateStrip = chipStrip(dates, "recycleBinDates");
    layout->addWidget(m_dateStrip);
}

KitButton* RecycleBinSheet::buildSectionChip(RecycleBinSection value, const QString& label, IconKind mark, QWidget* row)
{
    KitButton* chip = chipButton(translateLabel(label), row);
    chip->setObjectName(QStringLiteral("recycleBinSection_%1").arg(int(value)));
    chip->setLeadingIcon(mark);
    chip->setProperty("tvValue", int(value));
    row->layout()->addWidget(chip);
    connect(chip, &QPushButton::clicked, this, [this, value] { setSection(value); });
    m_sectionChips.insert(value, {chip, label});
    return chip;
}

KitButton* RecycleBinSheet::buildDateChip(RecycleBinPeriod value, const QString& label, QWidget* row)
{
    KitButton* chip = chipButton(translateLabel(label), row);
    chip->setObjectName(QStringLiteral("recycleBinDate_%1").arg(int(value)));
    row->layout()->addWidget(chip);
    if (value == RecycleBinPeriod::custom)
        connect(chip, &QPushButton::clicked, this, [this] { startDetached(pickCustomDateRange()); });
    else
        connect(chip, &QPushButton::clicked, this, [this, value] { setPeriod(value); });
    m_dateChips.insert(value, {chip, label});
    return chip;
}

QScrollArea* RecycleBinSheet::chipStrip(QWidget* row, const char* name)
{
    auto* chips = static_cast<QHBoxLayout*>(row->layout());
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    chips->addStretch(1);
    row->setAutoFillBackground(false);
    auto* strip = new QScrollArea(m_body);
    strip->setObjectName(QString::fromLatin1(name));
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->viewport()->setAutoFillBackground(false);
    // Room under the chips for the sideways scroll bar, so it never covers them.
    strip->setFixedHeight(row->sizeHint().height() + 14);
    return strip;
}

void RecycleBinSheet::buildEmptyState()
{
    m_empty = new QWidget(m_body);
    m_empty->setObjectName("recycleBinEmpty");
    auto* column = new QVBoxLayout(m_empty);
    column->setContentsMargins(12, 28, 12, 28);
    column->setSpacing(10);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setObjectName("recycleBinEmptyIcon");
    m_emptyIcon->setFixedSize(56, 56);
    column->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = sheetLabel(QString(), "recycleBinEmptyTitle", "bodyLarge", m_empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    QFont bold = m_emptyTitle->font();
    bold.setBold(true);
    m_emptyTitle->setFont(bold);
    column->addWidget(m_emptyTitle);
    m_emptyText = sheetLabel(QString(), "recycleBinEmptyText", "bodyMedium", m_empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    column->addWidget(m_emptyText);
    m_reset = new KitButton(say("Reset All Filters"), ButtonKind::outlined, m_empty);
    m_reset->setObjectName("recycleBinReset");
    connect(m_reset, &QPushButton::clicked, this, &RecycleBinSheet::resetFilters);
    column->addWidget(m_reset, 0, Qt::AlignHCenter);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_empty);
}

QWidget* RecycleBinSheet::buildCard(const RecycleBinItem& item)
{
    const QDateTime now = Clock::instance().now();
    auto* card = new QFrame(m_list);
    card->setObjectName("recycleBinCard");
    card->setProperty("tvRole", "tile");
    card->setProperty("tvItemId", item.id);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* mark = new QLabel(card);
    mark->setObjectName("recycleBinCardMark");
    mark->setFixedSize(36, 36);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::bin, kAmountRed, 20).pixmap(20, 20));
    mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 18px; }").arg(KitTheme::rgba(kAmountRed, 0.10)));
    row->addWidget(mark, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(tagLabel(translateKnown(getBadgeLabel(item.moduleCategory, item.entityType)), "recycleBinBadge",
                                 getBadgeColor(item.moduleCategory), card),
                        0, Qt::AlignVCenter);
    auto* title = new ElidedLabel(cleanRecycleBinTitle(item.title), "bodyLarge", 1, card);
    title->setObjectName("recycleBinCardTitle");
    title->setProperty("tvData", true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto* amount = new ElidedLabel(item.amountOrDetails, "bodyMedium", 1, card);
    amount->setObjectName("recycleBinCardAmount");
    amount->setProperty("tvData", true);
    amount->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(kAmountRed.name()));
    amount->setVisible(!item.amountOrDetails.isEmpty());
    column->addWidget(amount);

    auto* when = new QWidget(card);
    when->setObjectName("recycleBinCardWhen");
    auto* flow = new FlowLayout(when, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* time = sheetLabel(deletedAgo(item, now), "recycleBinCardTime", "bodyMedium", when);
    time->setStyleSheet(QStringLiteral("QLabel { font-size: 12px; }"));
    flow->addWidget(time);
    flow->addWidget(tagLabel(say("%1 days left").arg(item.daysRemaining(now)), "recycleBinDaysLeft", kDaysAmber, when));
    column->addWidget(when);
    row->addLayout(column, 1);

    auto* putBack = new KitButton(say("Restore"), ButtonKind::filled, card);
    putBack->setObjectName("recycleBinRestore");
    putBack->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; padding: 8px 14px; border-radius: 10px; }"
                                          "QPushButton:hover { background: %2; }"
                                          "QPushButton:disabled { background: %3; color: white; }")
                               .arg(kRestoreGreen.name(), kRestoreGreen.lighter(110).name(), KitTheme::rgba(kRestoreGreen, 0.55)));
    putBack->setBusyShowsText(true);
    if (m_restoring.contains(item.id) || (m_bin && m_bin->isRestoring(item.id)))
        putBack->setBusy(true);
    connect(putBack, &QPushButton::clicked, this, [this, item] { startDetached(restore(item)); });
    if (m_narrow) {
        auto* under = new QHBoxLayout;
        under->addStretch(1);
        under->addWidget(putBack);
        column->addLayout(under);
    } else {
        row->addWidget(putBack, 0, Qt::AlignVCenter);
    }
    m_restoreButtons.insert(item.id, putBack);
    return card;
}

KitButton* RecycleBinSheet::sectionChip(RecycleBinSection section) const
{
    return m_sectionChips.value(section).button;
}

KitButton* RecycleBinSheet::dateChip(RecycleBinPeriod period) const
{
    return m_dateChips.value(period).button;
}

KitButton* RecycleBinSheet::restoreButton(const QString& id) const
{
    return m_restoreButtons.value(id).data();
}

void RecycleBinSheet::setSection(RecycleBinSection section)
{
    m_filter.section = section;
    refresh();
    m_sectionStrip->ensureWidgetVisible(sectionChip(section), 0, 0);
}

void RecycleBinSheet::setPeriod(RecycleBinPeriod period)
{
    m_filter.period = period;
    m_filter.customRange.reset();
    refresh();
    m_dateStrip->ensureWidgetVisible(dateChip(period), 0, 0);
}

void RecycleBinSheet::setCustomRange(RecycleBinDays days)
{
    m_filter.period = RecycleBinPeriod::custom;
    m_filter.customRange = days;
    refresh();
    m_dateStrip->ensureWidgetVisible(dateChip(RecycleBinPeriod::custom), 0, 0);
}

void RecycleBinSheet::resetFilters()
{
    m_filter = RecycleBinFilter{};
    // Emptying the field refreshes through its change; a field already empty does not.
    if (!m_search->text().isEmpty())
        m_search->setText(QString());
    refresh();
}

QCoro::Task<> RecycleBinSheet::pickCustomDateRange()
{
    QPointer<RecycleBinSheet> self(this);
    const QDateTime now = Clock::instance().now().toLocalTime();
    const QDate first = now.addSecs(-90 * 24 * 60 * 60).date();
    const QDate last = now.date();
    const RecycleBinDays initial = m_filter.customRange.value_or(RecycleBinDays{now.addSecs(-7 * 24 * 60 * 60).date(), last});
    auto picking = pickDateRange(this, initial, first, last);
    const std::optional<RecycleBinDays> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    self->setCustomRange(*picked);
}

QCoro::Task<> RecycleBinSheet::restore(RecycleBinItem item)
{
    if (!m_bin || m_restoring.contains(item.id) || m_bin->isRestoring(item.id))
        co_return;
    QPointer<RecycleBinSheet> self(this);
    m_restoring.insert(item.id);
    if (KitButton* button = restoreButton(item.id))
        button->setBusy(true);
    auto restoring = m_bin->restoreItem(item.id);
    const RecycleBinRestore outcome = co_await std::move(restoring);
    // Closed meanwhile: the store has finished its work, and there is nobody to tell.
    if (!self)
        co_return;
    m_restoring.remove(item.id);
    if (KitButton* button = restoreButton(item.id))
        button->setBusy(false);
    showRestoreOutcome(item, outcome);
}

void RecycleBinSheet::showRestoreOutcome(const RecycleBinItem& item, const RecycleBinRestore& outcome)
{
    const QString title = cleanRecycleBinTitle(item.title);
    if (outcome.restored) {
        SnackBar::show(this, say("✓ Restored \"%1\" to its exact section!").arg(title), SnackKind::success);
        return;
    }
    const QString why = outcome.reason.trimmed().isEmpty() ? say("\"%1\" could not be restored.").arg(title) : translateKnown(outcome.reason);
    SnackBar::show(this, why, SnackKind::error);
}

void RecycleBinSheet::refreshChips()
{
    const QList<RecycleBinItem>& items = binItems();
    QList<KitButton*> sections;
    int chosen = 0;
    for (auto it = m_sectionChips.cbegin(); it != m_sectionChips.cend(); ++it) {
        const int count = countInSection(items, it.key());
        it->button->setText(translateLabel(it->label) + QStringLiteral("  ") + QString::number(count));
        it->button->setProperty("tvCount", count);
        if (it.key() == m_filter.section)
            chosen = int(sections.size());
        sections.append(it->button);
    }
    markChosenChip(sections, chosen);

    QList<KitButton*> dates;
    chosen = 0;
    for (auto it = m_dateChips.cbegin(); it != m_dateChips.cend(); ++it) {
        if (it.key() == RecycleBinPeriod::custom) {
            const auto& range = m_filter.customRange;
            const QLocale locale;
            it->button->setText(m_filter.period == RecycleBinPeriod::custom && range
                                    ? inReadingOrder(locale.toString(range->first, QStringLiteral("dd MMM")) + QStringLiteral(" - ")
                                                     + locale.toString(range->last, QStringLiteral("dd MMM")))
                                    : translateLabel(it->label));
        }
        if (it.key() == m_filter.period)
            chosen = int(dates.size());
        dates.append(it->button);
    }
    markChosenChip(dates, chosen);
}

void RecycleBinSheet::refresh()
{
    refreshChips();
    const QList<RecycleBinItem> shown = m_filter.filterItems(binItems(), Clock::instance().now());

    // Cards go later, not now: the click that led here may be on one of their buttons.
    for (QWidget* card : std::as_const(m_cards)) {
        card->hide();
        m_list->layout()->removeWidget(card);
        card->deleteLater();
    }
    m_cards.clear();
    m_restoreButtons.clear();
    for (const RecycleBinItem& item : shown) {
        QWidget* card = buildCard(item);
        m_list->layout()->addWidget(card);
        m_cards.append(card);
    }
    m_list->setVisible(!shown.isEmpty());
    m_count->setText(shown.isEmpty() ? QString() : itemCount(shown.size()));
    m_count->setVisible(!shown.isEmpty());

    m_empty->setVisible(shown.isEmpty());
    const bool filtering = m_filter.isFiltering();
    m_emptyTitle->setText(filtering ? say("No matching deleted entries") : say("Recycle Bin is Empty"));
    m_emptyText->setText(filtering ? say("Try adjusting your search query or section filters.")
                                   : say("Deleted items appear here for 30 days before auto-purge."));
    m_emptyIcon->setProperty("tvFiltering", filtering);
    m_emptyIcon->setPixmap(makeIcon(filtering ? IconKind::filterOff : IconKind::deleteSweep, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    m_reset->setVisible(filtering);
}

const QList<RecycleBinItem>& RecycleBinSheet::binItems() const
{
    static const QList<RecycleBinItem> none;
    return m_bin ? m_bin->state().items : none;
}

void RecycleBinSheet::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_close->setIcon(makeIcon(IconKind::close, c.bodyLarge, 22));
    m_clear->setIcon(makeIcon(IconKind::close, c.bodyMedium, 18));
    m_noteIcon->setPixmap(makeIcon(IconKind::info, c.primary, 20).pixmap(20, 20));
    m_note->setStyleSheet(QStringLiteral("QFrame#recycleBinNote { background: %1; border-radius: 12px; }").arg(KitTheme::rgba(c.primary, 0.08)));
    const bool filtering = m_emptyIcon->property("tvFiltering").toBool();
    m_emptyIcon->setPixmap(makeIcon(filtering ? IconKind::filterOff : IconKind::deleteSweep, c.bodyMedium, 56).pixmap(56, 56));
}

RecycleBinSheet* showRecycleBinSheet(QWidget* context)
{
    auto* sheet = new RecycleBinSheet(context);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_recycle_bin_sheet.cpp"
