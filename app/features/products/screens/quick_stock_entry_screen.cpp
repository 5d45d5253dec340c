/*
 * Lets the user type stock and price figures straight onto product cards, save them together, or
 * bring products in from a CSV file. The search text and the low-stock chip form a query, the page
 * notifier reads the matching stretch, and the card list shows it. What is typed goes into the
 * drafts, which are kept apart from the page, so a new filter or a fresh read does not decide what
 * gets saved. Saving and importing are coroutines that outlast the click that starts them, so
 * after a wait they check that the screen still exists before touching it.
 */
#include "quick_stock_entry_screen.h"

#include "core/app_context.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/state/stock_csv_importer.h"
#include "features/products/state/stock_file_watch.h"
#include "features/products/widgets/quick_stock_card.h"
#include "features/products/widgets/quick_stock_card_list.h"
#include "l10n/translate.h"

#include <algorithm>

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

using namespace std::chrono_literals;

// Indigo is the Save button with nothing drafted and green the same button with drafts waiting;
// amber marks the low-stock chip while it is on.
const QString kIndigo = QStringLiteral("#4f46e5");
const QString kGreen = QStringLiteral("#16a34a");
const QString kAmber = QStringLiteral("#f59e0b");
const QStringList kCsvFilters{QStringLiteral("CSV (*.csv *.txt)")};

// Groups digits the English way whatever the system locale is, so 1234 reads "1,234" in the
// messages and the import progress.
QString count(qsizetype n) { return QLocale(QLocale::English).toString(qint64(n)); }

// The products the cards show: low stock only when asked, then the search text (trimmed, in
// any letter case) in the name, barcode, SKU or brand.
StockBookQuery queryOf(bool lowStockOnly, const QString& search)
{
    StockBookQuery q;
    q.search = search;
    q.scope = product_lookup::Scope::labels;
    q.list = lowStockOnly ? StockList::lowStock : StockList::all;
    return q;
}

} // namespace

