/*
 * Shows the customer or supplier list with totals, filter tabs, search, an optional archive mode
 * and a floating add button. User actions become a changed PartyBookQuery given to the notifier,
 * whose change signal brings the page back to refresh, which fills texts and totals and picks the
 * visible area. refresh ends in restyle, which colours the widgets from the theme and the current
 * mode. The rows travel from the notifier through the model to the delegate. What differs between
 * the two kinds, such as texts, tabs, routes and callbacks, comes in through PartyBookSetup.
 */
#include "party_book_page.h"
#include "l10n/translate.h"
#include "core/widgets/scaled_font.h"
#include "features/shell/widgets/device_right_gate.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "features/parties/state/party_book_notifier.h"
#include "features/parties/widgets/party_book_delegate.h"
#include "features/parties/widgets/party_book_model.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Kept equal to the row colours in the delegate, so a total and its rows read alike.
const QColor kTotalGet(0x16, 0xA3, 0x4A);
const QColor kTotalGive(0xDC, 0x26, 0x26);

QToolButton* barButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    // A tool button takes focus by Tab alone by default; this lets a click focus it as well.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoRaise(true);
    return b;
}

QLabel* centred(QWidget* parent, bool bold = false, double scale = 1)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(bold);
    f = scaledFont(f, scale);
    l->setFont(f);
    return l;
}

// Leaves room under the last row for the floating add button.
class BookListView : public QListView {
public:
    // The button is at least 48 high and sits 16 above the bottom edge, which takes 64; 72 leaves
    // a gap of 8. A taller button or a larger gap needs a larger margin.
    explicit BookListView(QWidget* parent) : QListView(parent) { setViewportMargins(0, 0, 0, 72); }
};

} // namespace

