/*
 * Lists one tab's parties with checkboxes and hands the picked ones to a callback. The selection
 * lives in m_selected, which keeps the order of picking, and m_selectedSet, which answers lookups;
 * toggle() and toggleAll() change both together, and the check states in the model merely mirror
 * them. rebuildRows() refills the model from the filtered provider when the search text or the
 * list changes, with the model's signals blocked. refreshCounts() follows each change and brings
 * labels and buttons in line. generateNow() closes the sheet first and then calls back.
 */
#include "party_selection_sheet.h"
#include "l10n/translate.h"

#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "features/parties/state/party_list_notifiers.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

// The model carries the id, the finished amount text and the tone under roles of its own, so the
// delegate can paint a row without looking up the party.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kAmountRole = Qt::UserRole + 2;
constexpr int kToneRole = Qt::UserRole + 3; // 1 get, -1 give, 0 settled

// The checkbox, name and phone as the style draws them; the amount at the trailing edge.
class SelectionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Adds 12 to the style's height and keeps at least 48: a hint of 30 gives 48, a hint of 40
        // gives 52.
        size.setHeight(std::max(size.height() + 12, 48));
        return size;
    }

    // Paints in two passes: the base class draws checkbox and text in a rectangle narrowed by the
    // amount's width, then the amount goes into the strip left free, so long names cannot run
    // under it.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        // A third of the row, at most 140: a row 300 wide gives 100, one 600 wide gives 140.
        const int amountWidth = std::min(140, option.rect.width() / 3);
        const bool rtl = option.direction == Qt::RightToLeft;
        if (rtl)
            o.rect.setLeft(o.rect.left() + amountWidth);
        else
            o.rect.setRight(o.rect.right() - amountWidth);
        QStyledItemDelegate::paint(p, o, index);
        const int tone = index.data(kToneRole).toInt();
        const QColor colour = tone > 0 ? QColor(0x16, 0xA3, 0x4A) : tone < 0 ? QColor(0xDC, 0x26, 0x26) : KitTheme::colors().bodyMedium;
        p->save();
        QFont f = option.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(colour);
        // The box leaves 8 pixels free at the row's outer edge, on the left for right-to-left and
        // on the right otherwise.
        const QRect box = rtl ? QRect(option.rect.left() + 8, option.rect.top(), amountWidth - 8, option.rect.height())
                              : QRect(option.rect.right() - amountWidth, option.rect.top(), amountWidth - 8, option.rect.height());
        p->drawText(box, (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, index.data(kAmountRole).toString());
        p->restore();
    }
};

} // namespace

// The sign is dropped and the word carries the direction instead. The amount is rounded to whole
// units, halves away from zero: 299.6 and -299.6 both give 300, and 2.5 gives 3.
QString PartySelectionSheet::amountText(const UnifiedPartyItem& item)
{
    const QString units = QString::number(qint64(std::llround(std::abs(item.balance.toDouble()))));
    if (item.isReceivable())
        return translate(QStringLiteral("%1 Get")).arg(units);
    if (item.isPayable())
        return translate(QStringLiteral("%1 Give")).arg(units);
    return units;
}

PartySelectionSheet::PartySelectionSheet(ProviderScope& scope, QString tabName, std::function<void(QList<UnifiedPartyItem>)> onGenerate,
                                         QWidget* parent)
    : BottomSheet(parent), m_scope(scope), m_tab(std::move(tabName)), m_onGenerate(std::move(onGenerate))
{
    setObjectName("partySelectionSheet");
    QVBoxLayout* content = contentLayout();
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("Select Parties")), panel());
    QFont big = title->font();
    big.setBold(true);
    big = scaledFont(big, 1.2);
    title->setFont(big);
    header->addWidget(title, 1);
    m_selectAll = new KitButton(translate(QStringLiteral("Select All")), ButtonKind::text, panel());
    m_selectAll->setObjectName("partySelectAll");
    header->addWidget(m_selectAll);
    content->addLayout(header);
    m_count = new QLabel(panel());
    m_count->setObjectName("partySelectedCount");
    content->addWidget(m_count);
    m_search = new QLineEdit(panel());
    m_search->setObjectName("partySelectionSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search by name or phone")));
    m_search->setClearButtonEnabled(true);
    content->addWidget(m_search);
    m_model = new QStandardItemModel(this);
    m_view = new QListView(panel());
    m_view->setObjectName("partySelectionRows");
    m_view->setModel(m_model);
    m_view->setItemDelegate(new SelectionRowDelegate(m_view));
    // Lets the view measure one row for all of them, which holds because each row has the same two
    // lines of text.
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFrameShape(QFrame::NoFrame);
    content->addWidget(m_view, 1);
    m_none = new QLabel(translate(QStringLiteral("No parties found")), panel());
    m_none->setAlignment(Qt::AlignCenter);
    content->addWidget(m_none, 1);
    m_generate = new KitButton(QString(), ButtonKind::filled, panel());
    m_generate->setObjectName("partyGenerateReport");
    content->addWidget(m_generate);

    connect(m_search, &QLineEdit::textChanged, this, &PartySelectionSheet::rebuildRows);
    connect(m_selectAll, &QPushButton::clicked, this, &PartySelectionSheet::toggleAll);
    connect(m_generate, &QPushButton::clicked, this, &PartySelectionSheet::generateNow);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) { toggle(index.data(kIdRole).toString()); });
    // Space (the view's own toggle of a checkable row) and Enter both pick the current row.
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) { toggle(index.data(kIdRole).toString()); });
    // Catches check states changed by the view itself. Comparing with the set first means toggle()
    // runs only on a real difference; the changes toggle() and rebuildRows() make are blocked and
    // do not arrive here.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        const QString id = item->data(kIdRole).toString();
        const bool on = item->checkState() == Qt::Checked;
        if (on != m_selectedSet.contains(id))
            toggle(id);
    });
    // Uses m_tab because tabName was moved into it in the initialiser list and no longer holds the
    // name.
    connect(&filteredPartiesProvider(scope, m_tab), &Notifier::changed, this, &PartySelectionSheet::rebuildRows);
    rebuildRows();
}

