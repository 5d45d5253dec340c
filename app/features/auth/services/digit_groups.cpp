#include "digit_groups.h"

#include <algorithm>

namespace tv {

QString groupDigits(const QString& oldText, const QString& newText, int maxDigits, std::initializer_list<int> dashesAfter)
{
    QString digits;
    for (const QChar c : newText) {
        // ASCII digits only: numbers are stored and looked up in them.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (digits.size() > maxDigits)
        return oldText;
    QString shown;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && std::find(dashesAfter.begin(), dashesAfter.end(), i) != dashesAfter.end())
            shown += QLatin1Char('-');
        shown += digits[i];
    }
    return shown;
}

} // namespace tv
