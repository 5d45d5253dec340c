/*
 * Records one cash-in or cash-out entry on an overlay that fills its window. The draft holds the
 * working values: key presses, picker results and tile clicks change it, then refresh() redraws
 * the widgets from it and emits changed(), which an open category sheet listens to. Pickers,
 * category storage, uploads and saving are coroutines, so the page can close while they wait; they
 * hold a QPointer and test it before touching members again. save() turns the draft into a stored
 * entry with its stock movements and closes the page only on success.
 */
#include "cash_entry_page.h"

#include "core/app_context.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/services/attachment_storage.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "core/widgets/amount_keypad.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/cashbook/services/cash_categories.h"
#include "features/cashbook/widgets/cash_category_sheet.h"
#include "features/entry_form/screens/stock_item_picker_screen.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/entry_form/widgets/amount_card.h"
#include "features/entry_form/widgets/bill_file_upload.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"
#include "features/entry_form/widgets/entry_pickers.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv {

namespace {

const QColor kPage(0xF2, 0xF3, 0xF5);
constexpr int kKeypadBesideWidth = 380;

// Whole quantities go through qint64 because QString::number(double) keeps six significant digits:
// 1500000 would read "1.5e+06". A fraction keeps that short form, so 2.5 gives "2.5".
QString quantityText(double q)
{
    return q == std::floor(q) ? QString::number(qint64(q)) : QString::number(q);
}

// "12.50", "1,250": grouped, with both decimals only when there are paisas.
QString exactAmount(Money amount)
{
    // The sign is taken off first and put back at the end, since -50 paisas has a whole part of 0,
    // which cannot carry a minus: it gives "-0.50". The two-digit padding keeps 1205 paisas at
    // "12.05" instead of "12.5".
    const qint64 p = amount.paisas();
    const qint64 whole = (p < 0 ? -p : p) / 100;
    const qint64 paisas = (p < 0 ? -p : p) % 100;
    QString text = QLocale(QLocale::English).toString(whole);
    if (paisas)
        text += u'.' + QStringLiteral("%1").arg(paisas, 2, 10, QLatin1Char('0'));
    return p < 0 ? u'-' + text : text;
}

} // namespace

void openCashEntryPage(QWidget* from, CashDirection direction, std::optional<QDateTime> initialDate)
{
    // No one keeps this pointer: the page deletes itself on close. The parent is the caller's
    // window, not the calling widget, so the overlay can cover all of it.
    auto* page = new CashEntryPage(direction, std::move(initialDate), from ? from->window() : nullptr);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->open();
}

