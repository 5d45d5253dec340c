/*
 * Takes one provider through a sign-in, a repeat, an edit and a sign-out, checking after each step
 * both the state it holds and whether it announced a change.
 */
#include "core/providers/signed_in_user_notifier.h"
#include "support/test_app.h"

namespace tv {
namespace {

using SignedInUserNotifierTest = test::AppTest;

TEST_F(SignedInUserNotifierTest, AnnouncesOnlyARealChange)
{
    const SignedInUser ali{.id = "u1", .fullName = "Ali Raza", .mobileNumber = "03001234567", .email = "ali@shop.pk"};
    const SignedInUser renamed{.id = "u1", .fullName = "Ali Raza Khan", .mobileNumber = "03001234567", .email = "ali@shop.pk"};
    struct Step {
        const char* name;
        std::optional<SignedInUser> published;
        bool announced;
    };
    // Order matters: each row is judged against the state left by the row before, so the second
    // ali is a repeat and the last nullopt is a real change.
    const Step steps[] = {
        {"nobody while nobody is signed in", std::nullopt, false},
        {"a user signs in", ali, true},
        {"the same user again", ali, false},
        {"a detail changes", renamed, true},
        {"the user signs out", std::nullopt, true},
    };
    auto& user = signedInUserProvider();
    int announced = 0;
    QObject::connect(&user, &Notifier::changed, [&] { ++announced; });
    for (const Step& step : steps) {
        // The counter runs across all steps, so only its growth within this step counts.
        const int before = announced;
        user.publish(step.published);
        EXPECT_EQ(announced > before, step.announced) << step.name;
        EXPECT_EQ(user.state(), step.published) << step.name;
    }
}

} // namespace
} // namespace tv
