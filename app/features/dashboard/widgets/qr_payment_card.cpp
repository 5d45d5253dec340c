/*
 * Builds and paints one payment card of fixed width and turns its text into a QR picture. The two
 * setters fill the same widgets: setCard() encodes the text and keeps the result in m_modules,
 * while setCardWithoutCode() empties that image and shows a message in its place. The code box
 * reads m_modules through a pointer when it paints, so a change of the image has to be followed by
 * an update() of the box. The accent colours the chip and the border, and the widget around the
 * card can read it too.
 */
#include "qr_payment_card.h"

#include "core/documents/code_images.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/dashboard/services/qr_payment_content.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

const QColor kInk = QColor::fromRgba(0xFF0F172A);
const QColor kCodeBorder(0xE2, 0xE8, 0xF0);
const QColor kGreyText(0x64, 0x74, 0x8B);
const QColor kVerifiedGreen(0x16, 0xA3, 0x4A);
constexpr int kCodePadding = 10;

// The white box the code is drawn in, its modules square and sharp at any pixel ratio.
class CodeBox : public QWidget {
public:
    // Keeps the address of the card's image rather than a copy, so the card can replace the image
    // and only has to call update(). The image must outlive the painting of this box.
    CodeBox(const QImage* modules, QWidget* parent) : QWidget(parent), m_modules(modules)
    {
        setFixedSize(QrPaymentCard::kCodeBox, QrPaymentCard::kCodeBox);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kCodeBorder, 1));
        p.setBrush(Qt::white);
        // Half a pixel in on each side, so the one-pixel pen falls on whole pixels inside the
        // widget and is not cut at its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // Without a code the box stays blank and white, and the message label lies over it.
        if (m_modules->isNull())
            return;
        // A box of 190 with a padding of 10 leaves 170 by 170 for the code, so an image 25 pixels
        // wide is enlarged 6.8 times.
        const QRectF area = QRectF(rect()).adjusted(kCodePadding, kCodePadding, -kCodePadding, -kCodePadding);
        // Nearest-neighbour scaling keeps every module a filled square.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Module edges often fall between two pixels, and antialiasing would blend them to grey
        // there.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(area, *m_modules);
    }

private:
    const QImage* m_modules;
};

// The verified tick, painted as a shape so it stays sharp in the picture at three times its size.
class TickMark : public QWidget {
public:
    explicit TickMark(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintIcon(p, IconKind::verified, QRectF(rect()), kVerifiedGreen);
    }
};

// Plain text, so a name that holds markup characters is shown as typed instead of being read as
// rich text.
QLabel* cardLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QrPaymentCard::QrPaymentCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("qrCard");
    setFixedWidth(kWidth);
    // Leaves the corners outside the rounded border see-through, on the screen and in a picture
    // taken of the card.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(8);

    m_chip = cardLabel("qrCardChip", this);
    m_chip->setProperty("tvData", true);
    m_chip->setAlignment(Qt::AlignCenter);
    column->addWidget(m_chip, 0, Qt::AlignHCenter);

    // The image is still null here, so the box paints blank until setCard() fills it.
    m_codeBox = new CodeBox(&m_modules, this);
    m_codeBox->setObjectName("qrCodeBox");
    auto* boxLayout = new QVBoxLayout(m_codeBox);
    boxLayout->setContentsMargins(16, 16, 16, 16);
    // One label serves two messages, the too-long one and the missing one from
    // setCardWithoutCode(). Inside the box's margins it has 190 - 32 = 158 pixels to wrap in.
    m_tooLong = cardLabel("qrCodeTooLong", m_codeBox);
    m_tooLong->setText(translate(QStringLiteral("This text is too long for a QR code.")));
    m_tooLong->setWordWrap(true);
    m_tooLong->setAlignment(Qt::AlignCenter);
    m_tooLong->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; }").arg(kGreyText.name()));
    m_tooLong->hide();
    boxLayout->addWidget(m_tooLong);
    column->addWidget(m_codeBox, 0, Qt::AlignHCenter);

    m_merchant = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_merchant->setObjectName("qrCardMerchant");
    m_merchant->setProperty("tvData", true);
    m_merchant->setAlignment(Qt::AlignCenter);
    m_merchant->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 16px; font-weight: 700; }").arg(kInk.name()));
    column->addWidget(m_merchant);

    m_content = new ElidedLabel(QString(), "bodyMedium", 2, this);
    m_content->setObjectName("qrCardContent");
    m_content->setProperty("tvData", true);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }").arg(kGreyText.name()));
    column->addWidget(m_content);

    auto* verifiedRow = new QHBoxLayout;
    verifiedRow->setSpacing(6);
    verifiedRow->addStretch(1);
    m_tick = new TickMark(this);
    m_tick->setObjectName("qrCardTick");
    verifiedRow->addWidget(m_tick, 0, Qt::AlignVCenter);
    m_verified = cardLabel("qrCardVerified", this);
    m_verified->setText(translate(QStringLiteral("Talvoro Verified QR")));
    m_verified->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; font-weight: 600; }").arg(kVerifiedGreen.name()));
    verifiedRow->addWidget(m_verified, 0, Qt::AlignVCenter);
    verifiedRow->addStretch(1);
    column->addLayout(verifiedRow);
}

