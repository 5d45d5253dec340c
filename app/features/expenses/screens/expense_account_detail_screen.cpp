#include "expense_account_detail_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/reports/expense_reports.h"
#include "features/expenses/screens/expense_book_screen.h"
#include "features/expenses/screens/expense_entry_detail_screen.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_account_page.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/widgets/expense_account_dialog.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "features/expenses/widgets/expense_entry_card.h"
#include "features/expenses/widgets/expense_entry_card_list.h"
#include "features/ledger/widgets/entry_detail_confirm.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QDate kFirstDetailDay(2000, 1, 1);
const QDate kLastDetailDay(2100, 1, 1);

QString detailSymbol()
{
    return currencyProvider().state().symbol();
}

// A question with a cancel and a red confirm; the confirm's work runs while the question stays
// open, and a false answer shows its reason under the text.
struct Confirmation {
    QPointer<AppDialog> dialog;
    QLabel* reason = nullptr;
    KitButton* confirm = nullptr;
    KitButton* cancel = nullptr;
};

Confirmation confirmation(const char* name, const QString& title, const QString& text, const QString& cancelText, const QString& confirmText,
                          QWidget* host)
{
    Confirmation c;
    c.dialog = new AppDialog(title, host->window());
    c.dialog->setObjectName(QLatin1String(name));
    QLabel* body = textLabel(text, "bodyLarge", c.dialog->panel());
    body->setObjectName(QStringLiteral("%1Text").arg(QLatin1String(name)));
    c.dialog->contentLayout()->addWidget(body);
    c.reason = new QLabel(c.dialog->panel());
    c.reason->setObjectName(QStringLiteral("%1Reason").arg(QLatin1String(name)));
    c.reason->setWordWrap(true);
    c.reason->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    c.reason->hide();
    c.dialog->contentLayout()->addWidget(c.reason);
    c.cancel = c.dialog->addAction(cancelText);
    c.cancel->setObjectName(QStringLiteral("%1Cancel").arg(QLatin1String(name)));
    QObject::connect(c.cancel, &QPushButton::clicked, c.dialog, &QDialog::reject);
    c.confirm = c.dialog->addAction(confirmText, ButtonKind::danger);
    c.confirm->setObjectName(QStringLiteral("%1Confirm").arg(QLatin1String(name)));
    return c;
}

} // namespace

