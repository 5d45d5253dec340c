#pragma once
// A text in one of the theme's text looks that takes at most a few lines of the width it is
// given, the last one cut with an ellipsis when the text needs more; the whole text is its
// tooltip. For names typed by users, which may be of any length, in rows of fixed figures.
#include <QtWidgets/QLabel>

namespace tv {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const char* look, int maxLines, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    void setMaxLines(int maxLines);
    // Centred in its room (a bar's title) rather than at the start of the reading side.
    void setCentred(bool centred);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void keepReadingSide();

    QString m_fullText;
    int m_maxLines;
    bool m_centred = false;
};

} // namespace tv
