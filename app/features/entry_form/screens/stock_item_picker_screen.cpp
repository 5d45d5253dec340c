/*
 * Shows a modal picker with two pages, a searchable product list and a detail form for quantity
 * and rate, and gives back one item line. pick() opens it and waits for finished(). The search
 * notifier's answers reach refreshList(), which keeps m_listed and the list's rows in step so that
 * a row number is also a product's index. A chosen row, or a custom item without a product, goes
 * through goToDetail(); saveItem() then stores the result before it closes the dialog. While the
 * detail page is open, new answers are not drawn until goBack() returns to the list.
 */
#include "stock_item_picker_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/entry_form/services/stock_item_line.h"
#include "features/products/state/counter_search_scroll.h"
#include "features/products/state/product_notifier.h"
#include "core/utils/name_initial.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace tv {

namespace {

using stock_item_line::StockLevel;

// Every product of the inventory (sold-out and inactive ones too) whose name holds the text as
// typed, in any letter case, in name order.
product_lookup::Search searchOf(const QString& text)
{
    return {.text = text, .scope = product_lookup::Scope::picker};
}

// The picker keeps a light look whatever the application's theme.
const QColor kPickerPage(0xF4, 0xF6, 0xFA);
const QColor kPickerInk(0x1E, 0x29, 0x3B);
const QColor kPickerGrey(0x6B, 0x72, 0x80);
const QColor kPickerLine(0xE5, 0xE7, 0xEB);

// Numbered above Qt::UserRole, so the values kept for the delegate do not collide with the roles
// Qt uses itself.
enum PickerRole { kNameRole = Qt::UserRole + 1, kPriceRole, kStockRole, kLevelRole };

// The badge's ground and its text.
struct LevelColours {
    QColor pale, dark;
};

// The fine level leaves the switch and shares the green return below with any value outside the
// three, so a badge has colours whatever number the row's data holds.
LevelColours coloursOf(StockLevel level)
{
    switch (level) {
    case StockLevel::out:
        return {QColor(0xFF, 0xEB, 0xEE), QColor(0xC6, 0x28, 0x28)};
    case StockLevel::low:
        return {QColor(0xFF, 0xF3, 0xE0), QColor(0xE6, 0x51, 0x00)};
    case StockLevel::fine:
        break;
    }
    return {QColor(0xE8, 0xF5, 0xE9), QColor(0x2E, 0x7D, 0x32)};
}

// One product as a card: letter badge, name, price, stock badge, chevron. No widget per row, so
// a catalogue of thousands scrolls smoothly.
class PickerProductCardDelegate : public QStyledItemDelegate {
public:
    PickerProductCardDelegate(QColor accent, QObject* parent) : QStyledItemDelegate(parent), m_accent(std::move(accent)) {}

    // Rows are 80 high, but the card is drawn shorter: paint() leaves the rest of the height as
    // the gap to the next card.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {option.rect.width(), 80}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared by all rows, so what is changed here is put back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The half pixel puts a one-pixel border on whole pixels. In a row of 80 the card runs
        // from 0.5 to 71.5, 71 high, with the gap below it.
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -8.5);
        const bool current = option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
        p->setPen(QPen(current ? m_accent : kPickerLine, current ? 2 : 1));
        p->setBrush(Qt::white);
        p->drawRoundedRect(card, 12, 12);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QString name = index.data(kNameRole).toString();
        // The badge is 40 wide and stands 16 in from the leading edge, hence 56 when measured from
        // the right. Every rectangle in this method is mirrored by hand for right-to-left text,
        // because a painter does not do it.
        const QRectF circle = rtl ? QRectF(card.right() - 56, card.center().y() - 20, 40, 40)
                                  : QRectF(card.left() + 16, card.center().y() - 20, 40, 40);
        p->setPen(Qt::NoPen);
        QColor tint = m_accent;
        tint.setAlphaF(0.14);
        p->setBrush(tint);
        p->drawEllipse(circle);
        QFont f = option.font;
        f.setPixelSize(17);
        f.setBold(true);
        p->setFont(f);
        p->setPen(m_accent);
        const QString initial = nameInitial(name);
        // A name that yields no initial gets a "P", so the circle is never blank.
        p->drawText(circle, Qt::AlignCenter, initial.isEmpty() ? QStringLiteral("P") : initial);

