#pragma once
// One business card: a design's artwork clipped to the rounded card, with the business's texts
// laid out over it in the design's layout.
#include "business_card_template.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <optional>

class QPaintDevice;
class QPainter;

namespace tv {

struct BusinessCardTexts {
    QString shopName{};
    QString ownerName{};
    QString category{};
    QString phone{};
    QString address{};

    bool operator==(const BusinessCardTexts&) const = default;
};

// Where each text of a card goes and how it looks, worked out before anything is painted, so
// that the picture and the card on screen are the same and a test can read what is written.
struct BusinessCardFace {
    enum class Field { shopName, category, ownerName, phone, address, brand };
    struct Text {
        Field field;
        QStringList lines; // as written: in the layout's letter case, cut with an ellipsis to fit
        QRectF box;
        QFont font;
        QColor colour;
        Qt::Alignment alignment;
        double opacity = 1.0;
    };
    struct Chip {
        QRectF box;
        QColor fill;
        QColor edge;
    };
    struct Badge {
        QRectF box;
        QColor colour;
        double opacity;
    };

    QList<Text> texts;
    std::optional<Chip> phoneChip;     // the shared layout's box around the phone
    std::optional<Badge> verifiedMark; // the shared layout's mark beside "Talvoro"

    const Text* find(Field field) const;
};

class BusinessCardCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 195;
    static constexpr double kCorner = 16;
    static constexpr double kMargin = 16;

    explicit BusinessCardCanvas(const BusinessCardTemplate& design, QWidget* parent = nullptr);

    const BusinessCardTemplate& design() const { return m_design; }
    const BusinessCardTexts& texts() const { return m_texts; }
    void setTexts(const BusinessCardTexts& texts);

    // The card alone, without its shadow, rendered at the pixel ratio; a null image when the card
    // has no size yet.
    QImage picture(double pixelRatio) const;

    // The layout of the texts on a card of that size; fonts are sized for the device (96 dots per
    // inch when none is given).
    static BusinessCardFace layoutFace(const QSizeF& size, const BusinessCardTemplate& design,
                                       const BusinessCardTexts& texts, const QPaintDevice* device = nullptr);
    // The whole card in the box's size at the painter's origin: artwork and texts inside the
    // rounded shape.
    static void paintCard(QPainter& p, const QSizeF& size, const BusinessCardTemplate& design, const BusinessCardTexts& texts);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BusinessCardTemplate& m_design;
    BusinessCardTexts m_texts;
};

} // namespace tv
