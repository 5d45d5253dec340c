// A page's bar on a phone: a long title takes the lines the bar holds, in the height its own
// script's letters need, and then ends in an ellipsis with the whole title as its tooltip; the
// bar never asks for more than a phone's width.
#include "core/widgets/app_bar.h"
#include "kit_test.h"

#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace tv {
namespace {

// The height the label's lines take as they are drawn: the screens' face with its Urdu fallback.
int drawnHeight(const QLabel& label)
{
    QFont font = label.font();
    font.setFamilies({font.family(), QStringLiteral("Noto Naskh Arabic")});
    int height = 0;
    for (const QString& text : label.text().split(u'\n')) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        height += int(std::ceil(line.height()));
    }
    return height;
}

class AppBarTest : public test::KitTest {};

TEST_F(AppBarTest, ALongTitleFitsAPhonesBarInEveryScript)
{
    struct Row {
        const char* what;
        const char* title;
        bool whole; // fits the bar without an ellipsis
    };
    const Row rows[] = {
        {"a short title", "Bill Book", true},
        {"a Roman Urdu title", "Amlay ki Profile aur Tankhwah ka Record", true},
        {"an Urdu title", "فوری بلک اندراج اور آڈٹ کی مکمل فہرست اور قیمتیں", false},
        {"a title longer than two lines", "Save karein aur har print par lagu karein taake har bill aur label isi tarah chhapay", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget window;
        auto* bar = new AppBar(QString::fromUtf8(row.title), &window);
        bar->setGeometry(0, 0, 400, 56);
        window.resize(400, 56);
        window.show();
        test::settle();
        EXPECT_LE(bar->minimumSizeHint().width(), 400) << "the bar holds the window no wider than a phone";
        QLabel* title = bar->titleLabel();
        EXPECT_LE(drawnHeight(*title), bar->height()) << "lines cut by the bar: " << title->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(title->geometry()));
        EXPECT_EQ(title->toolTip(), QString::fromUtf8(row.title));
        if (row.whole)
            EXPECT_EQ(title->text().replace(u'\n', u' '), QString::fromUtf8(row.title)) << "shown whole";
        else
            EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << "ends in an ellipsis: " << title->text().toStdString();
    }
}

} // namespace
} // namespace tv
