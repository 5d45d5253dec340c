#pragma once
// One stored voucher in full, with print, share, duplicate and cancel by reversal.
#include "features/vouchers/reports/printed_voucher.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace tv {

class AppBar;
class SingleVoucherNotifier;

class VoucherDetailScreen : public QWidget {
    Q_OBJECT
public:
    // An empty id (a route without one) finds no voucher.
    explicit VoucherDetailScreen(QString voucherId, QWidget* parent = nullptr);

    // The letterhead the header card and the printed voucher use: the active business's row, or
    // "Talvoro" with no phone and address until it is read (or when there is none).
    const VoucherLetterhead& business() const { return m_business; }
    const QString& voucherId() const { return m_id; }

    // The app bar's three actions and the cancel button; each says itself how it went.
    QCoro::Task<bool> print();
    QCoro::Task<bool> share();
    void duplicate();
    QCoro::Task<bool> cancelByReversal();

private:
    QCoro::Task<> loadBusinessInfo();
    void rebuild();
    void showVoucher(const VoucherModel& voucher);
    void showMessage(const QString& text, const char* name);

    QString m_id;
    VoucherLetterhead m_business{QStringLiteral("Talvoro"), {}, {}};
    SingleVoucherNotifier* m_voucher = nullptr;
    AppBar* m_bar = nullptr;
    QWidget* m_actions = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_cancelling = false;
};

// Makes "VoucherDetailScreen" a page of the router.
void registerVoucherDetailPage();

} // namespace tv
