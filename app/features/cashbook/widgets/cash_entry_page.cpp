#include "cash_entry_page.h"

#include "core/app_context.h"
#include "core/offline/worker_read.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "core/services/attachment_storage.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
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
#include "features/entry_form/widgets/entry_pickers.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/product_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv {

namespace {

const QColor kPage(0xF2, 0xF3, 0xF5);
constexpr int kKeypadBesideFrom = 850;
constexpr int kKeypadBesideWidth = 380;
constexpr int kRowHeight = 52;
constexpr int kColumnWidth = 640;
const QStringList kAttachmentTypes{"pdf", "jpg", "jpeg", "png", "webp"};
const QStringList kAttachmentFilters{QStringLiteral("PDF or photo (*.pdf *.jpg *.jpeg *.png *.webp)")};
const QString kPdfTooLarge = QStringLiteral("PDF must be smaller than 2MB");
const QString kUploadFailed = QStringLiteral("Upload failed. Please try again.");
const QString kUploaded = QStringLiteral("File uploaded successfully!");

QString tileStyle(const QString& name, const QString& border = QStringLiteral("#DADCE0"))
{
    return QStringLiteral("QPushButton#%1 { background: white; color: #202124; border: 1px solid %2; border-radius: 10px;"
                          " padding: 0 12px; text-align: left; font-size: 13px; }"
                          " QPushButton#%1:focus { border: 2px solid %2; }")
        .arg(name, border);
}

QPushButton* tile(const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedHeight(kRowHeight);
    b->setMinimumWidth(0);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(20, 20));
    return b;
}

QLineEdit* textField(const QString& name, const QString& hint, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setPlaceholderText(hint);
    f->setFixedHeight(kRowHeight);
    f->setMinimumWidth(0);
    f->setStyleSheet(QStringLiteral("QLineEdit#%1 { background: white; color: #202124; border: 1px solid #DADCE0;"
                                    " border-radius: 10px; padding: 0 12px; font-size: 14px; }")
                         .arg(name));
    return f;
}

QToolButton* smallCross(const QString& name, QWidget* parent, const QColor& color = QColor(0xD3, 0x2F, 0x2F))
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(IconKind::close, color, 16));
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,14); border: none; border-radius: 14px; }"));
    return b;
}

// The page's column: its full width on a narrow window, a readable width in the middle of a wide one.
QHBoxLayout* middle(QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(w, 100);
    row->addStretch(1);
    return row;
}

QString quantityText(double q)
{
    return q == std::floor(q) ? QString::number(qint64(q)) : QString::number(q);
}

