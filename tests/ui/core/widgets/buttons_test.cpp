#include "core/widgets/buttons.h"
#include "core/widgets/spinner.h"
#include "kit_test.h"

namespace tv {
namespace {

using KitButtonTest = test::KitTest;

TEST_F(KitButtonTest, BusyDisablesShowsASpinnerKeepsTheSizeAndRestoresTheEnabledState)
{
    for (const bool enabledBefore : {true, false}) {
        SCOPED_TRACE(enabledBefore ? "was enabled" : "was disabled");
        KitButton button("Save customer", ButtonKind::filled, IconKind::check);
        button.setEnabled(enabledBefore);
        button.show();
        const QSize before = button.sizeHint();
        button.setBusy(true);
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(button.sizeHint(), before);
        auto* spinner = button.findChild<Spinner*>();
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_TRUE(spinner->isSpinning());
        button.setBusy(false);
        EXPECT_EQ(button.isEnabled(), enabledBefore);
        EXPECT_FALSE(spinner->isVisible());
        EXPECT_FALSE(spinner->isSpinning());
    }
}

} // namespace
} // namespace tv
