#pragma once
// The body of the shift register dialog: with no shift open on this counter, the cashier of the
// counter, the form that opens a shift and the recent closed shifts with their reports; with one
// open, its figures (the refunds its bills show counted), the cash put in or taken out, and the
// count by note or the typed total that closes it and prints its Z report.
#include "core/utils/money.h"
#include "core/widgets/app_dialog.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QList>
#include <QtCore/QMap>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tv {

struct PosShiftModel;

class PosShiftRegisterView : public AppDialog {
    Q_OBJECT
public:
    // The notes and coins a closing count asks for, largest first.
    static constexpr int kNotes[] = {5000, 1000, 500, 100, 50, 20, 10, 5, 1};
    static inline const QString kUncounted = QStringLiteral("Count the drawer or type the counted cash; 0 is allowed");

    PosShiftRegisterView(QString currencyPrefix, QWidget* parent = nullptr);

    // The refunds shown for the open shift, from the bills last read for it.
    Money shownReturns() const { return m_shownReturns; }
    // The cash counted so far: the notes when any are counted, else the typed total; none while
    // neither is given (or the typed total is no amount).
    std::optional<Money> countedCash() const;

signals:
    // The open shift's bills were read again (its refunds are up to date).
    void billsRead();

private:
    QWidget* buildOpenPage();
    QWidget* buildShiftPage();
    QWidget* buildCountSection(QWidget* page);
    void refresh();
    void showCashier();
    void showRecentClosed();
    void showFigures(const PosShiftModel& shift);
    void recount();
    QCoro::Task<> readBills(PosShiftModel shift);
    QCoro::Task<> openShift();
    QCoro::Task<> addDrop(QString type);
    QCoro::Task<> closeShift();
    QCoro::Task<> printReport(PosShiftModel shift);
    QCoro::Task<> changeCashier();
    // The typed amount, or none (with the reason said) when it is not one; blank is zero.
    std::optional<Money> amountIn(QLineEdit* field);
    Money noteCount() const;
    QString money(Money amount) const;
    void say(const QString& text, bool failed);

    QString m_symbol;
    // One of the two shows; the hidden one takes no room, so the narrow window fits the shown one.
    QWidget* m_openPage;
    QWidget* m_shiftPage;
    QLabel* m_cashierName;
    QLabel* m_cashierSlot;
    QWidget* m_changeCashier;
    QLineEdit* m_register;
    QLineEdit* m_openingCash;
    QWidget* m_recentBox;
    QVBoxLayout* m_recentRows;
    QMap<QString, QLabel*> m_figures;
    QLineEdit* m_dropAmount;
    QLineEdit* m_dropReason;
    QMap<int, QLineEdit*> m_noteCounts;
    QWidget* m_countBody;
    QPushButton* m_countToggle;
    QLineEdit* m_closingCash;
    QLineEdit* m_closingNote;
    QPushButton* m_start;
    QPushButton* m_close;
    QPushButton* m_print;
    // The bills last read for the open shift, and which shift they are of.
    QList<InvoiceModel> m_bills;
    QString m_billsOf;
    quint64 m_billsRead = 0;
    Money m_shownReturns;
    bool m_busy = false;
};

} // namespace tv
