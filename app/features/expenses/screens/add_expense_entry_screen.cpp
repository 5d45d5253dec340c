/*
 * Shows the form for recording or editing one expense entry and stores the result. The draft holds
 * what is typed and picked, apart from the category, which lives in the category picker; most
 * handlers change one of the two and call refresh(), which redraws the widgets from them. Date,
 * time, party and file are picked in coroutines that can outlast the screen, so each holds a
 * guarded pointer and checks it after waiting. save() takes a snapshot of the draft, hands it to
 * the store and leaves the page only if that succeeded.
 */
#include "add_expense_entry_screen.h"

#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/attachment_storage.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/text_values.h"
#include "core/widgets/amount_keypad.h"
#include "core/widgets/icons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/entry_form/widgets/amount_card.h"
#include "features/entry_form/widgets/bill_file_upload.h"
#include "features/entry_form/widgets/category_choice_sheet.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"
#include "features/entry_form/widgets/entry_pickers.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/widgets/expense_category_picker.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QColor kPage(0xF2, 0xF3, 0xF5);
constexpr int kKeypadBesideWidth = 380;

// The sheet's changes, as the sheet awaits them; the picker's own are at once.
QCoro::Task<> addTo(QPointer<ExpenseCategoryPicker> picker, QString name)
{
    // The sheet can call this after the screen and its picker are gone; the change is then
    // dropped.
    if (picker)
        picker->add(name);
    co_return;
}

QCoro::Task<> removeFrom(QPointer<ExpenseCategoryPicker> picker, QString name)
{
    if (picker)
        picker->remove(name);
    co_return;
}

} // namespace