        // 20 wide and 12 in from the far edge, hence 32 when measured from the right.
        const QRectF chevron = rtl ? QRectF(card.left() + 12, card.center().y() - 10, 20, 20)
                                   : QRectF(card.right() - 32, card.center().y() - 10, 20, 20);
        // The text fills what lies between badge and chevron, with 12 free beside the badge and 8
        // beside the chevron; the 20 taken off the width is their sum.
        const QRectF text = rtl ? QRectF(chevron.right() + 8, card.top() + 12, circle.left() - chevron.right() - 20, card.height() - 24)
                                : QRectF(circle.right() + 12, card.top() + 12, chevron.left() - circle.right() - 20, card.height() - 24);
        f.setPixelSize(15);
        f.setBold(false);
        f.setWeight(QFont::DemiBold);
        p->setFont(f);
        p->setPen(kPickerInk);
        const Qt::Alignment side = rtl ? Qt::AlignRight : Qt::AlignLeft;
        // The name sits at the bottom of the upper half and the price at the top of the lower one,
        // so the two lines meet at the middle of the card. A name too long for the width ends in
        // an ellipsis.
        p->drawText(text.adjusted(0, 0, 0, -text.height() / 2), side | Qt::AlignBottom,
                    QFontMetrics(f).elidedText(name, Qt::ElideRight, int(text.width())));
        f.setPixelSize(13);
        f.setWeight(QFont::Normal);
        p->setFont(f);
        p->setPen(kPickerGrey);
        const QString price = index.data(kPriceRole).toString();
        const QRectF lower = text.adjusted(0, text.height() / 2 + 2, 0, 0);
        p->drawText(lower, side | Qt::AlignTop, price);

        const auto colours = coloursOf(StockLevel(index.data(kLevelRole).toInt()));
        const QString stock = index.data(kStockRole).toString();
        QFont small = f;
        small.setPixelSize(11);
        small.setWeight(QFont::DemiBold);
        // Measured with the price's own font, not the badge's smaller one, since the badge starts
        // where the price ends.
        const int priceWidth = QFontMetrics(f).horizontalAdvance(price);
        // The 14 leaves 7 free on each side of the text. The badge follows the price by 10: a
        // price 60 wide puts it 70 from the text's leading edge, counted from the right in a
        // right-to-left layout.
        const int badgeWidth = QFontMetrics(small).horizontalAdvance(stock) + 14;
        const double x = rtl ? lower.right() - priceWidth - 10 - badgeWidth : lower.left() + priceWidth + 10;
        const QRectF badge(x, lower.top(), badgeWidth, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(colours.pale);
        p->drawRoundedRect(badge, 6, 6);
        p->setFont(small);
        p->setPen(colours.dark);
        p->drawText(badge, Qt::AlignCenter, stock);

        paintIcon(*p, IconKind::chevron, QRectF(chevron.topLeft(), QSizeF(20, 20)), kPickerGrey, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        p->restore();
    }

private:
    QColor m_accent;
};

// Gives the search field and the three detail fields the same look. The name becomes the object
// name and must be Latin-1 text.
QLineEdit* pickerField(const QString& hint, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(44);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; border-radius: 10px; padding: 0 12px; font-size: 15px; }")
                            .arg(kPickerInk.name(), kPickerLine.name()));
    return edit;
}

} // namespace

