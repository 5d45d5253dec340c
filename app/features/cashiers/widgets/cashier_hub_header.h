#pragma once
// The hub's header card: the title with the owner code and the roster's counts, the owner's
// buttons, and the period bar with the store's figures of the period and the all-cashiers PDF.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class CashierHubFigureChip;
class KitButton;

struct CashierHubHeaderView {
    // Empty while the owner's number is not known.
    QString ownerCode;
    int activeCount = 0;
    int stoppedCount = 0;
    bool counterActive = false;
    bool ownerDevice = false;
    QString rangeKey;
    // "Pick Dates", or the picked range's title while it is the period.
    QString dateChipText;
    QString rangeTitle;
    QString storeNetText;
    int totalBills = 0;
    bool hasSummaries = false;
    // The figures are being read: the header says so rather than show zeros.
    bool loading = false;
};

class CashierHubHeader : public QFrame {
    Q_OBJECT
public:
    explicit CashierHubHeader(QWidget* parent = nullptr);

    void show(const CashierHubHeaderView& view);
    void setBackVisible(bool visible);

    QLabel* titleLabel() const { return m_title; }
    QLabel* lineLabel() const { return m_line; }
    KitButton* backButton() const { return m_back; }
    KitButton* codeButton() const { return m_code; }
    KitButton* ownerBillingButton() const { return m_ownerBilling; }
    KitButton* allocateButton() const { return m_allocate; }
    // Today, 7 Days, All Time.
    const QList<KitButton*>& rangeChips() const { return m_rangeChips; }
    KitButton* dateChip() const { return m_dateChip; }
    CashierHubFigureChip* storeNetChip() const { return m_storeNet; }
    CashierHubFigureChip* totalBillsChip() const { return m_totalBills; }
    KitButton* allPdfButton() const { return m_allPdf; }

signals:
    void backRequested();
    void copyCodeRequested();
    void ownerBillingRequested();
    void allocateRequested();
    void rangeChosen(const QString& key);
    void pickDatesRequested();
    void allPdfRequested();

private:
    void restyle();

    QLabel* m_title;
    QLabel* m_line;
    KitButton* m_back;
    KitButton* m_code;
    KitButton* m_ownerBilling;
    KitButton* m_allocate;
    QList<KitButton*> m_rangeChips;
    KitButton* m_dateChip;
    CashierHubFigureChip* m_storeNet;
    CashierHubFigureChip* m_totalBills;
    KitButton* m_allPdf;
};

} // namespace tv