// Builds the widgets from top to bottom, then connects them, then sets the first query. restyle
// and refresh use nearly all the member pointers without checks, so they may run only after the
// building is done.
PartyBookPage::PartyBookPage(PartyBookSetup setup, ProviderScope& scope, QWidget* parent) : QWidget(parent), m_setup(std::move(setup))
{
    // restyle builds its background selector from this object name, so the name has to be set
    // before the first restyle and kept unique among the children.
    setObjectName(m_setup.kind == PartyKind::customer ? QStringLiteral("customerBook") : QStringLiteral("supplierBook"));
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_book = new PartyBookNotifier(scope, m_setup.kind, this);
    m_model = new PartyBookModel(*m_book, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setProperty("tvRole", "appBar");
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    m_back = barButton("bookBack", m_bar);
    m_title = new QLabel(m_bar);
    m_title->setObjectName("bookTitle");
    QFont tf = m_title->font();
    tf.setPointSizeF(15);
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    m_search = new QLineEdit(m_bar);
    m_search->setObjectName("bookSearch");
    m_search->setClearButtonEnabled(false);
    // Title and search field share one place in the bar with the same stretch; setSearchMode shows
    // one and hides the other.
    m_search->hide();
    m_actions = new QWidget(m_bar);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(2);
    m_reportsButton = barButton("bookReports", m_actions);
    // The button stays in the layout even when hidden, so the positions counted in addBarAction
    // hold with or without reports.
    m_reportsButton->setVisible(bool(m_setup.reports));
    actions->addWidget(m_reportsButton);
    m_archiveButton = barButton("bookArchive", m_actions);
    m_searchButton = barButton("bookSearchToggle", m_actions);
    m_refreshButton = barButton("bookRefresh", m_actions);
    m_archiveButton->setVisible(m_setup.archiveView);
    actions->addWidget(m_archiveButton);
    actions->addWidget(m_searchButton);
    actions->addWidget(m_refreshButton);
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_actions);
    column->addWidget(m_bar);

    m_summary = new QWidget(this);
    m_summary->setObjectName("bookSummary");
    m_summary->setAttribute(Qt::WA_StyledBackground);
    auto* summary = new QHBoxLayout(m_summary);
    summary->setContentsMargins(16, 14, 16, 14);
    // Takes the label pointers by reference and fills the members, so one lambda builds both
    // tiles.
    auto tile = [this](QLabel*& caption, QLabel*& amount) {
        auto* box = new QWidget(m_summary);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        caption = centred(box);
        amount = centred(box, true, 1.35);
        v->addWidget(caption);
        v->addWidget(amount);
        return box;
    };
    QWidget* getTile = tile(m_getCaption, m_getAmount);
    QWidget* giveTile = tile(m_giveCaption, m_giveAmount);
    m_getAmount->setObjectName("bookGetTotal");
    m_giveAmount->setObjectName("bookGiveTotal");
    m_rule = new QWidget(m_summary);
    m_rule->setFixedWidth(1);
    m_rule->setAttribute(Qt::WA_StyledBackground);
    // Changes the order on screen alone; the captions and amounts stay tied to their own members.
    summary->addWidget(m_setup.giveFirst ? giveTile : getTile, 1);
    summary->addWidget(m_rule);
    summary->addWidget(m_setup.giveFirst ? getTile : giveTile, 1);
    column->addWidget(m_summary);

    auto* tabRow = new QWidget(this);
    auto* tabs = new QHBoxLayout(tabRow);
    tabs->setContentsMargins(16, 10, 16, 10);
    tabs->setSpacing(8);
    // The position i links a button in m_tabs, its filter in m_setup.tabs and its label in
    // tabLabels, so the three lists must keep the same order.
    for (int i = 0; i < m_setup.tabs.size(); ++i) {
        auto* tab = new QPushButton(tabRow);
        tab->setObjectName(QStringLiteral("bookTab%1").arg(i));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setMinimumHeight(36);
        tabs->addWidget(tab, 1);
        m_tabs.append(tab);
        // Copied for the lambda, which runs long after the loop variable is gone.
        const PartyBookFilter filter = m_setup.tabs[i];
        connect(tab, &QPushButton::clicked, this, [this, filter] {
            // Starts from the current query, so choosing a tab keeps the search text and the
            // archive choice.
            PartyBookQuery q = m_book->query();
            q.filter = filter;
            applyQuery(q);
            emit filterChanged(filter);
        });
    }
    column->addWidget(tabRow);

    m_area = new QStackedWidget(this);
    auto* loading = new QWidget(m_area);
    auto* lv = new QVBoxLayout(loading);
    m_spinner = new Spinner(32, loading);
    lv->addStretch();
    lv->addWidget(m_spinner, 0, Qt::AlignCenter);
    lv->addStretch();
    m_offline = new QWidget(m_area);
    m_offline->setObjectName("bookOffline");
    auto* ov = new QVBoxLayout(m_offline);
    auto* offIcon = new QLabel(m_offline);
    offIcon->setPixmap(makeIcon(IconKind::plug, QColor(0x9E, 0x9E, 0x9E), 56).pixmap(56));
    offIcon->setAlignment(Qt::AlignCenter);
    m_offlineTitle = centred(m_offline, true, 1.1);
    m_offlineNote = centred(m_offline);
    ov->addStretch();
    ov->addWidget(offIcon);
    ov->addWidget(m_offlineTitle);
    ov->addWidget(m_offlineNote);
    ov->addStretch();
    m_list = new BookListView(m_area);
    m_list->setObjectName("bookList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PartyBookDelegate(m_setup.fallbackInitial, m_setup.kind == PartyKind::customer ? MediaKind::customer : MediaKind::supplier, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // Lets the view take one row's size for all of them. It relies on the fixed height from the
    // delegate's sizeHint and must go if rows ever differ in height.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_empty = new QWidget(m_area);
    auto* ev = new QVBoxLayout(m_empty);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyTitle = centred(m_empty, true, 1.1);
    m_emptyTitle->setObjectName("bookEmptyTitle");
    m_emptyHint = centred(m_empty);
    m_emptyHint->setObjectName("bookEmptyHint");
    ev->addStretch();
    ev->addWidget(m_emptyIcon);
    ev->addWidget(m_emptyTitle);
    ev->addWidget(m_emptyHint);
    ev->addStretch();
    // The order matters: refresh picks loading and offline by the indexes 0 and 1, and the other
    // two by pointer.
    m_area->addWidget(loading);
    m_area->addWidget(m_offline);
    m_area->addWidget(m_list);
    m_area->addWidget(m_empty);
    column->addWidget(m_area, 1);

    // A child of the page but in no layout, so it can float over the list; placeAddButton gives it
    // its place.
    m_add = new KitButton(QString(), ButtonKind::filled, IconKind::personAdd, this);
    m_add->setObjectName("bookAdd");
    gateOnDeviceRight(m_add, DeviceRight::add);
    m_add->setMinimumHeight(48);
    m_add->raise();

    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    connect(m_archiveButton, &QToolButton::clicked, this, [this] { setArchiveMode(!m_archive); });
    connect(m_searchButton, &QToolButton::clicked, this, [this] { setSearchMode(!m_searchMode); });
    connect(m_reportsButton, &QToolButton::clicked, this, [this] {
        if (m_setup.reports)
            m_setup.reports(this);
    });
    connect(m_refreshButton, &QToolButton::clicked, this, [this] {
        if (m_setup.reload)
            m_setup.reload();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text changes count only in search mode. When the search closes, setSearchMode turns the
        // mode off before it clears the field, so that clearing does not apply a query or emit
        // searchChanged a second time.
        if (!m_searchMode)
            return;
        PartyBookQuery q = m_book->query();
        q.search = text;
        applyQuery(q);
        emit searchChanged(text);
    });
    connect(m_list, &QListView::clicked, this, &PartyBookPage::open);
    connect(m_list, &QListView::activated, this, &PartyBookPage::open);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_setup.add)
            m_setup.add(this);
    });
    connect(m_book, &Notifier::changed, this, &PartyBookPage::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &PartyBookPage::refresh);
    // A new language can turn the layout direction, which the back icon depends on, as well as
    // change the texts.
    connect(&localeProvider(), &Notifier::changed, this, [this] {
        restyle();
        refresh();
    });
    KitTheme::follow(this, [this] { restyle(); });

    PartyBookQuery initial;
    // With an archive view the page starts on the active parties, archived = false; without one
    // the field stays unset instead of being false.
    initial.archived = m_setup.archiveView ? std::optional<bool>(false) : std::nullopt;
    m_book->setQuery(initial);
    restyle();
    refresh();
}

