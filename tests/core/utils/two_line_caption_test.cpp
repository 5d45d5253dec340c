/*
 * Pins how twoLineCaption splits a caption: a bracketed gloss goes to the second line, a long
 * caption without one breaks at a blank, and a short one stays whole.
 */
#include "core/utils/two_line_caption.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(TwoLineCaption, AGlossGoesUnderItsWordAndShortCaptionsStayWhole)
{
    struct Row {
        const char* caption;
        const char* shown;
    };
    // "Maal Pohanchane Wala" leaves 15 characters on its longer line at either blank; the later
    // break is expected. "Pharmacy/Health" has no blank to break at.
    const Row rows[] = {
        {"Reports (Khulasa)", "Reports\n(Khulasa)"},
        {"POS (COUNTER)", "POS\n(COUNTER)"},
        {"Calculator (Hisaab Machine)", "Calculator\n(Hisaab Machine)"},
        {"Maal Pohanchane Wala", "Maal Pohanchane\nWala"},
        {"Save karein aur har print par lagu karein", "Save karein aur har\nprint par lagu karein"},
        {"Reports", "Reports"},
        {"Mazeed", "Mazeed"},
        {"پی او ایس", "پی او ایس"},
        {"  Home   (Ghar) ", "Home\n(Ghar)"},
        {"Pharmacy/Health", "Pharmacy/Health"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(twoLineCaption(QString::fromUtf8(row.caption)).toStdString(), row.shown) << row.caption;
}

} // namespace
} // namespace tv
