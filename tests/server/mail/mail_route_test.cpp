// The pure parts of mail: where codes go, the back-off, the addresses a mail may carry, and the
// message a mail server receives.
#include "mail/code_mail.h"
#include "mail/mail_route.h"
#include "mail/mail_settings.h"
#include "mail/mime_message.h"

#include <gtest/gtest.h>

namespace tvb {
namespace {

// A configured mail server wins whatever the listening address is. Without one, the two loopback
// addresses lead to the console, while a wildcard or a network address leaves the code in the
// outbox only.
TEST(MailRoute, CodesAreShownOnTheConsoleOnlyWhenNoOtherPcCanReachTheServer)
{
    MailSettings smtp;
    // Setting the URL is all that separates this from the default settings used in the cases
    // without SMTP.
    smtp.smtpUrl = QStringLiteral("smtps://mail.shop.pk:465");
    struct Case {
        const char* listen;
        bool withSmtp;
        MailRoute route;
    } const cases[] = {
        {"127.0.0.1", false, MailRoute::Console},
        {"::1", false, MailRoute::Console},
        {"0.0.0.0", false, MailRoute::OutboxOnly},
        {"::", false, MailRoute::OutboxOnly},
        {"192.168.1.20", false, MailRoute::OutboxOnly},
        {"127.0.0.1", true, MailRoute::Smtp},
        {"0.0.0.0", true, MailRoute::Smtp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listen) + (c.withSmtp ? " with SMTP" : ""));
        EXPECT_EQ(mailRouteFor(c.withSmtp ? smtp : MailSettings{}, QHostAddress(QString::fromLatin1(c.listen))), c.route);
    }
}

// The wait is the base delay doubled for each attempt after the first: attempt 4 gives 10000 * 8 =
// 80000 ms. Attempt 30 would give 10000 * 2^29, far beyond a 32-bit integer, so the limit has to
// hold without an overflow on the way.
TEST(MailRoute, EachRetryWaitsTwiceAsLongUpToTenMinutes)
{
    MailSettings m;
    m.retryDelayMs = 10000;
    EXPECT_EQ(m.retryAfterMs(1), 10000);
    EXPECT_EQ(m.retryAfterMs(2), 20000);
    EXPECT_EQ(m.retryAfterMs(4), 80000);
    EXPECT_EQ(m.retryAfterMs(30), 600000);
}

// A line break inside an address would start a header or command of its own, and a comma would add
// a recipient, so such text is refused as a whole and not trimmed to its first address. Blanks
// around an address are dropped; a blank inside it is not allowed.
TEST(MailRoute, OnlyOnePlainAddressGoesIntoTheSmtpCommandsAndHeaders)
{
    struct Case {
        const char* mailbox;
        const char* address; // empty: refused
    } const cases[] = {
        {"ayesha@shop.pk", "ayesha@shop.pk"},
        {"Talvoro <codes@shop.pk>", "codes@shop.pk"},
        {"  ayesha@shop.pk ", "ayesha@shop.pk"},
        {"ayesha@shop.pk\r\nBcc: all@else.pk", ""},
        {"a@shop.pk, b@shop.pk", ""},
        {"<a@shop.pk>>", ""},
        {"no-at-sign", ""},
        {"a b@shop.pk", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mailbox);
        // QString treats null and empty as equal, so either form of a refusal matches.
        EXPECT_EQ(mailAddressOf(QString::fromLatin1(c.mailbox)), QString::fromLatin1(c.address));
    }
}

TEST(MailRoute, TheMessageCarriesItsTextBase64EncodedWithEncodedHeaders)
{
    const CodeMail mail = codeMail(QStringLiteral("signup"), QStringLiteral("123456"));
    const QByteArray message = mimeMessage(QString::fromUtf8("Dukaan Ōne <codes@shop.pk>"), QStringLiteral("ayesha@shop.pk"), mail,
                                           QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    // The first empty line ends the headers. The part before it lacks the line end of the last
    // header, so a check that includes "\r\n" matches only a header followed by another.
    const qsizetype split = message.indexOf("\r\n\r\n");
    const QByteArray head = message.left(split);
    // Only the display name is encoded, as it is not plain ASCII; the address stays readable
    // outside it.
    EXPECT_TRUE(head.contains("From: =?UTF-8?B?" + QString::fromUtf8("Dukaan Ōne").toUtf8().toBase64() + "?= <codes@shop.pk>\r\n"));
    EXPECT_TRUE(head.contains("To: ayesha@shop.pk\r\n"));
    EXPECT_TRUE(head.contains("Subject: Verify your Talvoro registration\r\n"));
    EXPECT_TRUE(head.contains("Date: Sun, 01 Mar 2026 09:30:00 +0000\r\n"));
    EXPECT_TRUE(head.contains("Content-Transfer-Encoding: base64"));
    const QByteArray body = message.mid(split + 4);
    // Splitting at the line feed leaves the carriage return on each line, so 77 means the 76
    // characters that MIME allows plus that one.
    for (const QByteArray& line : body.split('\n'))
        EXPECT_LE(line.size(), 77);
    // replace() changes the array it is called on, hence the copy of the constant body.
    const QString text = QString::fromUtf8(QByteArray::fromBase64(QByteArray(body).replace("\r\n", "")));
    EXPECT_TRUE(text.contains("Your 6-digit secure code to verify your registration is:\r\n\r\n    123456\r\n"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("سیکیورٹی کوڈ 123456 ہے")));
    EXPECT_EQ(consoleCodeLine(QStringLiteral("ayesha@shop.pk"), QStringLiteral("123456")), "Sign-in code for a***@shop.pk: 123456");
}

} // namespace
} // namespace tvb