// Pushes the party's route from the id in the row. The prefix and the id are joined as they are,
// so the prefix must bring its own separator: "/x/" and "7" give "/x/7".
void PartyBookPage::open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString id = index.data(PartyBookModel::IdRole).toString();
    // The push is a coroutine; it is started and left to run, and this slot does not wait for it.
    startDetached(routerProvider().push(m_setup.routePrefix + id));
}

// The way all query changes after construction reach the notifier. It emits no page signal;
// callers that act for the user emit filterChanged or searchChanged themselves.
void PartyBookPage::applyQuery(PartyBookQuery query)
{
    m_book->setQuery(std::move(query));
}

// Takes the filter and search from outside but replaces archived with the page's own mode, so the
// caller's value for it is ignored. Neither filterChanged nor searchChanged is emitted, so setting
// a query in answer to one of them starts no loop.
void PartyBookPage::setQuery(const PartyBookQuery& query)
{
    PartyBookQuery q = query;
    q.archived = m_setup.archiveView ? std::optional<bool>(m_archive) : std::nullopt;
    applyQuery(q);
}

// Swaps the title for the search field and back. Asking for the mode already on does nothing, so
// typed text and focus are kept.
void PartyBookPage::setSearchMode(bool on)
{
    if (on == m_searchMode)
        return;
    // Set before the field is cleared, because the textChanged handler checks it.
    m_searchMode = on;
    if (!on) {
        // Leaving the search forgets it.
        m_search->clear();
        // The clearing above was ignored by the handler, so the query is emptied and the change
        // announced here, once.
        PartyBookQuery q = m_book->query();
        q.search.clear();
        applyQuery(q);
        emit searchChanged(QString());
    }
    m_title->setVisible(!on);
    m_search->setVisible(on);
    if (on)
        m_search->setFocus(Qt::ShortcutFocusReason);
    restyle();
    refresh();
}

