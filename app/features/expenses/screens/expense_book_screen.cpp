#include "expense_book_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/start_only.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/expenses/reports/expense_reports.h"
#include "features/expenses/screens/expense_account_detail_screen.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/widgets/expense_account_card.h"
#include "features/expenses/widgets/expense_account_dialog.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/widgets/books_strip.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The days the range picker offers.
const QDate kFirstPickable(2000, 1, 1);
const QDate kLastPickable(2100, 1, 1);

QString bookSymbol()
{
    return currencyProvider().state().symbol();
}

QLabel* centredText(const QString& text, const char* look, const char* name, QWidget* parent)
{
    QLabel* label = textLabel(text, look, parent, Qt::AlignCenter);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A spinner in the middle of its own page of a stack.
QWidget* spinnerPage(QWidget* parent, Spinner** spinner = nullptr)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 16, 0, 16);
    auto* s = new Spinner(28, page);
    column->addWidget(s, 0, Qt::AlignCenter);
    if (spinner)
        *spinner = s;
    return page;
}

} // namespace

QString expenseBusinessName(ProviderScope& scope)
{
    const std::optional<Business> business = businessProvider(scope).state().activeBusiness();
    const QString name = business ? business->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Talvoro") : name;
}

ExpenseBookScreen::ExpenseBookScreen(QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_book(expenseBookProvider(m_scope))
{
    setObjectName("expenseBookScreen");
    auto* content = new QWidget;
    content->setObjectName("expenseBookContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("Expense Accounts")), content);
    m_bar->setObjectName("expenseBookAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    QToolButton* pdf = appBarTool(IconKind::pdf, translate(QStringLiteral("Download PDF")), "expenseBookPdf", m_bar);
    connect(pdf, &QToolButton::clicked, this, [this] { startDetached(generateReport()); });
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        row->addWidget(pdf);
    column->addWidget(m_bar);

    auto* body = new QWidget;
    body->setObjectName("expenseBookBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    bodyColumn->setSpacing(12);
    bodyColumn->addWidget(buildTotalCard(body));
    bodyColumn->addWidget(buildSectionRow(body));

    m_listPages = new QStackedWidget(body);
    m_listPages->setObjectName("expenseBookAccounts");
    m_listPages->addWidget(spinnerPage(m_listPages));
    m_listPages->addWidget(centredText(translate(QStringLiteral("Error loading accounts")), "bodyLarge", "expenseBookAccountsError", m_listPages));
    auto* empty = new QWidget(m_listPages);
    empty->setObjectName("expenseBookEmpty");
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(16, 32, 16, 32);
    emptyColumn->setSpacing(6);
    auto* folder = new QLabel(empty);
    folder->setAlignment(Qt::AlignCenter);
    folder->setPixmap(makeIcon(IconKind::receiptLong, KitTheme::colors().bodyMedium, 64).pixmap(64, 64));
    emptyColumn->addWidget(folder);
    emptyColumn->addWidget(centredText(translate(QStringLiteral("No expense accounts yet!")), "title", "expenseBookEmptyTitle", empty));
    emptyColumn->addWidget(centredText(translate(QStringLiteral("Tap below to add an account")), "bodyMedium", "expenseBookEmptyHint", empty));
    m_listPages->addWidget(empty);
    m_listBox = new QWidget(m_listPages);
    m_listBox->setObjectName("expenseBookAccountList");
    m_list = new QVBoxLayout(m_listBox);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    m_listPages->addWidget(m_listBox);
    bodyColumn->addWidget(m_listPages);
    bodyColumn->addStretch(1);

    auto* scroll = new QScrollArea(content);
    scroll->setObjectName("expenseBookScroll");
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);

    // The floating button's size at the trailing end, clear of the strip under it.
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(16, 6, 16, 8);
    addRow->addStretch(1);
    m_add = new KitButton(translate(QStringLiteral("ADD ACCOUNT")), ButtonKind::filled, IconKind::add, content);
    m_add->setObjectName("expenseBookAdd");
    m_add->setMinimumHeight(48);
    m_add->setStyleSheet(QStringLiteral("QPushButton#expenseBookAdd { background: %1; color: white; font-weight: bold; border: none;"
                                        " border-radius: 16px; padding: 8px 18px; }")
                             .arg(expense_text::kBrand.name()));
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(addAccount()); });
    addRow->addWidget(m_add);
    column->addLayout(addRow);
    column->addWidget(buildBottomStrip(content));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/expense_book"), translate(QStringLiteral("Expenses")), this);
    root->addWidget(m_frame);
    auto followFrame = [this](bool framed) { m_bar->setBackVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    ExpenseAccountNotifier& accounts = expenseAccountsProvider(m_scope);
    connect(&accounts, &Notifier::changed, this, &ExpenseBookScreen::refreshAccounts);
    connect(&m_book, &Notifier::changed, this, &ExpenseBookScreen::refreshFigures);
    connect(&currencyProvider(m_scope), &Notifier::changed, this, &ExpenseBookScreen::refreshFigures);
    // The screen asks for its own period (this month) once shown, not here: a read answered at
    // once would reach the page still shown under this one, which would ask for its own again.
    refreshAccounts();
}

QWidget* ExpenseBookScreen::buildTotalCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("expenseBookTotalCard");
    card->setAttribute(Qt::WA_StyledBackground);
    cashFollowTheme(card, [card] {
        const ThemeColors& c = KitTheme::colors();
        card->setStyleSheet(QStringLiteral("#expenseBookTotalCard { background: %1; border: 1px solid %2; border-radius: 16px; }").arg(c.card.name(), c.fieldBorder.name()));
    });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    m_totalPages = new QStackedWidget(card);
    m_totalPages->setObjectName("expenseBookTotalPages");
    m_totalPages->addWidget(spinnerPage(m_totalPages, &m_totalSpinner));
    m_totalError = centredText(translate(QStringLiteral("Error")), "bodyMedium", "expenseBookTotalError", m_totalPages);
    m_totalPages->addWidget(m_totalError);
    m_total = centredText(QString(), "displayMedium", "expenseBookTotal", m_totalPages);
    m_total->setWordWrap(false);
    // An amount reads left to right in Urdu too.
    m_total->setLayoutDirection(Qt::LeftToRight);
    m_totalPages->addWidget(m_total);
    column->addWidget(m_totalPages);
    m_period = centredText(QString(), "bodyMedium", "expenseBookPeriod", card);
    column->addWidget(m_period);
    return card;
}

QWidget* ExpenseBookScreen::buildSectionRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName("expenseBookSection");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* title = textLabel(translate(QStringLiteral("Accounts")), "title", row);
    title->setObjectName("expenseBookSectionTitle");
    line->addWidget(title, 1);
    m_clear = new QToolButton(row);
    m_clear->setObjectName("expenseBookClearRange");
    m_clear->setAutoRaise(true);
    m_clear->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 20));
    m_clear->setToolTip(translate(QStringLiteral("Clear")));
    m_clear->setAccessibleName(m_clear->toolTip());
    connect(m_clear, &QToolButton::clicked, this, [this] { applyRange({}); });
    line->addWidget(m_clear);
    m_filter = new KitButton(translate(QStringLiteral("Filter Date")), ButtonKind::filled, IconKind::calendar, row);
    m_filter->setObjectName("expenseBookFilter");
    m_filter->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(expense_text::kBrand.name()));
    connect(m_filter, &QPushButton::clicked, this, [this] { startDetached(pickRange()); });
    line->addWidget(m_filter);
    return row;
}