ExpenseAccountDetailScreen::ExpenseAccountDetailScreen(ExpenseAccountModel account, QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_book(expenseBookProvider(m_scope)), m_account(std::move(account))
{
    setObjectName("expenseAccountDetailScreen");
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget;
    content->setObjectName("expenseAccountDetailContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(m_account.name, content);
    m_bar->setObjectName("expenseAccountDetailAppBar");
    // The account's name is the shop's own word in any language.
    m_bar->titleLabel()->setProperty("tvData", true);
    connect(m_bar, &AppBar::backRequested, this, &ExpenseAccountDetailScreen::close_);
    QToolButton* pdf = appBarTool(IconKind::pdf, translate(QStringLiteral("Download PDF")), "expenseAccountPdf", m_bar);
    connect(pdf, &QToolButton::clicked, this, [this] { startDetached(generateReport()); });
    QToolButton* more = appBarTool(IconKind::more, translate(QStringLiteral("More")), "expenseAccountMenu", m_bar);
    auto* menu = new QMenu(more);
    menu->setObjectName("expenseAccountMenuItems");
    // Both on every device: the account store says when this device may not.
    connect(menu->addAction(translate(QStringLiteral("Edit Account"))), &QAction::triggered, this, [this] { startDetached(editAccount()); });
    connect(menu->addAction(translate(QStringLiteral("Delete Account"))), &QAction::triggered, this, [this] { startDetached(deleteAccount()); });
    more->setMenu(menu);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(more->styleSheet() + QStringLiteral(" QToolButton::menu-indicator { image: none; width: 0; }"));
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout())) {
        row->addWidget(pdf);
        row->addWidget(more);
    }
    column->addWidget(m_bar);
    column->addWidget(buildHeader(content));
    column->addWidget(buildRangeRow(content));

    m_listPages = new QStackedWidget(content);
    m_listPages->setObjectName("expenseAccountEntries");
    auto* loading = new QWidget(m_listPages);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new Spinner(28, loading), 0, Qt::AlignCenter);
    m_listPages->addWidget(loading);
    m_listError = textLabel(QString(), "bodyLarge", m_listPages, Qt::AlignCenter);
    m_listError->setObjectName("expenseAccountEntriesError");
    m_listPages->addWidget(m_listError);
    auto* empty = new QWidget(m_listPages);
    empty->setObjectName("expenseAccountNoEntries");
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* receipt = new QLabel(empty);
    receipt->setAlignment(Qt::AlignCenter);
    receipt->setPixmap(makeIcon(IconKind::receiptLong, KitTheme::colors().bodyMedium, 64).pixmap(64, 64));
    emptyColumn->addWidget(receipt);
    QLabel* none = textLabel(translate(QStringLiteral("No entries found.")), "bodyLarge", empty, Qt::AlignCenter);
    none->setObjectName("expenseAccountNoEntriesText");
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(2);
    m_listPages->addWidget(empty);
    m_page = new ExpenseAccountPageNotifier(m_scope, {m_account.id, std::nullopt, std::nullopt}, this);
    m_cards = new ExpenseEntryCardList(m_listPages);
    connect(m_cards, &ExpenseEntryCardList::tapped, this, [this](const ExpenseEntryModel& e) { openEntry(e); });
    connect(m_cards, &ExpenseEntryCardList::editRequested, this, [this](const ExpenseEntryModel& e) { editEntry(e); });
    connect(m_cards, &ExpenseEntryCardList::deleteRequested, this, [this](const ExpenseEntryModel& e) { startDetached(deleteEntry(e)); });
    m_listPages->addWidget(m_cards);
    column->addWidget(m_listPages, 1);
    m_bottom = buildBottomBar(content);
    column->addWidget(m_bottom);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The sidebar keeps "Expenses" chosen: this page belongs to the expense book.
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/expense_book"), m_account.name, this);
    root->addWidget(m_frame);
    cashFollowTheme(this, [this] { setStyleSheet(QStringLiteral("#expenseAccountDetailScreen { background: %1; }").arg(KitTheme::colors().background.name())); });

    // The page reads again by itself after every fresh answer of the book (a write, rows pulled).
    connect(m_page, &Notifier::changed, this, [this] {
        showTotals();
        showEntries();
    });
    connect(&currencyProvider(m_scope), &Notifier::changed, this, [this] {
        showTotals();
        showEntries();
    });
    // A rename saved on another counter shows here once the list holds it.
    connect(&expenseAccountsProvider(m_scope), &Notifier::changed, this, [this] {
        if (const std::optional<ExpenseAccountModel> stored = expenseAccountsProvider(m_scope).account(m_account.id); stored && *stored != m_account) {
            m_account = *stored;
            showAccount();
        }
    });
    showAccount();
    showTotals();
    showEntries();
}

QWidget* ExpenseAccountDetailScreen::buildHeader(QWidget* parent)
{
    auto* header = new QFrame(parent);
    header->setObjectName("expenseAccountHeader");
    header->setAttribute(Qt::WA_StyledBackground);
    cashFollowTheme(header, [header] {
        const ThemeColors& c = KitTheme::colors();
        header->setStyleSheet(QStringLiteral("#expenseAccountHeader { background: %1; border-bottom: 1px solid %2; }").arg(c.card.name(), c.fieldBorder.name()));
    });
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto* mark = new QLabel(header);
    mark->setFixedSize(44, 44);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::wallet, expense_text::kBrand, 24).pixmap(24, 24));
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(KitTheme::rgba(expense_text::kBrand, 0.12)));
    row->addWidget(mark);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = textLabel(QString(), "bodyLarge", header);
    m_name->setObjectName("expenseAccountName");
    m_name->setProperty("tvData", true);
    m_name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    names->addWidget(m_name);
    m_description = textLabel(QString(), "bodyMedium", header);
    m_description->setObjectName("expenseAccountDescription");
    m_description->setProperty("tvData", true);
    names->addWidget(m_description);
    row->addLayout(names, 1);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    for (QLabel** label : {&m_in, &m_out}) {
        *label = textLabel(QString(), "bodyMedium", header, Qt::AlignTrailing | Qt::AlignVCenter);
        (*label)->setWordWrap(false);
        (*label)->setLayoutDirection(Qt::LeftToRight);
        totals->addWidget(*label);
    }
    m_in->setObjectName("expenseAccountTotalIn");
    m_out->setObjectName("expenseAccountTotalOut");
    row->addLayout(totals);
    return header;
}

