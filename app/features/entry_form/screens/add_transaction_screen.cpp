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
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QString kPage = QStringLiteral("#F2F3F5");
constexpr int kBoxHeight = 52;
constexpr int kColumnWidth = 640;
constexpr int kSideMargin = 12;
constexpr int kColumnTop = 10;
constexpr int kCardGap = 8;
// From this width on the keypad sits beside the form rather than under it.
constexpr int kKeypadBesideFrom = 850;
constexpr int kDockedKeypadWidth = 360;
constexpr qint64 kPdfLimit = 2097152;
const QStringList kAttachmentTypes{"pdf", "jpg", "jpeg", "png", "webp"};
const QString kAttachmentTitle = translate(QStringLiteral("PDF/Photos"));
const QStringList kAttachmentFilters{QStringLiteral("PDF or photo (*.pdf *.jpg *.jpeg *.png *.webp)")};
const QString kPdfTooLarge = QStringLiteral("PDF must be smaller than 2MB");
const QString kUploadFailed = QStringLiteral("Upload failed. Please try again.");
const QString kUploaded = QStringLiteral("File uploaded successfully!");

QString boxStyle(const QString& name, const QString& border = QStringLiteral("#DADCE0"))
{
    return QStringLiteral("QPushButton#%1 { background: white; color: #202124; border: 1px solid %2; border-radius: 10px;"
                          " padding: 0 12px; text-align: left; font-size: 13px; }"
                          " QPushButton#%1:focus { border: 2px solid %2; }")
        .arg(name, border);
}

QPushButton* box(const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedHeight(kBoxHeight);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIconSize(QSize(20, 20));
    return b;
}

QLineEdit* field(const QString& name, const QString& hint, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setPlaceholderText(hint);
    f->setFixedHeight(kBoxHeight);
    f->setStyleSheet(QStringLiteral("QLineEdit#%1 { background: white; color: #202124; border: 1px solid #DADCE0;"
                                    " border-radius: 10px; padding: 0 12px; font-size: 14px; }")
                         .arg(name));
    return f;
}

QToolButton* crossButton(const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(IconKind::close, QColor(0xD3, 0x2F, 0x2F), 16));
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #FDECEA; border: none; border-radius: 14px; }"));
    return b;
}

// A widget held to its maximum width in the middle of the row; the stretches beside it take
// only what it leaves, so it asks for no width beyond its own.
QHBoxLayout* centred(QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(w, 100);
    row->addStretch(1);
    return row;
}

IconKind partyIcon(const QString& type)
{
    if (type == LinkedPartyInfo::kBank)
        return IconKind::bank;
    if (type == LinkedPartyInfo::kSupplier)
        return IconKind::location;
    return IconKind::person;
}

QString quantityText(double q)
{
    return q == std::floor(q) ? QString::number(qint64(q)) : QString::number(q);
}

} // namespace

