#pragma once
// The body of the cashier sales report sheet: one card per shown cashier (its head with the
// figure pills, its slots, the products it sold and every bill), painted as one long list in
// which only the rows in sight are drawn, so "All Time" over years of bills scrolls as lightly
// as today's. A tap on a head folds or unfolds its card; a tap on a bill chooses it.
#include "cashier_sales_sheet_rows.h"

#include <QtWidgets/QAbstractScrollArea>

class QThreadPool;

#include <unordered_map>

namespace tv {

class CashierSalesSheetList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Content {
        QList<CashierSalesSummary> shown;
        QList<CashierAllocationModel> allocations;
        QHash<QString, QString> customerNames;
        QString symbol = QStringLiteral("Rs.");
    };

    explicit CashierSalesSheetList(QWidget* parent = nullptr);
    // Years of bills are let go on the list's worker, never on the GUI thread.
    ~CashierSalesSheetList() override;

    // Where many bills' rows are measured and shown bills are let go (one lasting thread: the
    // font caches a measure builds stay while the GUI shares their faces).
    static QThreadPool* workerPool();
    // Lets summaries go on that worker (they may hold the last references to years of bills).
    static void letGo(QList<CashierSalesSummary> shown);

    // Shown at once, or for years of bills once a worker has looked through their lines
    // (contentShown tells when). Each bill's row is measured once per content and width: its items
    // take up to three lines, and a line with Urdu letters takes the taller faces' height.
    void setContent(Content content);
    const Content& content() const { return m_content; }
    const std::vector<CashierSheetRow>& rows() const { return m_rows; }
    // The texts a row shows, in reading order (for the row's accessible text and for tests).
    QStringList rowTexts(int row) const;
    // Where the row stands in the list's own coordinates (before scrolling).
    QRect rowRect(int row) const;
    void setCollapsed(const QString& cashierName, bool collapsed);
    bool isCollapsed(const QString& cashierName) const { return m_collapsed.contains(cashierName); }

    QSize sizeHint() const override { return {400, 300}; }

signals:
    void billChosen(const CashierBillRef& bill);
    void contentShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct PillBox {
        QRect box;
        CashierSheetPill pill;
    };
    struct Faces;
    int rowHeight(const CashierSheetRow& row, const Faces& faces) const;
    // Measures the content's bill rows at the current width: here for a few bills, on the
    // worker for many (the list shows what it showed until the answer).
    void measure(Content content);
    void applyContent(Content content, std::vector<std::vector<int>> billHeights, int width);
    void relayout();
    int rowAt(int y) const;
    QString slotLabelOf(const CashierBill& bill) const;
    QList<PillBox> flowPills(const QList<CashierSheetPill>& pills, int width) const;
    int cardWidth() const;
    QRect visual(const QRect& box) const;
    void paintRow(QPainter& p, int index, const QRect& box) const;
    void paintHead(QPainter& p, const CashierSalesSummary& s, const QRect& box) const;
    void paintPills(QPainter& p, const QList<PillBox>& pills, QPoint origin) const;
    void paintBill(QPainter& p, const CashierBill& bill, const QRect& box) const;

    Content m_content;
    QSet<QString> m_collapsed;
    std::vector<CashierSheetRow> m_rows;
    // The top of each row and, last, the list's height.
    std::vector<int> m_tops;
    // Per shown cashier, per bill: its row's measured height, and the width it was measured at.
    std::vector<std::vector<int>> m_billHeights;
    int m_measuredWidth = -1;
    bool m_measuring = false;
    int m_laidOutWidth = -1;
    quint64 m_contentRound = 0;
    // Each shown cashier's first and last row.
    std::vector<std::pair<int, int>> m_cards;
    // Each bill's slot label, resolved the first time its row is drawn after a change.
    mutable std::unordered_map<const CashierBill*, QString> m_slotLabels;
};

} // namespace tv
