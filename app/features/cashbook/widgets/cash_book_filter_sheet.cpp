/*
 * Builds a sheet of radio buttons and category chips that edit one pending filter. Each control
 * writes its choice into m_pending and then calls refresh(), which sets the marks on the controls
 * from that value, so the filter is the only state and the widgets merely show it. Apply accepts
 * the dialog, after which the caller reads pending().
 */
#include "cash_book_filter_sheet.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/text_label.h"
#include "features/cashbook/widgets/cash_book_sheet_parts.h"
#include "l10n/translate.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The position in this array is also the radio button's id, its place in m_types and its place in
// the constructor's typeTexts. Button 1 reads "OUT" and sets EntryType::out, so a new order must
// be made in both lists.
constexpr till_rows::EntryType kTypeOrder[] = {till_rows::EntryType::all, till_rows::EntryType::out, till_rows::EntryType::in};

} // namespace

CashBookFilterSheet::CashBookFilterSheet(const till_rows::Filter& current, QStringList categories, QWidget* parent)
    : BottomSheet(parent), m_pending(current), m_categories(std::move(categories))
{
    setObjectName("cashBookFilterSheet");
    QVBoxLayout* content = contentLayout();

    auto* header = new QHBoxLayout;
    m_clear = new KitButton(translate(QStringLiteral("Clear all")), ButtonKind::text, panel());
    m_clear->setObjectName("cashFilterClearAll");
    header->addWidget(m_clear);
    QLabel* title = textLabel(translate(QStringLiteral("Filters")), "title", panel(), Qt::AlignCenter);
    title->setObjectName("cashFilterTitle");
    header->addWidget(title, 1);
    header->addWidget(cashSheetCloseButton("cashFilterClose", this));
    content->addLayout(header);
    content->addWidget(cashSheetDivider(panel()));

    content->addWidget(cashSheetHeading(translate(QStringLiteral("Entry Type")), panel()));
    auto* typeRow = new QHBoxLayout;
    // The group makes the buttons exclusive: checking one unchecks the one before.
    auto* group = new QButtonGroup(this);
    const QStringList typeTexts{translate(QStringLiteral("All")), translate(QStringLiteral("OUT")), translate(QStringLiteral("IN"))};
    for (int i = 0; i < typeTexts.size(); ++i) {
        auto* option = new QRadioButton(typeTexts[i], panel());
        option->setObjectName(QStringLiteral("cashFilterType%1").arg(i));
        group->addButton(option, i);
        typeRow->addWidget(option);
        m_types.append(option);
        connect(option, &QRadioButton::clicked, this, [this, i] {
            m_pending.type = kTypeOrder[i];
            refresh();
        });
    }
    typeRow->addStretch(1);
    content->addLayout(typeRow);

    content->addWidget(cashSheetHeading(translate(QStringLiteral("Category")), panel()));
    // With no categories m_chips stays empty, which refresh() checks before it marks a chip.
    if (m_categories.isEmpty()) {
        QLabel* none = textLabel(translate(QStringLiteral("No category added for this business")), "bodyMedium", panel(), Qt::AlignCenter);
        none->setObjectName("cashFilterNoCategory");
        none->setWordWrap(true);
        none->setMinimumHeight(48);
        cashFollowTheme(none, [none] {
            const ThemeColors& c = KitTheme::colors();
            none->setStyleSheet(QStringLiteral("QLabel#cashFilterNoCategory { background: %1; border: 1px solid %2; border-radius: 10px; padding: 12px; }")
                                    .arg(c.fieldFill.name(), c.fieldBorder.name()));
        });
        content->addWidget(none);
    } else {
        auto* chipsBox = new QWidget(panel());
        auto* chips = new FlowLayout(chipsBox);
        chips->setContentsMargins(0, 0, 0, 0);
        QStringList chipTexts{translate(QStringLiteral("All Categories"))};
        // Only the leading "All Categories" is translated; the business's own category names are
        // shown as written.
        chipTexts += m_categories;
        for (int i = 0; i < chipTexts.size(); ++i) {
            KitButton* chip = chipButton(chipTexts[i], chipsBox);
            chip->setObjectName(QStringLiteral("cashFilterCategory%1").arg(i));
            chips->addWidget(chip);
            m_chips.append(chip);
            connect(chip, &QPushButton::clicked, this, [this, i] {
                // Chip 0 means no category filter, so the chips run one ahead of the list: chip 1
                // stands for m_categories[0], chip 3 for m_categories[2].
                m_pending.category = i == 0 ? std::nullopt : std::optional<QString>(m_categories[i - 1]);
                refresh();
            });
        }
        content->addWidget(chipsBox);
    }
    content->addSpacing(8);
    m_apply = new KitButton(translate(QStringLiteral("APPLY FILTER")), ButtonKind::filled, panel());
    m_apply->setObjectName("cashFilterApply");
    content->addWidget(m_apply);
    content->addSpacing(20);

    connect(m_clear, &QPushButton::clicked, this, [this] {
        // Clearing resets only the pending copy and leaves the sheet open; the user still has to
        // apply it.
        m_pending = {};
        refresh();
    });
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    // The first refresh has to come after all the controls exist, and it shows the filter the
    // sheet was opened with.
    refresh();
}

void CashBookFilterSheet::refresh()
{
    for (int i = 0; i < m_types.size(); ++i) {
        const bool chosen = kTypeOrder[i] == m_pending.type;
        // setChecked() would emit toggled, so the button is kept quiet while it is set. The
        // handlers above listen to clicked, which setChecked() does not emit, so refresh() does
        // not call itself through them.
        const QSignalBlocker quiet(m_types[i]);
        m_types[i]->setChecked(chosen);
        QFont f = m_types[i]->font();
        f.setBold(chosen);
        m_types[i]->setFont(f);
    }
    if (m_chips.isEmpty())
        return;
    // A category that no longer occurs keeps its filter, with no chip chosen.
    int chosen = -1;
    // With categories A and B, a pending B is found at index 1 and marks chip 2; no pending
    // category marks chip 0; a name not in the list leaves -1.
    if (!m_pending.category)
        chosen = 0;
    else if (const qsizetype at = m_categories.indexOf(*m_pending.category); at >= 0)
        chosen = int(at) + 1;
    markChosenChip(m_chips, chosen);
}

} // namespace tv

#include "moc_cash_book_filter_sheet.cpp"