AddTransactionScreen::AddTransactionScreen(EntryFormParams params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addTransactionScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#addTransactionScreen { background: %1; }").arg(kPage));
    ProviderScope& scope = AppContext::current().scope();
    m_form = new EntryFormNotifier(std::move(params), EntryFormSaver::currentLists(scope), Clock::instance().now(), this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The bar of the form's colour.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("entryFormBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    m_back = new QToolButton(m_bar);
    m_back->setObjectName(QStringLiteral("entryFormBack"));
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24));
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->setAutoRaise(true);
    m_title = new QLabel(m_bar);
    m_title->setObjectName(QStringLiteral("entryFormTitle"));
    m_calendar = new QToolButton(m_bar);
    m_calendar->setObjectName(QStringLiteral("entryFormCalendar"));
    m_calendar->setIcon(makeIcon(IconKind::calendar, Qt::white, 22));
    m_calendar->setAutoRaise(true);
    m_calendar->setFocusPolicy(Qt::StrongFocus);
    // Where the keypad would cover the form, it is folded away until the user opens it here.
    m_keypadToggle = new QToolButton(m_bar);
    m_keypadToggle->setObjectName(QStringLiteral("entryKeypadToggle"));
    m_keypadToggle->setIcon(makeIcon(IconKind::dialpad, Qt::white, 22));
    m_keypadToggle->setCheckable(true);
    m_keypadToggle->setAutoRaise(true);
    m_keypadToggle->setFocusPolicy(Qt::StrongFocus);
    m_keypadToggle->setToolTip(QStringLiteral("Calculator"));
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_keypadToggle);
    bar->addWidget(m_calendar);
    page->addWidget(m_bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(kPage));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("entryFormBody"));
    body->setStyleSheet(QStringLiteral("QWidget#entryFormBody { background: %1; }").arg(kPage));
    // On a wide window the form stays a readable column in the middle.
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(body);
    column->setMaximumWidth(kColumnWidth);
    bodyColumn->addLayout(centred(column), 1);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(kSideMargin, kColumnTop, kSideMargin, 16);
    cards->setSpacing(kCardGap);
    m_card = new AmountCard(body);
    cards->addWidget(m_card);

    // The detailed form.
    m_details = new QWidget(body);
    m_details->setObjectName(QStringLiteral("entryDetailedForm"));
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    m_category = box(QStringLiteral("entryCategory"), m_details);
    m_category->setLayoutDirection(Qt::RightToLeft == qApp->layoutDirection() ? Qt::LeftToRight : Qt::RightToLeft);
    details->addWidget(m_category);
    m_note = field(QStringLiteral("entryNote"), translate(QStringLiteral("Enter details...")), m_details);
    details->addWidget(m_note);
    auto* partyTime = new QHBoxLayout;
    partyTime->setSpacing(8);
    m_party = box(QStringLiteral("entryParty"), m_details);
    auto* partyInner = new QHBoxLayout(m_party);
    partyInner->setContentsMargins(0, 0, 8, 0);
    partyInner->addStretch(1);
    m_clearParty = crossButton(QStringLiteral("entryClearParty"), m_party);
    partyInner->addWidget(m_clearParty);
    m_time = box(QStringLiteral("entryTime"), m_details);
    partyTime->addWidget(m_party, 1);
    partyTime->addWidget(m_time, 1);
    details->addLayout(partyTime);
    auto* photoBill = new QHBoxLayout;
    photoBill->setSpacing(8);
    m_attachment = box(QStringLiteral("entryAttachment"), m_details);
    auto* attachInner = new QHBoxLayout(m_attachment);
    attachInner->setContentsMargins(0, 0, 8, 0);
    attachInner->addStretch(1);
    m_removeAttachment = crossButton(QStringLiteral("entryRemoveAttachment"), m_attachment);
    attachInner->addWidget(m_removeAttachment);
    m_billNo = field(QStringLiteral("entryBillNo"), translate(QStringLiteral("Add Bill No.")), m_details);
    photoBill->addWidget(m_attachment, 1);
    photoBill->addWidget(m_billNo, 1);
    details->addLayout(photoBill);
    m_itemsCard = new QFrame(m_details);
    m_itemsCard->setObjectName(QStringLiteral("entryItemsCard"));
    m_itemsCard->setStyleSheet(QStringLiteral("QFrame#entryItemsCard { background: white; border-radius: 12px; }"));
    auto* items = new QVBoxLayout(m_itemsCard);
    items->setContentsMargins(12, 10, 12, 10);
    auto* itemsHead = new QHBoxLayout;
    m_itemsHeader = new QLabel(m_itemsCard);
    m_itemsHeader->setObjectName(QStringLiteral("entryItemsHeader"));
    auto* addMore = new QPushButton(translate(QStringLiteral("+ Add More")), m_itemsCard);
    addMore->setObjectName(QStringLiteral("entryAddMore"));
    addMore->setFlat(true);
    addMore->setFocusPolicy(Qt::StrongFocus);
    addMore->setCursor(Qt::PointingHandCursor);
    itemsHead->addWidget(m_itemsHeader, 1);
    itemsHead->addWidget(addMore);
    items->addLayout(itemsHead);
    m_itemRows = new QVBoxLayout;
    items->addLayout(m_itemRows);
    details->addWidget(m_itemsCard);
    cards->addWidget(m_details);

    // The short form.
    m_short = new QWidget(body);
    m_short->setObjectName(QStringLiteral("entryShortForm"));
    auto* shortForm = new QVBoxLayout(m_short);
    shortForm->setContentsMargins(0, 0, 0, 0);
    shortForm->setSpacing(8);
    auto* addItems = box(QStringLiteral("entryAddItems"), m_short);
    addItems->setText(translate(QStringLiteral("Add Items")));
    auto* addDetails = box(QStringLiteral("entryAddDetails"), m_short);
    addDetails->setText(translate(QStringLiteral("Add Details")));
    shortForm->addWidget(addItems);
    shortForm->addWidget(addDetails);
    cards->addWidget(m_short);

    cards->addStretch(1);
    scroll->setWidget(body);
    // The form and its SAVE on one side; the keypad under them, or beside them on a wide window.
    auto* formSide = new QWidget(this);
    formSide->setObjectName(QStringLiteral("entryFormSide"));
    auto* formColumn = new QVBoxLayout(formSide);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(scroll, 1);
    m_sides = new QHBoxLayout;
    m_sides->setContentsMargins(0, 0, 0, 0);
    m_sides->setSpacing(0);
    m_sides->addWidget(formSide, 1);
    page->addLayout(m_sides, 1);

    // SAVE stays in sight under the form, however long the form above it scrolls.
    auto* saveStrip = new QWidget(this);
    saveStrip->setObjectName(QStringLiteral("entrySaveStrip"));
    saveStrip->setAttribute(Qt::WA_StyledBackground);
    saveStrip->setStyleSheet(QStringLiteral("QWidget#entrySaveStrip { background: %1; }").arg(kPage));
    auto* saveRow = new QVBoxLayout(saveStrip);
    saveRow->setContentsMargins(kSideMargin, 4, kSideMargin, 10);
    m_save = new QPushButton(translate(QStringLiteral("SAVE")), saveStrip);
    m_save->setObjectName(QStringLiteral("entrySave"));
    m_save->setFixedHeight(kBoxHeight);
    m_save->setMaximumWidth(kColumnWidth - 2 * kSideMargin);
    m_save->setCursor(Qt::PointingHandCursor);
    auto* saveInner = new QHBoxLayout(m_save);
    m_saveSpinner = new Spinner(20, m_save);
    m_saveSpinner->setColor(QColor(Qt::white));
    saveInner->addStretch(1);
    saveInner->addWidget(m_saveSpinner);
    saveInner->addStretch(1);
    saveRow->addLayout(centred(m_save));
    formColumn->addWidget(saveStrip);

    m_keypadBand = new QWidget(this);
    m_keypadBand->setObjectName(QStringLiteral("entryKeypadBand"));
    m_keypadBand->setAttribute(Qt::WA_StyledBackground);
    m_keypadBand->setStyleSheet(QStringLiteral("QWidget#entryKeypadBand { background: #CED0D4; }"));
    auto* keypadColumn = new QVBoxLayout(m_keypadBand);
    keypadColumn->setContentsMargins(0, 0, 0, 0);
    m_keypad = new AmountKeypad(m_keypadBand);
    m_keypad->setKeyTexts([](const QString& text) { return translate(text); });
    m_keypad->setMaximumWidth(kColumnWidth);
    keypadColumn->addLayout(centred(m_keypad));
    keypadColumn->addStretch(1);
    page->addWidget(m_keypadBand);
    bindAmountInput(*m_card, *m_keypad, *m_form);

    // The keyboard walks the form top to bottom; the keypad is for the mouse and touch.
    setTabOrder(m_card->amountField(), m_category);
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
    connect(m_keypadToggle, &QToolButton::clicked, this, [this](bool open) {
        m_keypadOpened = open;
        placeKeypad();
    });
    connect(m_time, &QPushButton::clicked, this, &AddTransactionScreen::pickTime);
    connect(m_party, &QPushButton::clicked, this, &AddTransactionScreen::pickParty);
    connect(m_clearParty, &QToolButton::clicked, m_form, &EntryFormNotifier::clearParty);
    connect(m_category, &QPushButton::clicked, this, &AddTransactionScreen::pickCategory);
    connect(m_attachment, &QPushButton::clicked, this, &AddTransactionScreen::pickAttachment);
    connect(m_removeAttachment, &QToolButton::clicked, this, &AddTransactionScreen::removeAttachment);
    connect(addMore, &QPushButton::clicked, this, &AddTransactionScreen::pickItem);
    connect(addItems, &QPushButton::clicked, this, &AddTransactionScreen::pickItem);
    connect(addDetails, &QPushButton::clicked, m_form, [this] { m_form->setShowDetails(true); });
    connect(m_save, &QPushButton::clicked, this, &AddTransactionScreen::save);
    connect(m_note, &QLineEdit::textEdited, m_form, &EntryFormNotifier::setNote);
    connect(m_billNo, &QLineEdit::textEdited, m_form, &EntryFormNotifier::setBillNo);
    connect(m_form, &Notifier::changed, this, &AddTransactionScreen::refresh);
    m_note->setText(m_form->state().note);
    m_billNo->setText(m_form->state().billNo);
    refresh();

    startDetached(EntryCategories::load(m_form, scope));
    // A name the lists did not know while opening, once they have loaded.
    QPointer<AddTransactionScreen> self(this);
    QMetaObject::invokeMethod(this, [self, &scope] {
        if (self)
            self->m_form->lookUpMissingName(EntryFormSaver::currentLists(scope));
    }, Qt::QueuedConnection);
}

void AddTransactionScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeKeypad();
}

bool AddTransactionScreen::keypadDocked() const
{
    return width() >= kKeypadBesideFrom;
}

void AddTransactionScreen::placeKeypad()
{
    auto* page = static_cast<QVBoxLayout*>(layout());
    const bool docked = keypadDocked();
    if (docked && m_sides->indexOf(m_keypadBand) < 0) {
        page->removeWidget(m_keypadBand);
        // Up to its width as the room allows; it asks no more than its keys need, so the
        // window can still narrow until the keypad moves under the form.
        m_sides->addWidget(m_keypadBand, 1);
        m_keypadBand->setMaximumWidth(kDockedKeypadWidth);
    } else if (!docked && page->indexOf(m_keypadBand) < 0) {
        m_sides->removeWidget(m_keypadBand);
        page->addWidget(m_keypadBand);
        m_keypadBand->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Under the form the keypad takes the height of six keys; on a window too short for it and
    // the amount, category, note and party above SAVE it waits until the user opens it.
    const int form = kColumnTop + m_card->sizeHint().height() + 3 * (kCardGap + kBoxHeight);
    const int under = m_bar->height() + form + m_save->parentWidget()->sizeHint().height() + m_keypadBand->sizeHint().height();
    const bool room = height() >= under;
    const bool shown = docked || m_keypadOpened.value_or(room);
    m_keypadBand->setVisible(shown);
    m_keypadToggle->setVisible(!docked);
    m_keypadToggle->setChecked(shown);
}

void AddTransactionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The amount takes the keys first, so a number can be typed the moment the form opens.
    if (!event->spontaneous() && !isAncestorOf(QApplication::focusWidget()))
        m_card->amountField()->setFocus(Qt::OtherFocusReason);
}

