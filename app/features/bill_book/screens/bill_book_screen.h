#pragma once
// The register of the business's saved bills, newest first: search, status and cashier filters,
// this month's sales, a bill's detail sheet, slip scans, the Bill Book report and a new bill.
// The counter shows it as its "Bills" tab, without app bar and bottom strip.
#include <QtWidgets/QWidget>

namespace tv {

class BillBookScreen : public QWidget {
    Q_OBJECT
public:
    BillBookScreen(bool showAppBar, bool showBottomNav, QWidget* parent = nullptr);
    ~BillBookScreen() override;

    // A scan that is neither a slip nor a known bill narrows the list; the search box keeps its text.
    void setScanSearch(const QString& text);
    QString searchText() const { return m_search; }

private:
    bool m_showAppBar = true;
    bool m_showBottomNav = true;
    QString m_search;
};

} // namespace tv
