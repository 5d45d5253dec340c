#pragma once
// The hub's "Whole Tracking (By Date)" tab: every bill of the period day by day, with a cashier
// filter, a search and its PDF.
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace tv {

class CashierSalesFigures;
class CashierTrackingList;
class KitButton;

class CashierTrackingTab : public QWidget {
    Q_OBJECT
public:
    // Typing settles this long before the figures are asked again.
    static constexpr int kSearchDelayMs = 150;

    explicit CashierTrackingTab(CashierSalesFigures& figures, QWidget* parent = nullptr);
    // The hub's cashier names, in its order, for the filter.
    void setCashierNames(QStringList names);

    // The cashier the filter holds; none for all cashiers.
    std::optional<QString> cashier() const { return m_cashier; }
    CashierTrackingList* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void askFigures();
    void render();
    void exportPdf();

    CashierSalesFigures& m_figures;
    QStringList m_names;
    std::optional<QString> m_cashier;
    // The figures are asked for tracking groups once the tab is first shown.
    bool m_asked = false;
    QTimer m_searchDelay;
    QLineEdit* m_search;
    QComboBox* m_cashierBox;
    KitButton* m_pdf;
    QStackedWidget* m_pages;
    QLabel* m_message;
    CashierTrackingList* m_list;
    struct ListKey {
        const void* groups = nullptr;
        qsizetype count = -1;
        QString symbol;
        bool operator==(const ListKey&) const = default;
    };
    ListKey m_listKey;
};

} // namespace tv