QWidget* ExpenseAccountDetailScreen::buildRangeRow(QWidget* parent)
{
    auto* rangeRow = new QWidget(parent);
    rangeRow->setObjectName("expenseAccountRangeRow");
    auto* line = new QHBoxLayout(rangeRow);
    line->setContentsMargins(16, 8, 16, 0);
    line->setSpacing(8);
    m_rangeLabel = textLabel(QString(), "bodyLarge", rangeRow);
    m_rangeLabel->setObjectName("expenseAccountRange");
    m_rangeLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    line->addWidget(m_rangeLabel, 1);
    m_clear = new QToolButton(rangeRow);
    m_clear->setObjectName("expenseAccountClearRange");
    m_clear->setAutoRaise(true);
    m_clear->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 20));
    m_clear->setToolTip(translate(QStringLiteral("Clear")));
    m_clear->setAccessibleName(m_clear->toolTip());
    connect(m_clear, &QToolButton::clicked, this, [this] { applyRange({}); });
    line->addWidget(m_clear);
    auto* filter = new KitButton(translate(QStringLiteral("Filter Date")), ButtonKind::filled, IconKind::calendar, rangeRow);
    filter->setObjectName("expenseAccountFilter");
    filter->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(expense_text::kBrand.name()));
    connect(filter, &QPushButton::clicked, this, [this] { startDetached(pickRange()); });
    line->addWidget(filter);
    return rangeRow;
}

QWidget* ExpenseAccountDetailScreen::buildBottomBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName("expenseAccountBottomBar");
    bar->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(10);
    const auto button = [bar, row, this](const char* name, const QString& text, IconKind icon, const QColor& colour, bool cashIn) {
        auto* b = new KitButton(text, ButtonKind::filled, icon, bar);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(48);
        b->setMinimumWidth(1);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 10px; padding: 6px 8px; }")
                             .arg(QLatin1String(name), colour.name()));
        connect(b, &QPushButton::clicked, this, [this, cashIn] { record(cashIn); });
        row->addWidget(b, 1);
    };
    button("expenseAccountCashOut", translate(QStringLiteral("CASH OUT")), IconKind::arrowUp, expense_text::kCashOutButton, false);
    button("expenseAccountCashIn", translate(QStringLiteral("CASH IN")), IconKind::arrowDown, expense_text::kCashInButton, true);
    // Only a device that may add records money in or out.
    bar->setVisible(DeviceSessionService::instance().canAdd());
    return bar;
}

QList<ExpenseEntryCard*> ExpenseAccountDetailScreen::entryCards() const
{
    return m_cards->shownCards();
}

QList<ExpenseEntryModel> ExpenseAccountDetailScreen::entries() const
{
    return m_page->answersQuery() ? m_page->held() : QList<ExpenseEntryModel>{};
}

int ExpenseAccountDetailScreen::entryCount() const
{
    return m_page->answersQuery() ? m_page->total() : 0;
}

bool ExpenseAccountDetailScreen::reading() const
{
    return m_page->state().isLoading();
}

