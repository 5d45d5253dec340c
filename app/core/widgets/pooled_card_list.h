#pragma once
// A scrolling list of cards of one height where only the cards in sight exist: a small pool of
// them is bound to the rows under the viewport as it scrolls, so a list of a hundred thousand
// records costs a screenful of widgets. A row whose record is not read yet stays blank, and the
// list says which rows came into sight so their stretch can be read.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QAbstractScrollArea>

namespace tv {

class PooledCardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    explicit PooledCardList(QWidget* parent = nullptr);

    // The rows, their count or what they hold changed: the cards in sight are bound again.
    void refill();
    // Brings the row's card into sight.
    void scrollToRow(int row);
    // The cards that exist now (in sight, or pooled for it).
    int cardCount() const { return int(m_pool.size()); }
    int cardHeight() const { return m_cardHeight; }
    // The card showing the record of that key, or null when it is out of sight.
    QWidget* shownCard(const QString& key) const;
    // A widget above the first card that scrolls away with the cards (a page's figures and
    // filters), as wide as the list; it keeps the height its layout asks for. Null: none.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }

signals:
    // Rows first..last are in sight (none while the list is empty).
    void rowsShown(int first, int last);

protected:
    virtual int rowCount() const = 0;
    // The key of the row's record, empty while it is not read: its place stays blank.
    virtual QString keyAt(int row) const = 0;
    virtual QWidget* makeCard(QWidget* parent) = 0;
    // Shows the row's record on the card.
    virtual void bindCard(QWidget* card, int row) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* newCard();
    void measure(int firstReadable);
    void placeCards();
    int headerHeight() const;

    QList<QWidget*> m_pool;
    // The key each pooled card shows; empty for a free one.
    QHash<QWidget*, QString> m_keys;
    int m_cardHeight = 0;
    QWidget* m_header = nullptr;
};

} // namespace tv