// Builds the widgets, wires them to the draft, and only then calls refresh(), which touches nearly
// all of them and so needs them to exist. The categories are read last and arrive later, so until
// then the page shows the draft's own category and no custom ones.
CashEntryPage::CashEntryPage(CashDirection direction, std::optional<QDateTime> initialDate, QWidget* parent)
    : ModalOverlay(parent), m_draft(direction, initialDate.value_or(Clock::instance().now()))
{
    setObjectName(QStringLiteral("cashEntryPage"));
    // Leaving loses what was typed, so only the back arrow and Escape do it.
    setDismissible(false);
    QWidget* root = panel();
    root->setObjectName(QStringLiteral("cashEntryRoot"));
    auto* page = new QVBoxLayout(root);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    const EntryFormFrame::Bar bar = EntryFormFrame::addBar(root, page, QStringLiteral("cashEntryBar"), QStringLiteral("cashEntryBack"),
                                                           QStringLiteral("cashEntryCalendar"));
    m_bar = bar.widget;
    m_back = bar.back;
    m_calendar = bar.calendar;
    auto* tabs = new QWidget(m_bar);
    tabs->setObjectName(QStringLiteral("cashEntryTabs"));
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    m_inTab = new QPushButton(translate(QStringLiteral("Cash In")), tabs);
    m_inTab->setObjectName(QStringLiteral("cashEntryInTab"));
    m_outTab = new QPushButton(translate(QStringLiteral("Cash Out")), tabs);
    m_outTab->setObjectName(QStringLiteral("cashEntryOutTab"));
    for (QPushButton* t : {m_inTab, m_outTab}) {
        t->setCursor(Qt::PointingHandCursor);
        t->setFixedHeight(32);
        tabRow->addWidget(t);
    }
    m_date = new QLabel(m_bar);
    m_date->setObjectName(QStringLiteral("cashEntryDate"));
    m_date->setMinimumWidth(0);
    // The positions put the tabs ahead of the date; the stretch of 1 gives the date the bar's
    // spare width, in which refresh() centres it.
    bar.row->insertWidget(1, tabs);
    bar.row->insertWidget(2, m_date, 1);

    m_frame = std::make_unique<EntryFormFrame>(QStringLiteral("cashEntry"), root, page, kPage);
    QWidget* column = m_frame->column();
    m_card = new AmountCard(column);
    m_card->setPrefix(currencyProvider().state().symbol());
    m_frame->addCard(m_card);

    m_details = new EntryDetailsBlock(QStringLiteral("cashEntry"), column);
    m_details->setObjectName(QStringLiteral("cashEntryDetails"));
    m_frame->addCard(m_details);
    m_note = m_details->noteField();
    m_billNo = m_details->billNoField();

    m_compact = new EntryShortcutTiles(QStringLiteral("cashEntry"), true, column);
    m_compact->setObjectName(QStringLiteral("cashEntryCompact"));
    m_frame->addCard(m_compact);
    // These two, like the note and bill number fields above, are shortcuts to widgets made by the
    // frame and the details block.
    m_save = m_frame->save();
    m_keypad = m_frame->keypad();

    connect(m_back, &QToolButton::clicked, this, &CashEntryPage::goBack);
    connect(m_inTab, &QPushButton::clicked, this, [this] { switchDirection(CashDirection::cashIn); });
    connect(m_outTab, &QPushButton::clicked, this, [this] { switchDirection(CashDirection::cashOut); });
    // A slot cannot wait for a coroutine, so the task is started detached and reports back by
    // changing the draft.
    connect(m_calendar, &QToolButton::clicked, this, [this] { startDetached(pickDate()); });
    connect(m_keypad, &AmountKeypad::keyPressed, this, &CashEntryPage::pressKey);
    connect(m_card, &AmountCard::keyPressed, this, &CashEntryPage::pressKey);
    connect(m_card, &AmountCard::amountTyped, this, [this](const QString& text) {
        m_draft.keypad.setTypedText(text);
        refresh();
    });
    connect(m_details->categoryTile(), &QPushButton::clicked, this, &CashEntryPage::openCategories);
    // textEdited fires for the user's typing but not for setText(), so refresh() can write the
    // note back without setting off this slot. No redraw is needed, as the field already shows the
    // text.
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.note = text; });
    connect(m_billNo, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.billNo = text; });
    connect(m_details->partyTile(), &QPushButton::clicked, this, [this] { startDetached(pickParty()); });
    connect(m_details->clearPartyButton(), &QToolButton::clicked, this, [this] {
        m_draft.unlinkParty();
        refresh();
    });
    connect(m_details->timeTile(), &QPushButton::clicked, this, [this] { startDetached(pickTime()); });
    connect(m_details->attachmentTile(), &QPushButton::clicked, this, [this] { startDetached(pickAttachment()); });
    connect(m_details->removeAttachmentButton(), &QToolButton::clicked, this, &CashEntryPage::removeAttachment);
    connect(m_details->addMoreButton(), &QPushButton::clicked, this, [this] { startDetached(pickItem()); });
    connect(m_details, &EntryDetailsBlock::removeItemClicked, this, &CashEntryPage::removeItem);
    connect(m_compact->addItems(), &QPushButton::clicked, this, [this] { startDetached(pickItem()); });
    // Only the layout flag changes here; whatever the draft holds appears in the unfolded form.
    connect(m_compact->addDetails(), &QPushButton::clicked, this, [this] {
        m_draft.showDetails = true;
        refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    refresh();
    startDetached(loadCategories());
}

// The keypad's place depends on the page's width, so it is decided again after each resize, once
// the base class has done its own work.
void CashEntryPage::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    placeKeypad();
}

