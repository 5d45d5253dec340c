// WhatsApp and SMS links: the number in its international digits, number and text encoded as URI
// components so that nothing a phone or a name holds changes what the link does.
#include "features/parties/services/reminder_links.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(ReminderLinksTest, WhatsAppDigitsOfEverySpelling)
{
    struct Row {
        const char* stored;
        const char* digits;
    };
    const Row rows[] = {
        {"0300-1234567", "923001234567"},
        {"03001234567", "923001234567"},
        {"3001234567", "923001234567"},
        {"+92 300 1234567", "923001234567"},
        {"923001234567", "923001234567"},
        {"0092 300 1234567", "923001234567"},
        {" (0300) 123-4567 ", "923001234567"},
        {"042-35761234", "924235761234"},   // a landline keeps its area code after the country code
        {"12345", "12345"},                 // too short to be anything else: as it is
        {"+44 20 7946 0958", "442079460958"},
        {"---  ", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReminderLinks::whatsAppDigits(QString::fromUtf8(row.stored)), QString::fromUtf8(row.digits)) << row.stored;
}

TEST(ReminderLinksTest, LinksEncodeNumberAndText)
{
    const QString text = QStringLiteral("Dear Ali & Sons,\n\nPending Due: *Rs. 1,500*?#=+%");
    const QString encodedText = QStringLiteral("Dear%20Ali%20%26%20Sons%2C%0A%0APending%20Due%3A%20%2ARs.%201%2C500%2A%3F%23%3D%2B%25");
    struct Row {
        const char* what;
        QUrl url;
        QString expected;
    };
    const Row rows[] = {
        {"app link", ReminderLinks::whatsAppApp(QStringLiteral("923001234567"), text),
         QStringLiteral("whatsapp://send?phone=923001234567&text=") + encodedText},
        {"web link, base with a slash", ReminderLinks::whatsAppWeb(QStringLiteral("https://wa.me/"), QStringLiteral("923001234567"), text),
         QStringLiteral("https://wa.me/923001234567?text=") + encodedText},
        {"web link, base without a slash", ReminderLinks::whatsAppWeb(QStringLiteral("https://chat.example"), QStringLiteral("92300"), QStringLiteral("a b")),
         QStringLiteral("https://chat.example/92300?text=a%20b")},
        {"sms keeps the phone as stored, encoded", ReminderLinks::sms(QStringLiteral("+92 300&body=x"), QStringLiteral("a b")),
         QStringLiteral("sms:%2B92%20300%26body%3Dx?body=a%20b")},
        {"sms without text", ReminderLinks::sms(QStringLiteral("03001234567"), {}), QStringLiteral("sms:03001234567")},
        {"urdu text", ReminderLinks::whatsAppApp(QStringLiteral("92"), QStringLiteral("شکریہ!")),
         QStringLiteral("whatsapp://send?phone=92&text=%D8%B4%DA%A9%D8%B1%DB%8C%DB%81%21")},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(row.url.isValid()) << row.what;
        EXPECT_EQ(QString::fromLatin1(row.url.toEncoded()), row.expected) << row.what;
    }
    // The text comes back whole from the query, whatever it held.
    const QUrl app = ReminderLinks::whatsAppApp(QStringLiteral("92"), text);
    const QString query = app.query(QUrl::FullyEncoded);
    const QString textPart = query.mid(query.indexOf(QStringLiteral("&text=")) + 6);
    EXPECT_EQ(QUrl::fromPercentEncoding(textPart.toLatin1()), text);
    EXPECT_FALSE(query.contains(QStringLiteral("&body"))) ;
}

} // namespace
} // namespace tv