// "12.50", "1,250": grouped, with both decimals only when there are paisas.
QString exactAmount(Money amount)
{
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
    auto* page = new CashEntryPage(direction, std::move(initialDate), from ? from->window() : nullptr);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->open();
}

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

    m_bar = new QWidget(root);
    m_bar->setObjectName(QStringLiteral("cashEntryBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(6);
    m_back = new QToolButton(m_bar);
    m_back->setObjectName(QStringLiteral("cashEntryBack"));
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24));
    m_back->setAutoRaise(true);
    m_back->setToolTip(translate(QStringLiteral("Back")));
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
    m_calendar = new QToolButton(m_bar);
    m_calendar->setObjectName(QStringLiteral("cashEntryCalendar"));
    m_calendar->setIcon(makeIcon(IconKind::calendar, Qt::white, 22));
    m_calendar->setAutoRaise(true);
    m_calendar->setToolTip(translate(QStringLiteral("Date")));
    bar->addWidget(m_back);
    bar->addWidget(tabs);
    bar->addWidget(m_date, 1);
    bar->addWidget(m_calendar);
    page->addWidget(m_bar);

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("cashEntryScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("cashEntryBody"));
    body->setStyleSheet(QStringLiteral("QWidget#cashEntryBody { background: %1; }").arg(kPage.name()));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(body);
    column->setMaximumWidth(kColumnWidth);
    bodyColumn->addLayout(middle(column), 1);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(12, 10, 12, 12);
    cards->setSpacing(8);
    m_card = new AmountCard(column);
    m_card->setPrefix(currencyProvider().state().symbol());
    cards->addWidget(m_card);

    m_details = new QWidget(column);
    m_details->setObjectName(QStringLiteral("cashEntryDetails"));
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    m_category = tile(QStringLiteral("cashEntryCategory"), m_details);
    details->addWidget(m_category);
    m_note = textField(QStringLiteral("cashEntryNote"), translate(QStringLiteral("Enter details...")), m_details);
    details->addWidget(m_note);
    auto* partyTime = new QHBoxLayout;
    partyTime->setSpacing(8);
    m_party = tile(QStringLiteral("cashEntryParty"), m_details);
    auto* partyInner = new QHBoxLayout(m_party);
    partyInner->setContentsMargins(0, 0, 8, 0);
    partyInner->addStretch(1);
    m_clearParty = smallCross(QStringLiteral("cashEntryClearParty"), m_party, QColor(0x80, 0x86, 0x8B));
    partyInner->addWidget(m_clearParty);
    m_time = tile(QStringLiteral("cashEntryTime"), m_details);
    partyTime->addWidget(m_party, 1);
    partyTime->addWidget(m_time, 1);
    details->addLayout(partyTime);
    auto* photoBill = new QHBoxLayout;
    photoBill->setSpacing(8);
    m_attachment = tile(QStringLiteral("cashEntryAttachment"), m_details);
    auto* attachInner = new QHBoxLayout(m_attachment);
    attachInner->setContentsMargins(0, 0, 8, 0);
    attachInner->addStretch(1);
    m_removeAttachment = smallCross(QStringLiteral("cashEntryRemoveAttachment"), m_attachment);
    attachInner->addWidget(m_removeAttachment);
    m_billNo = textField(QStringLiteral("cashEntryBillNo"), translate(QStringLiteral("Add Bill No.")), m_details);
    photoBill->addWidget(m_attachment, 1);
    photoBill->addWidget(m_billNo, 1);
    details->addLayout(photoBill);
    m_itemsCard = new QFrame(m_details);
    m_itemsCard->setObjectName(QStringLiteral("cashEntryItems"));
    m_itemsCard->setStyleSheet(QStringLiteral("QFrame#cashEntryItems { background: white; border-radius: 12px; }"));
    auto* items = new QVBoxLayout(m_itemsCard);
    items->setContentsMargins(12, 10, 12, 10);
    auto* itemsHead = new QHBoxLayout;
    m_itemsHeader = new QLabel(m_itemsCard);
    m_itemsHeader->setObjectName(QStringLiteral("cashEntryItemsHeader"));
    m_addMore = new QPushButton(translate(QStringLiteral("+ Add More")), m_itemsCard);
    m_addMore->setObjectName(QStringLiteral("cashEntryAddMore"));
    m_addMore->setCursor(Qt::PointingHandCursor);
    itemsHead->addWidget(m_itemsHeader, 1);
    itemsHead->addWidget(m_addMore);
    items->addLayout(itemsHead);
    m_itemRows = new QVBoxLayout;
    items->addLayout(m_itemRows);
    details->addWidget(m_itemsCard);
    cards->addWidget(m_details);

    m_compact = new QWidget(column);
    m_compact->setObjectName(QStringLiteral("cashEntryCompact"));
    auto* compact = new QVBoxLayout(m_compact);
    compact->setContentsMargins(0, 0, 0, 0);
    compact->setSpacing(8);
    m_addItems = tile(QStringLiteral("cashEntryAddItems"), m_compact);
    m_addItems->setText(translate(QStringLiteral("Add Items")));
    m_addDetails = tile(QStringLiteral("cashEntryAddDetails"), m_compact);
    m_addDetails->setText(translate(QStringLiteral("Add Details")));
    compact->addWidget(m_addItems);
    compact->addWidget(m_addDetails);
    cards->addWidget(m_compact);

    cards->addStretch(1);
    scroll->setWidget(body);

    // SAVE stays in sight under the form, however far the form above it scrolls.
    auto* formSide = new QWidget(root);
    formSide->setObjectName(QStringLiteral("cashEntryFormSide"));
    auto* formColumn = new QVBoxLayout(formSide);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(scroll, 1);
    auto* saveStrip = new QWidget(formSide);
    saveStrip->setObjectName(QStringLiteral("cashEntrySaveStrip"));
    saveStrip->setAttribute(Qt::WA_StyledBackground);
    saveStrip->setStyleSheet(QStringLiteral("QWidget#cashEntrySaveStrip { background: %1; }").arg(kPage.name()));
    auto* saveRow = new QVBoxLayout(saveStrip);
    saveRow->setContentsMargins(12, 4, 12, 8);
    m_save = new QPushButton(translate(QStringLiteral("SAVE")), saveStrip);
    m_save->setObjectName(QStringLiteral("cashEntrySave"));
    m_save->setFixedHeight(kRowHeight);
    m_save->setMaximumWidth(kColumnWidth - 24);
    m_save->setCursor(Qt::PointingHandCursor);
    auto* saveInner = new QHBoxLayout(m_save);
    m_saveSpinner = new Spinner(20, m_save);
    m_saveSpinner->setColor(QColor(Qt::white));
    saveInner->addStretch(1);
    saveInner->addWidget(m_saveSpinner);
    saveInner->addStretch(1);
    saveRow->addLayout(middle(m_save));
    formColumn->addWidget(saveStrip);
    m_sides = new QHBoxLayout;
    m_sides->setContentsMargins(0, 0, 0, 0);
    m_sides->setSpacing(0);
    m_sides->addWidget(formSide, 1);
    page->addLayout(m_sides, 1);

    m_keypadBand = new QWidget(root);
    auto* keypadBand = m_keypadBand;
    keypadBand->setObjectName(QStringLiteral("cashEntryKeypadBand"));
    keypadBand->setAttribute(Qt::WA_StyledBackground);
    keypadBand->setStyleSheet(QStringLiteral("QWidget#cashEntryKeypadBand { background: #CED0D4; }"));
    auto* keypadColumn = new QVBoxLayout(keypadBand);
    keypadColumn->setContentsMargins(0, 0, 0, 0);
    m_keypad = new AmountKeypad(keypadBand);
    m_keypad->setMaximumWidth(kColumnWidth);
    m_keypad->setKeyTexts([](const QString& text) { return translate(text); });
    keypadColumn->addLayout(middle(m_keypad));
    keypadColumn->addStretch(1);
    page->addWidget(keypadBand);

    connect(m_back, &QToolButton::clicked, this, &CashEntryPage::goBack);
    connect(m_inTab, &QPushButton::clicked, this, [this] { switchDirection(CashDirection::cashIn); });
    connect(m_outTab, &QPushButton::clicked, this, [this] { switchDirection(CashDirection::cashOut); });
    connect(m_calendar, &QToolButton::clicked, this, [this] { startDetached(pickDate()); });
    connect(m_keypad, &AmountKeypad::keyPressed, this, &CashEntryPage::pressKey);
    connect(m_card, &AmountCard::keyPressed, this, &CashEntryPage::pressKey);
    connect(m_card, &AmountCard::amountTyped, this, [this](const QString& text) {
        m_draft.keypad.setTypedText(text);
        refresh();
    });
    connect(m_category, &QPushButton::clicked, this, &CashEntryPage::openCategories);
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.note = text; });
    connect(m_billNo, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.billNo = text; });
    connect(m_party, &QPushButton::clicked, this, [this] { startDetached(pickParty()); });
    connect(m_clearParty, &QToolButton::clicked, this, [this] {
        m_draft.unlinkParty();
        refresh();
    });
    connect(m_time, &QPushButton::clicked, this, [this] { startDetached(pickTime()); });
    connect(m_attachment, &QPushButton::clicked, this, [this] { startDetached(pickAttachment()); });
    connect(m_removeAttachment, &QToolButton::clicked, this, &CashEntryPage::removeAttachment);
    connect(m_addMore, &QPushButton::clicked, this, [this] { startDetached(pickItem()); });
    connect(m_addItems, &QPushButton::clicked, this, [this] { startDetached(pickItem()); });
    connect(m_addDetails, &QPushButton::clicked, this, [this] {
        m_draft.showDetails = true;
        refresh();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    refresh();
    startDetached(loadCategories());
}

void CashEntryPage::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    placeKeypad();
}