bool CashEntryPage::keypadBeside() const
{
    return width() >= EntryFormFrame::kKeypadBesideFrom;
}

// Under the form on a narrow window; beside it on a wide one, where under it the keypad would
// leave the form too little height.
void CashEntryPage::placeKeypad()
{
    m_frame->placeKeypad(keypadBeside(), kKeypadBesideWidth);
}

// The panel takes the whole overlay, which makes this a page instead of a box floating over the
// window.
QRect CashEntryPage::panelGeometry(const QSize& overlay) const
{
    return QRect(QPoint(0, 0), overlay);
}

void CashEntryPage::paintPanel(QPainter& p, const QRectF& box)
{
    p.fillRect(box, kPage);
}

// Escape closes at once through reject(), even with the details unfolded, whereas the back arrow
// may fold them first. Other keys go to the base class.
void CashEntryPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

// Redraws the page from the draft and changes nothing in it, so a method that alters the draft
// calls this afterwards. A slot on changed() must not call back into a method that refreshes, or
// the two would call each other without end.
void CashEntryPage::refresh()
{
    const CashEntryDraft& d = m_draft;
    const QString theme = d.themeColor().name();
    m_bar->setStyleSheet(QStringLiteral("QWidget#cashEntryBar { background: %1; } QLabel { color: white; font-weight: 600; font-size: 14px; }"
                                        " QToolButton { border: none; }")
                             .arg(theme));
    // The current direction's tab is white with the theme colour as its text; the other is
    // see-through, so the coloured bar shows behind it. The rounded corners are on the outer sides
    // only, which makes the pair look like one switch.
    const QString on = QStringLiteral("background: white; color: %1; border: 1px solid white; font-weight: 700; padding: 0 12px;").arg(theme);
    const QString off = QStringLiteral("background: transparent; color: white; border: 1px solid white; font-weight: 600; padding: 0 12px;");
    m_inTab->setStyleSheet(QStringLiteral("QPushButton { %1 border-top-left-radius: 16px; border-bottom-left-radius: 16px; }")
                               .arg(d.isCashIn() ? on : off));
    m_outTab->setStyleSheet(QStringLiteral("QPushButton { %1 border-top-right-radius: 16px; border-bottom-right-radius: 16px; }")
                                .arg(d.isCashIn() ? off : on));
    m_date->setText(QLocale().toString(d.entryDate.date(), QStringLiteral("ddd, d MMM yyyy")));
    m_date->setAlignment(Qt::AlignCenter);

    m_card->setThemeColor(d.themeColor());
    m_keypad->setThemeColor(d.themeColor());
    // Left unset without item lines, so the card can tell "no lines" from lines that add up to
    // zero.
    std::optional<Money> itemsTotal;
    if (!d.items.isEmpty())
        itemsTotal = d.itemsTotal();
    m_card->showAmount(d.keypad, itemsTotal);

    // The two forms exclude each other: exactly one is shown, by showDetails.
    m_details->setVisible(d.showDetails);
    m_compact->setVisible(!d.showDetails);
    // Both directions' fixed lists are searched, so a fixed name is translated whichever list it
    // comes from, while a name the shop made up is shown as typed.
    const bool builtIn = cash_categories::baseCategories(CashDirection::cashIn).contains(d.category)
                         || cash_categories::baseCategories(CashDirection::cashOut).contains(d.category);
    m_details->showCategory(builtIn ? translate(d.category) : d.category, IconKind::category, d.themeColor());
    m_details->showNote(d.note);
    m_details->showBillNo(d.billNo);
    // partyName is optional and is read only behind this flag.
    const bool party = d.hasParty();
    m_details->showParty(party ? d.partyName->trimmed() : QString(), translate(QStringLiteral("Select Party/Bank")),
                         d.partyType == QStringLiteral("bank") ? IconKind::bank : IconKind::person, party, d.themeColor());
    // Kept left to right, so "3:45 PM" does not read "PM 3:45" in Urdu.
    m_details->showTime(QChar(0x2066) + QLocale().toString(d.entryDate.time(), QLocale::ShortFormat) + QChar(0x2069), IconKind::history,
                        d.themeColor());

    // The first that applies wins: a running upload, then the file's name, then a name taken from
    // its URL, then the plain invitation. During an upload the label therefore hides the name of a
    // file attached before.
    QString label = translate(QStringLiteral("PDF/Photos"));
    if (d.isUploading)
        label = translate(QStringLiteral("Uploading..."));
    else if (d.attachmentName && !d.attachmentName->isEmpty())
        label = *d.attachmentName;
    else if (d.hasAttachment())
        label = CashEntryDraft::fileNameFromUrl(*d.attachmentUrl);
    m_details->showAttachment(label, d.attachmentUrl, d.isUploading, d.themeColor());

    const QString symbol = currencyProvider().state().symbol();
    // A line of 2.5 Rice at 120 with the symbol Rs reads "Rice (2.5 x Rs 120)". All four values go
    // in through one arg() call, so a "%1" typed in an item's name is not taken for a placeholder.
    QList<EntryDetailsBlock::ItemLine> lines;
    for (const TransactionItem& line : d.items)
        lines << EntryDetailsBlock::ItemLine{QStringLiteral("%1 (%2 x %3 %4)").arg(line.name, quantityText(line.quantity), symbol, exactAmount(line.rate)),
                                             symbol + u' ' + exactAmount(line.total())};
    m_details->showItems(lines, d.themeColor());
    m_compact->setThemeColor(d.themeColor());

    m_frame->showSave(d.isSaving, d.themeColor());
    // Comes last, so listeners find the widgets already in step with the draft.
    emit changed();
}

