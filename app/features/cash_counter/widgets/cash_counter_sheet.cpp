/*
 * Counts a till by denomination and shows the result. The currency, title and counts are held in
 * m_count, and the widgets are only a view of it, found again through object names built with
 * CashCount::keyOf. A changed count goes into m_count and then through refreshFigures; a changed
 * currency or list of values goes through rebuildRows, which ends in refreshFigures as well.
 * Questions to the user are coroutines started detached from a click, and each keeps a QPointer to
 * the sheet and checks it after the wait, because the sheet may be closed meanwhile. Settings are
 * written by savePreferences, counts are not.
 */
#include "cash_counter_sheet.h"

#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "counter_prompts.h"
#include "currency_settings_dialog.h"
#include "features/cash_counter/services/counter_settings.h"
#include "l10n/translate.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Green marks an amount above zero, the dim grey a zero count or subtotal and the secondary texts,
// and red the reset button in the footer.
const QColor kGreen(0x22, 0xC5, 0x5E);
const QColor kDim(0x94, 0xA3, 0xB8);
const QColor kRed(0xEF, 0x44, 0x44);

// The button shows only an icon, so the tip also serves as its accessible name; without it a
// screen reader would have nothing to read out.
QToolButton* toolButton(IconKind icon, const QString& tip, const char* name, QWidget* parent, const QColor& colour = Qt::white)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(icon, colour));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Gives declarations without a selector, so a caller can set them on a label directly or wrap them
// in a rule of its own. For example, kDim with size 12 and no bold gives "color: #94a3b8;
// font-size: 12px; font-weight: normal; background: transparent;".
QString colourStyle(const QColor& c, int size, bool bold)
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
        .arg(c.name(), QString::number(size), bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

QString kindName(DenominationKind kind)
{
    return kind == DenominationKind::note ? QStringLiteral("note") : QStringLiteral("coin");
}

// The side menu: four entries, each closing the menu before it acts.
class CounterMenuSheet : public BottomSheet {
public:
    // The entries double as dialog results. They start at 10 to stay clear of QDialog::Rejected
    // (0) and QDialog::Accepted (1), so a menu closed without a choice cannot be taken for an
    // entry.
    enum Entry { settings = 10, copy, rename, reset };

    explicit CounterMenuSheet(QWidget* parent) : BottomSheet(parent)
    {
        setObjectName(QStringLiteral("counterMenu"));
        setAlwaysDark(true);
        const auto entry = [this](Entry e, IconKind icon, const QString& text, const char* name, ButtonKind kind) {
            auto* b = new KitButton(text, kind, icon, panel());
            b->setObjectName(QLatin1String(name));
            // done closes the menu and sends finished with the entry as its result; showSideMenu
            // picks the number up there and acts on it.
            connect(b, &QPushButton::clicked, this, [this, e] { done(e); });
            contentLayout()->addWidget(b);
        };
        entry(settings, IconKind::settings, translate(QStringLiteral("Currency & Comma Settings")), "counterMenuSettings", ButtonKind::text);
        entry(copy, IconKind::share, translate(QStringLiteral("Copy Cash Summary")), "counterMenuCopy", ButtonKind::text);
        entry(rename, IconKind::edit, translate(QStringLiteral("Rename Calculation")), "counterMenuRename", ButtonKind::text);
        entry(reset, IconKind::refresh, translate(QStringLiteral("Reset All Counts to 0")), "counterMenuReset", ButtonKind::danger);
    }
};

} // namespace

// The stored settings must be in m_count before anything is built, since the rows take their
// values and their symbol from it.
CashCounterSheetWidget::CashCounterSheetWidget(QWidget* parent) : BottomSheet(parent)
{
    setObjectName(QStringLiteral("cashCounterSheet"));
    setAlwaysDark(true);
    // The settings are on this device and read at once: the sheet opens on them.
    const CounterSettings stored = CounterSettings::read(Preferences::instance());
    // The shop's own currencies are kept beside m_count, because savePreferences has to write the
    // whole list back and not just the currency being counted.
    m_custom = stored.customCurrencies;
    m_count.placement = stored.placement;
    m_count.showRare = stored.showRare;
    m_count.currency = stored.currency;
    // The title is not part of the stored settings, so each new sheet starts from the same
    // translated first title.
    m_count.title = translate(CashCount::kFirstTitle);

    buildTopBar();
    auto* body = new QWidget;
    body->setStyleSheet(QStringLiteral("background: transparent;"));
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    addScrollingBody(body, QStringLiteral("counterList"));
    buildFooter();
    // Has to come after both bars: it ends in refreshFigures, which writes to m_title,
    // m_currencyName and m_grandTotal, and these are null until buildTopBar and buildFooter have
    // run.
    rebuildRows();
}

