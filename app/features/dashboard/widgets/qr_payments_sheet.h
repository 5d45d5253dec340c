#pragma once
// The QR payment card: a wallet number, bank account or any text as a QR code on a small card
// with the business's name, saved or shared as a picture.
#include "core/widgets/bottom_sheet.h"
#include "features/dashboard/services/qr_payment_content.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QMap>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tv {

class KitButton;
class LabeledField;
class QrPaymentCard;

// One opening of the QR generator: the wallet tabs, the field, the card drawn from them, and
// the card saved to the outbox or handed to the share sheet. It keeps nothing once closed but
// the pictures it wrote.
class QrPaymentsSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit QrPaymentsSheet(QrCardOwner owner, QWidget* parent = nullptr);

    // The owner of the active business of the context's window, with the settings' defaults.
    static QrCardOwner currentOwner();

    // A tap on the wallet's tab.
    void selectWallet(QrWallet wallet);
    QrWallet selectedWallet() const { return m_wallet; }
    const QString& qrContent() const { return m_content; }
    const QrCardOwner& owner() const { return m_owner; }
    bool isBusy() const { return m_busy; }

    // The card as a PNG at three times its size (810 pixels wide), or none when it is not on
    // screen or holds no code.
    QCoro::Task<std::optional<QByteArray>> captureQrImage();
    QCoro::Task<> downloadQrCode();
    QCoro::Task<> shareQrCode();

    QPushButton* walletTab(QrWallet wallet) const { return m_tabs.value(wallet); }
    LabeledField* contentField() const { return m_field; }
    QrPaymentCard* card() const { return m_card; }
    KitButton* downloadButton() const { return m_download; }
    KitButton* shareButton() const { return m_share; }
    QToolButton* closeButton() const { return m_close; }
    QLabel* titleLabel() const { return m_title; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void buildHeader();
    void buildTabs(QWidget* body);
    void buildButtons(QWidget* body);
    void typed(const QString& text);
    void setBusy(bool busy);
    void refresh();
    void restyle();

    QrCardOwner m_owner;
    QrWallet m_wallet = QrWallet::jazzCash;
    std::optional<QrWallet> m_styledWallet;
    QString m_content;
    bool m_busy = false;
    bool m_applyingWallet = false;

    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QMap<QrWallet, QPushButton*> m_tabs;
    LabeledField* m_field = nullptr;
    QrPaymentCard* m_card = nullptr;
    KitButton* m_download = nullptr;
    KitButton* m_share = nullptr;
};

// Opens the sheet over the context's window and returns it at once; it deletes itself when closed.
QrPaymentsSheet* showQrPaymentsSheet(QWidget* context);

} // namespace tv
