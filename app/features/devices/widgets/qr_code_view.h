#pragma once
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace tv {

// A QR code of a fixed side on white, sharp at any scale; an empty or unencodable text shows a
// plain white square.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(int side, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    bool hasCode() const { return !m_code.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QImage m_code;
};

} // namespace tv