void AddTransactionScreen::refresh()
{
    const EntryFormState& s = m_form->state();
    const QString theme = s.themeColor().name();
    m_bar->setStyleSheet(QStringLiteral("QWidget#entryFormBar { background: %1; } QLabel { color: white; font-weight: 700;"
                                        " font-size: 16px; } QToolButton { border: none; }")
                             .arg(theme));
    m_title->setText(translate(EntryFormHeading::title(s, m_form->params())) + QStringLiteral(" - ")
                     + QLocale().toString(s.selectedDate, QStringLiteral("ddd, d MMM yyyy")));
    // The title sits beside the back arrow whichever way the language reads.
    m_title->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);

    m_details->setVisible(s.showDetails);
    m_short->setVisible(!s.showDetails);
    m_category->setText(EntryCategories::shownName(s.category));
    m_category->setIcon(makeIcon(IconKind::chevron, s.themeColor(), 18));
    m_category->setStyleSheet(boxStyle(m_category->objectName()));
    if (m_note->text() != s.note)
        m_note->setText(s.note);
    if (m_billNo->text() != s.billNo)
        m_billNo->setText(s.billNo);

    // The opener's own party is named but cannot be taken off: the entry is in its ledger.
    const QString party = EntryFormHeading::partyBoxName(s, m_form->params());
    const QString partyType = !s.selectedPartyType.isEmpty() ? s.selectedPartyType
                              : m_form->params().supplierId && !m_form->params().customerId ? LinkedPartyInfo::kSupplier
                                                                                            : LinkedPartyInfo::kCustomer;
    m_party->setText(party.isEmpty() ? translate(QStringLiteral("Select Party/Bank")) : party);
    m_party->setIcon(makeIcon(partyIcon(partyType), s.themeColor(), 20));
    m_party->setStyleSheet(boxStyle(m_party->objectName()) + (party.isEmpty() ? QStringLiteral(" QPushButton { color: #80868B; }") : QString()));
    m_clearParty->setVisible(!s.selectedPartyName.trimmed().isEmpty());
    // Isolated left to right, so "3:45 PM" does not turn into "PM 3:45" in Urdu's layout.
    m_time->setText(QChar(0x2066) + QLocale().toString(s.selectedTime, QStringLiteral("h:mm AP")) + QChar(0x2069));
    m_time->setIcon(makeIcon(IconKind::calendar, s.themeColor(), 20));
    m_time->setStyleSheet(boxStyle(m_time->objectName()));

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
    const bool pdf = label.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                     || (attached && s.attachmentUrl->contains(QLatin1String(".pdf"), Qt::CaseInsensitive));
    m_attachment->setText(label);
    m_attachment->setIcon(makeIcon(!attached ? IconKind::upload : pdf ? IconKind::pdf : IconKind::image,
                                   attached ? s.themeColor() : QColor(0x80, 0x86, 0x8B), 20));
    m_attachment->setStyleSheet(boxStyle(m_attachment->objectName(), attached ? theme : QStringLiteral("#DADCE0")));
    m_attachment->setEnabled(!s.isUploading);
    m_removeAttachment->setVisible(attached && !s.isUploading);

    m_itemsCard->setVisible(!s.items.isEmpty());
    if (m_shownItems != s.items.size())
        rebuildItems();
    for (auto* b : m_short->findChildren<QPushButton*>()) {
        b->setIcon(makeIcon(b->objectName() == QLatin1String("entryAddItems") ? IconKind::basket : IconKind::receipt,
                            s.themeColor(), 20));
        b->setStyleSheet(boxStyle(b->objectName()));
    }

    m_save->setEnabled(!s.isSaving);
    m_save->setText(s.isSaving ? QString() : translate(QStringLiteral("SAVE")));
    m_saveSpinner->setVisible(s.isSaving);
    m_save->setStyleSheet(QStringLiteral("QPushButton#entrySave { background: %1; color: white; border: none; border-radius: 26px;"
                                         " font-size: 16px; font-weight: 800; letter-spacing: 1.8px; }"
                                         " QPushButton#entrySave:focus { border: 3px solid rgba(0,0,0,60); }")
                              .arg(theme));
}

