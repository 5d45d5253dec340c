// The number a bill share and a reminder hand to WhatsApp: one rule for a phone as shops type it.
#include "core/utils/whatsapp_links.h"
#include "features/bill_book/services/bill_whatsapp_text.h"
#include "features/parties/services/reminder_links.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(WhatsAppLinksTest, EveryShareDialsAPhoneAsShopsTypeIt)
{
    struct Row {
        const char* typed;
        const char* digits;
    };
    const Row rows[] = {
        {"0300-1234567", "923001234567"},
        {"03001234567", "923001234567"},
        {"(0300) 1234567", "923001234567"},
        {"+92 300 1234567", "923001234567"},
        {"+92-300-1234567", "923001234567"},
        {"3001234567", "923001234567"},
        {"923001234567", "923001234567"},
        {"0092 300 1234567", "923001234567"},
        {"042-35761234", "924235761234"}, // a landline: its area code after the country code
        {"12345", "12345"},               // too short to read as a Pakistani number: as typed
        {"0300", "92300"},
        {"+44 20 7946 0958", "442079460958"},
        {"", ""},
        {"   ", ""},
        {"no phone", ""},
    };
    for (const Row& row : rows) {
        const QString typed = QString::fromUtf8(row.typed);
        const QString digits = QString::fromUtf8(row.digits);
        EXPECT_EQ(WhatsAppLinks::phoneDigits(typed), digits) << row.typed;
        EXPECT_EQ(billWhatsAppDigits(typed), digits) << "bill share: " << row.typed;
        EXPECT_EQ(ReminderLinks::whatsAppDigits(typed), digits) << "reminder: " << row.typed;
    }
}

} // namespace
} // namespace tv
