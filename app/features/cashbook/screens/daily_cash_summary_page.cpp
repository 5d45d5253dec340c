/*
 * Shows one day of the cash book as a page laid over its parent window. A read of the store fills
 * the day's entries and party names, and a refresh then redraws the figures and rebuilds the rows
 * from them. The search text narrows the listed rows and the exported report, but not the totals.
 * Store changes lead to a new read, while a change of currency or search text only redraws what is
 * already held. The page deletes itself when closed, so an unfinished read checks that it still
 * exists before touching it.
 */
#include "daily_cash_summary_page.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/cashbook/screens/cash_book_entry_text.h"
#include "features/cashbook/screens/cash_book_range.h"
#include "features/cashbook/screens/cash_book_screen.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Shared by the amount cells of each row and the Out and In totals above them, so the figures line
// up in columns.
constexpr int kAmountColumn = 96;
const QColor kDayIn(0x2E, 0x7D, 0x32);
const QColor kDayOut(0xC6, 0x28, 0x28);

QString daySymbol()
{
    return currencyProvider().state().symbol();
}

// Makes a one-line label for money, empty until its text is set. Left-to-right is forced so that
// the currency symbol stays before the number in a right-to-left language too.
QLabel* dayFigure(const char* objectName, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    QLabel* label = textLabel(QString(), look, parent, alignment);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(false);
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

void dayColour(QLabel* label, const QColor& c)
{
    // This replaces the label's whole style sheet, so the bold weight has to be given again with
    // each colour.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(c.name()));
}

// One listed entry: its time, its title or party badge and notes, and the amount under Out or In.
class DayEntryRow : public QFrame {
public:
    // The row keeps its own copies of the entry and party, because the page may replace its list
    // of entries while the row is on screen.
    DayEntryRow(const CashEntryModel& entry, std::optional<LinkedPartyInfo> party, QWidget* parent)
        : QFrame(parent), m_entry(entry), m_party(std::move(party))
    {
        setObjectName("dailyCashRow");
        setCursor(Qt::PointingHandCursor);
        // Without a focus policy the row could not be reached by Tab, and the Return key handled
        // below would not arrive.
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        auto* left = new QVBoxLayout;
        left->setSpacing(2);
        // A row that keeps only its day has no time of its own to show; a date stored with its
        // zone shows at its local time, as the day it is listed under is local.
        const QTime at = entry.entryDate.toLocalTime().time();
        if (at != QTime(0, 0)) {
            QLabel* time = textLabel(shownClockTime(localeProvider().state(), at), "bodyMedium", this);
            time->setObjectName("dailyCashRowTime");
            left->addWidget(time);
        }
        if (m_party) {
            auto* badge = new LinkedPartyBadge(*m_party, KitTheme::isDark(), 11, {}, this);
            badge->setObjectName("dailyCashRowBadge");
            left->addWidget(badge, 0, Qt::AlignLeading);
        } else {
            // With no linked party the title is the category as stored; a missing or empty
            // category falls back to the translated direction.
            const QString title = entry.category && !entry.category->isEmpty()
                                      ? *entry.category
                                      : translate(entry.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out"));
            auto* head = new ElidedLabel(title, "bodyLarge", 1, this);
            head->setObjectName("dailyCashRowTitle");
            QFont f = head->font();
            f.setBold(true);
            head->setFont(f);
            left->addWidget(head);
        }
        const QString notes = PartyLinkHelper::cleanUserNotes(entry.description);
        if (!notes.isEmpty()) {
            auto* line = new ElidedLabel(notes, "bodyMedium", 1, this);
            line->setObjectName("dailyCashRowNotes");
            left->addWidget(line);
        }
        row->addLayout(left, 1);
        const QString amount = cash_book_text::short_(entry.amount);
        // Both amount cells are made for each row and only one gets text. The empty one still
        // holds its fixed width, so an In amount does not slide into the Out column.
        QLabel* out = dayFigure("dailyCashRowOut", "bodyLarge", this, Qt::AlignTrailing | Qt::AlignVCenter);
        QLabel* in = dayFigure("dailyCashRowIn", "bodyLarge", this, Qt::AlignTrailing | Qt::AlignVCenter);
        out->setFixedWidth(kAmountColumn);
        in->setFixedWidth(kAmountColumn);
        (entry.isCashIn() ? in : out)->setText(amount);
        dayColour(out, kDayOut);
        dayColour(in, kDayIn);
        row->addWidget(out);
        row->addWidget(in);
        setAccessibleName(amount);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QFrame::mouseReleaseEvent(event);
        // The release must fall inside the row, so pressing and then dragging off it cancels the
        // click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            openCashEntryDetails(this, m_entry, m_party);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            openCashEntryDetails(this, m_entry, m_party);
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    CashEntryModel m_entry;
    std::optional<LinkedPartyInfo> m_party;
};

KitButton* dayButton(CashDirection direction, const QDate& day, QWidget* parent)
{
    const bool in = direction == CashDirection::cashIn;
    const QString name = in ? QStringLiteral("dailyCashIn") : QStringLiteral("dailyCashOut");
    auto* b = new KitButton(translate(in ? QStringLiteral("CASH IN") : QStringLiteral("CASH OUT")), ButtonKind::filled,
                            in ? IconKind::arrowDown : IconKind::arrowUp, parent);
    b->setObjectName(name);
    b->setMinimumHeight(46);
    const QColor c = in ? kDayIn : kDayOut;
    // The rule is tied to the button's object name, so it does not reach other buttons. The name
    // in the selector must stay the same as the one set above.
    b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 10px; }").arg(name, c.name()));
    // The day goes to the entry page as local midnight, so the entry starts on the summarised day
    // and not on today. The button is also the connection's context, which ends the connection
    // when the button goes.
    QObject::connect(b, &QPushButton::clicked, b, [b, direction, day] { openCashEntryPage(b, direction, QDateTime(day, QTime(0, 0))); });
    return b;
}

} // namespace

// Builds the widgets first, then connects the signals, and last draws and reads. That order
// matters because refresh writes to labels that must already exist.
DailyCashSummaryPage::DailyCashSummaryPage(QDate date, Money closingBalance, Money historyDayNet, QWidget* parent)
    : QWidget(parent), m_book(cashBookProvider(AppContext::current().scope())), m_date(date), m_closing(closingBalance), m_historyNet(historyDayNet)
{
    setObjectName("dailyCashSummaryPage");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString dayTitle = shownDate(localeProvider().state(), date, QStringLiteral("ddd, dd MMM yyyy"));
    auto* bar = new AppBar(translate(QStringLiteral("Summary of")) + u' ' + dayTitle, this);
    bar->setObjectName("dailyCashAppBar");
    connect(bar, &AppBar::backRequested, this, &DailyCashSummaryPage::close_);
    column->addWidget(bar);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 12, 12, 0);
    bodyColumn->setSpacing(10);

    auto* card = new QFrame(body);
    card->setObjectName("dailyCashCard");
    card->setAttribute(Qt::WA_StyledBackground);
    auto* halves = new QHBoxLayout(card);
    halves->setContentsMargins(16, 12, 16, 12);
    // Adds one figure with its caption to the card and hands the figure's label back through the
    // pointer, so that refresh can fill it later.
    const auto half = [card, halves](const char* name, const QString& label, QLabel** amount) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        *amount = dayFigure(name, "title", card, Qt::AlignCenter);
        box->addWidget(*amount);
        QLabel* caption = textLabel(label, "bodyMedium", card, Qt::AlignCenter);
        caption->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(name)));
        box->addWidget(caption);
        halves->addLayout(box, 1);
    };
    half("dailyCashInHand", translate(QStringLiteral("Cash in Hand")), &m_cashInHand);
    half("dailyCashBalance", translate(QStringLiteral("Today Balance")), &m_balance);
    bodyColumn->addWidget(card);
    cashFollowTheme(card, [card] {
        const ThemeColors& c = KitTheme::colors();
        card->setStyleSheet(QStringLiteral("#dailyCashCard { background: %1; border: 1px solid %2; border-radius: 14px; }").arg(c.card.name(), c.fieldBorder.name()));
    });

    auto* searchRow = new QHBoxLayout;
    m_searchBox = new QLineEdit(body);
    m_searchBox->setObjectName("dailyCashSearch");
    m_searchBox->setPlaceholderText(translate(QStringLiteral("Search")));
    m_searchBox->setAccessibleName(m_searchBox->placeholderText());
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setMinimumHeight(40);
    m_searchBox->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    // Typing filters the entries already in memory; the store is not read again for a search.
    connect(m_searchBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
    });
    searchRow->addWidget(m_searchBox, 1);
    auto* pdf = new QToolButton(body);
    pdf->setObjectName("dailyCashPdf");
    pdf->setIcon(makeIcon(IconKind::pdf, QColor(0xC6, 0x28, 0x28), 22));
    pdf->setIconSize(QSize(22, 22));
    pdf->setFixedSize(40, 40);
    pdf->setToolTip(translate(QStringLiteral("Daily Cash Report PDF")));
    pdf->setAccessibleName(pdf->toolTip());
    connect(pdf, &QToolButton::clicked, this, &DailyCashSummaryPage::exportDay);
    searchRow->addWidget(pdf);
    bodyColumn->addLayout(searchRow);

    auto* strip = new QHBoxLayout;
    auto* dayColumn = new QVBoxLayout;
    QLabel* dayLabel = textLabel(dayTitle, "bodyLarge", body);
    dayLabel->setObjectName("dailyCashDay");
    QFont bold = dayLabel->font();
    bold.setBold(true);
    dayLabel->setFont(bold);
    dayColumn->addWidget(dayLabel);
    m_count = textLabel(QString(), "bodyMedium", body);
    m_count->setObjectName("dailyCashCount");
    dayColumn->addWidget(m_count);
    strip->addLayout(dayColumn, 1);
    // Same pattern as the card's halves: the label is stored in the member passed in. The minimum
    // width lets a long total grow wider than the row's column instead of being cut.
    const auto total = [body, strip](const char* name, const QString& head, QLabel** amount) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        QLabel* h = textLabel(head, "bodyMedium", body, Qt::AlignTrailing);
        h->setObjectName(QStringLiteral("%1Head").arg(QLatin1String(name)));
        box->addWidget(h);
        *amount = dayFigure(name, "bodyLarge", body, Qt::AlignTrailing);
        (*amount)->setMinimumWidth(kAmountColumn);
        box->addWidget(*amount);
        strip->addLayout(box);
    };
    total("dailyCashOutTotal", translate(QStringLiteral("Out")), &m_out);
    total("dailyCashInTotal", translate(QStringLiteral("In")), &m_in);
    bodyColumn->addLayout(strip);

    auto* listBody = new QWidget;
    listBody->setObjectName("dailyCashList");
    m_list = new QVBoxLayout(listBody);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_none = textLabel(translate(QStringLiteral("No entries for this date")), "bodyMedium", listBody, Qt::AlignCenter);
    m_none->setObjectName("dailyCashNone");
    m_none->setMinimumHeight(80);
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName("dailyCashScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listHolder = new QWidget;
    auto* holderColumn = new QVBoxLayout(listHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(listBody);
    // The empty-day label sits beside the list and not in it, because refresh deletes everything
    // the list layout holds. Adding it here also moves it from listBody to listHolder.
    holderColumn->addWidget(m_none);
    holderColumn->addStretch(1);
    // The scroll area takes ownership of listHolder, which was made without a parent, and so of
    // the list inside it.
    scroll->setWidget(listHolder);
    bodyColumn->addWidget(scroll, 1);
    column->addWidget(body, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("dailyCashBottom");
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(12, 8, 12, 10);
    bottomRow->setSpacing(12);
    // Out comes before In, the same order as the columns above.
    bottomRow->addWidget(dayButton(CashDirection::cashOut, date, bottom), 1);
    bottomRow->addWidget(dayButton(CashDirection::cashIn, date, bottom), 1);
    column->addWidget(bottom);

    cashFollowTheme(this, [this] { setStyleSheet(QStringLiteral("#dailyCashSummaryPage { background: %1; }").arg(KitTheme::colors().background.name())); });
    // A read of the book may bring different rows, so it starts a new read here; a currency change
    // alters only the symbol, so redrawing is enough.
    connect(&m_book, &CashBookNotifier::bookRead, this, &DailyCashSummaryPage::reread);
    connect(&currencyProvider(), &Notifier::changed, this, &DailyCashSummaryPage::refresh);
    // The page is not in a layout of its parent, so it watches the parent's resize events to keep
    // covering it.
    if (parent)
        parent->installEventFilter(this);
    // Draws the page from the still empty entries first, so the labels have text while the first
    // read is under way.
    refresh();
    reread();
}

// Reads the day's entries and their party names without blocking the window. Only one read runs at
// a time: requests that arrive meanwhile just set a flag. Three signals during one read therefore
// lead to one more read, not three.
void DailyCashSummaryPage::reread()
{
    if (m_reads > 0) {
        m_again = true;
        return;
    }
    ++m_reads;
    // Cleared as the read begins, so only requests arriving after this point ask for another one.
    m_again = false;
    // The page is passed as a parameter and not captured, because a coroutine keeps its parameters
    // in its own frame, while captures live in the lambda object, which is gone once this
    // statement ends. QPointer turns null if the page is deleted during a wait.
    startDetached([](QPointer<DailyCashSummaryPage> self) -> QCoro::Task<> {
        QList<CashEntryModel> entries;
        till_party_names::Read names;
        bool ok = true;
        try {
            QCoro::Task<QList<CashEntryModel>> reading = self->m_book.entries(self->m_date, self->m_date, {});
            entries = co_await std::move(reading);
            // The parties the rows name, read for these rows only.
            if (self && !entries.isEmpty()) {
                QCoro::Task<till_party_names::Read> naming = self->m_book.partyNames(entries);
                names = co_await std::move(naming);
            }
        } catch (const std::exception&) {
            // A failed read is not reported; the entries and names from the last good read stay in
            // place.
            ok = false;
        }
        // The page may have been closed during either wait, so nothing of it may be used before
        // this check.
        if (!self)
            co_return;
        // Must come before the repeat below, since reread would otherwise see a running read, set
        // the flag again and return without reading.
        --self->m_reads;
        if (ok) {
            // Entries and names are replaced together, so the rows are not drawn with names read
            // for another set.
            self->m_entries = std::move(entries);
            self->m_names = std::move(names);
        }
        // Starts the read that was asked for meanwhile. The result just received is still drawn
        // below, so the page does not wait for the next one.
        if (self->m_again)
            self->reread();
        self->refresh();
    }(QPointer<DailyCashSummaryPage>(this)));
}

// Filters the entries by the current search text, keeping the order in which they were read. The
// list on screen and the exported report both use it, so they hold the same rows.
QList<CashEntryModel> DailyCashSummaryPage::listedEntries() const
{
    QList<CashEntryModel> listed;
    for (const CashEntryModel& e : m_entries)
        if (cash_book_text::matchesDaySearch(e, m_search))
            listed.append(e);
    return listed;
}

void DailyCashSummaryPage::setSearch(const QString& text)
{
    // Setting the box fires textChanged, which stores the text and redraws. Setting the text it
    // already has fires nothing.
    m_searchBox->setText(text);
}

// Redraws everything that depends on the entries, the search or the currency, without reading the
// store. It can run at any time once the constructor has made the labels.
void DailyCashSummaryPage::refresh()
{
    const QString symbol = daySymbol();
    // Counted over all the day's entries, so the totals and the entry count do not move while the
    // user searches.
    const cash_book_text::DayFigures day = cash_book_text::dayFigures(m_entries);
    const Money hand = cash_book_text::correctedCashInHand(m_closing, m_historyNet, day);
    m_cashInHand->setText(symbol + u' ' + cash_book_text::short_(hand));
    dayColour(m_cashInHand, kDayIn);
    // The balance is shown without its sign, and the colour tells the direction: a net of -250
    // appears as 250 in the Out colour. A net of zero takes the In colour.
    m_balance->setText(symbol + u' ' + cash_book_text::short_(day.net().abs()));
    dayColour(m_balance, day.net().isNegative() ? kDayOut : kDayIn);
    m_count->setText(QString::number(day.count) + u' ' + translate(day.count == 1 ? QStringLiteral("Entry") : QStringLiteral("Entries")));
    m_out->setText(symbol + u' ' + cash_book_text::short_(day.out));
    dayColour(m_out, kDayOut);
    m_in->setText(symbol + u' ' + cash_book_text::short_(day.in));
    dayColour(m_in, kDayIn);

    // takeAt only removes the item from the layout, so the row or line widget and its layout item
    // must each be deleted here; otherwise old rows would stay on screen under the new ones.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<CashEntryModel> listed = listedEntries();
    // Customer and supplier names come from the last read, bank names from their own provider,
    // which is not asked when there are no rows to name.
    const PartyNameMaps names =
        listed.isEmpty() ? PartyNameMaps{} : PartyNameMaps{m_names.customers, m_names.suppliers, bankNamesProvider(AppContext::current().scope())};
    for (int i = 0; i < listed.size(); ++i) {
        // Lines go between rows only, so three rows get two lines.
        if (i > 0) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name()));
            m_list->addWidget(line);
        }
        m_list->addWidget(new DayEntryRow(listed[i], cashEntryParty(listed[i], names), m_list->parentWidget()));
    }
    // Shown both for a day without entries and for a search that matches none.
    m_none->setVisible(listed.isEmpty());
}