StockItemPickerScreen::StockItemPickerScreen(QColor themeColor, QWidget* parent) : ModalOverlay(parent), m_theme(std::move(themeColor))
{
    setObjectName(QStringLiteral("stockItemPicker"));
    setAlwaysDark(false);
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(panel());
    bar->setObjectName(QStringLiteral("pickerBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("QWidget#pickerBar { background: %1; } QWidget#pickerBar QLabel { color: white; background: transparent; }")
                           .arg(m_theme.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 12, 0);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("pickerBack"));
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24, layoutDirection()));
    m_back->setToolTip(translate(QStringLiteral("Back")));
    m_back->setCursor(Qt::PointingHandCursor);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("pickerTitle"));
    QFont tf = m_title->font();
    tf.setPixelSize(18);
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    m_customAction = new QPushButton(translate(QStringLiteral("+ Custom")), bar);
    m_customAction->setObjectName(QStringLiteral("pickerCustom"));
    m_customAction->setCursor(Qt::PointingHandCursor);
    m_customAction->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; font-weight: 600; font-size: 14px; padding: 6px 8px; }"
                                                 "QPushButton:focus { background: rgba(255,255,255,0.18); border-radius: 8px; }"));
    barRow->addWidget(m_back);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_customAction);
    column->addWidget(bar);

    // The opening search uses the still empty query.
    m_found = new CounterSearchNotifier(AppContext::current(), searchOf(m_searchQuery), this);
    m_pages = new QStackedWidget(panel());
    // The order of these two calls fixes the page numbers: 0 is the list and 1 the detail form,
    // which goToDetail() and goBack() use as plain numbers.
    m_pages->addWidget(buildList());
    m_pages->addWidget(buildDetail());
    column->addWidget(m_pages, 1);
    // Has to follow buildList(), which creates the list whose scroll bar is watched here.
    askMoreNearTheEnd(*m_found, *m_list->verticalScrollBar());

    connect(m_back, &QToolButton::clicked, this, &StockItemPickerScreen::goBack);
    connect(m_customAction, &QPushButton::clicked, this, [this] { goToDetail(std::nullopt, true); });
    // Answers that arrive while the detail page is open are left for goBack() to draw, so m_listed
    // does not change behind that page.
    connect(m_found, &Notifier::changed, this, [this] {
        if (m_view == View::productList)
            refreshList();
    });
    // The notifier may have had its state before the connection above was made, so the first
    // drawing does not wait for a signal.
    refreshList();
    refreshTitle();
}

QWidget* StockItemPickerScreen::buildList()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    m_search = pickerField(translate(QStringLiteral("Search items...")), "pickerSearch", page);
    m_search->addAction(makeIcon(IconKind::search, kPickerGrey, 20), QLineEdit::LeadingPosition);
    // Lets eventFilter() see the arrow keys before the field does.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The query is kept in lower case; the field goes on showing what was typed. Each change
        // of the text sets a new search.
        m_searchQuery = text.toLower();
        m_found->setSearch(searchOf(m_searchQuery));
    });
    // refreshList() puts the selection on the first row of a new answer, so typing a name and
    // pressing Enter opens the first match.
    connect(m_search, &QLineEdit::returnPressed, this, &StockItemPickerScreen::openCurrentRow);
    column->addWidget(m_search);

    // The order in which pages are added below gives their numbers: 0 loading, 1 nothing found, 2
    // the list, 3 load failed. refreshList(), openCurrentRow() and eventFilter() rely on them.
    m_listStates = new QStackedWidget(page);
    auto* loading = new QWidget;
    auto* loadingBox = new QVBoxLayout(loading);
    m_spinner = new Spinner(32, loading);
    loadingBox->addStretch(1);
    loadingBox->addWidget(m_spinner, 0, Qt::AlignCenter);
    loadingBox->addStretch(1);
    m_listStates->addWidget(loading);

    auto* empty = new QWidget;
    auto* emptyBox = new QVBoxLayout(empty);
    emptyBox->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(makeIcon(IconKind::warehouse, kPickerGrey, 56).pixmap(56, 56));
    emptyBox->addWidget(icon, 0, Qt::AlignCenter);
    auto* none = new QLabel(translate(QStringLiteral("Koi item nahi mila")), empty);
    none->setObjectName(QStringLiteral("pickerEmpty"));
    none->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(kPickerGrey.name()));
    emptyBox->addWidget(none, 0, Qt::AlignCenter);
    auto* addCustom = new QPushButton(translate(QStringLiteral("Custom item add karein")), empty);
    addCustom->setObjectName(QStringLiteral("pickerEmptyCustom"));
    addCustom->setCursor(Qt::PointingHandCursor);
    addCustom->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-weight: 600; font-size: 14px; padding: 8px; }"
                                            "QPushButton:focus { text-decoration: underline; }")
                                 .arg(m_theme.name()));
    connect(addCustom, &QPushButton::clicked, this, [this] { goToDetail(std::nullopt, true); });
    emptyBox->addWidget(addCustom, 0, Qt::AlignCenter);
    emptyBox->addStretch(2);
    m_listStates->addWidget(empty);

    // The inventory could not be read: said so, with a way to try again; custom items still work.
    auto* failed = new QWidget;
    auto* failedBox = new QVBoxLayout(failed);
    failedBox->addStretch(1);
    auto* failedText = new QLabel(translate(QStringLiteral("Products load nahi hue")), failed);
    failedText->setObjectName(QStringLiteral("pickerLoadFailed"));
    failedText->setTextFormat(Qt::PlainText);
    failedText->setStyleSheet(QStringLiteral("color: #C62828; font-size: 15px;"));
    failedBox->addWidget(failedText, 0, Qt::AlignCenter);
    m_retry = new QPushButton(translate(QStringLiteral("Retry")), failed);
    m_retry->setObjectName(QStringLiteral("pickerRetry"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 8px;"
                                          " font-weight: 600; font-size: 14px; padding: 6px 16px; }"
                                          "QPushButton:focus { border-width: 2px; }")
                               .arg(m_theme.name()));
    // The search is invalidated before the products are read again. The reload runs detached, as a
    // click handler cannot wait for it, and the outcome shows up through the notifier like any
    // other answer.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_found->invalidate();
        startDetached(productsProvider().reload());
    });
    failedBox->addWidget(m_retry, 0, Qt::AlignCenter);
    failedBox->addStretch(2);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: none; }"));
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    m_list->setItemDelegate(new PickerProductCardDelegate(m_theme, m_list));
    // All rows have the same height, so the view need not measure each one, which counts with a
    // long catalogue.
    m_list->setUniformItemSizes(true);
    // Scrolling by whole rows would jump 80 pixels at a time.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setCursor(Qt::PointingHandCursor);
    // Enter in the list arrives as activated and a click as clicked. Where the platform activates
    // on a single click both are sent, and the second call fills the detail page with the same row
    // again.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { openCurrentRow(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { openCurrentRow(); });
    m_listStates->addWidget(m_list);
    m_listStates->addWidget(failed);
    column->addWidget(m_listStates, 1);
    return page;
}