void AddTransactionScreen::rebuildItems()
{
    const EntryFormState& s = m_form->state();
    m_shownItems = int(s.items.size());
    while (QLayoutItem* item = m_itemRows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QString theme = s.themeColor().name();
    m_itemsHeader->setText(translate(QStringLiteral("Added Items (%1)")).arg(s.items.size()));
    m_itemsHeader->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 12px;").arg(theme));
    m_itemsCard->findChild<QPushButton*>(QStringLiteral("entryAddMore"))
        ->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-weight: 700;"
                                       " font-size: 12px; padding: 4px; }").arg(theme));
    for (int i = 0; i < s.items.size(); ++i) {
        const TransactionItem& line = s.items[i];
        auto* row = new QWidget(m_itemsCard);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        auto* name = new QLabel(QStringLiteral("%1 (%2 x Rs %3)").arg(line.name, quantityText(line.quantity),
                                                                     QString::number(qint64(line.rate.toDouble()))), row);
        name->setObjectName(QStringLiteral("entryItemLine"));
        auto* total = new QLabel(QStringLiteral("Rs %1").arg(qint64(line.total().toDouble())), row);
        total->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* remove = crossButton(QStringLiteral("entryRemoveItem"), row);
        connect(remove, &QToolButton::clicked, m_form, [this, i] { m_form->removeItem(i); });
        h->addWidget(name, 1);
        h->addWidget(total);
        h->addWidget(remove);
        m_itemRows->addWidget(row);
    }
}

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
    if (s.showDetails && s.items.isEmpty() && !m_form->params().isEditing()) {
        m_form->setShowDetails(false);
        return;
    }
    leave();
}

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
    startDetached([](QPointer<AddTransactionScreen> self, ProviderScope& scope) -> QCoro::Task<> {
        const EntrySaveOutcome outcome = co_await EntryFormSaver::save(self->form(), scope);
        if (!self)
            co_return;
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
        if (self && time)
            self->form().setTime(*time);
    }(this));
}

