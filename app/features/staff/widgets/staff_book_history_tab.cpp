/*
 * Puts the export buttons, the payment type chips, the month switch and the payment list in one
 * column. Clicks are only passed on as signals: no chip changes its look when tapped. The new
 * state comes back through showFilters(), which restyles the chips and sets the texts, and
 * showRows(), which fills the list or shows the empty text.
 */
#include "staff_book_history_tab.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

const QStringList& StaffBookHistoryTab::typeKeys()
{
    // The order matters: chips, labels and keys are matched by index in the constructor,
    // typeChip() and showFilters().
    static const QStringList keys{QStringLiteral("all"), QStringLiteral("salary"), QStringLiteral("advance"), QStringLiteral("bonus"),
                                  QStringLiteral("deduction")};
    return keys;
}

StaffBookHistoryTab::StaffBookHistoryTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookHistoryTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* buttons = new QWidget(this);
    auto* buttonFlow = new FlowLayout(buttons, 8, 8);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    // Created without text, like the month button further down; showFilters() supplies both, so it
    // should run before the tab is seen.
    m_download = new KitButton(QString(), ButtonKind::outlined, IconKind::pdf, buttons);
    m_download->setObjectName("staffBookHistoryDownload");
    buttonFlow->addWidget(m_download);
    m_print = new KitButton(translate(QStringLiteral("Print")), ButtonKind::filled, IconKind::printer, buttons);
    m_print->setObjectName("staffBookHistoryPrint");
    buttonFlow->addWidget(m_print);
    column->addWidget(buttons);

    auto* chips = new QWidget(this);
    auto* chipFlow = new FlowLayout(chips, 6, 6);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    // One label per entry of typeKeys(), in the same order; a new key needs its label here, or the
    // loop reads past the array.
    const char* labels[] = {"All", "Salary", "Advance", "Bonus", "Deduction"};
    for (int i = 0; i < typeKeys().size(); ++i) {
        auto* chip = new KitButton(translate(QString::fromLatin1(labels[i])), ButtonKind::outlined, chips);
        chip->setObjectName(QStringLiteral("staffBookHistoryType_") + typeKeys()[i]);
        chipFlow->addWidget(chip);
        m_typeChips << chip;
        // The key is copied into the lambda, so each chip reports its own type whatever is
        // selected at the time.
        connect(chip, &QPushButton::clicked, this, [this, key = typeKeys()[i]] { emit typeChosen(key); });
    }
    m_month = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, chips);
    m_month->setObjectName("staffBookHistoryMonths");
    chipFlow->addWidget(m_month);
    column->addWidget(chips);

    m_list = new StaffBookHistoryList(this);
    column->addWidget(m_list);
    m_empty = textLabel(QString(), "bodyMedium", this, Qt::AlignCenter);
    m_empty->setObjectName("staffBookHistoryEmpty");
    column->addWidget(m_empty);
    column->addStretch(1);

    // Both buttons share one signal; the flag is true for printing and false for the download.
    connect(m_download, &QPushButton::clicked, this, [this] { emit exportRequested(false); });
    connect(m_print, &QPushButton::clicked, this, [this] { emit exportRequested(true); });
    // Sends the wanted state, the opposite of the one last shown. m_allMonths itself changes in
    // showFilters(), so a tap that is not answered leaves the button as it was.
    connect(m_month, &QPushButton::clicked, this, [this] { emit allMonthsToggled(!m_allMonths); });
    connect(m_list, &StaffBookHistoryList::openRequested, this, &StaffBookHistoryTab::openRequested);
}

KitButton* StaffBookHistoryTab::typeChip(const QString& key) const
{
    // indexOf() gives -1 for an unknown key, which becomes a null pointer, so callers must check
    // for it.
    const qsizetype at = typeKeys().indexOf(key);
    return at < 0 ? nullptr : m_typeChips[at];
}

void StaffBookHistoryTab::styleChip(KitButton* chip, bool selected)
{
    // An unset property reads as false, so a new chip would look as if it were already styled as
    // unselected. The second property makes sure the first pass goes through; later calls with the
    // same state do nothing.
    if (chip->property("selectedChip").toBool() == selected && chip->property("styledChip").toBool())
        return;
    chip->setProperty("selectedChip", selected);
    chip->setProperty("styledChip", true);
    chip->setKind(selected ? ButtonKind::filled : ButtonKind::outlined);
}

void StaffBookHistoryTab::showFilters(const QString& monthTitle, const QString& type, bool allMonths)
{
    m_allMonths = allMonths;
    // The month is filled in after translation, so each translated text must keep its %1.
    m_download->setText(translate(QStringLiteral("Download %1 PDF")).arg(monthTitle));
    for (int i = 0; i < m_typeChips.size(); ++i)
        styleChip(m_typeChips[i], typeKeys()[i] == type);
    m_month->setText(allMonths ? translate(QStringLiteral("All Months")) : translate(QStringLiteral("Selected Month")));
    // The month button is filled while all months are shown and outlined for the selected month.
    styleChip(m_month, allMonths);
}

void StaffBookHistoryTab::showRows(QList<StaffBookHistoryRow> rows, const QString& emptyText)
{
    // Taken before the rows are moved into the list, since a moved-from list no longer tells
    // whether there were any.
    const bool empty = rows.isEmpty();
    // The list is updated even when there are no rows, so it drops the old ones and shrinks to
    // height 0 before it is hidden.
    m_list->showRows(std::move(rows), translate(QStringLiteral("Open profile >")));
    m_list->setVisible(!empty);
    m_empty->setText(emptyText);
    m_empty->setVisible(empty);
}

} // namespace tv

#include "moc_staff_book_history_tab.cpp"
