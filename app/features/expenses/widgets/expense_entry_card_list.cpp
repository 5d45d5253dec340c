#include "expense_entry_card_list.h"

#include "features/expenses/state/expense_account_page.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {

ExpenseEntryCardList::ExpenseEntryCardList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("expenseAccountEntryList");
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#expenseAccountEntryList, #expenseAccountEntryList > QWidget { background: transparent; }"));
    connect(this, &PooledCardList::rowsShown, this, [this](int first, int last) {
        if (m_page)
            m_page->show(first, last);
    });
}

void ExpenseEntryCardList::setPage(ExpenseAccountPageNotifier* page, QString symbol, ExpenseEntryCard::Rights rights)
{
    m_page = page;
    m_symbol = std::move(symbol);
    m_rights = rights;
    refill();
}

int ExpenseEntryCardList::entryCount() const
{
    return m_page && m_page->answersQuery() ? m_page->total() : 0;
}

const ExpenseEntryModel* ExpenseEntryCardList::entryAt(int row) const
{
    return m_page && m_page->answersQuery() ? m_page->at(row) : nullptr;
}

QList<ExpenseEntryCard*> ExpenseEntryCardList::shownCards() const
{
    QList<ExpenseEntryCard*> out;
    for (ExpenseEntryCard* card : viewport()->findChildren<ExpenseEntryCard*>(QString(), Qt::FindDirectChildrenOnly))
        if (!card->isHidden())
            out.append(card);
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return out;
}

QString ExpenseEntryCardList::keyAt(int row) const
{
    const ExpenseEntryModel* e = entryAt(row);
    return e ? e->id : QString();
}

QWidget* ExpenseEntryCardList::makeCard(QWidget* parent)
{
    auto* card = new ExpenseEntryCard(m_symbol, m_rights, parent);
    connect(card, &ExpenseEntryCard::tapped, this, [this, card] { emit tapped(card->entry()); });
    connect(card, &ExpenseEntryCard::editRequested, this, [this, card] { emit editRequested(card->entry()); });
    connect(card, &ExpenseEntryCard::deleteRequested, this, [this, card] { emit deleteRequested(card->entry()); });
    return card;
}

void ExpenseEntryCardList::bindCard(QWidget* card, int row)
{
    if (const ExpenseEntryModel* e = entryAt(row)) {
        auto* c = static_cast<ExpenseEntryCard*>(card);
        c->setSymbol(m_symbol);
        c->setRights(m_rights);
        c->bind(*e);
    }
}

} // namespace tv

#include "moc_expense_entry_card_list.cpp"
