#pragma once
// A list of one kind of the partnership's records where only the cards in sight exist (a
// three-year book holds tens of thousands of movements): the records, their currency, a card per
// record keyed by its id, on the tab's own background.
#include "core/widgets/pooled_card_list.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <algorithm>

namespace tv {

template <typename Record>
class PartnershipRecordList : public PooledCardList {
public:
    PartnershipRecordList(const QString& name, QWidget* parent) : PooledCardList(parent)
    {
        setObjectName(name);
        viewport()->setAutoFillBackground(false);
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(QStringLiteral("#%1, #%1 > QWidget { background: transparent; }").arg(name));
    }

    void setRecords(QList<Record> records, QString currency = {})
    {
        m_records = std::move(records);
        m_currency = std::move(currency);
        refill();
    }
    int recordCount() const { return int(m_records.size()); }

protected:
    const QString& currency() const { return m_currency; }
    virtual void bindRecord(QWidget* card, const Record& record) = 0;

    // The cards of that type (and name, when given) in sight, top first.
    template <typename Card = QWidget>
    QList<Card*> cardsInSight(const QString& name = {}) const
    {
        QList<Card*> out;
        for (Card* card : viewport()->template findChildren<Card*>(name, Qt::FindDirectChildrenOnly))
            if (!card->isHidden())
                out.append(card);
        std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        return out;
    }

    int rowCount() const override { return recordCount(); }
    QString keyAt(int row) const override { return row >= 0 && row < m_records.size() ? m_records[row].id : QString(); }
    void bindCard(QWidget* card, int row) override
    {
        if (row >= 0 && row < m_records.size())
            bindRecord(card, m_records[row]);
    }

private:
    QList<Record> m_records;
    QString m_currency;
};

} // namespace tv