void ExpenseAccountDetailScreen::showAccount()
{
    m_bar->setTitle(m_account.name);
    m_frame->setTitle(m_account.name);
    m_name->setText(m_account.name);
    const QString description = m_account.description.value_or(QString());
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

void ExpenseAccountDetailScreen::showTotals()
{
    const QString symbol = detailSymbol();
    m_rangeLabel->setText(m_range.chosen() ? m_range.label(localeProvider(m_scope).state()) : translate(QStringLiteral("All Time")));
    m_clear->setVisible(m_range.chosen());
    const std::optional<ExpenseTotals> totals = m_page->totals();
    if (!totals) {
        // Not read yet: no figure rather than a zero.
        m_in->setText(QStringLiteral("+ \u2014"));
        m_out->setText(QStringLiteral("- \u2014"));
        return;
    }
    m_in->setText(expense_text::signedText(symbol, totals->in, true));
    m_out->setText(expense_text::signedText(symbol, totals->out, false));
    m_in->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 13px;").arg(expense_text::kMoneyIn.name()));
    m_out->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 13px;").arg(expense_text::kMoneyOut.name()));
}

void ExpenseAccountDetailScreen::showEntries()
{
    const QueryState<ExpenseAccountPage>& state = m_page->state();
    if (state.status == QueryState<ExpenseAccountPage>::Status::error && !m_page->answersQuery()) {
        // The cause is in the log; the page says what failed in the shown language.
        m_listError->setText(translate(QStringLiteral("Error: ")) + translate(ExpenseBookNotifier::kUnreadable));
        m_listPages->setCurrentWidget(m_listError);
        return;
    }
    if (!m_page->answersQuery()) {
        m_listPages->setCurrentIndex(0);
        return;
    }
    if (m_page->total() == 0) {
        m_listPages->setCurrentIndex(2);
        return;
    }
    const DeviceSessionService& device = DeviceSessionService::instance();
    m_cards->setPage(m_page, detailSymbol(), {.edit = device.canEdit(), .remove = device.canDelete()});
    m_listPages->setCurrentWidget(m_cards);
}

void ExpenseAccountDetailScreen::applyRange(ExpenseRange range)
{
    m_range = range;
    m_page->setQuery({m_account.id, m_range.from(), m_range.to()});
    // Another range's list is read from its newest entry: it shows from there.
    m_cards->verticalScrollBar()->setValue(0);
    showTotals();
    showEntries();
}

QCoro::Task<> ExpenseAccountDetailScreen::pickRange()
{
    QPointer<ExpenseAccountDetailScreen> self(this);
    const QDate today = Clock::instance().now().toLocalTime().date();
    const RecycleBinDays initial = m_range.chosen() ? RecycleBinDays{*m_range.first, *m_range.last} : RecycleBinDays{today, today};
    QCoro::Task<std::optional<RecycleBinDays>> picking = pickDateRange(this, initial, kFirstDetailDay, kLastDetailDay);
    const std::optional<RecycleBinDays> picked = co_await std::move(picking);
    if (self && picked)
        self->applyRange(ExpenseRange::of(picked->first, picked->last));
}

QCoro::Task<> ExpenseAccountDetailScreen::editAccount()
{
    QPointer<ExpenseAccountDetailScreen> self(this);
    QCoro::Task<std::optional<ExpenseAccountModel>> editing = editExpenseAccount(this, m_account);
    const std::optional<ExpenseAccountModel> saved = co_await std::move(editing);
    if (!self || !saved)
        co_return;
    m_account = *saved;
    showAccount();
}

QCoro::Task<> ExpenseAccountDetailScreen::deleteAccount()
{
    QPointer<ExpenseAccountDetailScreen> self(this);
    Confirmation c = confirmation("expenseDeleteAccount", translate(QStringLiteral("Delete Account?")),
                                  translate(QStringLiteral("Are you sure you want to delete this expense account and all its records?")),
                                  translate(QStringLiteral("Cancel")), translate(QStringLiteral("Delete")), this);
    const QString id = m_account.id;
    ProviderScope& scope = m_scope;
    connect(c.confirm, &QPushButton::clicked, c.dialog, [c, id, &scope] {
        if (c.confirm->isBusy())
            return;
        startDetached([](Confirmation c, QString id, ProviderScope& scope) -> QCoro::Task<> {
            c.confirm->setBusy(true);
            c.cancel->setEnabled(false);
            c.dialog->setDismissible(false);
            c.reason->hide();
            ExpenseAccountNotifier& store = expenseAccountsProvider(scope);
            QCoro::Task<bool> deleting = store.deleteAccount(id);
            const bool done = co_await std::move(deleting);
            if (!c.dialog)
                co_return;
            if (done) {
                c.dialog->accept();
                co_return;
            }
            // Nothing was deleted: the question stays with the reason.
            c.confirm->setBusy(false);
            c.cancel->setEnabled(true);
            c.dialog->setDismissible(true);
            c.reason->setText(translate(store.lastError().value_or(QStringLiteral("Failed to delete account"))));
            c.reason->show();
        }(c, id, scope));
    });
    QCoro::Task<bool> asking = openAndAwaitAccepted(c.dialog);
    const bool deleted = co_await std::move(asking);
    if (self && deleted)
        self->close_();
}

QCoro::Task<> ExpenseAccountDetailScreen::deleteEntry(ExpenseEntryModel entry)
{
    QPointer<ExpenseAccountDetailScreen> self(this);
    if (m_deleting.contains(entry.id))
        co_return;
    m_deleting.insert(entry.id);
    // The entry detail page asks the same question in the same words.
    QCoro::Task<bool> asking = confirmEntryDelete(window(), translate(QStringLiteral("Delete Entry?")),
                                                  translate(QStringLiteral("Are you sure you want to move this expense entry to the Recycle Bin?")));
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return;
    if (!confirmed) {
        m_deleting.remove(entry.id);
        co_return;
    }
    ExpenseEntryNotifier& store = expenseEntriesProvider(m_scope);
    QCoro::Task<bool> deleting = store.deleteEntry(entry.id);
    const bool done = co_await std::move(deleting);
    if (!self)
        co_return;
    m_deleting.remove(entry.id);
    if (done)
        SnackBar::show(self, translate(QStringLiteral("\u2713 Moved expense entry to Recycle Bin")), SnackKind::success);
    else
        SnackBar::show(self, translate(store.lastError().value_or(QStringLiteral("Failed to delete expense entry"))), SnackKind::error);
}

QCoro::Task<> ExpenseAccountDetailScreen::generateReport()
{
    QPointer<ExpenseAccountDetailScreen> self(this);
    const ExpenseRange range = m_range;
    try {
        // The listed entries as the file holds them now, the range applied when one is chosen.
        QCoro::Task<QList<ExpenseEntryModel>> reading = m_book.accountEntries(m_account.id, range.from(), range.to());
        QList<ExpenseEntryModel> entries = co_await std::move(reading);
        if (!self)
            co_return;
        const ExpenseReportDays days = accountReportDays(range, entries, Clock::instance().now());
        QCoro::Task<> printing = generateExpenseBookPdf(self, expenseBusinessName(m_scope), detailSymbol(), std::move(entries), days.start, days.end);
        co_await std::move(printing);
    } catch (...) {
        if (self)
            SnackBar::show(self, translate(kReportFailurePrefix) + reportErrorText(std::current_exception()), SnackKind::error);
    }
}

void ExpenseAccountDetailScreen::openEntry(const ExpenseEntryModel& entry)
{
    openExpenseEntryDetail(this, entry, m_account);
}

void ExpenseAccountDetailScreen::editEntry(const ExpenseEntryModel& entry)
{
    pushEntryPage(ExpenseEntryHelper::isCashIn(entry), entry);
}

void ExpenseAccountDetailScreen::record(bool cashIn)
{
    pushEntryPage(cashIn, std::nullopt);
}

void ExpenseAccountDetailScreen::pushEntryPage(bool cashIn, std::optional<ExpenseEntryModel> entry)
{
    QVariantMap extra{{QStringLiteral("account"), QVariant::fromValue(m_account)}, {QStringLiteral("isCashIn"), cashIn}};
    if (entry)
        extra.insert(QStringLiteral("entry"), QVariant::fromValue(*entry));
    // The book's next answer after the save reads this page's lists again.
    startDetached(routerProvider(m_scope).push(QStringLiteral("/add_expense_entry"), extra));
}

void ExpenseAccountDetailScreen::close_()
{
    // Over the book it leaves to the book; standing alone it is a page of the router's.
    if (!parentWidget()) {
        goBackOrDashboard();
        return;
    }
    emit closed();
    hide();
    deleteLater();
}

bool ExpenseAccountDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ExpenseAccountDetailScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && parentWidget()) {
        close_();
        return;
    }
    QWidget::keyPressEvent(event);
}

ExpenseAccountDetailScreen* openExpenseAccountDetail(QWidget* from, const ExpenseAccountModel& account)
{
    if (!from)
        return nullptr;
    QWidget* host = from->window();
    for (QWidget* w = from; w; w = w->parentWidget())
        if (qobject_cast<ExpenseBookScreen*>(w)) {
            host = w;
            break;
        }
    auto* page = new ExpenseAccountDetailScreen(account, host);
    host->installEventFilter(page);
    page->setGeometry(host->rect());
    page->raise();
    page->show();
    page->setFocus();
    return page;
}

} // namespace tv

#include "moc_expense_account_detail_screen.cpp"
