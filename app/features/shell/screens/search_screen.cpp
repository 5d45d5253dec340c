/*
 * Draws the search page and joins two sources of results: customers, found through an index held
 * in memory, and ledger entries, which arrive later through entrySearchProvider. Typing sets
 * m_query, passes the text to that provider and refreshes; a change of the customer list goes
 * through reindex and adopt instead. Both paths end in refresh, which picks the message page or
 * the list. The model points at m_customers and m_entries, so whenever one is replaced setSources
 * is called and then refresh, in that order.
 */
#include "search_screen.h"

#include "core/documents/report_background.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/scaled_font.h"
#include "features/shell/state/search_feed_entries.h"
#include "features/shell/state/search_sources.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"
#include "search_results_model.h"
#include "core/utils/name_initial.h"

#include <QtCore/QPointer>

#include <numeric>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kPage(0x0F, 0x17, 0x2A);
const QColor kInk(0xF1, 0xF5, 0xF9);
const QColor kSoft(0x94, 0xA3, 0xB8);

// Paints rows straight from the SearchRow the model hands out under RowRole, so the list needs no
// widget per row.
class SearchRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto row = index.data(SearchResultsModel::RowRole).value<SearchRow>();
        // Headings are 36 high and other rows 64, which is why the list is told that its item
        // sizes are not uniform.
        return QSize(option.rect.width(), row.kind == SearchRow::Kind::heading ? 36 : 64);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto row = index.data(SearchResultsModel::RowRole).value<SearchRow>();
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QFont f = option.font;
        if (row.kind == SearchRow::Kind::heading) {
            f.setBold(true);
            f = scaledFont(f, 0.95);
            p->setFont(f);
            p->setPen(kSoft);
            p->drawText(r.adjusted(20, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, row.title);
            // The heading returns early, so it needs its own restore to balance the save above.
            p->restore();
            return;
        }
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(r, QColor(255, 255, 255, 10));
        // A circle 36 across, 20 in from the left and centred on the row's height; both the
        // customer's initial and the entry's arrow are drawn in it.
        const QRectF mark(r.left() + 20, r.center().y() - 18, 36, 36);
        if (row.kind == SearchRow::Kind::customer) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0x5F, 0x5A, 0xF6, 60));
            p->drawEllipse(mark);
            f.setBold(true);
            p->setFont(f);
            p->setPen(kInk);
            const QString initial = nameInitial(row.title);
            // A name that yields no initial still gets a letter in its circle.
            const QString first = initial.isEmpty() ? QStringLiteral("C") : initial;
            p->drawText(mark, Qt::AlignCenter, first);
            paintIcon(*p, IconKind::chevron, QRectF(r.right() - 40, r.center().y() - 10, 20, 20), kSoft);
        } else {
            QColor tint = row.colour;
            // The circle takes the entry's own colour at alpha 45 of 255, so the arrow in the full
            // colour stands out on it.
            tint.setAlpha(45);
            p->setPen(Qt::NoPen);
            p->setBrush(tint);
            p->drawEllipse(mark);
            paintIcon(*p, row.up ? IconKind::arrowUp : IconKind::arrowDown, QRectF(mark.center() - QPointF(10, 10), QSizeF(20, 20)), row.colour);
            f.setBold(true);
            p->setFont(f);
            p->setPen(row.colour);
            p->drawText(r.adjusted(0, 0, -20, 0), Qt::AlignVCenter | Qt::AlignRight, row.trailing);
        }
        // In a row starting at 0 the circle ends at 20 + 36 = 56, so the text starts at 70.
        const int textLeft = int(mark.right()) + 14;
        f.setBold(true);
        p->setFont(f);
        p->setPen(kInk);
        // The 140 kept free on the right is for the amount or the chevron: a row 600 wide gives
        // the title 600 - 70 - 140 = 390.
        p->drawText(QRect(textLeft, r.top() + 12, r.width() - textLeft - 140, 20), Qt::AlignLeft | Qt::AlignVCenter, row.title);
        f.setBold(false);
        p->setFont(f);
        p->setPen(kSoft);
        p->drawText(QRect(textLeft, r.top() + 33, r.width() - textLeft - 140, 18), Qt::AlignLeft | Qt::AlignVCenter, row.subtitle);
        p->restore();
    }
};

} // namespace