// The page starts on the unfiltered query because the search field does not exist yet at this
// point; refresh() at the end of the constructor asks again from the real widgets. The notifier is
// a child of the screen and is deleted with it.
QuickStockEntryScreen::QuickStockEntryScreen(QWidget* parent)
    : QWidget(parent), m_page(new StockBookPageNotifier(AppContext::current(), queryOf(false, QString()), this))
{
    setObjectName("quickStockEntryScreen");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("Quick Bulk Entry & Audit")), this);
    m_bar->setObjectName("quickStockBar");
    // With no page beneath this one there is nothing to pop, so back leads to the stock book
    // instead.
    connect(m_bar, &AppBar::backRequested, this, [] {
        auto& router = routerProvider();
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/inventory"));
    });
    m_import = new QToolButton(m_bar);
    m_import->setObjectName("quickStockImport");
    m_import->setText(translate(QStringLiteral("CSV Import")));
    m_import->setIcon(makeIcon(IconKind::upload, Qt::white, 20));
    m_import->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_import->setAutoRaise(true);
    m_import->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    m_import->setAccessibleName(m_import->text());
    connect(m_import, &QToolButton::clicked, this, &QuickStockEntryScreen::showCsvTemplateDialog);
    // The button takes a place in the bar only when the bar is laid out as a horizontal row, hence
    // the checked cast.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        row->addWidget(m_import);
    column->addWidget(m_bar);

    // The buttons under the search on a phone.
    auto* tools = new StackingRow(this);
    tools->setObjectName("quickStockTools");
    QBoxLayout* toolRow = tools->row();
    toolRow->setContentsMargins(12, 8, 12, 4);
    toolRow->setSpacing(8);
    m_search = new QLineEdit(tools);
    m_search->setObjectName("quickStockSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Filter by item, barcode, SKU, brand...")));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->setMinimumWidth(120);
    connect(m_search, &QLineEdit::textChanged, this, &QuickStockEntryScreen::refresh);
    m_lowStock = chipButton(translate(QStringLiteral("Low Stock")), tools);
    m_lowStock->setObjectName("quickStockLowStock");
    // m_lowStockOnly is the truth, not the chip: the click flips the flag, and refresh() then sets
    // the chip's checked state and colour from it.
    connect(m_lowStock, &QPushButton::clicked, this, [this] {
        m_lowStockOnly = !m_lowStockOnly;
        refresh();
    });
    m_save = new KitButton(translate(QStringLiteral("Save All")), ButtonKind::filled, IconKind::check, tools);
    m_save->setObjectName("quickStockSave");
    m_save->setBusyShowsText(true);
    // A click handler cannot wait for a coroutine, so the save runs detached; m_saving keeps a
    // second click from starting another.
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(saveAllChanges()); });
    toolRow->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_lowStock);
    buttons->addWidget(m_save);
    toolRow->addLayout(buttons);
    column->addWidget(tools);

    // Stays hidden until showProgress() is called by an import, and importCsv() hides it again
    // when the import ends.
    m_progress = new QWidget(this);
    m_progress->setObjectName("quickStockProgress");
    auto* progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setContentsMargins(12, 4, 12, 4);
    m_progressText = textLabel(QString(), "bodyMedium", m_progress);
    m_progressText->setObjectName("quickStockProgressText");
    m_progressBar = new QProgressBar(m_progress);
    m_progressBar->setObjectName("quickStockProgressBar");
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(6);
    progressColumn->addWidget(m_progressText);
    progressColumn->addWidget(m_progressBar);
    m_progress->hide();
    column->addWidget(m_progress);

    // One of four faces shows at a time: the circle, the cards, the empty text or the failure
    // text. showPage() is the only place that picks one.
    m_states = new QStackedWidget(this);
    m_loading = new QWidget(m_states);
    auto* loadingRow = new QHBoxLayout(m_loading);
    loadingRow->addWidget(new Spinner(32, m_loading), 0, Qt::AlignCenter);
    m_states->addWidget(m_loading);
    m_cards = new QuickStockCardList(m_drafts, m_states);
    connect(m_cards, &QuickStockCardList::edited, this, &QuickStockEntryScreen::edited);
    m_states->addWidget(m_cards);
    m_empty = textLabel(translate(QStringLiteral("No items found.")), "bodyLarge", m_states, Qt::AlignCenter);
    m_empty->setObjectName("quickStockEmpty");
    m_states->addWidget(m_empty);
    m_failed = textLabel(translate(QStringLiteral("The stored products could not be read.")), "bodyLarge", m_states, Qt::AlignCenter);
    m_failed->setObjectName("quickStockFailed");
    m_failed->setWordWrap(true);
    m_states->addWidget(m_failed);
    column->addWidget(m_states, 1);

    // Every write of the store (a sale's stock, a save here, an import's batch, a pull) reads the
    // stretch in sight again; a publish that wrote nothing reads nothing.
    new StockFileWatch(AppContext::current(), m_page, [this] { m_page->invalidate(); });
    // Each change the page reports, such as a finished read, comes through showPage(), which reads
    // the notifier's state afresh instead of being handed the rows.
    connect(m_page, &Notifier::changed, this, &QuickStockEntryScreen::showPage);
    connect(&itemAttributesProvider(), &Notifier::changed, this, &QuickStockEntryScreen::refresh);
    m_cards->setPage(m_page);
    // The connections above answer only later changes, so the first query and the first face are
    // set here, once all the widgets they touch exist.
    refresh();
}

// Coroutines that are still waiting hold their own share of this flag. They read it when they
// resume and leave without touching the screen's members, which are gone by then.
QuickStockEntryScreen::~QuickStockEntryScreen()
{
    *m_alive = false;
}

int QuickStockEntryScreen::listedCount() const
{
    return m_cards->productCount();
}

QList<ProductModel> QuickStockEntryScreen::listed() const
{
    // Only the products the page holds at the moment, which may be fewer than those matching the
    // filter.
    return m_page->held();
}

// The place in the whole filtered list, not in the stretch held: with an offset of 40, the sixth
// row held gives 40 + 5 = 45. The result is -1 when nothing was read yet or when the product lies
// outside the stretch, so -1 does not prove that the product is missing from the list.
int QuickStockEntryScreen::rowOf(const QString& productId) const
{
    const std::optional<StockBookPage>& page = m_page->state().value;
    if (!page)
        return -1;
    for (int i = 0; i < page->rows.size(); ++i)
        if (page->rows[i].id == productId)
            return page->offset + i;
    return -1;
}

bool QuickStockEntryScreen::isReading() const
{
    // Rows left from an earlier filter also count as reading, since they do not answer the query
    // now asked.
    return m_page->state().isLoading() || !m_page->answersQuery();
}

void QuickStockEntryScreen::refresh()
{
    // Runs on every keystroke and chip click, and builds the whole query from the widgets each
    // time, so no part of an older filter lingers.
    m_page->setQuery(queryOf(m_lowStockOnly, m_search->text()));
    m_lowStock->setChecked(m_lowStockOnly);
    m_lowStock->setStyleSheet(m_lowStockOnly ? QStringLiteral("background: %1; color: black;").arg(kAmber) : QString());
    showPage();
}

