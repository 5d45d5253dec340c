/*
 * Lays out the entry form and connects its widgets to an EntryFormNotifier, which holds the form's
 * state. Edits and picks go to the notifier, and its changed signal runs refresh(), which redraws
 * the bar, both forms and SAVE from that state. Pickers, uploads and saving run as detached
 * coroutines that hold the screen by QPointer and test it again after a wait, since the user may
 * have left meanwhile. The keypad is placed apart from that state, by the window's size and the
 * user's own choice.
 */
#include "add_transaction_screen.h"

#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/services/attachment_storage.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/entry_form/services/entry_form_heading.h"
#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/entry_form/widgets/amount_card.h"
#include "features/entry_form/widgets/amount_input_binding.h"
#include "core/widgets/amount_keypad.h"
#include "features/entry_form/widgets/entry_category_sheet.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/entry_form/widgets/entry_pickers.h"
#include "features/entry_form/screens/stock_item_picker_screen.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/products/state/product_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QFileInfo>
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

const QString kPage = QStringLiteral("#F2F3F5");
// The height placeKeypad() counts for each of the boxes that must stay visible above SAVE.
constexpr int kBoxHeight = 52;
// The keypad's widest beside the form.
constexpr int kDockedKeypadWidth = 360;
// In bytes: 2 x 1024 x 1024. Only a larger PDF is refused, so one of exactly this size passes.
constexpr qint64 kPdfLimit = 2097152;
// Kept in lower case, because pickAttachment() lowers a file's suffix before looking it up here.
// The file dialog's filter below names the same five types, so a type added to one belongs in the
// other.
const QStringList kAttachmentTypes{"pdf", "jpg", "jpeg", "png", "webp"};
const QString kAttachmentTitle = translate(QStringLiteral("PDF/Photos"));
const QStringList kAttachmentFilters{QStringLiteral("PDF or photo (*.pdf *.jpg *.jpeg *.png *.webp)")};
const QString kPdfTooLarge = QStringLiteral("PDF must be smaller than 2MB");
const QString kUploadFailed = QStringLiteral("Upload failed. Please try again.");
const QString kUploaded = QStringLiteral("File uploaded successfully!");

// A type that is neither bank nor supplier, the empty one included, gets the person icon.
IconKind partyIcon(const QString& type)
{
    if (type == LinkedPartyInfo::kBank)
        return IconKind::bank;
    if (type == LinkedPartyInfo::kSupplier)
        return IconKind::location;
    return IconKind::person;
}

// Drops the decimals of a whole quantity: 2.0 gives "2" and 2.5 gives "2.5". A fraction is written
// with six significant digits, so 1234.5678 gives "1234.57".
QString quantityText(double q)
{
    return q == std::floor(q) ? QString::number(qint64(q)) : QString::number(q);
}

} // namespace