SearchScreen::SearchScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchScreen");
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#SearchScreen { background: %1; } QLabel { color: %2; background: transparent; }").arg(kPage.name(), kInk.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName("searchBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#searchBar { background: #1E293B; }"));
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 12, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName("searchBack");
    back->setIcon(makeIcon(IconKind::back, kInk));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [] {
        auto& router = routerProvider();
        // When there is no page to go back to, the button leads to the dashboard instead of doing
        // nothing.
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/dashboard"));
    });
    m_field = new QLineEdit(bar);
    m_field->setObjectName("searchField");
    m_field->setPlaceholderText(translate(QStringLiteral("Search customer name, phone, notes, amount...")));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; font-size: 16px; }").arg(kInk.name()));
    m_clear = new QToolButton(bar);
    m_clear->setObjectName("searchClear");
    m_clear->setIcon(makeIcon(IconKind::close, kInk));
    m_clear->setAutoRaise(true);
    m_clear->hide();
    // Clearing the field emits textChanged, so it takes the same path as typing and needs no
    // handling of its own.
    connect(m_clear, &QToolButton::clicked, m_field, &QLineEdit::clear);
    row->addWidget(back);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    column->addWidget(bar);
    // Focus given to the screen lands in the field, so the user can type at once.
    setFocusProxy(m_field);

    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    m_emptyIcon = new QLabel(empty);
    m_emptyIcon->setPixmap(makeIcon(IconKind::search, kSoft, 72).pixmap(72, 72));
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon);
    m_message = new QLabel(empty);
    m_message->setObjectName("searchMessage");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(kSoft.name()));
    emptyColumn->addWidget(m_message);
    emptyColumn->addStretch(2);
    // Added first, the message page is index 0 and the list, added below, is index 1; refresh
    // switches by these numbers, so the order has to stay.
    m_body->addWidget(empty);
    m_list = new QListView(m_body);
    m_list->setObjectName("searchResults");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(kPage.name()));
    m_list->setItemDelegate(new SearchRowDelegate(m_list));
    m_model = new SearchResultsModel(m_list);
    m_list->setModel(m_model);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& i) { activateRow(i.row()); });
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Set before the two calls below, since takeEntries and refresh both compare the entries'
        // text with m_query.
        m_query = text;
        entrySearchProvider().setText(text);
        takeEntries(); // the answer may be in already: the same text asked before
        // Needed even after takeEntries, which returns without refreshing when no answer for this
        // text is there yet.
        refresh();
    });
    connect(&searchSourcesProvider(), &Notifier::changed, this, &SearchScreen::reindex);
    connect(&entrySearchProvider(), &Notifier::changed, this, &SearchScreen::takeEntries);
    // The symbol is handed to the model along with the matches, so a change of currency has to run
    // refresh again.
    connect(&currencyProvider(), &Notifier::changed, this, &SearchScreen::refresh);
    // The signals above report later changes; this first call takes in what the store holds
    // already and shows the opening message.
    reindex();
}

// Asks which page is on top, because the label keeps its last text while the list covers it.
QString SearchScreen::messageText() const
{
    return m_body->currentWidget() == m_list ? QString() : m_message->text();
}

// Keeps an index together with the very list it was built from, so that adopt swaps in both at
// once, and with the generation that orders it among other builds.
struct SearchScreen::Indexed {
    SearchIndex index;
    std::optional<QList<SearchCustomer>> customers;
    quint64 generation = 0;
};

namespace {
// Lists this long build in well under a frame; longer ones are indexed on a worker while the
// previous index keeps answering.
constexpr qsizetype kBuildHereUpTo = 5000;

// The parameters are taken by value so that the coroutine owns them after reindex has returned.
// The screen may be destroyed while the worker runs; the QPointer is then null and the result is
// let go without calling adopt.
QCoro::Task<> buildInBackground(QPointer<SearchScreen> screen, std::function<void(SearchScreen&)> adopt,
                                std::function<void()> build)
{
    auto work = [build = std::move(build)] {
        build();
        return true;
    };
    co_await runInBackground(std::move(work));
    if (screen)
        adopt(*screen);
}
} // namespace