bool CashEntryPage::keypadBeside() const
{
    return width() >= kKeypadBesideFrom;
}

// Under the form on a narrow window; beside it on a wide one, where under it the keypad would
// leave the form too little height.
void CashEntryPage::placeKeypad()
{
    auto* page = static_cast<QVBoxLayout*>(panel()->layout());
    if (keypadBeside() && m_sides->indexOf(m_keypadBand) < 0) {
        page->removeWidget(m_keypadBand);
        m_sides->addWidget(m_keypadBand, 1);
        m_keypadBand->setMaximumWidth(kKeypadBesideWidth);
    } else if (!keypadBeside() && page->indexOf(m_keypadBand) < 0) {
        m_sides->removeWidget(m_keypadBand);
        page->addWidget(m_keypadBand);
        m_keypadBand->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QRect CashEntryPage::panelGeometry(const QSize& overlay) const
{
    return QRect(QPoint(0, 0), overlay);
}

void CashEntryPage::paintPanel(QPainter& p, const QRectF& box)
{
    p.fillRect(box, kPage);
}

void CashEntryPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

void CashEntryPage::refresh()
{
    const CashEntryDraft& d = m_draft;
    const QString theme = d.themeColor().name();
    m_bar->setStyleSheet(QStringLiteral("QWidget#cashEntryBar { background: %1; } QLabel { color: white; font-weight: 600; font-size: 14px; }"
                                        " QToolButton { border: none; }")
                             .arg(theme));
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
    std::optional<Money> itemsTotal;
    if (!d.items.isEmpty())
        itemsTotal = d.itemsTotal();
    m_card->showAmount(d.keypad, itemsTotal);

    m_details->setVisible(d.showDetails);
    m_compact->setVisible(!d.showDetails);
    const bool builtIn = cash_categories::baseCategories(CashDirection::cashIn).contains(d.category)
                         || cash_categories::baseCategories(CashDirection::cashOut).contains(d.category);
    m_category->setText(builtIn ? translate(d.category) : d.category);
    m_category->setIcon(makeIcon(IconKind::category, d.themeColor(), 20));
    m_category->setStyleSheet(tileStyle(m_category->objectName()));
    if (m_note->text() != d.note)
        m_note->setText(d.note);
    if (m_billNo->text() != d.billNo)
        m_billNo->setText(d.billNo);

    const bool party = d.hasParty();
    m_party->setText(party ? d.partyName->trimmed() : translate(QStringLiteral("Select Party/Bank")));
    m_party->setIcon(makeIcon(d.partyType == QStringLiteral("bank") ? IconKind::bank : IconKind::person, d.themeColor(), 20));
    m_party->setStyleSheet(tileStyle(m_party->objectName()) + (party ? QString() : QStringLiteral(" QPushButton#cashEntryParty { color: #80868B; }")));
    m_clearParty->setVisible(party);
    // Kept left to right, so "3:45 PM" does not read "PM 3:45" in Urdu.
    m_time->setText(QChar(0x2066) + QLocale().toString(d.entryDate.time(), QLocale::ShortFormat) + QChar(0x2069));
    m_time->setIcon(makeIcon(IconKind::history, d.themeColor(), 20));
    m_time->setStyleSheet(tileStyle(m_time->objectName()));

    QString label = translate(QStringLiteral("PDF/Photos"));
    if (d.isUploading)
        label = translate(QStringLiteral("Uploading..."));
    else if (d.attachmentName && !d.attachmentName->isEmpty())
        label = *d.attachmentName;
    else if (d.hasAttachment())
        label = CashEntryDraft::fileNameFromUrl(*d.attachmentUrl);
    const bool attached = d.hasAttachment();
    const bool pdf = label.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                     || (attached && d.attachmentUrl->contains(QLatin1String("pdf"), Qt::CaseInsensitive));
    m_attachment->setText(label);
    m_attachment->setIcon(makeIcon(!attached ? IconKind::upload : pdf ? IconKind::pdf : IconKind::image,
                                   attached ? d.themeColor() : QColor(0x80, 0x86, 0x8B), 20));
    m_attachment->setStyleSheet(tileStyle(m_attachment->objectName(), attached ? theme : QStringLiteral("#DADCE0")));
    m_attachment->setEnabled(!d.isUploading);
    m_removeAttachment->setVisible(attached && !d.isUploading);

    m_itemsCard->setVisible(!d.items.isEmpty());
    if (m_shownItems != d.items.size())
        rebuildItems();
    m_itemsHeader->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 12px;").arg(theme));
    m_addMore->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-weight: 700;"
                                            " font-size: 12px; padding: 4px; }")
                                 .arg(theme));
    m_addItems->setIcon(makeIcon(IconKind::basket, d.themeColor(), 20));
    m_addItems->setStyleSheet(tileStyle(m_addItems->objectName()) + QStringLiteral(" QPushButton#cashEntryAddItems { color: %1; }").arg(theme));
    m_addDetails->setIcon(makeIcon(IconKind::receipt, QColor(0x80, 0x86, 0x8B), 20));
    m_addDetails->setStyleSheet(tileStyle(m_addDetails->objectName()) + QStringLiteral(" QPushButton#cashEntryAddDetails { color: #5F6368; }"));

    m_save->setEnabled(!d.isSaving);
    m_save->setText(d.isSaving ? QString() : translate(QStringLiteral("SAVE")));
    m_saveSpinner->setVisible(d.isSaving);
    m_save->setStyleSheet(QStringLiteral("QPushButton#cashEntrySave { background: %1; color: white; border: none; border-radius: 26px;"
                                         " font-size: 16px; font-weight: 800; letter-spacing: 1.5px; }"
                                         " QPushButton#cashEntrySave:disabled { background: %2; }")
                              .arg(theme, d.themeColor().lighter(130).name()));
    emit changed();
}

