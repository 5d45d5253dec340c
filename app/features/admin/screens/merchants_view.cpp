/*
 * Narrows the merchants to those that match a search text and shows them as pooled rows. Typing
 * stores the query in the frame's fields and calls render with the store's current state. Render
 * refreshes the cache of lower-case names when it has to, gets the matching positions from
 * filterMerchants and hands them to the list along with the merchants. The list then reaches each
 * card's merchant through those positions, and a label takes its place when nothing matches.
 */
#include "merchants_view.h"

#include "console_view.h"
#include "core/widgets/icons.h"
#include "core/widgets/pooled_card_list.h"
#include "features/admin/state/admin_notifier.h"
#include "features/admin/widgets/merchant_actions.h"
#include "features/admin/widgets/merchant_tile.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

QList<int> filterMerchants(const QList<AdminMerchant>& merchants, const QString& query, const QStringList* lowerNames)
{
    QList<int> passed;
    passed.reserve(merchants.size());
    if (query.isEmpty()) {
        for (int i = 0; i < merchants.size(); ++i)
            passed << i;
        return passed;
    }
    // The query "AN" becomes "an" and so passes both "Anna" and "Dan". The phone below is compared
    // with the text as typed, and spaces in the query count in both cases.
    const QString folded = query.toLower();
    // The two lists are matched by index, so the lower-case names are used only when there is one
    // for each merchant. Otherwise each name is folded on the spot, which is slower but gives the
    // same answer.
    const bool haveNames = lowerNames && lowerNames->size() == merchants.size();
    for (int i = 0; i < merchants.size(); ++i) {
        const AdminMerchant& m = merchants[i];
        const bool byName = haveNames ? (*lowerNames)[i].contains(folded) : m.name.toLower().contains(folded);
        if (byName || m.phone.contains(query))
            passed << i;
    }
    return passed;
}