QWidget* ExpenseBookScreen::buildBottomStrip(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName("expenseBookStrip");
    strip->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    addBooksStripButtons(row, strip, QStringLiteral("expenseBookNav_"),
                         {{"CASH", IconKind::wallet, "/cash_book"}, {"STOCK", IconKind::inventory, "/inventory"}, {"BILL", IconKind::receipt, "/pos"},
                          {"STAFF", IconKind::badge, "/staff_book"}, {"EXPENSE", IconKind::wallet, nullptr}});
    return strip;
}

QList<ExpenseAccountCard*> ExpenseBookScreen::accountCards() const
{
    return m_listBox->findChildren<ExpenseAccountCard*>(QString(), Qt::FindDirectChildrenOnly);
}

void ExpenseBookScreen::refreshAccounts()
{
    const auto& state = expenseAccountsProvider(m_scope).state();
    // The cached list paints while the file is read; a spinner only when none is held.
    if (!state.list) {
        m_listPages->setCurrentIndex(state.status == ListState<ExpenseAccountModel>::Status::error ? 1 : 0);
        return;
    }
    const QList<ExpenseAccountModel>& accounts = *state.list;
    QList<ExpenseAccountCard*> cards = accountCards();
    bool same = cards.size() == accounts.size();
    for (qsizetype i = 0; same && i < accounts.size(); ++i)
        same = cards[i]->account() == accounts[i];
    if (!same) {
        for (ExpenseAccountCard* old : cards)
            delete old;
        for (const ExpenseAccountModel& account : accounts) {
            auto* card = new ExpenseAccountCard(account, m_listBox);
            connect(card, &ExpenseAccountCard::tapped, this, [this, card] { openAccount(card); });
            m_list->addWidget(card);
        }
    }
    m_listPages->setCurrentIndex(accounts.isEmpty() ? 2 : 3);
    refreshFigures();
}