// Docks the panel to the bottom edge, centred, with 94% of the overlay's height. An overlay 810
// high gives 761.4, cut to 761, so the panel starts at 49 and ends exactly at the bottom. An
// overlay narrower than kMaxWidth is filled from edge to edge.
QRect CashCounterSheetWidget::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.94);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void CashCounterSheetWidget::buildTopBar()
{
    auto* bar = new QHBoxLayout;
    QToolButton* menu = toolButton(IconKind::menu, translate(QStringLiteral("Menu")), "counterMenuButton", panel());
    connect(menu, &QToolButton::clicked, this, [this] { startDetached(showSideMenu()); });
    bar->addWidget(menu);

    // The block is a button with a layout of labels inside it, so that title, pencil and currency
    // name act as one target for renaming.
    auto* titleBlock = new QPushButton(panel());
    titleBlock->setObjectName(QStringLiteral("counterTitleBlock"));
    titleBlock->setFlat(true);
    titleBlock->setCursor(Qt::PointingHandCursor);
    titleBlock->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(4, 2, 4, 2);
    titles->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    m_title = new QLabel(titleBlock);
    m_title->setObjectName(QStringLiteral("counterTitle"));
    m_title->setStyleSheet(colourStyle(Qt::white, 16, true));
    // Mouse events pass through the labels to the button beneath, so a click on the text or the
    // pencil also opens the rename.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(m_title);
    auto* pencil = new QLabel(titleBlock);
    pencil->setPixmap(makeIcon(IconKind::edit, kDim).pixmap(14, 14));
    pencil->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(pencil);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    m_currencyName = new QLabel(titleBlock);
    m_currencyName->setObjectName(QStringLiteral("counterCurrencyName"));
    m_currencyName->setStyleSheet(colourStyle(kDim, 12, false));
    m_currencyName->setAttribute(Qt::WA_TransparentForMouseEvents);
    // At the reading edge, whichever script the name is written in.
    titles->addWidget(m_currencyName, 0, Qt::AlignLeading);
    // A push button takes its size hint from its own text and icon, both empty here, and not from
    // the layout inside it. The height for the two lines of text therefore has to be set by hand.
    titleBlock->setMinimumHeight(44);
    connect(titleBlock, &QPushButton::clicked, this, [this] { startDetached(editCalculationTitle()); });
    // The stretch lets the title block take the spare width, which puts the share and close
    // buttons at the far end.
    bar->addWidget(titleBlock, 1);

    QToolButton* share = toolButton(IconKind::share, translate(QStringLiteral("Share / Save breakdown")), "counterShare", panel());
    connect(share, &QToolButton::clicked, this, &CashCounterSheetWidget::copySummaryBreakdown);
    bar->addWidget(share);
    QToolButton* close = toolButton(IconKind::close, translate(QStringLiteral("Close")), "counterClose", panel());
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);
    contentLayout()->addLayout(bar);
}

void CashCounterSheetWidget::buildFooter()
{
    auto* footer = new QHBoxLayout;
    QToolButton* reset = toolButton(IconKind::refresh, translate(QStringLiteral("Reset Counts")), "counterReset", panel(), kRed);
    connect(reset, &QToolButton::clicked, this, [this] { startDetached(resetCounts()); });
    footer->addWidget(reset);
    // Gets its text and style from refreshFigures, since the colour depends on the sum.
    m_grandTotal = new QLabel(panel());
    m_grandTotal->setObjectName(QStringLiteral("counterGrandTotal"));
    m_grandTotal->setAlignment(Qt::AlignCenter);
    footer->addWidget(m_grandTotal, 1);
    QToolButton* settings = toolButton(IconKind::settings, translate(QStringLiteral("Select Currency & Settings")), "counterSettings", panel());
    connect(settings, &QToolButton::clicked, this, [this] { startDetached(showCurrencySettingsDialog()); });
    footer->addWidget(settings);
    contentLayout()->addLayout(footer);
}