// The widgets are made first, then connected, then filled by the first refresh(), which reads
// nearly all the pointers set here. A widget added to refresh() must therefore exist before that
// call.
AddTransactionScreen::AddTransactionScreen(EntryFormParams params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addTransactionScreen"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The #name
    // selector below keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#addTransactionScreen { background: %1; }").arg(kPage));
    ProviderScope& scope = AppContext::current().scope();
    // The parameters are moved into the notifier here, so everything later reads them through
    // m_form->params(). The notifier is a child of the screen and is deleted with it.
    m_form = new EntryFormNotifier(std::move(params), EntryFormSaver::currentLists(scope), Clock::instance().now(), this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The bar of the form's colour.
    const EntryFormFrame::Bar bar = EntryFormFrame::addBar(this, page, QStringLiteral("entryFormBar"), QStringLiteral("entryFormBack"),
                                                           QStringLiteral("entryFormCalendar"));
    m_bar = bar.widget;
    m_back = bar.back;
    m_calendar = bar.calendar;
    m_title = new QLabel(m_bar);
    m_title->setObjectName(QStringLiteral("entryFormTitle"));
    // Where the keypad would cover the form, it is folded away until the user opens it here.
    m_keypadToggle = new QToolButton(m_bar);
    m_keypadToggle->setObjectName(QStringLiteral("entryKeypadToggle"));
    m_keypadToggle->setIcon(makeIcon(IconKind::dialpad, Qt::white, 22));
    // Being checkable, the button hands its new state to clicked(bool), which is what the handler
    // below stores.
    m_keypadToggle->setCheckable(true);
    m_keypadToggle->setAutoRaise(true);
    m_keypadToggle->setFocusPolicy(Qt::StrongFocus);
    m_keypadToggle->setToolTip(QStringLiteral("Calculator"));
    // The title goes in after the bar's first item and takes the spare width, which pushes the
    // toggle and whatever follows it to the far end.
    bar.row->insertWidget(1, m_title, 1);
    bar.row->insertWidget(2, m_keypadToggle);

    // The form and its SAVE on one side; the keypad under them, or beside them on a wide window.
    m_frame = std::make_unique<EntryFormFrame>(QStringLiteral("entry"), this, page, QColor(kPage), 16);
    QWidget* body = m_frame->column();
    m_card = new AmountCard(body);
    m_frame->addCard(m_card);

    // The detailed form.
    m_details = new EntryDetailsBlock(QStringLiteral("entry"), body);
    m_details->setObjectName(QStringLiteral("entryDetailedForm"));
    m_category = m_details->categoryTile();
    // The chevron at the far end of the category tile.
    m_category->setLayoutDirection(Qt::RightToLeft == qApp->layoutDirection() ? Qt::LeftToRight : Qt::RightToLeft);
    m_note = m_details->noteField();
    m_party = m_details->partyTile();
    m_time = m_details->timeTile();
    m_attachment = m_details->attachmentTile();
    m_billNo = m_details->billNoField();
    // Both forms are put in the column for good, one after the other under the amount card;
    // refresh() shows one of them and hides the other.
    m_frame->addCard(m_details);

    // The short form.
    m_short = new EntryShortcutTiles(QStringLiteral("entry"), true, body);
    m_short->setObjectName(QStringLiteral("entryShortForm"));
    QPushButton* addItems = m_short->addItems();
    QPushButton* addDetails = m_short->addDetails();
    m_frame->addCard(m_short);

    m_save = m_frame->save();
    m_keypad = m_frame->keypad();
    m_keypadBand = m_frame->keypadBand();
    bindAmountInput(*m_card, *m_keypad, *m_form);

    // The keyboard walks the form top to bottom; the keypad is for the mouse and touch.
    setTabOrder(m_card->amountField(), m_category);
    // Each call only places its second widget after its first, so the pairs have to form one
    // unbroken chain in this order. Tab passes over hidden widgets, which lets a single chain
    // serve both the detailed and the short form.
    setTabOrder(m_category, m_note);
    setTabOrder(m_note, m_party);
    setTabOrder(m_party, m_time);
    setTabOrder(m_time, m_attachment);
    setTabOrder(m_attachment, m_billNo);
    setTabOrder(m_billNo, addItems);
    setTabOrder(addItems, addDetails);
    setTabOrder(addDetails, m_save);
    setTabOrder(m_save, m_calendar);

    connect(m_back, &QToolButton::clicked, this, &AddTransactionScreen::goBack);
    connect(m_calendar, &QToolButton::clicked, this, &AddTransactionScreen::pickDate);
    // Listens to clicked, which only the user causes, and not to toggled: placeKeypad() also sets
    // the checked state, and that must not be stored as the user's choice.
    connect(m_keypadToggle, &QToolButton::clicked, this, [this](bool open) {
        m_keypadOpened = open;
        placeKeypad();
    });
    connect(m_time, &QPushButton::clicked, this, &AddTransactionScreen::pickTime);
    connect(m_party, &QPushButton::clicked, this, &AddTransactionScreen::pickParty);
    connect(m_details->clearPartyButton(), &QToolButton::clicked, m_form, &EntryFormNotifier::clearParty);
    connect(m_category, &QPushButton::clicked, this, &AddTransactionScreen::pickCategory);
    connect(m_attachment, &QPushButton::clicked, this, &AddTransactionScreen::pickAttachment);
    connect(m_details->removeAttachmentButton(), &QToolButton::clicked, this, &AddTransactionScreen::removeAttachment);
    connect(m_details->addMoreButton(), &QPushButton::clicked, this, &AddTransactionScreen::pickItem);
    connect(m_details, &EntryDetailsBlock::removeItemClicked, m_form, [this](int i) { m_form->removeItem(i); });
    connect(addItems, &QPushButton::clicked, this, &AddTransactionScreen::pickItem);
    connect(addDetails, &QPushButton::clicked, m_form, [this] { m_form->setShowDetails(true); });
    connect(m_save, &QPushButton::clicked, this, &AddTransactionScreen::save);
    // textEdited is sent for typing but not for setText(), so the texts that refresh() writes back
    // do not come round to the notifier as new edits.
    connect(m_note, &QLineEdit::textEdited, m_form, &EntryFormNotifier::setNote);
    connect(m_billNo, &QLineEdit::textEdited, m_form, &EntryFormNotifier::setBillNo);
    connect(m_form, &Notifier::changed, this, &AddTransactionScreen::refresh);
    // The notifier has sent no change to this screen yet, so the opening texts are set by hand and
    // refresh() is called once directly.
    m_note->setText(m_form->state().note);
    m_billNo->setText(m_form->state().billNo);
    refresh();

    // Runs on its own while the form is already in use; the constructor cannot wait for it.
    startDetached(EntryCategories::load(m_form, scope));
    // A name the lists did not know while opening, once they have loaded.
    QPointer<AddTransactionScreen> self(this);
    // Queued, so it runs from the event loop after the constructor has returned, and reads the
    // lists afresh instead of reusing those taken at the top.
    QMetaObject::invokeMethod(this, [self, &scope] {
        if (self)
            self->m_form->lookUpMissingName(EntryFormSaver::currentLists(scope));
    }, Qt::QueuedConnection);
}

void AddTransactionScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the docking and the room under the form depend on the window's size, so the keypad is
    // placed anew at each resize.
    placeKeypad();
}

