#pragma once
// The digital business card: the business's details on one of ten designs, edited on the spot
// and handed on as a picture with a WhatsApp text. Edits live while the sheet is open; nothing is
// written back to the business or the user's profile.
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/business_card/business_card_canvas.h"
#include "core/widgets/icons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tv {

class BusinessCardSlider;

// Opens the sheet over the context's window with the texts of the active business and the
// signed-in user; returns at once.
void showDigitalBusinessCardSheet(QWidget* context);

class BusinessCardSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kPixelRatio = 3.5;
    static constexpr double kHeightShare = 0.94;

    BusinessCardSheet(const BusinessCardTexts& start, QWidget* parent = nullptr);
    // Opens a sheet over the parent's window; it deletes itself once closed.
    static BusinessCardSheet* open(QWidget* parent, const BusinessCardTexts& start);

    // The five texts as they stand in the fields.
    BusinessCardTexts texts() const;
    BusinessCardSlider* slider() const { return m_slider; }
    bool isProcessing() const { return m_processing; }

    // The selected card as PNG bytes at the sheet's pixel ratio; nothing when it cannot be drawn.
    std::optional<QByteArray> captureCardImage() const;
    // Writes the picture and hands it to the share sheet with its caption.
    QCoro::Task<> handleDownload();
    // Hands the picture on with the WhatsApp message, or the message alone through WhatsApp's link.
    QCoro::Task<> handleWhatsAppShare();

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QLineEdit* addField(QWidget* body, const char* name, const QString& hint, IconKind icon, const QString& text);
    void refresh();
    void setProcessing(bool processing);

    BusinessCardSlider* m_slider;
    QLabel* m_chip;
    QToolButton* m_previousCard;
    QToolButton* m_nextCard;
    QWidget* m_dots;
    QLabel* m_registeredPhone;
    QLineEdit* m_shopName;
    QLineEdit* m_phone;
    QLineEdit* m_ownerName;
    QLineEdit* m_category;
    QLineEdit* m_address;
    QPushButton* m_download;
    QPushButton* m_share;
    bool m_processing = false;
};

} // namespace tv