// Pressing the current tab again does nothing, which spares a redraw and a read. After a real
// switch the custom names of the former direction stay in the members until the new read ends.
void CashEntryPage::switchDirection(CashDirection direction)
{
    if (direction == m_draft.direction)
        return;
    m_draft.switchDirection(direction);
    refresh();
    startDetached(loadCategories());
}

void CashEntryPage::pressKey(const QString& label)
{
    m_draft.keypad.press(label);
    refresh();
}

void CashEntryPage::chooseCategory(const QString& name)
{
    // An empty name is ignored, so the draft keeps the category it has.
    if (name.isEmpty())
        return;
    m_draft.category = name;
    refresh();
}

// Works out the custom list from the stored names, the used names and the draft's category.
// Callers must therefore set m_used and m_draft.category before calling it, or the list is built
// from the old values.
void CashEntryPage::setCustom(const QStringList& stored)
{
    m_stored = stored;
    m_custom = cash_categories::listed(m_draft.direction, m_stored, m_used, m_draft.category);
}

// Gathers the names in two steps, first those used by entries, read on a worker, then those the
// business keeps, and puts both into the page together. After each wait it checks that the context
// and the page still exist.
QCoro::Task<> CashEntryPage::loadCategories()
{
    QPointer<CashEntryPage> self(this);
    const CashDirection direction = m_draft.direction;
    // Numbers this read so that an overtaken one can tell. Cash In starts read 1, a switch to Cash
    // Out starts read 2; when read 1 comes back it finds 2 in the member and stops, even if it
    // finishes last.
    const int read = ++m_categoryReads;
    AppContext& context = AppContext::current();
    const ContextAlive alive = ContextAlive::of(context);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    if (alive.gone() || !self)
        co_return;
    // The business and direction are captured by value because the query runs on the worker, away
    // from the page, whose direction may change meanwhile.
    QCoro::Task<QueryOutcome<QStringList>> reading = worker_read::onWorker<QStringList>(
        context, QStringLiteral("Cash entry categories"), QStringLiteral("The categories in use could not be read"),
        [business, direction](SqliteConnection& c) { return cash_categories::usedNames(c, business, direction); });
    // Not read: the page still lists the fixed and the stored categories.
    const QStringList used = (co_await std::move(reading)).value.value_or(QStringList());
    if (alive.gone() || !self)
        co_return;
    QCoro::Task<QStringList> storedReading = CategoryStorage::instance().getCategories(business, direction == CashDirection::cashIn ? CategoryType::partyIn : CategoryType::partyOut);
    const QStringList stored = co_await std::move(storedReading);
    // A later read (the direction changed meanwhile) has the last word.
    if (alive.gone() || !self || read != self->m_categoryReads)
        co_return;
    // Set ahead of setCustom(), which reads it.
    self->m_used = used;
    self->setCustom(stored);
    self->m_categoriesRead = true;
    self->refresh();
}