// Builds the row without its figures: the count, the subtotal and the state of the minus button
// are filled in by refreshFigures, so a row made alone would stay blank until that runs.
QWidget* CashCounterSheetWidget::denominationRow(DenominationKind kind, const Denomination& value, QWidget* parent)
{
    // refreshFigures makes the same key from the same kind and value. The names below are the only
    // link between a row and its figures, so a prefix changed here must be changed there too.
    const QString key = CashCount::keyOf(kind, value);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("counterRow_") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(m_count.currency.symbol + u' ' + value.text() + QStringLiteral(" ×"), row);
    label->setStyleSheet(colourStyle(Qt::white, 15, true));
    label->setMinimumWidth(96);
    line->addWidget(label);
    QToolButton* minus = toolButton(IconKind::remove, translate(QStringLiteral("One less")), "counterMinus", row);
    // Replaces the plain name given above, because toolButton takes a character literal and the
    // key is only known here.
    minus->setObjectName(QStringLiteral("counterMinus_") + key);
    auto* count = new QPushButton(row);
    count->setObjectName(QStringLiteral("counterCount_") + key);
    count->setFlat(true);
    count->setCursor(Qt::PointingHandCursor);
    count->setMinimumWidth(56);
    QToolButton* plus = toolButton(IconKind::add, translate(QStringLiteral("One more")), "counterPlus", row);
    plus->setObjectName(QStringLiteral("counterPlus_") + key);
    line->addWidget(minus);
    line->addWidget(count);
    line->addWidget(plus);
    auto* subtotal = new QLabel(row);
    subtotal->setObjectName(QStringLiteral("counterSubtotal_") + key);
    subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(subtotal, 1);
    // Kind and value are captured as copies, since the reference passed in need not outlive this
    // call. The count is read at the moment of the click, so repeated clicks step on from the
    // current figure: 3 becomes 2, then 1, then 0, where refreshFigures turns the minus button
    // off.
    connect(minus, &QToolButton::clicked, this, [this, kind, value] { setCount(kind, value, m_count.count(kind, value) - 1); });
    connect(plus, &QToolButton::clicked, this, [this, kind, value] { setCount(kind, value, m_count.count(kind, value) + 1); });
    connect(count, &QPushButton::clicked, this, [this, kind, value] { startDetached(showCountInputDialog(kind, value)); });
    return row;
}

// Replaces the whole block of rows. It is needed when the listed values or the currency change,
// because the labels with symbol and value are written only when a row is made.
void CashCounterSheetWidget::rebuildRows()
{
    // Null on the first call, from the constructor, when there is nothing to take away.
    if (m_rows) {
        // Out of the layout at once: the old rows must not stand beside the new ones for a turn.
        m_body->removeWidget(m_rows);
        m_rows->hide();
        // Deletion waits for the event loop, so a button among the old rows whose click is still
        // being handled is not destroyed under its own signal.
        m_rows->deleteLater();
    }
    // The parent is the scrolling body that m_body lays out. refreshFigures searches below m_rows
    // only, so old rows with the same names that still await deletion are not found by mistake.
    m_rows = new QWidget(m_body->parentWidget());
    auto* column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Adds one part to the column: heading, rows, add button and total. It captures by reference
    // and so may run only within this function, while the click handler inside it outlives the
    // call and copies what it needs.
    const auto part = [&](DenominationKind kind, const QString& headingText, const QString& addText, const char* addName) {
        QLabel* heading = new QLabel(headingText, m_rows);
        heading->setStyleSheet(colourStyle(kDim, 13, true));
        column->addWidget(heading);
        for (const Denomination& d : m_count.listed(kind))
            column->addWidget(denominationRow(kind, d, m_rows));
        auto* add = new KitButton(addText, ButtonKind::text, IconKind::add, m_rows);
        add->setObjectName(QLatin1String(addName));
        const bool coin = kind == DenominationKind::coin;
        connect(add, &QPushButton::clicked, this, [this, coin] { startDetached(showAddDenomDialog(coin)); });
        column->addWidget(add, 0, Qt::AlignLeft);
        auto* total = new QLabel(m_rows);
        // refreshFigures finds the two totals by these names.
        total->setObjectName(coin ? QStringLiteral("counterCoinsTotal") : QStringLiteral("counterNotesTotal"));
        total->setAlignment(Qt::AlignRight);
        total->setStyleSheet(colourStyle(Qt::white, 15, true));
        column->addWidget(total);
    };
    part(DenominationKind::note, translate(QStringLiteral("Banknotes")), translate(QStringLiteral("Add Banknote")), "counterAddBanknote");
    auto* divider = new QFrame(m_rows);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.12);"));
    column->addWidget(divider);
    part(DenominationKind::coin, translate(QStringLiteral("Coins")), translate(QStringLiteral("Add Coin")), "counterAddCoin");
    // Takes up the spare height, so a short list stays at the top and is not spread over the body.
    column->addStretch(1);
    m_body->addWidget(m_rows);
    refreshFigures();
}

