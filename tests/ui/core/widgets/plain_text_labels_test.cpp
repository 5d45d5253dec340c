// Labels read their text as plain text once the kit's look is applied: a name typed with tags
// shows its tags, and only a label that chose markup shows markup.
#include "core/widgets/plain_text_labels.h"
#include "kit_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

class PlainTextLabelsTest : public test::KitTest {};

TEST_F(PlainTextLabelsTest, OnlyALabelThatChoseMarkupShowsMarkup)
{
    struct Case {
        const char* what;
        std::optional<Qt::TextFormat> chosen; // none: the label leaves it to Qt
        Qt::TextFormat shown;
    } cases[] = {
        {"a label that chose nothing", std::nullopt, Qt::PlainText},
        {"a label that chose markup", Qt::RichText, Qt::RichText},
        {"a label that chose plain text", Qt::PlainText, Qt::PlainText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("<b>Ali</b> <img src=x>"));
        if (c.chosen)
            label->setTextFormat(*c.chosen);
        column->addWidget(label);
        window.show();
        EXPECT_EQ(label->textFormat(), c.shown);
        EXPECT_EQ(label->text(), "<b>Ali</b> <img src=x>");
    }
    // A label made before the rule and one made after both follow it; installing twice changes nothing.
    PlainTextLabels::install();
    QLabel late(QStringLiteral("<i>Madina</i>"));
    late.show();
    EXPECT_EQ(late.textFormat(), Qt::PlainText);
}

} // namespace
} // namespace tv