void CashEntryPage::rebuildItems()
{
    const CashEntryDraft& d = m_draft;
    m_shownItems = int(d.items.size());
    while (QLayoutItem* item = m_itemRows->takeAt(0)) {
        // Out of the card at once, so the card holds only the rows it shows.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_itemsHeader->setText(translate(QStringLiteral("Added Items (%1)")).arg(d.items.size()));
    const QString symbol = currencyProvider().state().symbol();
    for (int i = 0; i < d.items.size(); ++i) {
        const TransactionItem& line = d.items[i];
        auto* row = new QWidget(m_itemsCard);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        auto* name = new QLabel(QStringLiteral("%1 (%2 x %3 %4)").arg(line.name, quantityText(line.quantity), symbol, exactAmount(line.rate)), row);
        name->setObjectName(QStringLiteral("cashEntryItemLine"));
        name->setWordWrap(true);
        // The line starts where the language reads from, though its words are Latin.
        name->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        auto* total = new QLabel(symbol + u' ' + exactAmount(line.total()), row);
        total->setObjectName(QStringLiteral("cashEntryItemTotal"));
        total->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* remove = smallCross(QStringLiteral("cashEntryRemoveItem"), row);
        remove->setToolTip(translate(QStringLiteral("Remove")));
        connect(remove, &QToolButton::clicked, this, [this, i] { removeItem(i); });
        h->addWidget(name, 1);
        h->addWidget(total);
        h->addWidget(remove);
        m_itemRows->addWidget(row);
    }
}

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
    if (name.isEmpty())
        return;
    m_draft.category = name;
    refresh();
}