// Writes the state of m_count into the existing widgets and adds or removes none. It goes over the
// same listed values as rebuildRows, and a widget that is not found is passed over.
void CashCounterSheetWidget::refreshFigures()
{
    m_title->setText(m_count.title);
    m_currencyName->setText(m_count.currency.name);
    for (DenominationKind kind : {DenominationKind::note, DenominationKind::coin})
        for (const Denomination& d : m_count.listed(kind)) {
            const QString key = CashCount::keyOf(kind, d);
            const qint64 n = m_count.count(kind, d);
            if (auto* minus = m_rows->findChild<QToolButton*>(QStringLiteral("counterMinus_") + key))
                minus->setEnabled(n >= 1);
            if (auto* count = m_rows->findChild<QPushButton*>(QStringLiteral("counterCount_") + key)) {
                count->setText(QString::number(n));
                count->setStyleSheet(QStringLiteral("QPushButton { border: none; background: rgba(255,255,255,0.06); border-radius: 8px; padding: 4px 8px; }") +
                                     QStringLiteral("QPushButton { ") + colourStyle(n > 0 ? QColor(Qt::white) : kDim, 15, true) + u'}');
            }
            if (auto* subtotal = m_rows->findChild<QLabel*>(QStringLiteral("counterSubtotal_") + key)) {
                // Three notes of 500 make 1500, shown in bold green after the equals sign; a count
                // of 0 gives a zero amount in the dim colour and normal weight.
                const Money amount = d.value * n;
                subtotal->setText(QStringLiteral("= ") + m_count.money(amount));
                subtotal->setStyleSheet(colourStyle(amount.isPositive() ? kGreen : kDim, 14, amount.isPositive()));
            }
        }
    if (auto* notes = m_rows->findChild<QLabel*>(QStringLiteral("counterNotesTotal")))
        notes->setText(m_count.money(m_count.total(DenominationKind::note)));
    if (auto* coins = m_rows->findChild<QLabel*>(QStringLiteral("counterCoinsTotal")))
        coins->setText(m_count.money(m_count.total(DenominationKind::coin)));
    const Money grand = m_count.grandTotal();
    m_grandTotal->setText(m_count.money(grand));
    // Unlike a subtotal, an empty till's grand total is white and not dimmed, so the main figure
    // stays easy to read.
    m_grandTotal->setStyleSheet(colourStyle(grand.isPositive() ? kGreen : QColor(Qt::white), 24, true));
}

// The count goes into m_count first, because refreshFigures reads everything back from there,
// including the part total and grand total that this one row affects.
void CashCounterSheetWidget::setCount(DenominationKind kind, const Denomination& value, qint64 count)
{
    m_count.setCount(kind, value, count);
    refreshFigures();
}

// Writes all four settings together from the current state, so m_count and m_custom must be up to
// date before the call. Title and counts are left out.
void CashCounterSheetWidget::savePreferences()
{
    CounterSettings s;
    s.currency = m_count.currency;
    s.placement = m_count.placement;
    s.showRare = m_count.showRare;
    s.customCurrencies = m_custom;
    // A failed write leaves the settings as they were; the count itself goes on.
    if (!s.write(Preferences::instance()))
        SnackBar::show(this, translate(QStringLiteral("The counter's settings could not be saved")), SnackKind::error);
}

