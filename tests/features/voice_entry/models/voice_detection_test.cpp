#include "features/voice_entry/models/voice_detection.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(VoiceDetection, TheEntryGoesOnlyToACustomerWhoseNameHoldsTheHeardOne)
{
    const QList<VoiceCustomer> shop{{"c0", "Khalid"}, {"c1", "Ali Raza"}, {"c2", "sajid karyana store"}};
    struct Case {
        const char* what;
        QList<VoiceCustomer> customers;
        QString heard;
        std::optional<QString> chosen;
    } cases[] = {
        {"a name that holds it, in any case", shop, "Sajid", "c2"},
        {"the first of several that hold it", {{"c0", "Sajid"}, {"c1", "Sajid Bhai"}}, "sajid", "c0"},
        {"no name holds it: none, not the first of the list", {{"c0", "Khalid"}, {"c1", "Ali"}}, "Sajid", std::nullopt},
        {"an empty list", {}, "Sajid", std::nullopt},
        {"nothing heard: no name is guessed", shop, "  ", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<VoiceCustomer> got = chooseCustomer(c.customers, c.heard);
        EXPECT_EQ(got ? std::optional(got->id) : std::nullopt, c.chosen) << c.what;
    }
}

} // namespace
} // namespace tv