QWidget* StockItemPickerScreen::buildDetail()
{
    auto* page = new QWidget;
    auto* form = new QWidget;
    form->setMaximumWidth(560);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 20, 16, 20);
    column->setSpacing(16);
    // Puts a caption above a field, connects the field and adds both to the form. The row is
    // returned so that a caller can hide caption and field together, as is done with the name.
    const auto labelled = [&](const QString& label, QLineEdit* edit) {
        auto* row = new QWidget(form);
        auto* box = new QVBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        auto* caption = new QLabel(label, row);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(kPickerGrey.name()));
        caption->setBuddy(edit);
        box->addWidget(caption);
        edit->setParent(row);
        box->addWidget(edit);
        // textChanged, not textEdited, so the total also follows the values that goToDetail()
        // fills in. refreshDetail() writes to m_total, which is made further down, so no field may
        // be given a text before then.
        connect(edit, &QLineEdit::textChanged, this, &StockItemPickerScreen::refreshDetail);
        // Enter in any of the three fields saves the item.
        connect(edit, &QLineEdit::returnPressed, this, &StockItemPickerScreen::saveItem);
        column->addWidget(row);
        return row;
    };
    m_name = pickerField(translate(QStringLiteral("e.g. Rice 5kg")), "pickerName", form);
    m_nameRow = labelled(translate(QStringLiteral("Item Name")), m_name);
    m_quantity = pickerField(translate(QStringLiteral("e.g. 2")), "pickerQuantity", form);
    // This only suggests a number pad to an on-screen keyboard. A hardware keyboard can still type
    // letters, so the text is not known to be a number.
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    labelled(translate(QStringLiteral("Quantity")), m_quantity);
    m_rate = pickerField(translate(QStringLiteral("e.g. 500")), "pickerRate", form);
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    labelled(translate(QStringLiteral("Rate / Price (Rs)")), m_rate);

    auto* totalBox = new QFrame(form);
    totalBox->setObjectName(QStringLiteral("pickerTotalBox"));
    // The theme colour at a tenth of its strength, spelled out by its parts because the colour's
    // name() carries no opacity.
    totalBox->setStyleSheet(QStringLiteral("QFrame#pickerTotalBox { background: rgba(%1, %2, %3, 0.10); border-radius: 12px; }")
                                .arg(m_theme.red())
                                .arg(m_theme.green())
                                .arg(m_theme.blue()));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(16, 14, 16, 14);
    auto* caption = new QLabel(translate(QStringLiteral("Auto Total")), totalBox);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600; background: transparent;").arg(kPickerInk.name()));
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("pickerTotal"));
    m_total->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 800; background: transparent;").arg(m_theme.name()));
    totalRow->addWidget(caption, 1);
    totalRow->addWidget(m_total);
    column->addWidget(totalBox);

    m_save = new QPushButton(translate(QStringLiteral("Save Item")), form);
    m_save->setObjectName(QStringLiteral("pickerSave"));
    m_save->setMinimumHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-size: 16px; font-weight: 700; }"
                                         "QPushButton:focus { border: 3px solid %2; }")
                              .arg(m_theme.name(), m_theme.darker(150).name()));
    connect(m_save, &QPushButton::clicked, this, &StockItemPickerScreen::saveItem);
    column->addWidget(m_save);
    column->addStretch(1);

    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the view, so that the centring below has the full width
    // to share out.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The form gets nearly all the width until it reaches its maximum of 560; what is left then
    // goes in equal parts to the two stretches. In a view 1200 wide that leaves 320 on either
    // side.
    row->addWidget(form, 1000, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(centred);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return page;
}

