/*
 * Lets the user pick a currency, the comma placement and whether rare values are shown, and manage
 * the shop's own currencies. The choices collect in m_pending, which the opener reads on
 * acceptance. Controls change m_pending first and then call refresh, which draws the currency
 * list, the buttons and the chips from it. Adding, editing and deleting all end in setCustom,
 * which also tells the opener at once, without waiting for OK.
 */
#include "currency_settings_dialog.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/glyph_support.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "currency_form_dialog.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The chips are created in this order and refresh uses the same index for both, so m_placements
// must match this list entry for entry.
const CommaPlacement kPlacements[] = {CommaPlacement::none, CommaPlacement::international, CommaPlacement::indian};

// Shows each placement by example, as one million written in that way, so the chips need no
// translated names.
QString placementText(CommaPlacement p)
{
    switch (p) {
    case CommaPlacement::none:
        return QStringLiteral("1000000");
    case CommaPlacement::indian:
        return QStringLiteral("10,00,000");
    case CommaPlacement::international:
        break;
    }
    // The international form is returned after the switch, so the function has a result on every
    // path.
    return QStringLiteral("1,000,000");
}

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* label = textLabel(text, "titleSmall", parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

} // namespace

CurrencySettingsDialog::CurrencySettingsDialog(CounterSettings current, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Select Currency")), parent), m_pending(std::move(current))
{
    setObjectName(QStringLiteral("counterCurrencySettings"));
    setAlwaysDark(true);
    setFixedCardWidth(420);
    setScrollable(true);

    auto* listBody = new QWidget;
    listBody->setStyleSheet(QStringLiteral("background: transparent;"));
    m_list = new QVBoxLayout(listBody);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("counterCurrencyList"));
    // The list scrolls within a fixed height, so the controls below keep their place however many
    // currencies there are.
    scroll->setFixedHeight(180);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(listBody);
    contentLayout()->addWidget(scroll);

    contentLayout()->addWidget(heading(translate(QStringLiteral("Custom Currency")), this));
    auto* customRow = new FlowLayout;
    auto* add = new KitButton(translate(QStringLiteral("Add")), ButtonKind::outlined, IconKind::add, this);
    // The row wraps where the window is narrow or the words are long.
    add->setObjectName(QStringLiteral("counterCurrencyAdd"));
    m_edit = new KitButton(translate(QStringLiteral("Edit")), ButtonKind::outlined, IconKind::edit, this);
    m_edit->setObjectName(QStringLiteral("counterCurrencyEdit"));
    m_delete = new KitButton(translate(QStringLiteral("Delete")), ButtonKind::outlined, IconKind::bin, this);
    m_delete->setObjectName(QStringLiteral("counterCurrencyDelete"));
    for (KitButton* b : {add, m_edit, m_delete})
        customRow->addWidget(b);
    contentLayout()->addLayout(customRow);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(addCurrency()); });
    connect(m_edit, &QPushButton::clicked, this, [this] { startDetached(editCurrency()); });
    connect(m_delete, &QPushButton::clicked, this, &CurrencySettingsDialog::deleteCurrency);
    QLabel* note = textLabel(translate(QStringLiteral("Bundled currencies cannot be edited or deleted.")), "bodySmall", this);
    note->setObjectName(QStringLiteral("counterCurrencyNote"));
    contentLayout()->addWidget(note);

    auto* rareRow = new QHBoxLayout;
    rareRow->addWidget(textLabel(translate(QStringLiteral("Rarely used Notes and Coins")), "bodyMedium", this), 1);
    m_rare = new ToggleSwitch(this);
    m_rare->setObjectName(QStringLiteral("counterRareSwitch"));
    // Set before the handler is connected, so the starting state does not count as a change by the
    // user.
    m_rare->setChecked(m_pending.showRare);
    // No refresh is needed here, because nothing else in the dialog depends on the switch.
    connect(m_rare, &QAbstractButton::toggled, this, [this](bool on) { m_pending.showRare = on; });
    rareRow->addWidget(m_rare);
    contentLayout()->addLayout(rareRow);

    contentLayout()->addWidget(heading(translate(QStringLiteral("Comma placement")), this));
    auto* placementRow = new FlowLayout;
    for (CommaPlacement p : kPlacements) {
        KitButton* chip = chipButton(placementText(p), this);
        chip->setObjectName(QStringLiteral("counterComma_") + toStoredText(p));
        connect(chip, &QPushButton::clicked, this, [this, p] {
            m_pending.placement = p;
            refresh();
        });
        m_placements << chip;
        placementRow->addWidget(chip);
    }
    contentLayout()->addLayout(placementRow);

    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("counterSettingsCancel"));
    KitButton* ok = addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    ok->setObjectName(QStringLiteral("counterSettingsOk"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last, since it uses the list, both buttons and all the chips.
    refresh();
}

// Rebuilds the currency rows and brings the buttons and chips in line with m_pending. It may be
// called after each change, as it keeps no state of its own.
void CurrencySettingsDialog::refresh()
{
    // Takes items off until none is left. The closing stretch is an item without a widget, hence
    // the check.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const CashCurrency& c : m_pending.currencies()) {
        // Compared by id, because the chosen currency is a copy and not an entry of the list.
        const bool chosen = c.id == m_pending.currency.id;
        // A flag this desktop cannot draw would show as boxes.
        const QString flag = fontsDraw(c.flag) ? c.flag + QStringLiteral("  ") : QString();
        // A chosen custom currency reads, for example, "Gold Dinar [GDD]  ✓", with the flag in
        // front where it can be drawn.
        auto* row = new QPushButton(flag + c.name + QStringLiteral(" [") + c.code + u']' + (chosen ? QStringLiteral("  ✓") : QString()), m_list->parentWidget());
        row->setObjectName(QStringLiteral("counterCurrency_") + c.id);
        row->setFlat(true);
        row->setCheckable(true);
        row->setChecked(chosen);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; border: none; border-radius: 8px; color: white; font-weight: %1; }"
                                          "QPushButton:checked { background: rgba(95, 90, 246, 0.28); }")
                               .arg(chosen ? QStringLiteral("bold") : QStringLiteral("normal")));
        // The handler outlives this loop, so it needs a copy of the currency and not the loop's
        // reference.
        const CashCurrency picked = c;
        connect(row, &QPushButton::clicked, this, [this, picked] {
            m_pending.currency = picked;
            refresh();
        });
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
    const bool custom = m_pending.currency.isCustom;
    m_edit->setEnabled(custom);
    m_delete->setEnabled(custom);
    m_delete->setKind(custom ? ButtonKind::danger : ButtonKind::outlined);
    for (int i = 0; i < m_placements.size(); ++i)
        if (kPlacements[i] == m_pending.placement)
            markChosenChip(m_placements, i);
}