void AddTransactionScreen::pickParty()
{
    startDetached([](QPointer<AddTransactionScreen> self) -> QCoro::Task<> {
        const QColor accent = self->form().state().themeColor();
        const auto party = co_await PartySelectorSheet::pick(self->window(), accent);
        if (self && party)
            self->form().chooseParty(*party);
    }(this));
}

void AddTransactionScreen::pickCategory()
{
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
        if (!kAttachmentTypes.contains(file.suffix().toLower()))
            co_return;
        self->form().setUploading(true);
        if (file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 && file.size() > kPdfLimit) {
            self->form().setUploading(false);
            SnackBar::show(self->window(), translate(kPdfTooLarge), SnackKind::error);
            co_return;
        }
        const AttachmentStorage::Upload upload = co_await AttachmentStorage::uploadAttachment(path);
        if (!self)
            co_return;
        self->form().setUploading(false);
        if (!upload.url || upload.url->isEmpty()) {
            SnackBar::show(self->window(), translate(upload.error.isEmpty() ? kUploadFailed : upload.error), SnackKind::error);
            co_return;
        }
        // A fresh upload this one replaces is no entry's file: it goes now. The edited entry's
        // own file goes only once the entry is saved without it.
        if (const QString unstored = self->form().detachAttachment(); !unstored.isEmpty())
            startDetached(AttachmentStorage::deleteAttachment(unstored));
        self->form().attach(*upload.url, file.fileName());
        SnackBar::show(self->window(), translate(kUploaded), SnackKind::success);
    }(this));
}

void AddTransactionScreen::removeAttachment()
{
    const QString unstored = m_form->detachAttachment();
    SnackBar::show(window(), translate(QStringLiteral("Image has been removed")), SnackKind::warning);
    if (!unstored.isEmpty())
        startDetached(AttachmentStorage::deleteAttachment(unstored));
}

} // namespace tv

#include "moc_add_transaction_screen.cpp"