// Without an archive view the call has no effect, which keeps m_archive false and the archived
// field unset.
void PartyBookPage::setArchiveMode(bool on)
{
    if (!m_setup.archiveView)
        return;
    // Set before the query goes out, so a refresh set off by the notifier already reads the new
    // mode for title and tooltip.
    m_archive = on;
    PartyBookQuery q = m_book->query();
    q.archived = on;
    applyQuery(q);
    restyle();
}

// Takes the button over as a child of the action row. The layout starts as reports, archive,
// search, refresh: index 2 puts the action between archive and search, index 1 right after reports
// when archive is hidden. The index is fixed, so adding A and then B shows B before A.
void PartyBookPage::addBarAction(QToolButton* action)
{
    action->setParent(m_actions);
    static_cast<QHBoxLayout*>(m_actions->layout())->insertWidget(m_setup.archiveView ? 2 : 1, action);
}

// Names the visible area as a word: the offline page answers "error", and whatever is not one of
// the three known widgets answers "loading", since the loading page is not kept in a member.
QString PartyBookPage::areaState() const
{
    const QWidget* current = m_area->currentWidget();
    if (current == m_list)
        return QStringLiteral("list");
    if (current == m_empty)
        return QStringLiteral("empty");
    if (current == m_offline)
        return QStringLiteral("error");
    return QStringLiteral("loading");
}

// Brings all texts, totals and the visible area in line with the notifier. It changes no query and
// emits no page signal, so it can run after any change, also twice in a row.
void PartyBookPage::refresh()
{
    // Asked for again each time, so the wording follows a change of language; without the callback
    // m_texts stays as it was.
    if (m_setup.texts)
        m_texts = m_setup.texts();
    m_title->setText(m_archive ? m_texts.archivedTitle : m_texts.title);
    m_search->setPlaceholderText(m_texts.searchHint);
    m_archiveButton->setToolTip(m_archive ? translate(QStringLiteral("Show Active")) : translate(QStringLiteral("Show Archived")));
    m_searchButton->setToolTip(m_searchMode ? translate(QStringLiteral("Close search")) : translate(QStringLiteral("Search")));
    m_refreshButton->setToolTip(translate(QStringLiteral("Refresh")));
    m_getCaption->setText(m_texts.getTotal);
    m_giveCaption->setText(m_texts.giveTotal);
    const QString symbol = currencyProvider().state().symbol();
    // Totals wait until the balances are read, so a partial sum is not shown as final.
    const bool read = m_book->balancesRead();
    m_getAmount->setText(read ? party_book::amountText(symbol, m_book->net().toGet) : translate(QStringLiteral("Loading…")));
    m_giveAmount->setText(read ? party_book::amountText(symbol, m_book->net().toGive) : translate(QStringLiteral("Loading…")));
    // value(i) gives an empty text when there are fewer labels than tabs, where plain indexing
    // would run past the end.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setText(m_texts.tabLabels.value(i));
    m_add->setText(m_texts.addLabel);
    m_offlineTitle->setText(translate(QStringLiteral("No connection")));
    m_offlineNote->setText(m_texts.cachedNote);

    switch (m_book->status()) {
    case PartyBookNotifier::Status::loading: m_area->setCurrentIndex(0); break;
    case PartyBookNotifier::Status::error: m_area->setCurrentIndex(1); break;
    case PartyBookNotifier::Status::data:
        // An empty list has two meanings: nothing there at all, or nothing found for the search.
        // The second quotes the typed text after the prefix, hides the hint, and keeps the icon
        // for suppliers alone.
        if (!m_book->shown().isEmpty()) {
            m_area->setCurrentWidget(m_list);
        } else {
            const QString& search = m_book->query().search;
            if (search.isEmpty()) {
                m_emptyTitle->setText(m_texts.emptyTitle);
                m_emptyHint->setText(m_texts.emptyHint);
                m_emptyHint->setVisible(!m_texts.emptyHint.isEmpty());
                m_emptyIcon->setVisible(true);
            } else {
                m_emptyTitle->setText(m_texts.notFoundPrefix + u'"' + search + u'"');
                m_emptyHint->setVisible(false);
                m_emptyIcon->setVisible(m_setup.kind == PartyKind::supplier);
            }
            m_area->setCurrentWidget(m_empty);
        }
        break;
    }
    // Tab highlight follows the filter.
    restyle();
}