// Stores the name, reads the list back and selects the new name. The name is taken by value
// because the caller's string may be gone once the coroutine has waited; a blank one ends it
// without a message.
QCoro::Task<> CashEntryPage::addCategory(QString name)
{
    QPointer<CashEntryPage> self(this);
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    // Fixed before the first wait, so the name is filed under the direction shown when it was
    // typed, even if the tab is switched meanwhile.
    const CategoryType type = m_draft.isCashIn() ? CategoryType::partyIn : CategoryType::partyOut;
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    // Storage does not need the page: if the page closes now, the name is still stored and only
    // the redraw is left out.
    co_await CategoryStorage::instance().addCategory(business, type, name);
    const QStringList stored = co_await CategoryStorage::instance().getCategories(business, type);
    if (!self)
        co_return;
    // Selected first, since setCustom() takes the draft's category into account.
    self->m_draft.category = name;
    self->setCustom(stored);
    self->refresh();
}

// Both names are trimmed, and if either is blank nothing happens. The list is read back and
// redrawn whatever the outcome, so the page shows what storage holds.
QCoro::Task<> CashEntryPage::renameCategory(QString oldName, QString newName)
{
    QPointer<CashEntryPage> self(this);
    oldName = oldName.trimmed();
    newName = newName.trimmed();
    if (oldName.isEmpty() || newName.isEmpty())
        co_return;
    const CategoryType type = m_draft.isCashIn() ? CategoryType::partyIn : CategoryType::partyOut;
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    const CategoryRename done = co_await CategoryStorage::instance().renameCategory(business, type, oldName, newName);
    const QStringList stored = co_await CategoryStorage::instance().getCategories(business, type);
    if (!self)
        co_return;
    // The entry follows the rename only if it carried the old name: renaming "Tea" to "Snacks"
    // moves a draft on "Tea" to "Snacks" and leaves one on "Rent" alone. If the rename did not go
    // through, the draft keeps its category.
    if (done == CategoryRename::renamed && self->m_draft.category.trimmed() == oldName)
        self->m_draft.category = newName;
    self->setCustom(stored);
    self->refresh();
    if (done == CategoryRename::nameTaken)
        SnackBar::show(self->window(), translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
}

// Deletes under the direction current at the call, then reads the list back as adding and renaming
// do.
QCoro::Task<> CashEntryPage::deleteCategory(QString name)
{
    QPointer<CashEntryPage> self(this);
    const CashDirection direction = m_draft.direction;
    const CategoryType type = direction == CashDirection::cashIn ? CategoryType::partyIn : CategoryType::partyOut;
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    co_await CategoryStorage::instance().deleteCategory(business, type, name);
    const QStringList stored = co_await CategoryStorage::instance().getCategories(business, type);
    if (!self)
        co_return;
    // An entry cannot stay on the deleted name, so it falls back to a fixed one. The direction is
    // read from the draft again, as it may have changed during the waits.
    if (self->m_draft.category == name)
        self->m_draft.category = cash_categories::firstCategory(self->m_draft.direction);
    self->setCustom(stored);
    self->refresh();
}

void CashEntryPage::openCategories()
{
    // A save under way closes the page when it ends; the sheet is the page's, so it goes with it.
    if (m_draft.isSaving)
        return;
    // The page is passed twice: as the source of the categories and as the Qt parent that owns the
    // sheet.
    auto* sheet = new CashCategorySheet(*this, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void CashEntryPage::addItem(const TransactionItem& item)
{
    m_draft.addItem(item);
    refresh();
}

void CashEntryPage::removeItem(int position)
{
    m_draft.removeItem(position);
    refresh();
}

void CashEntryPage::linkParty(const QString& name, const QString& type, const QString& id)
{
    m_draft.linkParty(name, type, id);
    refresh();
}

void CashEntryPage::setEntryDay(QDate day, std::optional<QTime> time)
{
    m_draft.setDay(day, time);
    refresh();
}

void CashEntryPage::setEntryTime(QTime time)
{
    m_draft.setTime(time);
    refresh();
}

// Asks for the day, then the time. Cancelling the day leaves the entry as it was; cancelling only
// the time still applies the day, with no time passed on.
QCoro::Task<> CashEntryPage::pickDate()
{
    QPointer<CashEntryPage> self(this);
    // The latest day on offer is tomorrow: at 15:00 on 10 May it is 11 May. A draft dated later
    // opens the picker on that last day, so the starting day is not beyond the range.
    const QDate last = Clock::instance().now().addSecs(24 * 3600).date();
    const QDate initial = std::min(m_draft.entryDate.date(), last);
    const QColor theme = m_draft.themeColor();
    const auto day = co_await pickEntryDate(this, initial, last, theme);
    if (!self || !day)
        co_return;
    // Read only after the day picker has closed, so it is the draft's time at that moment.
    const QTime at = self->m_draft.entryDate.time();
    const auto time = co_await pickEntryTime(self, at, theme);
    if (self)
        self->setEntryDay(*day, time);
}

// Changes the time alone; a cancelled picker or a closed page changes nothing.
QCoro::Task<> CashEntryPage::pickTime()
{
    QPointer<CashEntryPage> self(this);
    const QTime at = m_draft.entryDate.time();
    const QColor theme = m_draft.themeColor();
    const auto time = co_await pickEntryTime(this, at, theme);
    if (self && time)
        self->setEntryTime(*time);
}

// A party without an id is linked with an empty string in its place.
QCoro::Task<> CashEntryPage::pickParty()
{
    QPointer<CashEntryPage> self(this);
    const QColor accent = m_draft.themeColor();
    const auto party = co_await PartySelectorSheet::pick(this, accent);
    if (self && party)
        self->linkParty(party->name, party->type, party->id.value_or(QString()));
}

QCoro::Task<> CashEntryPage::pickItem()
{
    QPointer<CashEntryPage> self(this);
    const QColor theme = m_draft.themeColor();
    // Cancelling gives no line, and the entry's items stay as they are.
    const auto line = co_await StockItemPickerScreen::pick(this, theme);
    if (self && line)
        self->addItem(*line);
}

// Refuses before the file dialog opens if an upload is running. attachFile() checks again, because
// the dialog is itself a wait and because it can be called directly.
QCoro::Task<> CashEntryPage::pickAttachment()
{
    if (m_draft.isUploading)
        co_return;
    QPointer<CashEntryPage> self(this);
    const QString path = co_await BillFile::pick();
    if (!self || path.isEmpty())
        co_return;
    co_await self->attachFile(path);
}

// Uploads the file and attaches it only if a result comes back; without one the draft keeps the
// attachment it had.
QCoro::Task<> CashEntryPage::attachFile(QString path)
{
    if (m_draft.isUploading)
        co_return;
    QPointer<CashEntryPage> self(this);
    // A stored file is said in the direction's colour.
    const SnackKind kind = m_draft.isCashIn() ? SnackKind::success : SnackKind::error;
    // The callback switches the uploading state on and off in the draft, which changes the label
    // and makes save() wait. It holds the QPointer, as it may be called after the page has closed.
    QCoro::Task<std::optional<BillFile>> uploading = BillFile::upload(this, path, [self](bool on) {
        if (!self)
            return;
        self->m_draft.isUploading = on;
        self->refresh();
    }, kind);
    const std::optional<BillFile> file = co_await std::move(uploading);
    if (!self || !file)
        co_return;
    self->m_draft.attach(file->url, file->name);
    self->refresh();
}

void CashEntryPage::removeAttachment()
{
    // The uploaded file is deleted only once the entry is saved without it.
    m_draft.clearAttachment();
    refresh();
    SnackBar::show(window(), translate(QStringLiteral("Attachment has been removed")), SnackKind::warning, std::chrono::seconds(2),
                   IconKind::checkCircle);
}

// With the details unfolded and no items, the first press folds them and the next one closes the
// page. With item lines present, the first press already closes it. Folding changes only the
// layout flag, so a typed note or bill number stays in the draft.
void CashEntryPage::goBack()
{
    if (m_draft.showDetails && m_draft.items.isEmpty()) {
        m_draft.showDetails = false;
        refresh();
        return;
    }
    reject();
}

// Checks the draft, builds the entry and its stock movements, stores them and waits for the
// result. Failure puts the page back into use with the draft intact; success deletes the files let
// go, announces the id and closes the page.
QCoro::Task<> CashEntryPage::save()
{
    QPointer<CashEntryPage> self(this);
    const Money amount = m_draft.currentAmount();
    // Zero and negative amounts are both refused, before anything is marked as saving.
    if (amount <= Money()) {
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
    // Set before the first wait, so a second press of SAVE stops at the check above.
    m_draft.isSaving = true;
    refresh();
    ProviderScope& scope = AppContext::current().scope();
    // Made here, not by the store, because the entry, its stock movements and the saved() signal
    // must all carry the same id.
    const QString id = newUuid();
    CashEntryNotifier::NewCashEntry entry = m_draft.newEntry(id);
    // A bank chosen here is till cash carried into or out of it: the till's row and the bank's go together.
    entry.throughTill = entry.partyType == CashEntryModel::kBank;
    QList<StockMovementRequest> moves;
    const QString walkIn = m_draft.hasParty() ? m_draft.partyName->trimmed() : QStringLiteral("Walk-in");
    // Only lines tied to a product move stock; free-text lines count towards the money alone.
    // Goods go against the cash: a Cash In with 3 of a product and one free line gives a single
    // stockOut of 3, and a Cash Out would give a stockIn.
    for (const TransactionItem& line : std::as_const(m_draft.items)) {
        if (!line.productId || line.productId->isEmpty())
            continue;
        moves << StockMovementRequest{.direction = m_draft.isCashIn() ? StockDirection::stockOut : StockDirection::stockIn,
                                      .productId = *line.productId,
                                      .quantity = line.quantity,
                                      .notes = QStringLiteral("Cash Book Entry — ") + walkIn,
                                      .referenceType = StockReference::transaction,
                                      .referenceId = id};
    }
    // The goods move in the entry's own transaction: a movement that cannot be written fails the save.
    if (!moves.isEmpty())
        entry.alongside = productsProvider(scope).bookingsOf(moves);
    // Copied before the wait, because the draft goes away with the page while these files may
    // still have to be deleted.
    const QStringList discarded = m_draft.discardedFiles;
    CashEntryNotifier& store = cashEntryProvider(scope);
    QCoro::Task<bool> adding = store.addCashEntry(std::move(entry));
    const bool ok = co_await std::move(adding);
    // From here on members are reached through self, since the page may have been destroyed during
    // the wait.
    if (!self) {
        // The page closed while the entry was stored: the files it let go still go.
        if (ok)
            for (const QString& url : discarded)
                startDetached(AttachmentStorage::deleteAttachment(url));
        co_return;
    }
    if (!ok) {
        // Cleared so that SAVE works again; the next attempt makes a new id.
        self->m_draft.isSaving = false;
        self->refresh();
        SnackBar::show(self->window(), translate(EntryFormSaver::failureMessage(store.errorMessage())), SnackKind::error);
        co_return;
    }
    // Still marked saving: the page is closing, and a press meanwhile must not store a second entry.
    for (const QString& url : discarded)
        startDetached(AttachmentStorage::deleteAttachment(url));
    const QString what = self->m_draft.isCashIn() ? QStringLiteral("Cash In saved!") : QStringLiteral("Cash Out saved!");
    SnackBar::show(self->window(), translate(what), self->m_draft.isCashIn() ? SnackKind::success : SnackKind::error);
    // Sent before accept(), so listeners are told while the page is still open.
    emit self->saved(id);
    self->accept();
    // Queued on the application object, so the refresh runs from the event loop after this
    // coroutine has finished and does not depend on the page, which may be deleted by then. For
    // the same reason the lambda captures the scope and not the page.
    QMetaObject::invokeMethod(qApp, [&scope] { EntryFormSaver::refreshAfterSave(scope, {}); }, Qt::QueuedConnection);
}

} // namespace tv

#include "moc_cash_entry_page.cpp"
