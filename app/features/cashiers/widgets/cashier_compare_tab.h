#pragma once
// The hub's "Before vs After Compare" tab: one cashier's working window against the store's
// sales before and after it, with its PDF.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace tv {

class CashierCompareWindowCard;
class CashierSalesFigures;
class KitButton;

class CashierCompareTab : public QWidget {
    Q_OBJECT
public:
    explicit CashierCompareTab(CashierSalesFigures& figures, QWidget* parent = nullptr);
    // The hub's cashier names in its order, and the cashier compared (already resolved by the
    // hub: the chosen one, else the first name, else "Owner / Main Counter").
    void setCashiers(QStringList names, QString compareCashier);

    QString compareCashier() const { return m_compare; }

signals:
    // The owner picked another cashier in the drop-down.
    void compareCashierChosen(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void askFigures();
    void render();
    void renderBoard();
    void exportPdf();

    CashierSalesFigures& m_figures;
    QStringList m_names;
    QString m_compare = QStringLiteral("Owner / Main Counter");
    // The figures are asked for the comparison once the tab is first shown.
    bool m_asked = false;
    QComboBox* m_cashierBox;
    KitButton* m_pdf;
    QLabel* m_activity;
    CashierCompareWindowCard* m_before;
    CashierCompareWindowCard* m_work;
    CashierCompareWindowCard* m_after;
    QLabel* m_boardTitle;
    QWidget* m_boardRows;
    QVBoxLayout* m_boardLayout;
    struct BoardKey {
        const void* summaries = nullptr;
        qsizetype count = -1;
        QString symbol;
        QString range;
        bool operator==(const BoardKey&) const = default;
    };
    BoardKey m_boardKey;
};

} // namespace tv
