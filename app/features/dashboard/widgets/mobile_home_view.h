#pragma once
// The home on phone-width windows: the header with the business and the bell, the maintenance
// notice, the operator's banners, five money cards, the modules and tools grids, and the bottom
// bar. It shows the home's figures and follows them; it stores nothing and makes no store of the
// books.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tv {

class MobileHomeBannerSlider;
class MobileHomeTile;
class HomeFiguresFailedNotice;

class MobileHomeView : public QWidget {
    Q_OBJECT
public:
    // From this window width on the grids have four columns, below it three.
    static constexpr int kFourColumnsFrom = 600;

    explicit MobileHomeView(QWidget* parent = nullptr);

    MobileHomeTile* tile(const QString& englishLabel) const;
    QList<MobileHomeTile*> moduleTiles() const { return m_modules; }
    QList<MobileHomeTile*> toolTiles() const { return m_tools; }
    int moduleColumns() const { return m_columns; }
    int toolColumns() const { return m_columns; }
    MobileHomeBannerSlider* bannerSlider() const { return m_slider; }
    QWidget* maintenanceNotice() const { return m_maintenance; }
    QToolButton* barItem(int index) const;
    int selectedBarItem() const { return m_selected; }
    QScrollArea* body() const { return m_scroll; }

    // Reloads the operator's configuration and reads the home's figures again; done when both are.
    QCoro::Task<> refresh();
    bool isRefreshing() const { return m_refreshing; }

signals:
    void refreshFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildMaintenanceNotice();
    QWidget* buildFailedNotice();
    QWidget* buildMoneyCards();
    QWidget* buildGrid(const char* name, QGridLayout** grid);
    QWidget* buildBottomBar();
    void fillHeader();
    void fillOperator();
    void fillFigures();
    void placeTiles();
    void selectBarItem(int index);
    void restyle();

    QScrollArea* m_scroll;
    QLabel* m_businessName = nullptr;
    QLabel* m_businessType = nullptr;
    QToolButton* m_refresh = nullptr;
    QWidget* m_maintenance = nullptr;
    HomeFiguresFailedNotice* m_failed = nullptr;
    MobileHomeBannerSlider* m_slider = nullptr;
    QGridLayout* m_moduleGrid = nullptr;
    QGridLayout* m_toolGrid = nullptr;
    QList<MobileHomeTile*> m_modules;
    QList<MobileHomeTile*> m_tools;
    QList<QToolButton*> m_barItems;
    int m_columns = 0;
    int m_selected = 0;
    bool m_refreshing = false;
};

} // namespace tv
