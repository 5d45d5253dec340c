/*
 * Builds a sheet of filter chips and sort rows whose state lives in two providers looked up by tab
 * name, not in the widgets. A click writes the provider, the provider's changed signal runs
 * refresh(), and refresh() marks the widgets to match. A choice made elsewhere for the same tab
 * therefore shows here too.
 */
#include "party_filter_sheet.h"

#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/flow_layout.h"
#include "features/parties/state/party_list_notifiers.h"
#include "l10n/translate.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Translates the text itself, so callers pass the untranslated key.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(translate(text), parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

PartyFilterSheet::PartyFilterSheet(ProviderScope& scope, QString tabName, QWidget* parent)
    : BottomSheet(parent), m_scope(scope), m_tab(std::move(tabName))
{
    setObjectName("partyFilterSheet");
    QVBoxLayout* content = contentLayout();
    content->addWidget(heading(QStringLiteral("Filter by"), panel()));
    auto* chipsBox = new QWidget(panel());
    auto* chips = new FlowLayout(chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    // Receivable: money coming in (a red minus on the party's side); payable the other way.
    const QStringList chipTexts{translate(QStringLiteral("All")),
                                QStringLiteral("\u2212 ") + translate(QStringLiteral("Receivable")),
                                QStringLiteral("+ ") + translate(QStringLiteral("Payable")),
                                translate(QStringLiteral("0 Settled")),
                                QStringLiteral("\U0001F60A"),
                                QStringLiteral("\U0001F610"),
                                QStringLiteral("\U0001F61E")};
    // The position in the list is the filter's value: the chip at index 3 sets PartyFilterType(3).
    // Adding or moving a text here needs the same change in the enum, and refresh() relies on the
    // same order.
    for (int i = 0; i < chipTexts.size(); ++i) {
        KitButton* chip = chipButton(chipTexts[i], chipsBox);
        chip->setObjectName(QStringLiteral("partyFilterChip%1").arg(i));
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, i] { partyFilterTypeProvider(m_scope, m_tab).setState(PartyFilterType(i)); });
    }
    content->addWidget(chipsBox);
    content->addSpacing(8);
    content->addWidget(heading(QStringLiteral("Sort by"), panel()));
    const QStringList sortTexts{QStringLiteral("Most Recent"), QStringLiteral("Highest Amount"), QStringLiteral("By Name (A-Z)"),
                                QStringLiteral("Oldest"),      QStringLiteral("Least Amount"),   QStringLiteral("By Name (Z-A)")};
    // The group makes the sort rows exclusive, so picking one clears the one before.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < sortTexts.size(); ++i) {
        auto* row = new QRadioButton(translate(sortTexts[i]), panel());
        row->setObjectName(QStringLiteral("partySortRow%1").arg(i));
        group->addButton(row, i);
        content->addWidget(row);
        m_sorts.append(row);
        // Changing rows fires toggled twice, once for the row switched off and once for the row
        // switched on. Going from row 0 to row 2, the test on "on" drops row 0 and lets row 2
        // write PartySortType(2).
        connect(row, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                partySortTypeProvider(m_scope, m_tab).setState(PartySortType(i));
        });
    }
    content->addSpacing(8);
    m_done = new KitButton(translate(QStringLiteral("VIEW RESULT")), ButtonKind::filled, panel());
    m_done->setObjectName("partyFilterDone");
    content->addWidget(m_done);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    connect(&partyFilterTypeProvider(scope, m_tab), &Notifier::changed, this, &PartyFilterSheet::refresh);
    connect(&partySortTypeProvider(scope, m_tab), &Notifier::changed, this, &PartyFilterSheet::refresh);
    refresh();
}

// Reads both providers and writes just to the widgets, so it can run after any change without
// setting off another.
void PartyFilterSheet::refresh()
{
    markChosenChip(m_chips, int(partyFilterTypeProvider(m_scope, m_tab).state()));
    const int sort = int(partySortTypeProvider(m_scope, m_tab).state());
    for (int i = 0; i < m_sorts.size(); ++i) {
        // Marking a row from code would otherwise emit toggled and write the sort back to the
        // provider. The blocker covers this row alone; a row the group clears meanwhile emits
        // false, which the handler ignores.
        const QSignalBlocker quiet(m_sorts[i]);
        m_sorts[i]->setChecked(i == sort);
        QFont f = m_sorts[i]->font();
        f.setBold(i == sort);
        m_sorts[i]->setFont(f);
    }
}

} // namespace tv

#include "moc_party_filter_sheet.cpp"
