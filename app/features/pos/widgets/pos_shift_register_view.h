#pragma once
// The body of the shift register dialog: with no shift open on this counter, the form that opens
// one; with one open, its figures, the cash put in or taken out, and the count that closes it.
#include "core/utils/money.h"
#include "core/widgets/app_dialog.h"

#include <QtCore/QMap>

class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace tv {

struct PosShiftModel;

class PosShiftRegisterView : public AppDialog {
    Q_OBJECT
public:
    // The notes a closing count asks for, largest first.
    static constexpr int kNotes[] = {5000, 1000, 500, 100, 50, 20, 10};

    PosShiftRegisterView(QString currencyPrefix, QWidget* parent = nullptr);

private:
    QWidget* buildOpenPage();
    QWidget* buildShiftPage();
    void refresh();
    void showFigures(const PosShiftModel& shift);
    void recount();
    QCoro::Task<> openShift();
    QCoro::Task<> addDrop(QString type);
    QCoro::Task<> closeShift();
    // The typed amount, or none (with the reason said) when it is not one; blank is zero.
    std::optional<Money> amountIn(QLineEdit* field);
    QString money(Money amount) const;
    void say(const QString& text, bool failed);

    QString m_prefix;
    QStackedWidget* m_pages;
    QLineEdit* m_cashier;
    QLineEdit* m_register;
    QLineEdit* m_openingCash;
    QMap<QString, QLabel*> m_figures;
    QLineEdit* m_dropAmount;
    QLineEdit* m_dropReason;
    QMap<int, QSpinBox*> m_noteCounts;
    QLineEdit* m_closingCash;
    QLineEdit* m_closingNote;
    bool m_busy = false;
};

} // namespace tv
