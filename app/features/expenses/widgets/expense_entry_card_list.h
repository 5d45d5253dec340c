#pragma once
// An expense account's entries as a list where only the cards in sight exist: a few cards bound to
// the rows under the viewport, their stretch read as they come into sight (blank until it is).
#include "features/expenses/widgets/expense_entry_card.h"

#include "core/widgets/pooled_card_list.h"

namespace tv {

class ExpenseAccountPageNotifier;

class ExpenseEntryCardList : public PooledCardList {
    Q_OBJECT
public:
    explicit ExpenseEntryCardList(QWidget* parent = nullptr);

    // The rows are the page's, shown in the currency and with the menus of the rights given.
    void setPage(ExpenseAccountPageNotifier* page, QString symbol, ExpenseEntryCard::Rights rights);
    int entryCount() const;
    const ExpenseEntryModel* entryAt(int row) const;
    // The cards in sight, top first.
    QList<ExpenseEntryCard*> shownCards() const;

signals:
    void tapped(const ExpenseEntryModel& entry);
    void editRequested(const ExpenseEntryModel& entry);
    void deleteRequested(const ExpenseEntryModel& entry);

protected:
    int rowCount() const override { return entryCount(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    ExpenseAccountPageNotifier* m_page = nullptr;
    QString m_symbol;
    ExpenseEntryCard::Rights m_rights;
};

} // namespace tv