void QuickStockEntryScreen::showPage()
{
    const QueryState<StockBookPage>& page = m_page->state();
    // A new read keeps the cards in sight; only a first read shows the circle, and "No items"
    // waits for the answer of the filter asked.
    if (page.status == QueryState<StockBookPage>::Status::error)
        m_states->setCurrentWidget(m_failed);
    else if (!m_page->hasAnswer())
        m_states->setCurrentWidget(m_loading);
    else if (m_page->answersQuery() && m_page->total() == 0)
        m_states->setCurrentWidget(m_empty);
    else
        m_states->setCurrentWidget(m_cards);
    // The cards are refilled whichever face shows, so they already match the page when they come
    // back into view.
    m_cards->refill();
    refreshSaveButton();
}

// The label, colour and busy state all come from the drafts and m_saving: three changed products
// give a green "Save (3)", none an indigo "Save All". Call it after any change to either, or the
// button keeps showing the old state.
void QuickStockEntryScreen::refreshSaveButton()
{
    const int changed = m_drafts.changedCount();
    m_save->setText(changed == 0 ? translate(QStringLiteral("Save All")) : translate(QStringLiteral("Save (%1)")).arg(changed));
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(changed == 0 ? kIndigo : kGreen));
    m_save->setBusy(m_saving);
}

void QuickStockEntryScreen::edited(const ProductModel& product, DraftField field, const QString& text)
{
    // The draft is stored first, and the card is marked only if the list has one for that product.
    // The count on the button comes from the drafts, so it must be refreshed after the edit.
    m_drafts.edit(product, field, text);
    if (QuickStockCard* card = m_cards->cardFor(product.id))
        card->setChanged(true);
    refreshSaveButton();
}

