#pragma once
// The attached bill photo over the whole window on black, fitted, with pan and zoom from half to
// five times its fitted size. A tap on the margin around it or the cross closes it.
#include <QtWidgets/QDialog>

class QLabel;
class QToolButton;

namespace tv {

class VoucherAttachmentImage;

class VoucherAttachmentViewer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    // Resolves the attachment afresh, by the same rules as the card.
    VoucherAttachmentViewer(const QString& attachment, QWidget* window);

    VoucherAttachmentImage* image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect panel() const;

    VoucherAttachmentImage* m_image = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace tv
