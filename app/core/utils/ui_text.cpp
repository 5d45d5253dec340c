/*
 * Sends texts through one replaceable lookup, a function-local static built on first use, and
 * returns them unchanged while it is empty.
 */
#include "ui_text.h"

namespace tv {

namespace {
TextLookup& lookup()
{
    static TextLookup installed;
    return installed;
}
} // namespace

void setTextLookup(TextLookup l)
{
    lookup() = std::move(l);
}

QString uiText(const QString& english)
{
    return lookup() ? lookup()(english) : english;
}

} // namespace tv
