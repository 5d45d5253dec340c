/*
 * Checks the forms a helpline number is shown, dialled and chatted in, and the settings that
 * environment variables can override. The number forms are a plain table. The settings tests
 * change the process's environment, read the setting again after each change and then put the
 * variable back as it was, so they rely on the readers consulting the environment at each call.
 */
#include "core/config/build_settings.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(HelplineForms, EverySpellingOfTheNumberReadsDialsAndChatsTheSame)
{
    struct Row {
        const char* number;
        const char* reading;
        const char* dialling;
        const char* chat;
    };
    // A number without a country code is taken as a Pakistani one: 0300-1234567 loses its hyphen
    // and leading 0 and gains 92, giving 923001234567. A leading 00 counts as a plus. The British
    // number keeps its own code and is shown without grouping.
    const Row rows[] = {
        {"+92 300 1234567", "+92 300 1234567", "tel:+923001234567", "923001234567"},
        {"03001234567", "+92 300 1234567", "tel:+923001234567", "923001234567"},
        {"0300-1234567", "+92 300 1234567", "tel:+923001234567", "923001234567"},
        {"923001234567", "+92 300 1234567", "tel:+923001234567", "923001234567"},
        {"3001234567", "+92 300 1234567", "tel:+923001234567", "923001234567"},
        {"0092 321 7654321", "+92 321 7654321", "tel:+923217654321", "923217654321"},
        {"+44 20 7946 0958", "+442079460958", "tel:+442079460958", "442079460958"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(helplineForReading(row.number), row.reading);
        EXPECT_EQ(helplineForDialling(row.number), row.dialling);
        EXPECT_EQ(helplineForChat(row.number), row.chat);
    }
}

TEST(HelplineSettings, TheEnvironmentOverridesTheDefaults)
{
    struct Row {
        const char* variable;
        // The reader is stored as a function pointer, so one loop can call it afresh after each
        // change.
        QString (*read)();
        const char* fallback;
        const char* given;
    };
    const Row rows[] = {
        {"TALVORO_SUPPORT_HELPLINE", &supportHelplineNumber, "", "0321-7654321"}, // no made-up number
        {"TALVORO_WHATSAPP_BASE", &whatsAppChatBase, "https://wa.me/", "https://chat.example.pk/"},
        {"TALVORO_SLIP_SALT", &slipSigningSalt, "talvoro.slip.salt.1", "shop-counter-salt-9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variable);
        const QByteArray saved = qgetenv(row.variable);
        // Kept apart from the value because a variable set to nothing and one not set both read as
        // empty, and the restore has to tell them apart.
        const bool wasSet = qEnvironmentVariableIsSet(row.variable);
        qunsetenv(row.variable);
        EXPECT_EQ(row.read(), row.fallback);
        qputenv(row.variable, "   ");
        EXPECT_EQ(row.read(), row.fallback) << "a blank value counts as unset";
        // Spaces around the value are trimmed, but the value itself isn't reformatted: the
        // helpline keeps its hyphen.
        qputenv(row.variable, QByteArray(" ") + row.given + " ");
        EXPECT_EQ(row.read(), row.given);
        // The checks above aren't fatal, so a failing row still gets here and leaves the
        // environment as it was.
        if (wasSet)
            qputenv(row.variable, saved);
        else
            qunsetenv(row.variable);
    }
}

TEST(PrinterGuideLinkSettings, EachLinkHasAPublicDefaultAndItsOwnVariable)
{
    const struct {
        const char* variable;
        // A pointer to member ties each variable to its field, so a single loop can test a link
        // and compare it with its neighbours.
        QString PrinterGuideLinks::*field;
    } rows[] = {
        {"TALVORO_GUIDE_EPSON_URL", &PrinterGuideLinks::epsonPos},
        {"TALVORO_GUIDE_XPRINTER_URL", &PrinterGuideLinks::xprinter},
        {"TALVORO_GUIDE_RONGTA_URL", &PrinterGuideLinks::rongta},
        {"TALVORO_GUIDE_STAR_URL", &PrinterGuideLinks::starMicronics},
        {"TALVORO_GUIDE_MHT_URL", &PrinterGuideLinks::mht},
        {"TALVORO_GUIDE_ZEBRA_URL", &PrinterGuideLinks::zebraLabel},
        {"TALVORO_GUIDE_RAWBT_STORE_URL", &PrinterGuideLinks::rawBtStore},
        {"TALVORO_GUIDE_BT_APPS_STORE_URL", &PrinterGuideLinks::bluetoothPrintApps},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variable);
        const QByteArray saved = qgetenv(row.variable);
        const bool wasSet = qEnvironmentVariableIsSet(row.variable);
        qunsetenv(row.variable);
        const QString fallback = printerGuideLinks().*row.field;
        // Strict parsing rejects a malformed default instead of quietly repairing it.
        const QUrl url(fallback, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid() && url.scheme() == QLatin1String("https")) << fallback.toStdString();
        qputenv(row.variable, " https://support.example.pk/drivers ");
        // A single snapshot taken after the override, so the changed link and the others come from
        // the same read.
        const PrinterGuideLinks links = printerGuideLinks();
        EXPECT_EQ(links.*row.field, "https://support.example.pk/drivers");
        // The others keep their own addresses.
        for (const auto& other : rows)
            if (other.field != row.field) {
                // Fails if two fields read the same variable.
                EXPECT_NE(links.*other.field, "https://support.example.pk/drivers") << other.variable;
            }
        if (wasSet)
            qputenv(row.variable, saved);
        else
            qunsetenv(row.variable);
    }
    // Read again once the loop has restored the variables. Both app links are expected to open a
    // store search, not the page of one app.
    const PrinterGuideLinks links = printerGuideLinks();
    EXPECT_TRUE(links.rawBtStore.startsWith("https://play.google.com/store/search?"));
    EXPECT_TRUE(links.bluetoothPrintApps.startsWith("https://play.google.com/store/search?"));
}

} // namespace
} // namespace tv
