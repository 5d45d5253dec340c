#include "core/config/build_settings.h"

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
        const bool wasSet = qEnvironmentVariableIsSet(row.variable);
        qunsetenv(row.variable);
        EXPECT_EQ(row.read(), row.fallback);
        qputenv(row.variable, "   ");
        EXPECT_EQ(row.read(), row.fallback) << "a blank value counts as unset";
        qputenv(row.variable, QByteArray(" ") + row.given + " ");
        EXPECT_EQ(row.read(), row.given);
        if (wasSet)
            qputenv(row.variable, saved);
        else
            qunsetenv(row.variable);
    }
}

} // namespace
} // namespace tv
