#pragma once
// The desktop frame around a main page: sidebar, header and the page below it, with the global
// barcode capture. On windows narrower than 850 px and on cashier devices the page stands alone.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace tv {

class DesktopHeader;
class DesktopSidebar;
class HardwareBarcodeListener;
struct GlobalScanOutcome;

class DesktopLayoutScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 850;

    DesktopLayoutScaffold(QWidget* child, QString currentRoute, std::optional<QString> title = {}, QWidget* parent = nullptr);
    // The page made by `makeChild` inside the frame: a page of many styled widgets is then styled
    // once where it stays, never again for a move into the frame.
    DesktopLayoutScaffold(const std::function<QWidget*(QWidget* frame)>& makeChild, QString currentRoute, std::optional<QString> title = {},
                          QWidget* parent = nullptr);

    // The Multi-Device sheet's opener; without one its entries are hidden.
    static void setMultiDeviceOpener(std::function<void(QWidget*)> opener);
    // Opens the scanned-slip actions for a slip or bill a scan found; without one the bill's
    // preview opens (a slip of a bill not on this PC is only named).
    static void setScannedSlipOpener(std::function<void(QWidget*, const GlobalScanOutcome&)> opener);

    bool isFramed() const { return m_framed; }
    bool capturesScans() const;
    const QString& currentRoute() const { return m_route; }
    // For a page whose tabs stand for different entries: the highlight follows, and so does
    // whether the frame reads the scanner.
    void setCurrentRoute(const QString& route);
    void setTitle(std::optional<QString> title);
    QWidget* child() const { return m_child; }
    DesktopSidebar* sidebar() const { return m_sidebar; }
    DesktopHeader* header() const { return m_header; }

    // What a scan on this page does; the listener calls it with each code.
    QCoro::Task<> handleGlobalScan(QString raw);

signals:
    // The frame came or went (width, device role); the page's own bar shows while it is gone.
    void framedChanged(bool framed);

public:
    // Below the breakpoint the page stands alone, so the frame asks only for the page's own
    // width: the window can narrow past the sidebar and the header to the phone layout.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DesktopLayoutScaffold(QString currentRoute, QWidget* parent);
    // The frame, then the page: the page comes after the frame's widgets in the keyboard's order.
    void build(const std::function<QWidget*(QWidget* frame)>& makeChild, std::optional<QString> title);
    void updateMode();
    void refresh();
    void act(int action);
    void showOutcome(const GlobalScanOutcome& outcome);

    QString m_route;
    QWidget* m_child = nullptr;
    DesktopSidebar* m_sidebar = nullptr;
    DesktopHeader* m_header = nullptr;
    HardwareBarcodeListener* m_listener = nullptr;
    bool m_framed = false;
    bool m_modeKnown = false;
};

// Whether this device is a POS cashier, by either the rights store or the session service.
bool frameSeesCashier();

} // namespace tv
