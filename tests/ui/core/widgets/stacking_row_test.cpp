// A row of controls stands them one under another only where one line does not fit, and asks
// again when a control's text changes or a control is shown, not only when the window resizes.
#include "core/widgets/stacking_row.h"
#include "kit_test.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class StackingRowTest : public test::KitTest {};

TEST_F(StackingRowTest, StacksWhenItsControlsOutgrowTheLineWithoutAResize)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = new StackingRow(&window);
    auto* first = new QPushButton(QStringLiteral("From"), row);
    auto* second = new QPushButton(QStringLiteral("To"), row);
    auto* clear = new QPushButton(QStringLiteral("Clear"), row);
    clear->hide();
    for (QPushButton* b : {first, second, clear})
        row->row()->addWidget(b);
    column->addWidget(row);
    column->addStretch(1);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return row->width() > 0; }));
    EXPECT_FALSE(row->isStacked()) << "two short buttons fit one line";

    // A chosen date makes the labels long and shows the clear button: the window keeps its size.
    first->setText(QStringLiteral("From 12 December 2026, Saturday"));
    second->setText(QStringLiteral("To 19 December 2026, Saturday"));
    clear->show();
    EXPECT_TRUE(test::waitUntil([&] { return row->isStacked(); })) << "the row kept one line that no longer fits";
    for (QPushButton* b : {first, second, clear})
        EXPECT_LE(b->mapTo(&window, QPoint(b->width(), 0)).x(), window.width()) << b->text().toStdString();

    first->setText(QStringLiteral("From"));
    second->setText(QStringLiteral("To"));
    clear->hide();
    EXPECT_TRUE(test::waitUntil([&] { return !row->isStacked(); })) << "short labels fit one line again";
}

} // namespace
} // namespace tv