// Changes the list and the selection together, so the chosen currency does not point at an entry
// that was just removed. The signal goes out last, when m_pending is already complete.
void CurrencySettingsDialog::setCustom(QList<CashCurrency> currencies, const CashCurrency& pending)
{
    m_pending.customCurrencies = std::move(currencies);
    m_pending.currency = pending;
    refresh();
    emit customCurrenciesChanged(m_pending.customCurrencies);
}

QCoro::Task<> CurrencySettingsDialog::addCurrency()
{
    QPointer<CurrencySettingsDialog> self(this);
    QCoro::Task<std::optional<CashCurrency>> asking = createCustomCurrency(this, Clock::instance().now());
    const std::optional<CashCurrency> made = co_await std::move(asking);
    if (!self || !made)
        co_return;
    // The new currency is appended to the list and chosen straight away.
    setCustom(m_pending.customCurrencies + QList<CashCurrency>{*made}, *made);
}

QCoro::Task<> CurrencySettingsDialog::editCurrency()
{
    QPointer<CurrencySettingsDialog> self(this);
    const CashCurrency editing = m_pending.currency;
    // The button is off for bundled currencies; this check keeps the rule even if the call comes
    // another way.
    if (!editing.isCustom)
        co_return;
    QCoro::Task<std::optional<CashCurrency>> asking = editCustomCurrency(this, editing);
    const std::optional<CashCurrency> edited = co_await std::move(asking);
    if (!self || !edited)
        co_return;
    // The list is read after the wait, and the entry is found by id, since its name and code may
    // both have changed in the form.
    QList<CashCurrency> list = m_pending.customCurrencies;
    for (CashCurrency& c : list)
        if (c.id == edited->id)
            c = *edited;
    setCustom(std::move(list), *edited);
}

void CurrencySettingsDialog::deleteCurrency()
{
    if (!m_pending.currency.isCustom)
        return;
    QList<CashCurrency> list = m_pending.customCurrencies;
    // Copied out before setCustom replaces the selection. There is no further question: the entry
    // goes at once, and the default currency is chosen in its place.
    const QString id = m_pending.currency.id;
    list.removeIf([&id](const CashCurrency& c) { return c.id == id; });
    setCustom(std::move(list), defaultCashCurrency());
}

} // namespace tv
