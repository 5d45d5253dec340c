/*
 * Checks how a failed call becomes one error value with a status, code, details and readable text.
 * Answers with a body or status go through one factory that accepts several JSON shapes and falls
 * back to quoting the raw body; calls that got no answer go through two others that mark the error
 * as a network one.
 */
#include "core/backend/backend_error.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(BackendErrorTest, ReadsTheServersErrorBodies)
{
    struct Case {
        int status;
        const char* body;
        const char* code;
        const char* details;
        const char* text;
    };
    // The shapes differ in where the code sits. A textual error_code wins over a numeric code, so
    // the third row gives weak_password and not 422, while a lone numeric 500 becomes the text
    // "500". Details given as an object are kept as compact JSON. A body that is no JSON object
    // leaves the code empty and puts the status in the text.
    const Case cases[] = {
        {409, R"({"code":"23505","message":"duplicate key","details":"Key (id)=(c1) already exists.","hint":null})", "23505",
         "Key (id)=(c1) already exists.", "duplicate key (code 23505)"},
        {400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})", "invalid_grant", "",
         "Invalid login credentials (code invalid_grant)"},
        {422, R"({"code":422,"error_code":"weak_password","msg":"Password too short"})", "weak_password", "",
         "Password too short (code weak_password)"},
        {500, R"({"code":500,"msg":"boom","details":{"step":2}})", "500", R"({"step":2})", "boom (code 500)"},
        {502, "<html>Bad Gateway</html>", "", "", "unexpected answer from the backend: <html>Bad Gateway</html> (HTTP 502)"},
        {400, "[1,2]", "", "", "unexpected answer from the backend: [1,2] (HTTP 400)"},
        {503, "", "", "", "empty answer from the backend (HTTP 503)"},
    };
    for (const Case& c : cases) {
        const BackendError e = BackendError::fromResponse(c.status, c.body);
        EXPECT_EQ(e.httpStatus, c.status) << c.body;
        EXPECT_EQ(e.code, QString::fromUtf8(c.code)) << c.body;
        EXPECT_EQ(e.details, QString::fromUtf8(c.details)) << c.body;
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.body;
        EXPECT_FALSE(e.isNetwork) << c.body;
    }
    EXPECT_EQ(BackendError::fromResponse(400, R"({"message":"m","hint":"try x"})").hint, "try x");
}

TEST(BackendErrorTest, NoAnswerIsANetworkError)
{
    const BackendError refused = BackendError::network(QStringLiteral("Connection refused"));
    const BackendError slow = BackendError::timeout(std::chrono::milliseconds(2000));
    EXPECT_TRUE(refused.isNetwork);
    EXPECT_TRUE(slow.isNetwork);
    EXPECT_TRUE(refused.text().contains("network"));
    EXPECT_TRUE(slow.text().contains("timeout"));
    // Status 0 means that no HTTP answer came.
    EXPECT_EQ(slow.httpStatus, 0);
}

} // namespace
} // namespace tv