// Numbers each build and runs it here or on a worker depending on the size of the list. Both ways
// hand the result to adopt, so nothing shown changes before an index is complete.
void SearchScreen::reindex()
{
    const SearchSourcesState& s = searchSourcesProvider().state();
    auto indexed = std::make_shared<Indexed>();
    // The build works on its own copy of the list, so a store that publishes again meanwhile does
    // not change what the worker reads.
    indexed->customers = s.customers;
    indexed->generation = ++m_generation;
    // Holding the shared pointer by value keeps the index and its list alive until the worker is
    // done. Customers not loaded yet are passed as null, not as an empty list.
    const auto build = [indexed] { indexed->index.setCustomers(indexed->customers ? &*indexed->customers : nullptr); };
    const qsizetype size = s.customers ? s.customers->size() : 0;
    // A list of 5000 is indexed before this call returns, one of 5001 on a worker.
    if (size <= kBuildHereUpTo) {
        build();
        adopt(std::move(*indexed));
        return;
    }
    startDetached(buildInBackground(QPointer<SearchScreen>(this), [indexed](SearchScreen& screen) { screen.adopt(std::move(*indexed)); },
                                    build));
}

// Builds may finish out of order. If 7 runs on a worker while 8, a short list, is adopted at once,
// 7 arrives later, and 7 < 8 drops it. If 7 finishes while 8 is still running it is shown for the
// time being, and isIndexCurrent stays false until 8 arrives.
void SearchScreen::adopt(Indexed indexed)
{
    // A build overtaken by a newer one is dropped.
    if (indexed.generation < m_builtGeneration)
        return;
    m_index = std::move(indexed.index);
    m_customers = std::move(indexed.customers);
    m_builtGeneration = indexed.generation;
    // The pointers are the same as before but the list behind them is new, so the model has to
    // rebuild its names. This also empties its matches, which refresh fills again.
    m_model->setSources(&m_customers, &m_entries);
    refresh();
}

// Works out the whole display again from m_query, the index and the last entries, so it can be
// called after any change to them. An empty query shows the opening message, results show the
// list, and no results show either an empty list or "No matches found".
void SearchScreen::refresh()
{
    m_clear->setVisible(!m_query.isEmpty());
    if (m_query.isEmpty()) {
        m_model->setMatches({}, {});
        m_emptyIcon->show();
        m_message->setText(translate(QStringLiteral("Search Business Registry")));
        m_body->setCurrentIndex(0);
        return;
    }
    SearchIndex::Matches found = m_index.search(m_query);
    // The entries shown are the file's answer for this text; until it comes, none.
    const bool answered = areEntriesCurrent();
    if (answered && m_entries) {
        // The answer was already selected for this text, so every position in it is listed: three
        // entries give 0, 1, 2.
        found.entries.resize(m_entries->size());
        std::iota(found.entries.begin(), found.entries.end(), 0);
    }
    // Worked out before the matches are moved into the model on the next line.
    const bool none = found.customers.isEmpty() && found.entries.isEmpty();
    m_model->setMatches(std::move(found), currencyProvider().state().symbol());
    if (none && !answered) {
        m_body->setCurrentIndex(1); // an empty list until the entries are answered
    } else if (none) {
        // The icon belongs to the opening message; the empty query branch shows it again.
        m_emptyIcon->hide();
        m_message->setText(translate(QStringLiteral("No matches found for \"%1\"")).arg(m_query));
        m_body->setCurrentIndex(0);
    } else {
        m_body->setCurrentIndex(1);
    }
}

void SearchScreen::takeEntries()
{
    // An answer for another text, or a failed read, changes nothing shown: the field's own
    // answer follows (a failure is logged and never says "no matches").
    const auto& s = entrySearchProvider().state();
    if (!s.loaded() || !s.value || s.value->text != m_query)
        return;
    // The entries and the text they answer are replaced together. Typing on leaves both in place,
    // but areEntriesCurrent turns false, so refresh stops listing them.
    m_entries = s.value->entries;
    m_entriesFor = m_query;
    // The call resets the model, which has to happen when the entries its rows are read from are
    // replaced.
    m_model->setSources(&m_customers, &m_entries);
    refresh();
}

void SearchScreen::activateRow(int row)
{
    // Callers may pass any number; rowAt itself does not check the range.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const SearchRow r = m_model->rowAt(row);
    // Headings, and entries that belong to no customer, have no ledger to open, so a tap on them
    // does nothing.
    if (r.kind == SearchRow::Kind::heading || !r.customerId || r.customerId->isEmpty())
        return;
    startDetached(routerProvider().push(QStringLiteral("/customers/") + *r.customerId));
}

} // namespace tv

#include "moc_search_screen.cpp"