QCoro::Task<> QuickStockEntryScreen::saveAllChanges()
{
    if (m_saving)
        co_return;
    // A copy of the shared pointer, not the member: once the screen is deleted, reading m_alive
    // itself would touch freed memory.
    const std::shared_ptr<bool> alive = m_alive;
    ProductNotifier& store = productsProvider();
    // The drafted products as the file holds them now (a sale may have moved a stock since the
    // card was read), read by id on the worker, in the list's order.
    const QStringList ids = m_drafts.changedIds();
    // The ids come from the drafts, not from the cards in sight, so products hidden by the present
    // filter are saved too.
    if (ids.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("No changes to save yet.")), SnackKind::info, 4s);
        co_return;
    }
    // Set before the first wait, so a click during the read returns at the guard above.
    m_saving = true;
    refreshSaveButton();
    QCoro::Task<std::optional<QList<ProductModel>>> reading = store.tryReadProducts(ids);
    std::optional<QList<ProductModel>> read = co_await reading;
    if (!*alive)
        co_return;
    // Cleared so that each early return below leaves the button usable. Nothing waits between here
    // and the point where it is set again, so no second save can slip in.
    m_saving = false;
    // No value means that the read failed, which is not the same as an empty list. The drafts are
    // left as they are, so the user can press Save again.
    if (!read) {
        refreshSaveButton();
        SnackBar::show(this, translate(QStringLiteral("The changed items could not be read on this PC; press Save to try again.")),
                       SnackKind::error, 8s);
        co_return;
    }
    QList<ProductModel> products = std::move(*read);
    // A product deleted since its card was typed into leaves nothing to save.
    QStringList gone = ids;
    // Starts from all the drafted ids and removes those that were read. With drafts for A, B and C
    // and only A and C read, B remains and its draft is dropped.
    gone.removeIf([&products](const QString& id) {
        return std::any_of(products.cbegin(), products.cend(), [&id](const ProductModel& p) { return p.id == id; });
    });
    m_drafts.drop(gone);
    if (!gone.isEmpty()) {
        refresh();
        m_cards->rebind();
    }
    refreshSaveButton();
    if (products.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("No changes to save yet.")), SnackKind::info, 4s);
        co_return;
    }
    // Plain string comparison, so capitals come before small letters ("Zinc" before "apple");
    // products with the same name keep the order in which they were read.
    std::stable_sort(products.begin(), products.end(), [](const ProductModel& a, const ProductModel& b) { return a.name < b.name; });
    const QuickStockDrafts::Save save = m_drafts.collect(products);
    if (save.records.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("No changes to save yet.")), SnackKind::info, 4s);
        co_return;
    }
    // The update times must be taken before the write, as they are what the result is measured
    // against. A product the store does not return by id falls back to the copy just read.
    QHash<QString, std::optional<QDateTime>> before;
    for (const ProductModel& p : save.records)
        before.insert(p.id, store.productById(p.id).value_or(p).updatedAt);
    m_saving = true;
    refreshSaveButton();
    QCoro::Task<int> saving = store.bulkUpdateProducts(save.records);
    const int written = co_await saving;
    if (!*alive)
        co_return;
    m_saving = false;
    // A record counts as saved when the store holds it with a new update time.
    QHash<QString, int> stored;
    // Gathers names for the message about stock that moved, each with the figure the store now
    // holds, such as "Rice (12)".
    QStringList staleNames;
    for (auto it = save.submitted.cbegin(); it != save.submitted.cend(); ++it) {
        const std::optional<ProductModel> now = store.productById(it.key());
        // Works per record, so a partly failed save clears only what went through: if A has a new
        // update time and B still has its old one, A's draft is settled and B's stays for the next
        // try. The number that collect() paired with the id is handed back to the drafts
        // unchanged.
        if (now && now->updatedAt != before.value(it.key()))
            stored.insert(it.key(), it.value());
        if (now && save.staleStock.contains(it.key()))
            staleNames << now->name + QStringLiteral(" (") + QuickStockDrafts::initialText(*now, DraftField::stock) + u')';
    }
    m_drafts.saved(stored);
    // Stock figures that were overtaken are dropped even where the rest of the record was not
    // saved, so pressing Save again does not submit the same outdated count.
    m_drafts.dropStock(save.staleStock);
    refresh();
    // Comes after the drafts are settled, so that the cards are bound to the new state and not to
    // the text just saved.
    m_cards->rebind();
    refreshSaveButton();

    QStringList said;
    SnackKind kind = SnackKind::success;
    // The wording follows the count returned by the write, while the drafts were cleared by update
    // time above. Two written out of three gives "Saved 2 of 3 items" as an error.
    if (written == save.records.size()) {
        said << translate(QStringLiteral("Saved %1 items.")).arg(count(written));
    } else if (written == 0 && store.lastError() && store.lastError()->startsWith(QStringLiteral("Permission denied"))) {
        said << translate(QStringLiteral("Nothing saved: this device does not have Edit permission."));
        kind = SnackKind::error;
    } else {
        said << translate(QStringLiteral("Saved %1 of %2 items. The rest could not be saved on this PC; press Save to try again."))
                    .arg(count(written), count(save.records.size()));
        kind = SnackKind::error;
    }
    if (!staleNames.isEmpty()) {
        said << translate(QStringLiteral("Stock not changed for %1: it moved after you typed it (a sale or another count). The card shows the new figure."))
                    .arg(staleNames.join(QStringLiteral(", ")));
        // The kind is only ever raised from success to warning; an error set above must not be
        // softened by a later remark.
        if (kind == SnackKind::success)
            kind = SnackKind::warning;
    }
    // Names each field whose text was not a number, so the user knows which typed values did not
    // replace the old ones.
    if (!save.unreadable.isEmpty()) {
        QStringList fields;
        for (const auto& u : save.unreadable)
            fields << u.product + QStringLiteral(" (") + translate(QuickStockDrafts::fieldLabel(u.field)) + u')';
        said << translate(QStringLiteral("Not a number, old value kept: %1")).arg(fields.join(QStringLiteral(", ")));
        if (kind == SnackKind::success)
            kind = SnackKind::warning;
    }
    // All remarks share one message, and anything other than plain success stays up for 8 seconds
    // instead of 4 to leave time to read it.
    SnackBar::show(this, said.join(u' '), kind, kind == SnackKind::success ? 4s : 8s);
}