bool AddTransactionScreen::keypadDocked() const
{
    return width() >= EntryFormFrame::kKeypadBesideFrom;
}

void AddTransactionScreen::placeKeypad()
{
    const bool docked = keypadDocked();
    // The frame is told the keypad's place before the size hints below are read, so they are taken
    // from the layout now in force.
    m_frame->placeKeypad(docked, kDockedKeypadWidth);
    // Under the form the keypad takes the height of six keys; on a window too short for it and
    // the amount, category, note and party above SAVE it waits until the user opens it.
    const int form = EntryFormFrame::kColumnTop + m_card->sizeHint().height() + 3 * (EntryFormFrame::kCardGap + kBoxHeight);
    // The full height needed with the keypad underneath: the bar, the form down to the party box,
    // the band that holds SAVE, and the keypad's own band.
    const int under = m_bar->height() + form + m_save->parentWidget()->sizeHint().height() + m_keypadBand->sizeHint().height();
    const bool room = height() >= under;
    // Beside the form the keypad is shown whatever was chosen. Under it the user's choice counts
    // first, and only without one does the room decide: a keypad folded away on a roomy narrow
    // window stays folded, appears when the window is widened enough to dock it, and is folded
    // again when the window is narrowed.
    const bool shown = docked || m_keypadOpened.value_or(room);
    m_keypadBand->setVisible(shown);
    m_keypadToggle->setVisible(!docked);
    // Keeps the button in step when the keypad was shown or hidden by a resize and not by a click.
    m_keypadToggle->setChecked(shown);
}

void AddTransactionScreen::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the focus is then left where it was. It is also left alone when a widget inside
    // the form already has it.
    QWidget::showEvent(event);
    // The amount takes the keys first, so a number can be typed the moment the form opens.
    if (!event->spontaneous() && !isAncestorOf(QApplication::focusWidget()))
        m_card->amountField()->setFocus(Qt::OtherFocusReason);
}

