/*
 * Checks where the chosen theme is read from at start and where a change is written, over two
 * stores that share the key app_theme_mode: the preferences and the secure storage. The loading
 * cases fill the stores first and then restart the app, so that the state is built from them. The
 * change cases go the other way: they call changeTheme and look at the state and at what was
 * stored. The colour test needs neither store and runs without the app fixture.
 */
#include "core/services/preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_notifier.h"
#include "support/test_app.h"

#include <QtCore/QDir>

namespace tv {
namespace {

using ThemeTest = test::AppTest;

// The provider is fetched before the pending work is settled, so that loading which it starts has
// ended by the time the state is read.
ThemeType loadedTheme()
{
    auto& theme = themeProvider();
    test::settle();
    return theme.state();
}

struct Case {
    const char* prefs;  // nullptr: nothing stored
    const char* secure;
    ThemeType expected;
};

TEST_F(ThemeTest, LoadingOrder)
{
    const Case cases[] = {
        {nullptr, nullptr, ThemeType::dark},
        {"light", "dark", ThemeType::light},   // the preferences decide without the secure store
        {nullptr, "light", ThemeType::light},
        {"system", "light", ThemeType::light}, // another text lets the secure store decide
        {"system", "blue", ThemeType::dark},
        {"dark", "light", ThemeType::dark},
    };
    for (const Case& c : cases) {
        // Both stores are emptied for each case, as a value left by the case before would decide
        // this one.
        context().preferences().remove("app_theme_mode");
        if (c.prefs)
            context().preferences().setValue("app_theme_mode", c.prefs);
        test::fakeSecureStorage().values.clear();
        if (c.secure)
            test::fakeSecureStorage().values.insert("app_theme_mode", c.secure);
        // The restart comes after the stores are filled; a notifier from the case before would
        // still hold its old state.
        restartApp();
        EXPECT_EQ(loadedTheme(), c.expected) << (c.prefs ? c.prefs : "-") << " / " << (c.secure ? c.secure : "-");
    }
}

TEST_F(ThemeTest, ChangeWritesBothStores)
{
    test::run(themeProvider().changeTheme(ThemeType::light));
    EXPECT_EQ(themeProvider().state(), ThemeType::light);
    EXPECT_FALSE(isDarkProvider());
    EXPECT_EQ(context().preferences().getString("app_theme_mode"), "light");
    EXPECT_EQ(test::fakeSecureStorage().values.value("app_theme_mode"), "light");
}

TEST_F(ThemeTest, UnwritablePreferencesStillReachTheSecureStore)
{
    // A folder where the preference file should be: every write of the preferences fails.
    m_context.reset();
    const QString prefs = home() + "/preferences.ini";
    // A folder cannot be made where a file of that name exists, so the file goes first.
    QFile::remove(prefs);
    ASSERT_TRUE(QDir().mkpath(prefs));
    m_context = std::make_unique<AppContext>(home());

    test::run(themeProvider().changeTheme(ThemeType::light));
    EXPECT_EQ(themeProvider().state(), ThemeType::light);
    EXPECT_EQ(test::fakeSecureStorage().values.value("app_theme_mode"), "light");
    // Dark is what empty stores give, so light after this restart can only come from the secure
    // store.
    restartApp();
    EXPECT_EQ(loadedTheme(), ThemeType::light) << "the next start reads the secure store";
}

TEST(AppThemeTest, TheTwoThemesColours)
{
    const auto& light = AppTheme::lightTheme().colors;
    const auto& dark = AppTheme::darkTheme().colors;
    EXPECT_EQ(light.primary, QColor("#5F5AF6"));
    EXPECT_EQ(dark.primary, QColor("#5F5AF6"));
    EXPECT_EQ(light.background, QColor("#F8FAFC"));
    EXPECT_EQ(dark.background, QColor("#0F172A"));
    EXPECT_EQ(light.appBar, QColor("#5F5AF6"));
    EXPECT_EQ(dark.appBar, QColor("#1E293B"));
    EXPECT_EQ(dark.secondary, QColor("#9F9CFC"));
    EXPECT_EQ(light.fieldBorder, QColor("#E2E8F0"));
    EXPECT_EQ(dark.bodyMedium, QColor("#BDBDBD"));
    EXPECT_EQ(dark.cardElevation, 4);
    // The style sheet is searched as text with case counting, so the colour is in small letters
    // here, while the QColor comparisons above read either case.
    EXPECT_TRUE(AppTheme::darkTheme().styleSheet.contains("#0f172a"));
    EXPECT_TRUE(AppTheme::lightTheme().styleSheet.contains("border-radius: 12px"));
}

} // namespace
} // namespace tv
