#pragma once
// The tracking tab's list of days: one card per day with its figures, a chip per cashier and a
// row per bill. The cards are painted, never built as widgets: a day's place is worked out from
// its chips and bill count, and only what is in sight is drawn, so "All Time" over years of
// bills costs what one screen shows.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtWidgets/QAbstractScrollArea>

#include <optional>
#include <vector>

namespace tv {

class CashierTrackingList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CashierTrackingList(QWidget* parent = nullptr);

    // The days to show (newest first), the roster for slot labels and the currency symbol.
    void setGroups(QList<WholeTrackingDateGroup> groups, QList<CashierAllocationModel> allocations, QString symbol);
    int groupCount() const { return int(m_groups.size()); }
    // The bill rows of a day: its sales and its return bills.
    int rowCount(int group) const { return int(m_groups.at(group).invoices.size()); }
    const WholeTrackingDateGroup& group(int index) const { return m_groups.at(index); }

    // What a day's head shows at the right: "3 bills • Rs. 1200 • 1 ret (-Rs. 200)".
    QString headText(int group) const;
    // Its cashier chips, each as "<name>: <value>".
    QStringList chipTexts(int group) const;
    struct RowTexts {
        QString badge;
        QString title;
        QString subtitle;
        QString amount;
        bool flagged = false;
    };
    RowTexts rowTexts(int group, int row) const;
    // Scrolls the bill's row into sight and answers where it is in the viewport.
    QRect revealRow(int group, int row);

signals:
    void billActivated(const CashierBillRef& bill);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Up and Down walk the bill rows across days, Enter opens the current one.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Placed {
        int top = 0;
        int headHeight = 0;
        int height = 0;
        // The head's figures on a second line when they do not fit beside the date.
        bool headWraps = false;
        // Chip boxes relative to the card, before mirroring.
        QList<QRect> chips;
        // Laid out from its measured texts; otherwise from typical widths until it comes into sight.
        bool exact = false;
    };
    // A day's text widths, which do not depend on the list's width.
    struct Measured {
        int dateWidth = 0;
        int figuresWidth = 0;
        QList<int> chipWidths;
    };
    struct Hit {
        int group = -1;
        int row = -1;
    };

    Measured measure(int group) const;
    // The day's chips and heights at the current width (its top is left to the caller).
    Placed place(int group) const;
    void relayout();
    // Lays out exactly the days in sight, moving the ones below as their heights settle.
    void measureSight();
    void updateScrollBar();
    int cardWidth() const;
    QRect rowRect(int group, int row) const;
    Hit hitAt(const QPoint& viewportPos) const;
    // A box in left-to-right terms, mirrored in a right-to-left layout.
    QRect visual(const QRect& logical) const;
    // The text in the logical box, aligned to its logical side.
    void drawAt(QPainter& p, const QRect& logical, Qt::Alignment align, const QString& text) const;
    void paintGroup(QPainter& p, int group, const QRect& clip) const;
    void paintRow(QPainter& p, int group, int row) const;

    QList<WholeTrackingDateGroup> m_groups;
    QList<CashierAllocationModel> m_allocations;
    QString m_symbol;
    QList<Placed> m_placed;
    std::vector<std::optional<Measured>> m_measured;
    int m_totalHeight = 0;
    Hit m_hover;
    // The row the keys act on; none until the first key.
    Hit m_current;
};

} // namespace tv