// Draws from the state alone and keeps nothing of its own, so it can run after any change, in any
// order. The theme colour is read anew each time, because it belongs to the state and colours the
// bar, the tiles and SAVE alike.
void AddTransactionScreen::refresh()
{
    const EntryFormState& s = m_form->state();
    const QString theme = s.themeColor().name();
    m_bar->setStyleSheet(QStringLiteral("QWidget#entryFormBar { background: %1; } QLabel { color: white; font-weight: 700;"
                                        " font-size: 16px; } QToolButton { border: none; }")
                             .arg(theme));
    // The heading alone is translated; the day and month names come from the default locale.
    m_title->setText(translate(EntryFormHeading::title(s, m_form->params())) + QStringLiteral(" - ")
                     + QLocale().toString(s.selectedDate, QStringLiteral("ddd, d MMM yyyy")));
    // The title sits beside the back arrow whichever way the language reads.
    m_title->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);

    m_details->setVisible(s.showDetails);
    m_short->setVisible(!s.showDetails);
    m_details->showCategory(EntryCategories::shownName(s.category), IconKind::chevron, s.themeColor());
    m_details->showNote(s.note);
    m_details->showBillNo(s.billNo);

    // The opener's own party is named but cannot be taken off: the entry is in its ledger.
    const QString party = EntryFormHeading::partyBoxName(s, m_form->params());
    // Chooses the icon. A picked party's own type comes first; without one the opener's ids
    // decide, and a supplier id counts only when no customer id came with it. With both ids given,
    // the customer's icon is used.
    const QString partyType = !s.selectedPartyType.isEmpty() ? s.selectedPartyType
                              : m_form->params().supplierId && !m_form->params().customerId ? LinkedPartyInfo::kSupplier
                                                                                            : LinkedPartyInfo::kCustomer;
    m_details->showParty(party, translate(QStringLiteral("Select Party/Bank")), partyIcon(partyType), !s.selectedPartyName.trimmed().isEmpty(),
                         s.themeColor());
    // Isolated left to right, so "3:45 PM" does not turn into "PM 3:45" in Urdu's layout.
    m_details->showTime(QChar(0x2066) + QLocale().toString(s.selectedTime, QStringLiteral("h:mm AP")) + QChar(0x2069), IconKind::calendar,
                        s.themeColor());

    // The label takes the first that applies: a running upload, the name of the file just picked,
    // the kind of a file held inside a data: URL, then a name taken from the URL.
    // "data:application/pdf;..." thus reads "PDF Attached", and other data: URLs read "Photo
    // Attached".
    const bool attached = s.attachmentUrl && !s.attachmentUrl->isEmpty();
    QString label = translate(QStringLiteral("PDF/Photos"));
    if (s.isUploading)
        label = translate(QStringLiteral("Uploading..."));
    else if (!s.attachmentName.isEmpty())
        label = s.attachmentName;
    else if (attached && s.attachmentUrl->startsWith(QLatin1String("data:")))
        label = translate(s.attachmentUrl->contains(QLatin1String("application/pdf")) ? QStringLiteral("PDF Attached") : QStringLiteral("Photo Attached"));
    else if (attached)
        label = EntryFormPrefill::attachmentNameOf(*s.attachmentUrl);
    m_details->showAttachment(label, s.attachmentUrl, s.isUploading, s.themeColor());

    // Two of an item at 500 read "Name (2 x Rs 500)" and "Rs 1000". The casts cut decimals off the
    // shown figures only, so a rate of 99.75 reads 99 while the item keeps its value. All three
    // texts go into one arg() call, so a "%2" inside an item's name is not taken for a
    // placeholder.
    QList<EntryDetailsBlock::ItemLine> lines;
    for (const TransactionItem& line : s.items)
        lines << EntryDetailsBlock::ItemLine{QStringLiteral("%1 (%2 x Rs %3)").arg(line.name, quantityText(line.quantity),
                                                                                  QString::number(qint64(line.rate.toDouble()))),
                                             QStringLiteral("Rs %1").arg(qint64(line.total().toDouble()))};
    m_details->showItems(lines, s.themeColor());
    m_short->setThemeColor(s.themeColor());

    m_frame->showSave(s.isSaving, s.themeColor());
}

// Receives only the keys that the focused child did not use itself. Escape calls leave() directly
// and so skips the step back to the short form that the back arrow takes.
void AddTransactionScreen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: leave(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: save(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void AddTransactionScreen::goBack()
{
    const EntryFormState& s = m_form->state();
    // Folding is offered only while there are no item lines, as these are shown in the detailed
    // form alone. An entry being edited is closed at once.
    if (s.showDetails && s.items.isEmpty() && !m_form->params().isEditing()) {
        m_form->setShowDetails(false);
        return;
    }
    leave();
}

// The result goes to whoever opened the page: true after a save, an empty value otherwise. If
// there is no page to go back to, the result is dropped and the dashboard opens instead.
void AddTransactionScreen::leave(const QVariant& result)
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop(result);
    else
        router.go(QStringLiteral("/dashboard"));
}

void AddTransactionScreen::save()
{
    QPointer<AddTransactionScreen> self(this);
    ProviderScope& scope = AppContext::current().scope();
    // The pointer and scope are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, whereas captures die with the temporary lambda at the end of
    // this statement. The other pickers below do the same.
    startDetached([](QPointer<AddTransactionScreen> self, ProviderScope& scope) -> QCoro::Task<> {
        const EntrySaveOutcome outcome = co_await EntryFormSaver::save(self->form(), scope);
        if (!self)
            co_return;
        // The message is shown on the window because the screen itself is about to close. The
        // refresh is queued on the application with its own copy of the outcome, so it runs after
        // leave() and does not need this screen. A save that ends without an error text shows
        // nothing.
        if (outcome.saved) {
            SnackBar::show(self->window(), translate(EntryFormSaver::kSaved), SnackKind::success);
            self->leave(true);
            QMetaObject::invokeMethod(qApp, [&scope, outcome] { EntryFormSaver::refreshAfterSave(scope, outcome); }, Qt::QueuedConnection);
        } else if (!outcome.error.isEmpty()) {
            SnackBar::show(self->window(), translate(outcome.error), SnackKind::error);
        }
    }(self, scope));
}

void AddTransactionScreen::pickDate()
{
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        const EntryFormState& s = self->form().state();
        // The latest day on offer is the one 24 hours from now: on the 14th at 18:00 that is the
        // 15th.
        const QDate last = Clock::instance().now().addSecs(24 * 3600).date();
        const auto date = co_await pickEntryDate(self->window(), s.selectedDate, last, s.themeColor());
        if (self && date)
            self->form().setDate(*date);
    }(this));
}