// With an entry the form edits it and takes the direction from what is stored, so the cashIn
// argument counts for new entries only. The draft is set up before the body runs, because the
// category picker is created from its direction.
AddExpenseEntryScreen::AddExpenseEntryScreen(ExpenseAccountModel account, std::optional<ExpenseEntryModel> entry, bool cashIn, QWidget* parent)
    : QWidget(parent), m_account(std::move(account)),
      m_draft(entry ? AddExpenseDraft(*entry) : AddExpenseDraft(cashIn, Clock::instance().now()))
{
    setObjectName(QStringLiteral("addExpenseEntryScreen"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below selects by object name, so child widgets do not take the page colour from it, and the
    // name there must match the one set above.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#addExpenseEntryScreen { background: %1; }").arg(kPage.name()));
    // Has to exist before the first refresh(), which asks it for the category to show.
    m_categories = new ExpenseCategoryPicker(m_draft.cashIn, entry ? entry->category.value_or(QString()) : QString(), this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    const EntryFormFrame::Bar bar = EntryFormFrame::addBar(this, page, QStringLiteral("expenseEntryBar"), QStringLiteral("expenseEntryBack"),
                                                           QStringLiteral("expenseEntryCalendar"));
    m_bar = bar.widget;
    m_back = bar.back;
    m_calendar = bar.calendar;
    m_title = new QLabel(m_bar);
    m_title->setObjectName(QStringLiteral("expenseEntryTitle"));
    m_title->setMinimumWidth(0);
    m_swap = new QToolButton(m_bar);
    m_swap->setObjectName(QStringLiteral("expenseEntrySwap"));
    m_swap->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_swap->setAutoRaise(true);
    m_swap->setCursor(Qt::PointingHandCursor);
    // The title takes the free width through its stretch of 1, and the swap button follows
    // directly behind it.
    bar.row->insertWidget(1, m_title, 1);
    bar.row->insertWidget(2, m_swap);

    m_frame = std::make_unique<EntryFormFrame>(QStringLiteral("expenseEntry"), this, page, kPage);
    QWidget* column = m_frame->column();
    m_card = new AmountCard(column);
    m_card->setPrefix(currencyProvider().state().symbol());
    m_frame->addCard(m_card);
    m_details = new EntryDetailsBlock(QStringLiteral("expenseEntry"), column);
    m_details->setObjectName(QStringLiteral("expenseEntryDetails"));
    // The down-arrow at the far end of the category card.
    m_details->categoryTile()->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    m_frame->addCard(m_details);
    // An expense entry keeps no item lines, so the short layout has no "Add Items".
    m_short = new EntryShortcutTiles(QStringLiteral("expenseEntry"), false, column);
    m_short->setObjectName(QStringLiteral("expenseEntryShort"));
    m_frame->addCard(m_short);

    connect(m_back, &QToolButton::clicked, this, &AddExpenseEntryScreen::goBack);
    connect(m_swap, &QToolButton::clicked, this, &AddExpenseEntryScreen::switchDirection);
    // A signal cannot wait for a coroutine, so the pickers are started detached and have to cope
    // on their own with the screen closing.
    connect(m_calendar, &QToolButton::clicked, this, [this] { startDetached(pickDate()); });
    connect(m_frame->keypad(), &AmountKeypad::keyPressed, this, &AddExpenseEntryScreen::pressKey);
    connect(m_card, &AmountCard::keyPressed, this, &AddExpenseEntryScreen::pressKey);
    // Typing replaces the keypad's text as a whole, while single keys go through pressKey. Both
    // end in the same keypad state, so the two ways of entering an amount can be mixed.
    connect(m_card, &AmountCard::amountTyped, this, [this](const QString& text) {
        m_draft.keypad.setTypedText(text);
        refresh();
    });
    connect(m_details->categoryTile(), &QPushButton::clicked, this, &AddExpenseEntryScreen::openCategories);
    // textEdited is sent for the user's typing only, not when refresh() puts text into the field,
    // so the two do not call each other in a circle. No redraw is needed, as the field already
    // shows what was typed.
    connect(m_details->noteField(), &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.note = text; });
    connect(m_details->billNoField(), &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.billNo = text; });
    connect(m_details->partyTile(), &QPushButton::clicked, this, [this] { startDetached(pickParty()); });
    connect(m_details->timeTile(), &QPushButton::clicked, this, [this] { startDetached(pickTime()); });
    connect(m_details->attachmentTile(), &QPushButton::clicked, this, [this] { startDetached(pickAttachment()); });
    connect(m_details->removeAttachmentButton(), &QToolButton::clicked, this, &AddExpenseEntryScreen::removeAttachment);
    connect(m_short->addDetails(), &QPushButton::clicked, this, [this] {
        m_draft.showDetails = true;
        refresh();
    });
    connect(m_frame->save(), &QPushButton::clicked, this, [this] { startDetached(save()); });
    connect(m_categories, &ExpenseCategoryPicker::changed, this, &AddExpenseEntryScreen::refresh);
    // Draws the form once from the draft before the categories are loaded, so it does not stand
    // empty meanwhile.
    refresh();
    startDetached(m_categories->load());
}

// Defined here, where EntryFormFrame is a complete type, which the unique pointer needs in order
// to delete it.
AddExpenseEntryScreen::~AddExpenseEntryScreen() = default;

void AddExpenseEntryScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Decided again at each resize, so the keypad changes place as the window crosses the frame's
    // width limit, not only when the page opens.
    m_frame->placeKeypad(width() >= EntryFormFrame::kKeypadBesideFrom, kKeypadBesideWidth);
}

// A show that comes from the window system, such as restoring a minimised window, leaves the focus
// where it was, and so does a field of this screen that already has it.
void AddExpenseEntryScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The amount takes the keys first, so a number can be typed the moment the screen opens.
    if (!event->spontaneous() && !isAncestorOf(QApplication::focusWidget()))
        m_card->amountField()->setFocus(Qt::OtherFocusReason);
}

void AddExpenseEntryScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves at once, whereas the back arrow may first fold the details away (see goBack).
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Redraws the form from the draft and the category picker and changes neither, so it can be called
// after any change, in any order and more than once.
void AddExpenseEntryScreen::refresh()
{
    const AddExpenseDraft& d = m_draft;
    const QColor theme = d.themeColor();
    m_bar->setStyleSheet(QStringLiteral("QWidget#expenseEntryBar { background: %1; } QLabel { color: white; font-weight: 700; font-size: 16px; }"
                                        " QToolButton { border: none; color: white; font-weight: 600; }")
                             .arg(theme.name()));
    // For a cash in entry of 1 March 2025 this reads "Cash In - Sat, 1 Mar 2025" in English.
    m_title->setText(translate(d.cashIn ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")) + QStringLiteral(" - ")
                     + QLocale().toString(d.entryDate.date(), QStringLiteral("ddd, d MMM yyyy")));
    // The title sits beside the back arrow whichever way the language reads.
    m_title->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    const QString swap = translate(d.cashIn ? QStringLiteral("To Cash Out") : QStringLiteral("To Cash In"));
    m_swap->setText(swap);
    m_swap->setToolTip(swap);
    m_swap->setIcon(makeIcon(IconKind::swap, Qt::white, 20));

    m_card->setThemeColor(theme);
    m_frame->keypad()->setThemeColor(theme);
    m_card->showAmount(d.keypad);

    // The detailed and the short layout exclude each other; showDetails alone decides between
    // them.
    m_details->setVisible(d.showDetails);
    m_short->setVisible(!d.showDetails);
    m_short->setThemeColor(theme);
    const QString category = m_categories->category();
    // Looks in the built-in lists of both directions, so such a name is translated whichever
    // direction the entry has now. Other names are the user's own and are shown as written.
    const bool fixed = ExpenseCategoryPicker::baseCategories(true).contains(category) || ExpenseCategoryPicker::baseCategories(false).contains(category);
    m_details->showCategory(fixed ? translate(category) : category, IconKind::arrowDown, theme);
    m_details->showNote(d.note);
    m_details->showBillNo(d.billNo);
    const QString hint = translate(d.bankId ? QStringLiteral("Select Party (Customer / Supplier)") : QStringLiteral("Select Party"));
    const IconKind partyIcon = d.partyType == QLatin1String("bank") ? IconKind::bank : IconKind::person;
    // A party once picked is replaced by picking another; there is no taking it off.
    m_details->showParty(d.partyLabel(), hint, partyIcon, false, theme);
    // Kept left to right, so "3:45 PM" does not read "PM 3:45" in Urdu.
    m_details->showTime(QChar(0x2066) + QLocale().toString(d.entryDate.time(), QLocale::ShortFormat) + QChar(0x2069), IconKind::history, theme);

    // The order of the cases matters. A running upload hides the name of the earlier file, and a
    // file kept on this PC is handled before fileNameFromUrl, since its address holds the content
    // and no path to take a name from. Without a name, such a file reads "PDF Attached" if its
    // address starts as a PDF and "Photo Attached" otherwise.
    QString label = translate(QStringLiteral("PDF/Photos"));
    if (d.isUploading)
        label = translate(QStringLiteral("Uploading..."));
    else if (d.attachmentOnThisPc())
        label = d.attachmentName.isEmpty()
                    ? translate(d.attachmentUrl->startsWith(QLatin1String("data:application/pdf")) ? QStringLiteral("PDF Attached") : QStringLiteral("Photo Attached"))
                    : d.attachmentName;
    else if (!d.attachmentName.isEmpty())
        label = d.attachmentName;
    else if (d.hasAttachment())
        label = AddExpenseDraft::fileNameFromUrl(*d.attachmentUrl);
    m_details->showAttachment(label, d.attachmentUrl, d.isUploading, theme);
    m_frame->showSave(d.isSaving, theme);
}

void AddExpenseEntryScreen::pressKey(const QString& label)
{
    m_draft.keypad.press(label);
    refresh();
}

void AddExpenseEntryScreen::switchDirection()
{
    // The draft turns first, so that a refresh() set off by the picker's changed signal already
    // reads the new direction, title and colour.
    m_draft.cashIn = !m_draft.cashIn;
    m_categories->switchDirection(m_draft.cashIn);
    startDetached(m_categories->load());
}

void AddExpenseEntryScreen::linkParty(const QString& type, const std::optional<QString>& id, const QString& name)
{
    m_draft.linkParty(type, id, name);
    refresh();
}

void AddExpenseEntryScreen::setEntryDay(QDate day)
{
    // Takes the day as given; the limit to tomorrow is applied in pickDate.
    m_draft.setDay(day);
    refresh();
}

void AddExpenseEntryScreen::setEntryTime(QTime time)
{
    m_draft.setTime(time);
    refresh();
}

void AddExpenseEntryScreen::openCategories()
{
    // The sheet belongs to the window and not to this screen, so it can outlive both screen and
    // picker. Its hooks therefore hold guarded pointers and fall back to an empty list, an empty
    // name or the cash out colour.
    QPointer<ExpenseCategoryPicker> picker(m_categories);
    CategorySheetHooks hooks;
    hooks.choices = [picker] {
        QList<CategoryChoice> out;
        if (!picker)
            return out;
        // Built-in names keep the untranslated text as their value and show the translation beside
        // it, so the stored category does not depend on the language.
        for (const QString& name : ExpenseCategoryPicker::baseCategories(picker->cashIn()))
            out << CategoryChoice{name, translate(name)};
        for (const QString& name : picker->customCategories())
            out << CategoryChoice{name, name, false, true};
        return out;
    };
    hooks.selected = [picker] { return picker ? picker->category() : QString(); };
    QPointer<AddExpenseEntryScreen> self(this);
    hooks.theme = [self] { return self ? self->m_draft.themeColor() : AddExpenseDraft::kOutColor; };
    hooks.choose = [picker](const QString& name) {
        if (picker)
            picker->choose(name);
    };
    hooks.add = [picker](QString name) { return addTo(picker, std::move(name)); };
    hooks.remove = [picker](QString name) { return removeFrom(picker, std::move(name)); };
    auto* sheet = new CategoryChoiceSheet(CategorySheetNames{.sheet = QStringLiteral("expenseCategorySheet"),
                                                             .title = QStringLiteral("expenseCategoryTitle"),
                                                             .row = QStringLiteral("expenseCategoryRow"),
                                                             .edit = QStringLiteral("expenseCategoryEdit"),
                                                             .remove = QStringLiteral("expenseCategoryDelete"),
                                                             .add = QStringLiteral("expenseCategoryAdd")},
                                          std::move(hooks), window());
    // Adding or removing a name changes the picker, and its signal makes the sheet ask for the
    // choices again.
    connect(m_categories, &ExpenseCategoryPicker::changed, sheet, &CategoryChoiceSheet::rebuild);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

QCoro::Task<> AddExpenseEntryScreen::pickDate()
{
    QPointer<AddExpenseEntryScreen> self(this);
    // Up to one day after the moment the picker opens.
    const QDate last = Clock::instance().now().addDays(1).date();
    // An entry dated later than the limit opens the picker on the limit: with today the 10th and
    // the entry on the 20th it starts at the 11th. The entry keeps its own day unless another is
    // picked.
    const QDate initial = std::min(m_draft.entryDate.date(), last);
    const QColor theme = m_draft.themeColor();
    const auto day = co_await pickEntryDate(window(), initial, last, theme);
    if (self && day)
        self->setEntryDay(*day);
}

QCoro::Task<> AddExpenseEntryScreen::pickTime()
{
    QPointer<AddExpenseEntryScreen> self(this);
    const QTime at = m_draft.entryDate.time();
    // Read before the wait; afterwards the screen may be gone and only self may be used to reach
    // it.
    const QColor theme = m_draft.themeColor();
    const auto time = co_await pickEntryTime(window(), at, theme);
    if (self && time)
        self->setEntryTime(*time);
}

QCoro::Task<> AddExpenseEntryScreen::pickParty()
{
    QPointer<AddExpenseEntryScreen> self(this);
    const QColor accent = m_draft.themeColor();
    const auto party = co_await PartySelectorSheet::pick(window(), accent);
    if (self && party)
        self->linkParty(party->type, party->id, party->name);
}

QCoro::Task<> AddExpenseEntryScreen::pickAttachment()
{
    if (m_draft.isUploading)
        co_return;
    QPointer<AddExpenseEntryScreen> self(this);
    // The user may close the screen while the file dialog is open, or cancel, which gives an empty
    // path.
    const QString path = co_await BillFile::pick();
    if (!self || path.isEmpty())
        co_return;
    co_await self->attachFile(path);
}

QCoro::Task<> AddExpenseEntryScreen::attachFile(QString path)
{
    // Asked again here, because another upload may have started while the file dialog was open.
    if (m_draft.isUploading)
        co_return;
    QPointer<AddExpenseEntryScreen> self(this);
    // Upload reports its start and end through this callback, which can still be called after the
    // screen has closed.
    QCoro::Task<std::optional<BillFile>> uploading = BillFile::upload(this, path, [self](bool on) {
        if (!self)
            return;
        self->m_draft.isUploading = on;
        self->refresh();
    });
    const std::optional<BillFile> file = co_await std::move(uploading);
    // Without a file the draft stays as it was, including an earlier attachment.
    if (!self || !file)
        co_return;
    self->m_draft.attach(file->url, file->name);
    self->refresh();
}

void AddExpenseEntryScreen::removeAttachment()
{
    // The stored entry keeps its file until SAVE; the file itself goes only once it is saved without it.
    m_draft.clearAttachment();
    refresh();
    SnackBar::show(window(), translate(QStringLiteral("Attachment has been removed")), SnackKind::warning, std::chrono::seconds(2),
                   IconKind::checkCircle);
}

void AddExpenseEntryScreen::goBack()
{
    // For a new entry with the details open, the first press only returns to the short layout;
    // what was typed stays in the draft and is still saved. An edit starts with the details open,
    // so back leaves it directly.
    if (m_draft.showDetails && !m_draft.isEditing()) {
        m_draft.showDetails = false;
        refresh();
        return;
    }
    leave();
}

void AddExpenseEntryScreen::leave(const QVariant& result)
{
    AppRouter& router = routerProvider();
    // With no page to return to, the dashboard opens instead and the result reaches nobody.
    if (router.canPop())
        router.pop(result);
    else
        router.go(QStringLiteral("/dashboard"));
}

QCoro::Task<> AddExpenseEntryScreen::save()
{
    QPointer<AddExpenseEntryScreen> self(this);
    // Zero and negative amounts are refused before anything is marked as saving.
    if (m_draft.currentAmount() <= Money()) {
        SnackBar::show(window(), translate(kNoAmount), SnackKind::error);
        co_return;
    }
    if (m_draft.isSaving)
        co_return;
    // A file still on its way would be left out of the entry.
    if (m_draft.isUploading) {
        SnackBar::show(window(), translate(kStillUploading), SnackKind::warning);
        co_return;
    }
    // Nothing waits between the test of this flag and setting it, so two quick presses of save
    // cannot both get through.
    m_draft.isSaving = true;
    refresh();
    // A snapshot: what is typed while the store works does not reach this save. The category is
    // added separately because the draft does not hold it.
    ExpenseEntryModel entry = m_draft.entryFor(m_account.id);
    entry.category = m_categories->category();
    // Copied out of the draft, so the files can still be deleted if the screen is gone when the
    // store answers.
    const QStringList discarded = m_draft.discardedFiles;
    ExpenseEntryNotifier& store = expenseEntriesProvider(AppContext::current().scope());
    bool ok = false;
    QString failure;
    try {
        if (m_draft.isEditing()) {
            QCoro::Task<bool> updating = store.updateEntry(entry);
            ok = co_await std::move(updating);
        } else {
            QCoro::Task<bool> adding =
                store.addEntry(m_account.id, entry.category, entry.description, entry.expenseDate, entry.amount, entry.partyId, entry.attachmentUrl);
            ok = co_await std::move(adding);
        }
        // A plain refusal takes the store's own reason, or a general text if it gives none; an
        // exception is reported by the handler below.
        if (!ok)
            failure = translate(store.lastError().value_or(kNotSaved));
    } catch (...) {
        failure = translate(QStringLiteral("Error: ")) + error_hooks::currentExceptionText();
    }
    // Once the entry no longer holds them, the files it let go go too, also when the screen closed meanwhile.
    if (ok)
        for (const QString& url : discarded)
            startDetached(AttachmentStorage::deleteAttachment(url));
    // Comes before the first use of a member after the wait, as this may no longer exist.
    if (!self)
        co_return;
    // The draft is left untouched, list of discarded files included, so the user can press save
    // again and the same steps follow.
    if (!ok) {
        self->m_draft.isSaving = false;
        self->refresh();
        SnackBar::show(self->window(), failure, SnackKind::error);
        co_return;
    }
    // Still marked saving: the screen is closing, and a press meanwhile must not store a second entry.
    emit self->saved();
    self->leave(true);
}

void registerAddExpensePage()
{
    PageRegistry::instance().add(QStringLiteral("AddExpenseEntryScreen"), [](const QVariantMap& args) {
        // No "entry" argument means a new entry, and a missing "isCashIn" reads as false, which
        // opens the form as cash out.
        const QVariant entry = args.value(QStringLiteral("entry"));
        return new AddExpenseEntryScreen(args.value(QStringLiteral("account")).value<ExpenseAccountModel>(),
                                         entry.isValid() ? std::optional<ExpenseEntryModel>(entry.value<ExpenseEntryModel>()) : std::nullopt,
                                         args.value(QStringLiteral("isCashIn")).toBool());
    });
}

} // namespace tv

#include "moc_add_expense_entry_screen.cpp"
