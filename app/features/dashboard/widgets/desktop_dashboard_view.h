#pragma once
// The home page of the wide layout: hero banners, money cards, module tiles, the sales chart,
// the newest entries, quick figures and the cloud box, on one scrolling page. It loads nothing
// itself and makes no store of the books: it shows the home's figures and follows them. Its
// texts are read in the chosen language when it is built (a change of language builds the pages
// again); the operator's banners and the chart's month labels are shown as they come.
#include "features/ledger/models/transaction_model.h"
#include "l10n/app_locale.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tv {

class DesktopHeroBanner;
class HomeFiguresFailedNotice;
class DesktopSalesChart;

class DesktopDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDashboardView(QWidget* parent = nullptr);

    // Fills every block from the home's figures as they are now, their places saying they are
    // loading until the figures are read; a change of them calls it on the next pass of the loop.
    void refresh();

    DesktopHeroBanner* hero() const { return m_hero; }
    DesktopSalesChart* salesChart() const { return m_chart; }
    QComboBox* periodBox() const { return m_period; }
    QScrollArea* page() const { return m_scroll; }
    // Whether every block is made: the page is built a block a turn after its first one.
    bool isBuiltWhole() const { return m_nextBlock >= kBlocks; }

signals:
    void builtWhole();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's frame now, its blocks on the turns after, one a turn (buildNextBlock): first the
    // hero, the money cards and the quick figures, then the modules, then the sales chart, the
    // newest entries and the cloud box.
    void build();
    void buildNextBlock();
    void buildFigures();
    void buildModules();
    void buildSalesRecentAndCloud();
    // Places the cards in one row each on a wide page, in two on a narrow one.
    void arrange();
    void scheduleRefresh();
    // The newest entries; none while they are not read yet.
    // Unread entries say they are being read, or, after a read that failed, show none.
    void fillRecent(const std::optional<QList<TransactionModel>>& entries, bool failed);

    // What the recent rows show now, so a refresh that changes none of it keeps them.
    struct RecentShown {
        std::optional<QList<TransactionModel>> entries;
        bool failed = false;
        QString symbol;
        AppLocale language;
        bool operator==(const RecentShown&) const = default;
    };

    bool m_dark = false;
    std::optional<RecentShown> m_recentShown;
    bool m_refreshQueued = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    DesktopHeroBanner* m_hero = nullptr;
    HomeFiguresFailedNotice* m_failed = nullptr;
    DesktopSalesChart* m_chart = nullptr;
    QComboBox* m_period = nullptr;
    QLabel* m_salesTotal = nullptr;
    QWidget* m_recentRows = nullptr;
    QGridLayout* m_moneyGrid = nullptr;
    QGridLayout* m_middleGrid = nullptr;
    QGridLayout* m_bottomGrid = nullptr;
    QList<QWidget*> m_moneyCards;
    QWidget* m_modulesCard = nullptr;
    QWidget* m_salesCard = nullptr;
    QWidget* m_recentCard = nullptr;
    QWidget* m_quickCard = nullptr;
    QWidget* m_cloudBox = nullptr;
    std::optional<bool> m_wide;
    static constexpr int kBlocks = 3;
    int m_nextBlock = kBlocks;
    int m_scrolledBefore = 0;
    QTimer* m_blockTimer = nullptr;
};

} // namespace tv