// Sets icons and style sheets again from the theme, the modes and the query's filter. It leaves
// the texts alone, so a theme change needs no refresh, while a change of mode or filter needs this
// call to show.
void PartyBookPage::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor fg = c.appBarForeground;
    m_back->setIcon(makeIcon(IconKind::back, fg, 24, layoutDirection()));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(fg.name()));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; font-size: 15px; }").arg(fg.name()));
    m_archiveButton->setIcon(makeIcon(IconKind::warehouse, m_archive ? QColor(0xFB, 0xBF, 0x24) : fg));
    m_searchButton->setIcon(makeIcon(m_searchMode ? IconKind::close : IconKind::search, fg));
    m_refreshButton->setIcon(makeIcon(IconKind::refresh, fg));
    m_reportsButton->setIcon(makeIcon(IconKind::pdf, fg));
    // The id selector keeps the background on the page itself; a bare rule would pass down to the
    // child widgets. The summary below does the same.
    setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(objectName(), c.background.name()));
    m_summary->setStyleSheet(QStringLiteral("#bookSummary { background: %1; border-bottom: 1px solid %2; }").arg(c.card.name(), c.fieldBorder.name()));
    m_rule->setStyleSheet(QStringLiteral("background: %1;").arg(c.fieldBorder.name()));
    for (QLabel* caption : {m_getCaption, m_giveCaption})
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    m_getAmount->setStyleSheet(QStringLiteral("color: %1;").arg(kTotalGet.name()));
    m_giveAmount->setStyleSheet(QStringLiteral("color: %1;").arg(kTotalGive.name()));
    for (int i = 0; i < m_tabs.size(); ++i) {
        // The highlight is read from the query rather than from the last click, so a filter set
        // through setQuery lights the right tab too.
        const bool chosen = m_setup.tabs[i] == m_book->query().filter;
        // A chosen tab already has a border in the primary colour, so the focus ring uses a darker
        // shade to stay visible on it.
        m_tabs[i]->setStyleSheet(QStringLiteral("QPushButton { border-radius: 18px; padding: 6px 10px; font-weight: 600; border: 1px solid %1;"
                                                " background: %2; color: %3; } QPushButton:focus { border: 2px solid %4; }")
                                     .arg(chosen ? c.primary.name() : c.fieldBorder.name(), chosen ? c.primary.name() : c.card.name(),
                                          chosen ? c.onPrimary.name() : c.bodyLarge.name(), c.primary.darker(130).name()));
    }
    m_list->setStyleSheet(QStringLiteral("QListView { background: %1; outline: none; }").arg(c.background.name()));
    for (QLabel* l : {m_offlineTitle, m_emptyTitle})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
    for (QLabel* l : {m_offlineNote, m_emptyHint})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    m_emptyIcon->setPixmap(makeIcon(m_setup.emptyIcon, c.bodyMedium, 64).pixmap(64));
    // The delegate reads the theme colours while painting, so the rows need a repaint to take on
    // new ones.
    m_list->viewport()->update();
}

void PartyBookPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the add button, so it has to be placed again at each new size.
    placeAddButton();
}

// Puts the button 16 from the bottom and from the trailing edge, at least 160 by 48. On a page of
// 400 by 700 that smallest size lands at x = 400 - 160 - 16 = 224 and y = 700 - 48 - 16 = 636;
// right-to-left uses x = 16.
void PartyBookPage::placeAddButton()
{
    const QSize hint = m_add->sizeHint().expandedTo(QSize(160, 48));
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - hint.width() - 16;
    m_add->setGeometry(x, height() - hint.height() - 16, hint.width(), hint.height());
    m_add->raise();
}

void PartyBookPage::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the search first.
    if (event->key() == Qt::Key_Escape && m_searchMode) {
        setSearchMode(false);
        // The field that held the focus is now hidden, so the focus goes to the button that opens
        // the search again.
        m_searchButton->setFocus();
        // Returning here keeps the key event accepted, so the same Escape does not travel on to a
        // parent widget; outside search mode the base class handles it.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tv

#include "moc_party_book_page.cpp"