QCoro::Task<> CashCounterSheetWidget::showSideMenu()
{
    QPointer<CashCounterSheetWidget> self(this);
    QPointer<CounterMenuSheet> menu = new CounterMenuSheet(this);
    // Shared with the handler below, so the choice can still be read when the menu is gone. The
    // starting value stands for a menu left without a choice.
    auto chosen = std::make_shared<int>(QDialog::Rejected);
    // Connected ahead of the wait on the same signal, so the result is stored before the coroutine
    // goes on.
    connect(menu, &QDialog::finished, menu, [chosen](int result) { *chosen = result; });
    auto closed = qCoro(menu.data(), &QDialog::finished);
    menu->open();
    co_await closed;
    // The menu is a child of the sheet and may have gone with it. It is cleaned up if it still
    // stands, and only then is the sheet itself checked.
    if (menu)
        menu->deleteLater();
    if (!self)
        co_return;
    // The menu has closed by now, so a follow-up dialog opens over the sheet and not over the
    // menu.
    switch (*chosen) {
    case CounterMenuSheet::settings: {
        QCoro::Task<> choosing = showCurrencySettingsDialog();
        co_await std::move(choosing);
        break;
    }
    case CounterMenuSheet::copy:
        copySummaryBreakdown();
        break;
    case CounterMenuSheet::rename: {
        QCoro::Task<> renaming = editCalculationTitle();
        co_await std::move(renaming);
        break;
    }
    case CounterMenuSheet::reset: {
        QCoro::Task<> resetting = resetCounts();
        co_await std::move(resetting);
        break;
    }
    // Reached with QDialog::Rejected, when the menu was closed without choosing an entry.
    default:
        break;
    }
}

// The denomination is taken by value, because the coroutine still needs it after the wait, when
// the row that was clicked may no longer exist.
QCoro::Task<> CashCounterSheetWidget::showCountInputDialog(DenominationKind kind, Denomination value)
{
    QPointer<CashCounterSheetWidget> self(this);
    // This is the current count, not a time. At 0 the field starts empty and shows its hint, so
    // the user has no zero to delete first.
    const qint64 now = m_count.count(kind, value);
    // Eighteen digits reach at most 999999999999999999, which is below the qint64 limit of
    // 9223372036854775807, so a text of that length cannot overflow in toLongLong.
    TextPrompt prompt{.title = translate(QStringLiteral("Count for %1")).arg(m_count.currency.symbol + u' ' + value.text()),
                      .field = {.hint = QStringLiteral("0"), .maxLength = 18, .digitsOnly = true},
                      .initial = now > 0 ? QString::number(now) : QString(),
                      .accept = translate(QStringLiteral("Set Count")),
                      .name = "counterCountDialog"};
    QCoro::Task<std::optional<QString>> asking = askText(this, std::move(prompt));
    const std::optional<QString> typed = co_await std::move(asking);
    // Turning the dialog down leaves the count alone, which differs from accepting an empty field.
    if (!self || !typed)
        co_return;
    bool ok = false;
    const qint64 count = typed->trimmed().toLongLong(&ok);
    // An accepted empty field does not convert and sets the count to 0, so clearing the text is a
    // way to clear one row.
    setCount(kind, value, ok ? count : 0);
}

QCoro::Task<> CashCounterSheetWidget::showAddDenomDialog(bool isCoin)
{
    QPointer<CashCounterSheetWidget> self(this);
    TextPrompt prompt{.title = isCoin ? translate(QStringLiteral("Add New Coin Value")) : translate(QStringLiteral("Add New Banknote Value")),
                      .question = translate(QStringLiteral("Enter denomination value in %1:")).arg(m_count.currency.symbol),
                      .field = {.hint = isCoin ? translate(QStringLiteral("e.g. 2.5, 20")) : translate(QStringLiteral("e.g. 75, 250")),
                                .prefix = m_count.currency.symbol + u' '},
                      .accept = translate(QStringLiteral("Add Value")),
                      .name = "counterAddValueDialog"};
    QCoro::Task<std::optional<QString>> asking = askText(this, std::move(prompt));
    const std::optional<QString> typed = co_await std::move(asking);
    if (!self || !typed)
        co_return;
    // Text that is no value of a till adds nothing, and says nothing.
    const std::optional<Denomination> value = Denomination::parse(*typed);
    // Only a value that addValue reports as added needs new rows. Nothing is written to the
    // preferences at this step.
    if (value && m_count.addValue(isCoin ? DenominationKind::coin : DenominationKind::note, *value))
        rebuildRows();
}