void AddTransactionScreen::pickTime()
{
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        const auto time = co_await pickEntryTime(self->window(), self->form().state().selectedTime, self->form().state().themeColor());
        // No time means the picker was dismissed, and the entry keeps the one it had.
        if (self && time)
            self->form().setTime(*time);
    }(this));
}

void AddTransactionScreen::pickParty()
{
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        // The colour is copied before the wait, so nothing read from the state has to outlive it.
        const QColor accent = self->form().state().themeColor();
        const auto party = co_await PartySelectorSheet::pick(self->window(), accent);
        if (self && party)
            self->form().chooseParty(*party);
    }(this));
}

void AddTransactionScreen::pickCategory()
{
    // The sheet is given the notifier itself, so unlike the other pickers it has no result to wait
    // for here. It deletes itself when closed.
    auto* sheet = new EntryCategorySheet(*m_form, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void AddTransactionScreen::pickItem()
{
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        const QColor theme = self->form().state().themeColor();
        const auto line = co_await StockItemPickerScreen::pick(self->window(), theme);
        if (self && line)
            self->form().addItem(*line);
    }(this));
}

void AddTransactionScreen::pickAttachment()
{
    // One upload at a time: a second click during an upload is ignored.
    if (m_form->state().isUploading)
        return;
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
        if (!picker)
            co_return;
        const QString path = co_await picker->openFile(translate(kAttachmentTitle), kAttachmentFilters);
        if (!self || path.isEmpty())
            co_return;
        const QFileInfo file(path);
        // The dialog's filter is only an offer, so the suffix is checked again; "PDF" and "pdf"
        // are alike, and any other type is dropped without a message.
        if (!kAttachmentTypes.contains(file.suffix().toLower()))
            co_return;
        // From here on each way out that still finds the screen has to clear the flag again, or
        // the guard at the top would refuse every later pick.
        self->form().setUploading(true);
        // The size limit holds for PDFs alone; photos go to the upload at any size.
        if (file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 && file.size() > kPdfLimit) {
            self->form().setUploading(false);
            SnackBar::show(self->window(), translate(kPdfTooLarge), SnackKind::error);
            co_return;
        }
        const AttachmentStorage::Upload upload = co_await AttachmentStorage::uploadAttachment(path);
        if (!self)
            co_return;
        self->form().setUploading(false);
        // A failed upload returns before anything is detached, so the attachment the entry had is
        // kept.
        if (!upload.url || upload.url->isEmpty()) {
            SnackBar::show(self->window(), translate(upload.error.isEmpty() ? kUploadFailed : upload.error), SnackKind::error);
            co_return;
        }
        // A fresh upload this one replaces is no entry's file: it goes now. The edited entry's
        // own file goes only once the entry is saved without it.
        if (const QString unstored = self->form().detachAttachment(); !unstored.isEmpty())
            startDetached(AttachmentStorage::deleteAttachment(unstored));
        // Comes after the detach above; the other way round, the new file would be the one taken
        // off.
        self->form().attach(*upload.url, file.fileName());
        SnackBar::show(self->window(), translate(kUploaded), SnackKind::success);
    }(this));
}

void AddTransactionScreen::removeAttachment()
{
    // detachAttachment() gives back a URL only when the file is to be deleted right away. An empty
    // answer leaves the stored file alone.
    const QString unstored = m_form->detachAttachment();
    SnackBar::show(window(), translate(QStringLiteral("Image has been removed")), SnackKind::warning);
    if (!unstored.isEmpty())
        startDetached(AttachmentStorage::deleteAttachment(unstored));
}

} // namespace tv

#include "moc_add_transaction_screen.cpp"