// Gives back the item line, or nothing when the picker was closed without saving. Without a host
// the picker has no parent.
QCoro::Task<std::optional<TransactionItem>> StockItemPickerScreen::pick(QWidget* host, QColor themeColor)
{
    QPointer<StockItemPickerScreen> picker = new StockItemPickerScreen(themeColor, host ? host->window() : nullptr);
    // The wait is set up before the dialog opens, so that its closing cannot come before anyone
    // listens for it.
    auto closed = qCoro(picker.data(), &QDialog::finished);
    picker->open();
    picker->m_search->setFocus();
    co_await closed;
    // The picker is a child of the host's window and may have been deleted with it during the
    // wait.
    if (!picker)
        co_return std::nullopt;
    // Copied out before the deletion is asked for. The picker is deleted later, not at once,
    // because this code may be running from within its own finished() signal.
    std::optional<TransactionItem> item = picker->result();
    picker->deleteLater();
    co_return item;
}

void StockItemPickerScreen::refreshList()
{
    const QueryState<CounterSearchAnswer>& found = m_found->state();
    if (!found.value) {
        // Without an answer there is either an error or a search still under way. Rows and
        // m_listed are emptied together, so that no row is left without its product.
        m_listStates->setCurrentIndex(found.status == QueryState<CounterSearchAnswer>::Status::error ? 3 : 0);
        m_listed.clear();
        m_list->clear();
        return;
    }
    // While the next answer is read, the last one stays on screen; more of the same list, as it
    // scrolls, keeps its place and its chosen row.
    const QList<ProductModel> before = std::exchange(m_listed, found.value->products);
    // The list has grown when the old products are still its first ones, in the same order: A, B
    // followed by A, B, C counts, while A, C, B does not. An unchanged list passes as well. Ids
    // are compared, so a new price or name does not make it another list.
    bool grows = !before.isEmpty() && before.size() <= m_listed.size();
    for (qsizetype i = 0; grows && i < before.size(); ++i)
        grows = before[i].id == m_listed[i].id;
    if (!grows)
        m_list->clear();
    for (qsizetype i = 0; i < m_listed.size(); ++i) {
        const ProductModel& p = m_listed[i];
        // A row that is already there is used again, and a new one appends itself to the list it
        // is given. All rows are written anew, so a changed price or stock shows in the old rows
        // too.
        QListWidgetItem* item = i < m_list->count() ? m_list->item(int(i)) : new QListWidgetItem(m_list);
        item->setData(kNameRole, p.name);
        item->setData(kPriceRole, QStringLiteral("Rs ") + stock_item_line::wholeNumber(p.sellingPrice.toDouble()));
        item->setData(kStockRole, translate(QStringLiteral("Qty: %1")).arg(stock_item_line::wholeNumber(p.stockOnHand())));
        item->setData(kLevelRole, int(stock_item_line::stockLevel(p)));
        // The delegate paints the name from a role of its own, which a screen reader does not
        // know; this role is the one it reads.
        item->setData(Qt::AccessibleTextRole, p.name);
    }
    // Only a list that has really become longer keeps its current row. A new list, and also one of
    // the same length, starts again at the first row.
    if (!(grows && m_listed.size() > before.size()) && !m_listed.isEmpty())
        m_list->setCurrentRow(0);
    m_listStates->setCurrentIndex(m_listed.isEmpty() ? 1 : 2);
}

// True while an answer is being read, and also before the first one has come.
bool StockItemPickerScreen::isSearching() const
{
    return m_found->state().isLoading() || !m_found->hasAnswer();
}