QString DailyCashSummaryPage::reportFileName() const
{
    return cash_report_files::forDay(m_date);
}

// Offers the PDF of the listed entries, so an active search narrows the report as well.
void DailyCashSummaryPage::exportDay()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    const QString name = business ? business->name : QStringLiteral("TALVORO");
    // A one-day range: both ends carry the same date at midnight.
    const ReportDateRange range{QDateTime(m_date, QTime(0, 0)), QDateTime(m_date, QTime(0, 0))};
    const QString symbol = daySymbol();
    // Everything the report needs is captured by value, including the list of entries. It can be
    // built after the page has read new rows or has been closed, and still holds what was listed
    // when the button was pressed.
    ReportBuildOperation build = [name, range, entries = listedEntries(), symbol]() { return buildCashBookPdfDoc(name, range, entries, symbol); };
    startDetached(showReportActionOptionsSheet(this, std::move(build), reportFileName(), QStringLiteral("Daily Cash Report PDF")));
}

// Hides at once but defers the deletion to the event loop, because this runs inside the app bar's
// signal or the page's own key handler, which must return before the page is destroyed.
void DailyCashSummaryPage::close_()
{
    hide();
    deleteLater();
}

// The parent's rect starts at 0,0 in its own coordinates, so the page fills it exactly.
void DailyCashSummaryPage::cover()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void DailyCashSummaryPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is handled here and not passed on, so it does not reach the window underneath as
        // well.
        close_();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DailyCashSummaryPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's resize matters, and the event still goes on to the parent, which needs it
    // for its own layout.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        cover();
    return QWidget::eventFilter(watched, event);
}

// Each call makes a new page as a child of the window that holds the given widget. The caller does
// not need to delete it: it removes itself on close, or goes with the window. A null widget opens
// nothing and gives null.
DailyCashSummaryPage* openDailyCashSummary(QWidget* from, QDate date, Money closingBalance, Money historyDayNet)
{
    if (!from)
        return nullptr;
    auto* page = new DailyCashSummaryPage(date, closingBalance, historyDayNet, from->window());
    // The event filter reacts only to later resizes, so the first size is set here.
    page->setGeometry(from->window()->rect());
    // Puts the page above the window's other children, which it is meant to cover.
    page->raise();
    page->show();
    // Without the focus, Escape would go to the widget underneath until the user clicked on the
    // page.
    page->setFocus();
    return page;
}

} // namespace tv

#include "moc_daily_cash_summary_page.cpp"
