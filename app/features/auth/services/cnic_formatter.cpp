/*
 * Leaves the work to groupDigits(), with dashes after 5 and 12 digits: 1234512345671 becomes
 * 12345-1234567-1.
 */
#include "cnic_formatter.h"

#include "digit_groups.h"

namespace tv {

QString CnicFormatter::formatEditUpdate(const QString& oldText, const QString& newText)
{
    return groupDigits(oldText, newText, kDigits, {5, 12});
}

} // namespace tv