namespace {

// The rows that pass the filter, each a pooled merchant row.
class MerchantsList : public PooledCardList {
public:
    MerchantsList(ConsoleFrame& frame, QWidget* parent) : PooledCardList(parent), m_frame(frame)
    {
        setObjectName("merchantsList");
        setFrameShape(QFrame::NoFrame);
    }
    // The rows are positions in merchants, so both are replaced together before the refill.
    // Refilling between the two would look up old positions in a new list and could run past its
    // end.
    void setMerchants(const QList<AdminMerchant>& merchants, QList<int> rows)
    {
        m_merchants = merchants;
        m_rows = std::move(rows);
        refill();
    }
    int shownCount() const { return int(m_rows.size()); }

protected:
    int rowCount() const override { return int(m_rows.size()); }
    // A row on screen is not a position in the full list: with m_rows {0, 3}, row 1 is
    // m_merchants[3]. The key is the merchant's id, which stays with the merchant when the filter
    // moves it to another row.
    QString keyAt(int row) const override { return m_merchants[m_rows[row]].id; }
    QWidget* makeCard(QWidget* parent) override { return new MerchantTile(m_frame, parent); }
    void bindCard(QWidget* card, int row) override
    {
        const AdminMerchant& m = m_merchants[m_rows[row]];
        // The cast holds because makeCard builds nothing but MerchantTile. The saving flag is read
        // at bind time, so a change to merchantStatusSaving reaches a card at its next bind.
        static_cast<MerchantTile*>(card)->bind(m, m_frame.fields().merchantStatusSaving.contains(m.id));
    }

private:
    ConsoleFrame& m_frame;
    QList<AdminMerchant> m_merchants;
    QList<int> m_rows;
};

class MerchantsView : public ConsoleView {
public:
    MerchantsView(ConsoleFrame& frame, QWidget* parent) : ConsoleView(frame, parent)
    {
        setObjectName("merchantsView");
        setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        auto* bar = new QHBoxLayout;
        m_search = new QLineEdit(this);
        m_search->setObjectName("merchantSearch");
        m_search->setPlaceholderText(QStringLiteral("Search merchant by name or phone..."));
        m_search->setClearButtonEnabled(true);
        // The stored query stays while the operator visits other views; the field shows it.
        m_search->setText(frame.fields().merchantQuery);
        m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
        // Connected after the stored query was put in the field: setText emits textChanged, and
        // render would then run before the list and the label exist.
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            this->frame().fields().merchantQuery = text;
            render(this->frame().store().state());
        });
        m_add = new QPushButton(QStringLiteral("Add"), this);
        m_add->setObjectName("merchantsAddButton");
        m_add->setCursor(Qt::PointingHandCursor);
        connect(m_add, &QPushButton::clicked, this, [this] { showAddMerchantDialog(this->frame()); });
        bar->addWidget(m_search, 1);
        bar->addWidget(m_add);
        column->addLayout(bar);
        m_list = new MerchantsList(frame, this);
        column->addWidget(m_list, 1);
        m_none = new QLabel(QStringLiteral("No merchants found"), this);
        m_none->setObjectName("noMerchantsText");
        m_none->setAlignment(Qt::AlignCenter);
        column->addWidget(m_none, 1);
    }

    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // m_styledDark starts at -1, which equals neither 0 nor 1, so the first render sets the
        // styles. Later ones do so only when the palette turns from light to dark or back, not at
        // each keystroke.
        if (m_styledDark != int(p.dark)) {
            m_styledDark = int(p.dark);
            // fieldStyle is joined on after arg has run, so a percent sign in it is not taken for
            // a place marker.
            setStyleSheet(QStringLiteral("#merchantsView, #merchantsList, #merchantsList > QWidget { background: %1; }"
                                         "#noMerchantsText { color: %2; font-size: 15px; }")
                              .arg(p.background.name(), p.mutedText.name()) +
                          p.fieldStyle());
            m_add->setStyleSheet(ConsolePalette::filledButtonStyle(p.accent));
            m_add->setIcon(makeIcon(IconKind::add, Qt::white, 18));
            m_searchIcon->setIcon(makeIcon(IconKind::search, p.mutedText, 18));
        }
        // Names are folded once per list, not once per keystroke.
        if (!sameNames(state.merchants)) {
            m_names.clear();
            m_lowerNames.clear();
            m_names.reserve(state.merchants.size());
            m_lowerNames.reserve(state.merchants.size());
            for (const AdminMerchant& m : state.merchants) {
                m_names << m.name;
                m_lowerNames << m.name.toLower();
            }
        }
        // By now the cache has one entry for each merchant in this state, in the same order, so
        // the filter can use it.
        QList<int> rows = filterMerchants(state.merchants, frame().fields().merchantQuery, &m_lowerNames);
        // Read before the rows are moved into the list, since the moved-from list can no longer be
        // relied on.
        const bool none = rows.isEmpty();
        m_list->setMerchants(state.merchants, std::move(rows));
        m_list->setVisible(!none);
        m_none->setVisible(none);
    }

private:
    // Compares the names in order, so a rename, a reordering, an addition or a removal rebuilds
    // the cache. A change of phone or status alone keeps it, as only names are stored there.
    bool sameNames(const QList<AdminMerchant>& merchants) const
    {
        if (merchants.size() != m_names.size())
            return false;
        for (qsizetype i = 0; i < merchants.size(); ++i)
            if (merchants[i].name != m_names[i])
                return false;
        return true;
    }

    QLineEdit* m_search;
    QAction* m_searchIcon;
    QPushButton* m_add;
    MerchantsList* m_list;
    QLabel* m_none;
    QStringList m_names;
    QStringList m_lowerNames;
    int m_styledDark = -1;
};

} // namespace

ConsoleView* makeMerchantsView(ConsoleFrame& frame, QWidget* parent)
{
    return new MerchantsView(frame, parent);
}

} // namespace tv::admin