void StockItemPickerScreen::refreshTitle()
{
    if (m_view == View::productList)
        m_title->setText(translate(QStringLiteral("Select Stock Item")));
    else if (m_custom)
        m_title->setText(translate(QStringLiteral("Custom Item")));
    else
        m_title->setText(m_selected ? m_selected->name : translate(QStringLiteral("Item Details")));
    // On the detail page the button would discard the item being filled in, so it is offered on
    // the list alone.
    m_customAction->setVisible(m_view == View::productList);
}

void StockItemPickerScreen::refreshDetail()
{
    // Works on the raw texts of both fields, which may be empty or half typed at this point.
    m_total->setText(stock_item_line::totalText(m_quantity->text(), m_rate->text()));
}

void StockItemPickerScreen::openCurrentRow()
{
    const int row = m_list->currentRow();
    // The list page must be the one showing, since the search field can send Enter while the
    // spinner or a message is up. The row is checked against m_listed because it is used as its
    // index.
    if (m_listStates->currentIndex() != 2 || row < 0 || row >= m_listed.size())
        return;
    goToDetail(m_listed[row]);
}

// Opens the detail page for a product, or with an empty name and rate for a custom item. The name
// row is shown for the custom item only, as a product brings its own name.
void StockItemPickerScreen::goToDetail(std::optional<ProductModel> product, bool custom)
{
    m_view = View::itemDetail;
    m_selected = std::move(product);
    m_custom = custom;
    m_name->setText(m_selected ? m_selected->name : QString());
    m_rate->setText(m_selected ? stock_item_line::rateText(m_selected->sellingPrice) : QString());
    m_quantity->setText(QStringLiteral("1"));
    m_nameRow->setVisible(m_custom);
    // setText() sends no signal when the text stays the same, so the total is computed here
    // whatever the fields held before.
    refreshDetail();
    refreshTitle();
    // The page is switched first, since a field on a hidden page cannot take the focus at once.
    // The field's text is then selected, so the first digit typed replaces the preset quantity of
    // 1.
    m_pages->setCurrentIndex(1);
    (m_custom ? m_name : m_quantity)->setFocus();
    (m_custom ? m_name : m_quantity)->selectAll();
}

void StockItemPickerScreen::goBack()
{
    if (m_view == View::itemDetail) {
        // The view is changed before the two refreshes, because refreshTitle() reads it. The list
        // is drawn again to catch up with answers that came while the detail page was open.
        m_view = View::productList;
        refreshList();
        refreshTitle();
        m_pages->setCurrentIndex(0);
        m_search->setFocus();
        return;
    }
    // Leaving from the list page ends the picker without an item: the result is emptied before
    // reject() sends finished() and wakes pick().
    m_result.reset();
    reject();
}

void StockItemPickerScreen::saveItem()
{
    // Saving makes sense only with the detail page open; a call from the list page does nothing.
    if (m_view != View::itemDetail)
        return;
    const auto item = stock_item_line::itemFor(m_selected, m_custom, m_name->text(), m_quantity->text(), m_rate->text());
    // No item could be made from the texts: the user is told and the page stays open with what was
    // typed.
    if (!item) {
        SnackBar::show(window(), translate(QStringLiteral("Sab fields fill karein")), SnackKind::error);
        return;
    }
    // Stored before accept(), which sends finished(), after which pick() reads the result.
    m_result = item;
    accept();
}

QRect StockItemPickerScreen::panelGeometry(const QSize& overlay) const
{
    // The panel covers the whole overlay, so the picker looks like a page of its own and not like
    // a box on top of one.
    return QRect(QPoint(0, 0), overlay);
}

void StockItemPickerScreen::paintPanel(QPainter& p, const QRectF& box)
{
    p.fillRect(box, kPickerPage);
}

void StockItemPickerScreen::keyPressEvent(QKeyEvent* event)
{
    // A dialog would close on Escape. Here the key steps back from the detail page to the list
    // first, and closes the picker only from the list.
    if (event->key() == Qt::Key_Escape) {
        goBack();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

// Down from the search field walks into the list, as a keyboard user expects.
bool StockItemPickerScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The focus stays in the search field while the selection moves, so typing can go on. Page
        // 2 is shown only when there are rows, which keeps the upper bound of the clamp at 0 or
        // more, as std::clamp requires.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && m_listStates->currentIndex() == 2) {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // With no current row, -1, Down gives row 0; on the last row Down stays where it is,
            // and so does Up on the first.
            m_list->setCurrentRow(std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1));
            return true;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

} // namespace tv

#include "moc_stock_item_picker_screen.cpp"