QCoro::Task<> CashCounterSheetWidget::editCalculationTitle()
{
    QPointer<CashCounterSheetWidget> self(this);
    TextPrompt prompt{.title = translate(QStringLiteral("Rename Calculation")),
                      .field = {.hint = translate(QStringLiteral("e.g. Counter 1, Evening Shift"))},
                      .initial = m_count.title,
                      .accept = translate(QStringLiteral("Save")),
                      .name = "counterRenameDialog"};
    QCoro::Task<std::optional<QString>> asking = askText(this, std::move(prompt));
    const std::optional<QString> typed = co_await std::move(asking);
    // A name that is empty or only spaces keeps the old title, so the block in the top bar always
    // has text to click on.
    if (!self || !typed || typed->trimmed().isEmpty())
        co_return;
    m_count.title = typed->trimmed();
    refreshFigures();
}

// Reached from the footer button and from the side menu, so both ask the same question before
// anything is cleared.
QCoro::Task<> CashCounterSheetWidget::resetCounts()
{
    QPointer<CashCounterSheetWidget> self(this);
    QCoro::Task<bool> asking = askToConfirm(this, translate(QStringLiteral("Reset All Counts?")),
                                            translate(QStringLiteral("This will set all banknote and coin counts back to 0.")), translate(QStringLiteral("Clear")),
                                            "counterResetDialog");
    const bool clear = co_await std::move(asking);
    if (!self || !clear)
        co_return;
    m_count.resetCounts();
    refreshFigures();
    SnackBar::show(this, translate(QStringLiteral("All cash counts cleared!")), SnackKind::info, std::chrono::seconds(1));
}

// The dialog works on a copy of the settings. Currency, comma placement and the rare switch take
// effect only on acceptance, while the list of own currencies arrives earlier through a signal.
QCoro::Task<> CashCounterSheetWidget::showCurrencySettingsDialog()
{
    QPointer<CashCounterSheetWidget> self(this);
    CounterSettings current;
    current.currency = m_count.currency;
    current.placement = m_count.placement;
    current.showRare = m_count.showRare;
    current.customCurrencies = m_custom;
    QPointer<CurrencySettingsDialog> dialog = new CurrencySettingsDialog(current, this);
    // The shop's own currencies change at once, stored with the currency counted now.
    connect(dialog, &CurrencySettingsDialog::customCurrenciesChanged, this, [this](const QList<CashCurrency>& list) {
        // Because this does not wait for acceptance, a currency added before Cancel stays in the
        // list, though the count goes on in the currency it had.
        m_custom = list;
        savePreferences();
    });
    auto pending = std::make_shared<CounterSettings>(current);
    // The choice is copied out while the dialog still exists; after the wait only the shared copy
    // is read, so it does not matter whether the dialog is still there.
    connect(dialog, &QDialog::accepted, dialog, [dialog, pending] { *pending = dialog->pending(); });
    QCoro::Task<bool> answering = openAndAwaitAccepted(dialog.data());
    const bool accepted = co_await std::move(answering);
    if (!self || !accepted)
        co_return;
    // The own currencies are not taken over here, since the signal handler above has already put
    // them in m_custom.
    m_count.currency = pending->currency;
    m_count.showRare = pending->showRare;
    m_count.placement = pending->placement;
    savePreferences();
    // New rows and not just new figures: another currency or the rare switch can list other
    // values, and each row's label carries the symbol.
    rebuildRows();
}

// Used by the share button and by the side menu. The time is turned into local time first, so the
// summary is given the hour as read at the till.
void CashCounterSheetWidget::copySummaryBreakdown()
{
    QGuiApplication::clipboard()->setText(m_count.summary(Clock::instance().now().toLocalTime()));
    SnackBar::show(this, translate(QStringLiteral("Cash breakdown summary copied to clipboard!")), SnackKind::success, std::chrono::seconds(2));
}

void showCashCounterSheet(QWidget* context)
{
    auto* sheet = new CashCounterSheetWidget(context);
    // Nobody keeps a pointer to the sheet, so it has to delete itself when closed, and the counts
    // go with it. open shows it without blocking, which is why the caller gets control back at
    // once.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

} // namespace tv
