/*
 * Checks the text and the chat link with which a blocked account asks for help. The message names
 * the account by e-mail or mobile number; the link wraps that same message, and the test decodes
 * it again to compare the two.
 */
#include "features/auth/services/support_request.h"

#include <QtCore/QUrlQuery>

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(SupportRequest, TheMessageNamesTheEmailElseTheMobileElseNothing)
{
    struct Row {
        const char* what;
        std::optional<QString> email;
        std::optional<QString> mobile;
        const char* named;
    };
    // An e-mail of blanks counts as missing, so the mobile number takes its place. With neither,
    // the brackets in the sentence stay empty.
    const Row rows[] = {
        {"both", "ali@bazaar.pk", "+92 3001234567", "ali@bazaar.pk"},
        {"the mobile only", std::nullopt, "+92 3001234567", "+92 3001234567"},
        {"a blank e-mail and a mobile", "  ", "+92 3001234567", "+92 3001234567"},
        {"the e-mail only", "ali@bazaar.pk", std::nullopt, "ali@bazaar.pk"},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SupportRequest::whatsAppMessage(row.email, row.mobile),
                  QStringLiteral("Assalam-o-Alaikum, my Talvoro account (") + row.named
                      + QStringLiteral(") has been blocked for security. Please verify my identity and unlock it."));
    }
}

TEST(SupportRequest, TheChatLinkCarriesTheHelplineDigitsAndTheWholeMessage)
{
    const QString link = SupportRequest::whatsAppLink("https://wa.me/", "+92 300 1234567", "khalid+shop@bazaar.pk", std::nullopt);
    // The helpline number loses its plus and blanks in the path: "+92 300 1234567" becomes
    // 923001234567.
    ASSERT_TRUE(link.startsWith("https://wa.me/923001234567?text=")) << link.toStdString();
    EXPECT_FALSE(link.contains(u' '));
    // Query readers may turn a plus into a blank, which would change khalid+shop into another
    // address. It has to be percent-encoded.
    EXPECT_FALSE(link.mid(link.indexOf(u'?') + 1).contains(u'+')) << "a plus in the address must not read as a space";
    const QUrl url(link);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded),
              SupportRequest::whatsAppMessage("khalid+shop@bazaar.pk", std::nullopt));
}

} // namespace
} // namespace tv