void CashEntryPage::setCustom(const QStringList& stored)
{
    m_stored = stored;
    m_custom = cash_categories::listed(m_draft.direction, m_stored, m_used, m_draft.category);
}

QCoro::Task<> CashEntryPage::loadCategories()
{
    QPointer<CashEntryPage> self(this);
    const CashDirection direction = m_draft.direction;
    const int read = ++m_categoryReads;
    AppContext& context = AppContext::current();
    const ContextAlive alive = ContextAlive::of(context);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    if (alive.gone() || !self)
        co_return;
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
    self->m_used = used;
    self->setCustom(stored);
    self->m_categoriesRead = true;
    self->refresh();
}

QCoro::Task<> CashEntryPage::addCategory(QString name)
{
    QPointer<CashEntryPage> self(this);
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    const CategoryType type = m_draft.isCashIn() ? CategoryType::partyIn : CategoryType::partyOut;
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    co_await CategoryStorage::instance().addCategory(business, type, name);
    const QStringList stored = co_await CategoryStorage::instance().getCategories(business, type);
    if (!self)
        co_return;
    self->m_draft.category = name;
    self->setCustom(stored);
    self->refresh();
}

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
    if (done == CategoryRename::renamed && self->m_draft.category.trimmed() == oldName)
        self->m_draft.category = newName;
    self->setCustom(stored);
    self->refresh();
    if (done == CategoryRename::nameTaken)
        SnackBar::show(self->window(), translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
}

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

QCoro::Task<> CashEntryPage::pickDate()
{
    QPointer<CashEntryPage> self(this);
    const QDate last = Clock::instance().now().addSecs(24 * 3600).date();
    const QDate initial = std::min(m_draft.entryDate.date(), last);
    const QColor theme = m_draft.themeColor();
    const auto day = co_await pickEntryDate(this, initial, last, theme);
    if (!self || !day)
        co_return;
    const QTime at = self->m_draft.entryDate.time();
    const auto time = co_await pickEntryTime(self, at, theme);
    if (self)
        self->setEntryDay(*day, time);
}

QCoro::Task<> CashEntryPage::pickTime()
{
    QPointer<CashEntryPage> self(this);
    const QTime at = m_draft.entryDate.time();
    const QColor theme = m_draft.themeColor();
    const auto time = co_await pickEntryTime(this, at, theme);
    if (self && time)
        self->setEntryTime(*time);
}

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
    const auto line = co_await StockItemPickerScreen::pick(this, theme);
    if (self && line)
        self->addItem(*line);
}

