#pragma once
// The page of "/all-transactions": the all-entries view inside the desktop frame when the window
// is at least 850 px wide, on its own with its header bar when narrower.
#include <QtWidgets/QWidget>

namespace tv {

class AllTransactionsView;
class DesktopLayoutScaffold;

class AllTransactionsScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRoute = QStringLiteral("/all-transactions");
    static inline const QString kTitle = QStringLiteral("All Transactions Ledger");

    explicit AllTransactionsScreen(QWidget* parent = nullptr);

    AllTransactionsView* view() const { return m_view; }
    DesktopLayoutScaffold* scaffold() const { return m_scaffold; }

private:
    AllTransactionsView* m_view;
    DesktopLayoutScaffold* m_scaffold;
};

} // namespace tv
