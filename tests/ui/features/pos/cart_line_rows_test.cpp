// The basket's line rows, at the counter and at checkout, stand as tall as an Urdu name's line:
// the name's box holds the whole line in the tallest script and the price line stays below it.
#include "features/pos/widgets/checkout_line_delegate.h"
#include "features/pos/widgets/live_cart_line_delegate.h"
#include "ui/core/widgets/kit_test.h"

#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>

#include <functional>

namespace tv::test {
namespace {

// The height of the name's one line as the row paints it: the screens' face with its Urdu fallback.
int drawnLineHeight(const QString& name)
{
    QFont font = CartLineStepDelegate::sizedFont(QApplication::font(), 14, QFont::DemiBold);
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Naskh Arabic")});
    QTextLayout layout(name, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    return int(std::ceil(line.height()));
}

class CartLineRowsTest : public KitTest {};

TEST_F(CartLineRowsTest, ANameLineHoldsAnUrduNameWhole)
{
    struct Row {
        const char* what;
        std::function<QSize(const QStyleOptionViewItem&)> size;
        std::function<std::pair<QRect, QRect>(const QRect&)> nameAndPrice;
    };
    CheckoutLineDelegate checkout;
    LiveCartLineDelegate live;
    const Row rows[] = {
        {"checkout line", [&](const QStyleOptionViewItem& o) { return checkout.sizeHint(o, {}); },
         [](const QRect& r) {
             const auto l = CheckoutLineDelegate::layoutOf(r, Qt::RightToLeft);
             return std::pair{l.name, l.priceLine};
         }},
        {"counter basket line", [&](const QStyleOptionViewItem& o) { return live.sizeHint(o, {}); },
         [](const QRect& r) {
             const auto l = LiveCartLineDelegate::layoutOf(r, Qt::RightToLeft);
             return std::pair{l.name, l.priceLine};
         }},
    };
    const QString name = QStringLiteral("چینی ایک کلو");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 360, 10);
        option.font = QApplication::font();
        const QRect shown(0, 0, 360, row.size(option).height());
        const auto [nameBox, priceBox] = row.nameAndPrice(shown);
        EXPECT_GE(nameBox.height(), drawnLineHeight(name)) << "the name's foot is cut";
        EXPECT_LE(nameBox.bottom(), priceBox.top()) << "the price line overlaps the name";
        EXPECT_LE(priceBox.bottom(), shown.bottom()) << "the price line leaves the row";
    }
}

} // namespace
} // namespace tv::test