void QrPaymentCard::setChip(const QString& walletName, const QColor& accent)
{
    m_accent = accent;
    m_chip->setText(walletName.toUpper());
    m_chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 4px 12px;"
                                         " font-size: 11px; font-weight: 700; letter-spacing: 1px; }")
                              .arg(accent.name(), KitTheme::rgba(accent, 0.12)));
}

void QrPaymentCard::setCardWithoutCode(const QString& walletName, const QColor& accent, const QString& merchantLabel, const QString& missing)
{
    setChip(walletName, accent);
    // Both are emptied so that hasCode() turns false and the next setCard() encodes afresh, even
    // for the text it drew last.
    m_encoded.clear();
    m_modules = QImage();
    m_tooLong->setText(missing);
    m_tooLong->show();
    m_tick->hide();
    m_verified->hide();
    m_codeBox->update();
    m_merchant->setFullText(merchantLabel);
    m_content->setFullText(QString());
    update();
}

void QrPaymentCard::setCard(const QString& walletName, const QColor& accent, const QString& merchantLabel, const QString& content)
{
    setChip(walletName, accent);
    m_tick->show();
    m_verified->show();
    const QString encoded = qrEncodedText(content);
    // Encoding is skipped while the encoded text is the same, for example when only the accent
    // changes. A null image goes through even for an equal text: after setCardWithoutCode() that
    // brings back the too-long wording and sets the label's visibility again.
    if (encoded != m_encoded || m_modules.isNull()) {
        m_tooLong->setText(translate(QStringLiteral("This text is too long for a QR code.")));
        m_encoded = encoded;
        const QImage code = CodeImages::qrCode(encoded, QrCorrection::high);
        // The encoder's black becomes the card's ink; white stays white.
        m_modules = code.isNull() ? QImage() : code.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < m_modules.height(); ++y) {
            // RGB32 stores each pixel as one QRgb, which the cast relies on. A null image has
            // height 0, so the loop does not run for it.
            auto* row = reinterpret_cast<QRgb*>(m_modules.scanLine(y));
            // Black has a grey of 0 and falls under 128, white has 255 and stays. The ink's own
            // grey is 23, still far from the white around it.
            for (int x = 0; x < m_modules.width(); ++x)
                if (qGray(row[x]) < 128)
                    row[x] = kInk.rgba();
        }
        m_tooLong->setVisible(m_modules.isNull());
        m_codeBox->update();
    }
    // Set outside the check above, since the merchant's name can change while the encoded text
    // does not.
    m_merchant->setFullText(merchantLabel);
    m_content->setFullText(content);
    update();
}

void QrPaymentCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = m_accent;
    border.setAlphaF(0.45);
    p.setPen(QPen(border, 1.5));
    p.setBrush(Qt::white);
    // The pen is 1.5 wide, so an inset of 0.75 keeps its outer half inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 20, 20);
}

} // namespace tv

#include "moc_qr_payment_card.cpp"