// Sits at the bottom, centred, with 85% of the height: an overlay 1000 high gives a panel 850 high
// starting at 150.
QRect PartySelectionSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.85);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Looks the provider up on each call, so callers work on the list as it is now; the reference is
// for immediate use, not for keeping.
const QList<UnifiedPartyItem>& PartySelectionSheet::parties() const
{
    return filteredPartiesProvider(m_scope, m_tab).state();
}

void PartySelectionSheet::rebuildRows()
{
    const QString text = m_search->text();
    const QString folded = text.toLower();
    const QSignalBlocker quiet(m_model);
    m_model->clear();
    for (const UnifiedPartyItem& p : parties()) {
        // Names match regardless of case, phones exactly as typed: "ALI" finds "Khalid", and
        // "0300" finds the numbers containing those digits. An empty search keeps the whole list.
        if (!text.isEmpty() && !p.name.toLower().contains(folded) && !p.phone.contains(text))
            continue;
        auto* row = new QStandardItem(p.name + u'\n' + p.phone);
        row->setCheckable(true);
        // The tick comes from the set, so a pick that an earlier search had hidden returns ticked.
        row->setCheckState(m_selectedSet.contains(p.id) ? Qt::Checked : Qt::Unchecked);
        row->setData(p.id, kIdRole);
        row->setData(amountText(p), kAmountRole);
        row->setData(p.isReceivable() ? 1 : p.isPayable() ? -1 : 0, kToneRole);
        m_model->appendRow(row);
    }
    // The model was filled quietly; the view is told once.
    m_view->reset();
    refreshCounts();
}

QStringList PartySelectionSheet::visibleIds() const
{
    QStringList ids;
    for (int i = 0; i < m_model->rowCount(); ++i)
        ids.append(m_model->item(i)->data(kIdRole).toString());
    return ids;
}

// Removing from the set doubles as the test: if the id was there it is now unpicked, otherwise it
// is added to both containers. An id without a visible row works too, since the row loop then
// simply finds nothing.
void PartySelectionSheet::toggle(const QString& id)
{
    if (m_selectedSet.remove(id)) {
        m_selected.removeAll(id);
    } else {
        m_selected.append(id);
        m_selectedSet.insert(id);
    }
    // Without the block, setCheckState() would raise itemChanged in the middle of the update. The
    // view hears nothing either, hence the explicit repaint below.
    const QSignalBlocker quiet(m_model);
    for (int i = 0; i < m_model->rowCount(); ++i) {
        QStandardItem* row = m_model->item(i);
        if (row->data(kIdRole).toString() == id)
            row->setCheckState(m_selectedSet.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    m_view->viewport()->update();
    refreshCounts();
}

// Works on the tab's whole list, not just the rows the search shows. With 5 parties and 2 picked,
// the other 3 are appended in list order; with all 5 picked, the selection is cleared.
void PartySelectionSheet::toggleAll()
{
    if (m_selected.size() == parties().size()) {
        m_selected.clear();
        m_selectedSet.clear();
    } else {
        for (const UnifiedPartyItem& p : parties())
            if (!m_selectedSet.contains(p.id)) {
                m_selected.append(p.id);
                m_selectedSet.insert(p.id);
            }
    }
    // Rebuilding takes the ticks from the new set and refreshes the counts as well.
    rebuildRows();
}

// Emptiness is judged by the rows shown, the counts by the selection. With 3 picked and a search
// that finds nothing, the "No parties found" label shows while the button still offers 3.
void PartySelectionSheet::refreshCounts()
{
    const bool empty = m_model->rowCount() == 0;
    m_view->setVisible(!empty);
    m_none->setVisible(empty);
    m_count->setText(translate(QStringLiteral("%1 selected")).arg(m_selected.size()));
    // The same size test as in toggleAll(), so the label names what the next click will do.
    m_selectAll->setText(m_selected.size() == parties().size() ? translate(QStringLiteral("Deselect All")) : translate(QStringLiteral("Select All")));
    m_generate->setText(translate(QStringLiteral("Generate Report (%1)")).arg(m_selected.size()));
    m_generate->setEnabled(!m_selected.isEmpty());
}

void PartySelectionSheet::generateNow()
{
    if (m_selected.isEmpty())
        return;
    // Walking the list instead of the ids gives the list's order and current data, and drops ids
    // that have left it.
    QList<UnifiedPartyItem> chosen;
    for (const UnifiedPartyItem& p : parties())
        if (m_selectedSet.contains(p.id))
            chosen.append(p);
    // Closes the sheet before the callback, so what the callback opens does not appear under it.
    accept();
    if (m_onGenerate)
        m_onGenerate(std::move(chosen));
}

} // namespace tv

#include "moc_party_selection_sheet.cpp"