QCoro::Task<> CashEntryPage::pickAttachment()
{
    if (m_draft.isUploading)
        co_return;
    QPointer<CashEntryPage> self(this);
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    if (!picker)
        co_return;
    const QString title = translate(QStringLiteral("PDF/Photos"));
    const QString path = co_await picker->openFile(title, kAttachmentFilters);
    if (!self || path.isEmpty())
        co_return;
    co_await self->attachFile(path);
}

QCoro::Task<> CashEntryPage::attachFile(QString path)
{
    if (m_draft.isUploading)
        co_return;
    QPointer<CashEntryPage> self(this);
    const QFileInfo file(path);
    if (!kAttachmentTypes.contains(file.suffix().toLower()))
        co_return;
    m_draft.isUploading = true;
    refresh();
    if (file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 && file.size() > kPdfLimit) {
        m_draft.isUploading = false;
        refresh();
        SnackBar::show(window(), translate(kPdfTooLarge), SnackKind::error);
        co_return;
    }
    try {
        QCoro::Task<AttachmentStorage::Upload> uploading = AttachmentStorage::uploadAttachment(path);
        const AttachmentStorage::Upload upload = co_await std::move(uploading);
        if (!self)
            co_return;
        self->m_draft.isUploading = false;
        if (!upload.url || upload.url->isEmpty()) {
            self->refresh();
            SnackBar::show(self->window(), translate(upload.error.isEmpty() ? kUploadFailed : upload.error), SnackKind::error);
            co_return;
        }
        self->m_draft.attach(*upload.url, file.fileName());
        self->refresh();
        // The storage could not be reached: the file stays in the entry on this PC and goes up
        // before the entry is sent.
        if (self->m_draft.attachmentOnThisPc())
            SnackBar::show(self->window(), translate(kKeptHere), SnackKind::warning);
        else
            SnackBar::show(self->window(), translate(kUploaded), self->m_draft.isCashIn() ? SnackKind::success : SnackKind::error);
    } catch (...) {
        if (!self)
            co_return;
        self->m_draft.isUploading = false;
        self->refresh();
        SnackBar::show(self->window(), translate(QStringLiteral("Error uploading file: ")) + error_hooks::currentExceptionText(), SnackKind::error);
    }
}

void CashEntryPage::removeAttachment()
{
    // The uploaded file is deleted only once the entry is saved without it.
    m_draft.clearAttachment();
    refresh();
    SnackBar::show(window(), translate(QStringLiteral("Attachment has been removed")), SnackKind::warning, std::chrono::seconds(2),
                   IconKind::checkCircle);
}

void CashEntryPage::goBack()
{
    if (m_draft.showDetails && m_draft.items.isEmpty()) {
        m_draft.showDetails = false;
        refresh();
        return;
    }
    reject();
}

QCoro::Task<> CashEntryPage::save()
{
    QPointer<CashEntryPage> self(this);
    const Money amount = m_draft.currentAmount();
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
    m_draft.isSaving = true;
    refresh();
    ProviderScope& scope = AppContext::current().scope();
    const QString id = newUuid();
    CashEntryNotifier::NewCashEntry entry = m_draft.newEntry(id);
    // A bank chosen here is till cash carried into or out of it: the till's row and the bank's go together.
    entry.throughTill = entry.partyType == CashEntryModel::kBank;
    QList<StockMovementRequest> moves;
    const QString walkIn = m_draft.hasParty() ? m_draft.partyName->trimmed() : QStringLiteral("Walk-in");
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
    const QStringList discarded = m_draft.discardedFiles;
    CashEntryNotifier& store = cashEntryProvider(scope);
    QCoro::Task<bool> adding = store.addCashEntry(std::move(entry));
    const bool ok = co_await std::move(adding);
    if (!self) {
        // The page closed while the entry was stored: the files it let go still go.
        if (ok)
            for (const QString& url : discarded)
                startDetached(AttachmentStorage::deleteAttachment(url));
        co_return;
    }
    if (!ok) {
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
    emit self->saved(id);
    self->accept();
    QMetaObject::invokeMethod(qApp, [&scope] { EntryFormSaver::refreshAfterSave(scope, {}); }, Qt::QueuedConnection);
}

} // namespace tv

#include "moc_cash_entry_page.cpp"
