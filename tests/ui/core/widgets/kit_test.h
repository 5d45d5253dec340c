#pragma once
// The fixture of the kit's tests: an application context and the light or dark look applied to
// the whole application, as the root window applies it.
#include "core/theme/theme_notifier.h"
#include "core/widgets/kit_theme.h"
#include "support/test_app.h"

#include <QtWidgets/QApplication>

namespace tv::test {

class KitTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        useTheme(false);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        AppTest::TearDown();
    }
    void useTheme(bool dark)
    {
        run(themeProvider().changeTheme(dark ? ThemeType::dark : ThemeType::light));
        KitTheme::apply(dark);
    }
};

} // namespace tv::test