void QuickStockEntryScreen::showCsvTemplateDialog()
{
    if (m_importing)
        return;
    // Held weakly, because the dialog is a child of the screen and may be deleted before the
    // coroutine below is done with it.
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Opening Stock CSV Format")), this);
    dialog->setObjectName("quickStockCsvFormat");
    const QStringList lines{translate(QStringLiteral("Column order:")),
                            QStringLiteral("name,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack"),
                            QString(),
                            translate(QStringLiteral("Example row:")),
                            QStringLiteral("Basmati Rice 5kg,8960011223344,SKU-101,1400,1650,1550,40,Grocery,Zelvar,Bag,Rack A1"),
                            QString(),
                            translate(QStringLiteral("A cell holding a comma goes in double quotes. A row with the barcode, SKU or name of an item you have updates that item."))};
    // Selectable so the column line can be copied; the column line has no spaces, so it wraps
    // anywhere on a narrow window rather than running out of the dialog.
    auto* text = new QPlainTextEdit(lines.join(u'\n'));
    text->setObjectName("quickStockCsvFormatText");
    text->setReadOnly(true);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFrameShape(QFrame::NoFrame);
    // The text has seven lines, and the height of twelve leaves room for the long ones to wrap.
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * 12);
    dialog->contentLayout()->addWidget(text);
    KitButton* close = dialog->addAction(translate(QStringLiteral("Close")));
    close->setObjectName("quickStockCsvClose");
    KitButton* select = dialog->addAction(translate(QStringLiteral("Select CSV")), ButtonKind::filled);
    select->setObjectName("quickStockCsvSelect");
    select->setLeadingIcon(IconKind::upload);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(select, &QPushButton::clicked, dialog, &QDialog::accept);
    // The lambda captures nothing on purpose. Its temporary object is gone after this statement,
    // and captures would go with it, whereas parameters are copied into the coroutine and last
    // through the waits. Either pointer may turn null while the dialog is open, so self is tested
    // before the import starts.
    startDetached([](QPointer<AppDialog> d, QPointer<QuickStockEntryScreen> self) -> QCoro::Task<> {
        const bool chosen = co_await openAndAwaitAccepted(d);
        if (chosen && self)
            co_await self->importCsv();
    }(dialog, this));
}

void QuickStockEntryScreen::showProgress(const QString& text, int done, int total)
{
    m_progressText->setText(text);
    // Qt shows a bar with the range 0 to 0 as endlessly busy. A total of 0 therefore becomes a
    // range of 0 to 1, which draws an empty bar while the file is being read.
    m_progressBar->setRange(0, std::max(total, 1));
    m_progressBar->setValue(done);
    m_progress->show();
}

QCoro::Task<> QuickStockEntryScreen::importCsv()
{
    if (m_importing)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    if (!picker)
        co_return;
    const QString title = translate(QStringLiteral("Select CSV"));
    QCoro::Task<QString> asking = picker->openFile(title, kCsvFilters);
    const QString path = co_await asking;
    // The screen may have closed while the file dialog was open, so the flag is tested first; an
    // empty path ends the import without a message.
    if (!*alive || path.isEmpty())
        co_return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SnackBar::show(this, translate(QStringLiteral("This file could not be read.")), SnackKind::error, 4s);
        co_return;
    }
    QByteArray content = file.readAll();
    file.close();
    // Set only once the bytes are in hand, so the early returns above have nothing to undo. From
    // here on, the flag, the button and the progress strip must all be reset together after the
    // import.
    m_importing = true;
    m_import->setEnabled(false);
    showProgress(translate(QStringLiteral("Reading file\u2026")), 0, 0);
    QPointer<QuickStockEntryScreen> self(this);
    // The importer may call this when the screen is already gone, so it goes through a weak
    // pointer and then does nothing.
    std::function<void(int, int)> progress = [self](int done, int total) {
        if (self)
            self->showProgress(translate(QStringLiteral("Importing %1 / %2\u2026")).arg(count(done), count(total)), done, total);
    };
    StockImportReport report;
    std::optional<QString> error;
    // An exception is turned into text rather than left to escape, so that failure and success
    // both reach the same clean-up below. Content is moved into the importer and must not be used
    // afterwards.
    try {
        QCoro::Task<StockImportReport> importing = importStockCsv(productsProvider(), std::move(content), progress);
        report = co_await importing;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown");
    }
    // Needed before the first member is touched, on the failed path as well, since the screen can
    // close during the import.
    if (!*alive)
        co_return;
    m_importing = false;
    m_import->setEnabled(true);
    m_progress->hide();
    if (error) {
        SnackBar::show(this, translate(QStringLiteral("CSV import error: ")) + *error, SnackKind::error, 6s);
        co_return;
    }
    // This and the next case come before the row counts are judged: a file from which no rows were
    // taken could have nothing skipped, refused or failed, and would then be announced as a
    // success.
    if (report.notText) {
        SnackBar::show(this, report.summary(), SnackKind::error, 4s);
        co_return;
    }
    if (report.tooShort) {
        SnackBar::show(this, translate(QStringLiteral("CSV needs header row + at least 1 product row.")), SnackKind::error, 4s);
        co_return;
    }
    // One row skipped, refused or failed is enough for a warning, which stays 10 seconds instead
    // of 4 so that the summary can be read.
    const bool whole = report.skipped.isEmpty() && report.refused == 0 && report.failed == 0;
    SnackBar::show(this, report.summary(), whole ? SnackKind::success : SnackKind::warning, whole ? 4s : 10s);
}

} // namespace tv

#include "moc_quick_stock_entry_screen.cpp"
