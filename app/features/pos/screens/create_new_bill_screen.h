#pragma once
// "New Sale Bill" at "/create_new_bill": a sales bill written by hand outside the counter's
// basket, with a catalogue pane (tiles, search and scans) and the bill pane, side by side on wide
// windows and as two tabs on narrow ones. The bill lives in its NewBillDraft until the bill
// preview, which saves it, is pushed with it.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QTabBar;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class HardwareBarcodeListener;
class KitButton;
class NewBillCatalogPane;
class NewBillDraft;
class NewBillPane;

class CreateNewBillScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFramedFrom = 850;
    static constexpr int kSideBySideFrom = 900;

    explicit CreateNewBillScreen(QWidget* parent = nullptr);
    ~CreateNewBillScreen() override;

    NewBillDraft* draft() const { return m_draft; }
    NewBillPane* billPane() const { return m_billPane; }
    NewBillCatalogPane* catalogPane() const { return m_catalog; }
    DesktopLayoutScaffold* frame() const { return m_frame; }
    // Narrow windows: tab 0 the catalogue, tab 1 the bill.
    QTabBar* tabs() const { return m_tabs; }
    QWidget* bottomBar() const { return m_bottomBar; }
    HardwareBarcodeListener* scanListener() const { return m_listener; }
    bool isSideBySide() const { return m_sideBySide; }

    // The back arrow: back to the page before, else to the bill book. The bill is discarded.
    void safeBack();
    void showBillTab();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBottomBar();
    QCoro::Task<> loadCategories();
    void refreshBar();
    void followWidth();

    NewBillDraft* m_draft;
    NewBillPane* m_billPane;
    NewBillCatalogPane* m_catalog;
    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_tier = nullptr;
    QToolButton* m_clear = nullptr;
    QTabBar* m_tabs = nullptr;
    QWidget* m_bottomBar = nullptr;
    QLabel* m_lineCount = nullptr;
    QLabel* m_netPayable = nullptr;
    HardwareBarcodeListener* m_listener = nullptr;
    bool m_sideBySide = true;
};

} // namespace tv
