#pragma once
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;

// The branded QR card: the wallet's chip, the code in its white box, the merchant's name, what
// the code holds and the verified line. White in every theme, as it is printed and shared.
class QrPaymentCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 270;
    static constexpr int kCodeBox = 190;

    explicit QrPaymentCard(QWidget* parent = nullptr);

    // Draws the card anew for the wallet's name and accent, the merchant and the content.
    void setCard(const QString& walletName, const QColor& accent, const QString& merchantLabel, const QString& content);
    // The card with no code: what is missing said where the code would stand, and no mark of
    // a checked code under it.
    void setCardWithoutCode(const QString& walletName, const QColor& accent, const QString& merchantLabel, const QString& missing);

    // Whether the code could be drawn: a text longer than a QR code holds gives none.
    bool hasCode() const { return !m_modules.isNull(); }
    // The text the code was drawn from.
    const QString& encodedText() const { return m_encoded; }
    QColor accent() const { return m_accent; }

    QLabel* chip() const { return m_chip; }
    QWidget* codeBox() const { return m_codeBox; }
    ElidedLabel* merchantLabel() const { return m_merchant; }
    ElidedLabel* contentLabel() const { return m_content; }
    QLabel* verifiedLabel() const { return m_verified; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_accent;
    QString m_encoded;
    QImage m_modules; // one pixel per module, in the card's ink

    QLabel* m_chip;
    QWidget* m_codeBox;
    QLabel* m_tooLong;
    ElidedLabel* m_merchant;
    ElidedLabel* m_content;
    void setChip(const QString& walletName, const QColor& accent);

    QWidget* m_tick;
    QLabel* m_verified;
};

} // namespace tv