bool ExpenseBookScreen::figuresCurrent() const
{
    const auto& value = m_book.state().value;
    return value && value->from == m_range.from() && value->to == m_range.to();
}

void ExpenseBookScreen::refreshFigures()
{
    const auto& state = m_book.state();
    const bool current = figuresCurrent();
    m_period->setText(m_range.chosen() ? m_range.label(localeProvider(m_scope).state()) : translate(QStringLiteral("This Month")));
    m_clear->setVisible(m_range.chosen());
    const QString symbol = bookSymbol();
    if (current) {
        const Money net = state.value->total.out - state.value->total.in;
        m_total->setText(expense_text::netText(symbol, net));
        m_total->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 24px;").arg(expense_text::netColour(net).name()));
        m_totalPages->setCurrentWidget(m_total);
    } else if (state.status == ExpenseBookState::Status::error) {
        m_totalPages->setCurrentWidget(m_totalError);
    } else {
        m_totalPages->setCurrentIndex(0);
    }
    for (ExpenseAccountCard* card : accountCards()) {
        if (!current) {
            card->setNet(std::nullopt, symbol);
            continue;
        }
        const ExpenseTotals totals = state.value->accounts.value(card->account().id);
        card->setNet(totals.out - totals.in, symbol);
    }
    // An answer for another period (read before this screen chose its own) is asked again, by
    // the page that shows only: a book page kept under another would take the shared period
    // back and forth with it forever.
    if (state.value && !current && !state.isLoading() && isVisible())
        m_book.setRange(m_range.from(), m_range.to());
}

void ExpenseBookScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!figuresCurrent() && !m_book.state().isLoading())
        m_book.setRange(m_range.from(), m_range.to());
    refreshFigures();
}

void ExpenseBookScreen::applyRange(ExpenseRange range)
{
    m_range = range;
    m_book.setRange(m_range.from(), m_range.to());
    refreshFigures();
}

QCoro::Task<> ExpenseBookScreen::pickRange()
{
    QPointer<ExpenseBookScreen> self(this);
    const QDate today = Clock::instance().now().toLocalTime().date();
    const RecycleBinDays initial = m_range.chosen() ? RecycleBinDays{*m_range.first, *m_range.last} : RecycleBinDays{today, today};
    QCoro::Task<std::optional<RecycleBinDays>> picking = pickDateRange(this, initial, kFirstPickable, kLastPickable);
    const std::optional<RecycleBinDays> picked = co_await std::move(picking);
    if (self && picked)
        self->applyRange(ExpenseRange::of(picked->first, picked->last));
}

QCoro::Task<> ExpenseBookScreen::addAccount()
{
    QCoro::Task<bool> adding = addExpenseAccount(this);
    co_await std::move(adding);
}

void ExpenseBookScreen::openAccount(ExpenseAccountCard* card)
{
    openExpenseAccountDetail(this, card->account());
}

QCoro::Task<> ExpenseBookScreen::generateReport()
{
    QPointer<ExpenseBookScreen> self(this);
    const ExpenseRange range = m_range;
    const QList<ExpenseAccountModel> accounts = expenseAccountsProvider(m_scope).state().listOrEmpty();
    try {
        // Without a chosen range the report holds every entry of every date.
        QCoro::Task<QList<ExpenseEntryModel>> reading = m_book.entries(range.from(), range.to());
        QList<ExpenseEntryModel> entries = co_await std::move(reading);
        if (!self)
            co_return;
        const ExpenseReportDays days = bookReportDays(range, entries, Clock::instance().now());
        QCoro::Task<> printing = generateComprehensiveExpensePdf(self, accounts, expenseBusinessName(m_scope), bookSymbol(), std::move(entries),
                                                                 days.start, days.end);
        co_await std::move(printing);
    } catch (...) {
        if (self)
            SnackBar::show(self, translate(kReportFailurePrefix) + reportErrorText(std::current_exception()), SnackKind::error);
    }
}

TV_START_ONLY void registerExpenseBookPages()
{
    PageRegistry::instance().add(QStringLiteral("ExpenseBookScreen"), [](const QVariantMap&) { return new ExpenseBookScreen; });
}

} // namespace tv

#include "moc_expense_book_screen.cpp"
