/*
 * Converts the grouping style to and from its stored text and writes amounts in that style.
 * Formatting splits the absolute amount into units and hundredths, groups the units, and puts the
 * sign back last.
 */
#include "comma_placement.h"

namespace tv {

QString toStoredText(CommaPlacement placement)
{
    switch (placement) {
    case CommaPlacement::none:
        return QStringLiteral("none");
    case CommaPlacement::indian:
        return QStringLiteral("indian");
    case CommaPlacement::international:
        break;
    }
    return QStringLiteral("international");
}

CommaPlacement commaPlacementFromText(const QString& text)
{
    if (text == u"none")
        return CommaPlacement::none;
    if (text == u"indian")
        return CommaPlacement::indian;
    return CommaPlacement::international;
}

QString formatWithComma(Money amount, CommaPlacement placement)
{
    const qint64 paisas = amount.abs().paisas();
    const QString digits = QString::number(paisas / 100);
    QString grouped;
    if (placement == CommaPlacement::none || digits.size() <= 3) {
        grouped = digits;
    } else {
        // The last three digits form the final group; before them, groups of three, or of two
        // in the Indian way.
        const qsizetype step = placement == CommaPlacement::indian ? 2 : 3;
        const QString head = digits.left(digits.size() - 3);
        QStringList groups;
        qsizetype end = head.size();
        // Cuts groups from the right end of the head. For 1234567 the head is 1234: steps of two
        // give 12 and 34, so 12,34,567; steps of three give 1 and 234, so 1,234,567.
        while (end > 0) {
            const qsizetype start = qMax<qsizetype>(0, end - step);
            groups.prepend(head.mid(start, end - start));
            end = start;
        }
        grouped = groups.join(u',') + u',' + digits.right(3);
    }
    const QString sign = amount.isNegative() ? QStringLiteral("-") : QString();
    if (paisas % 100 == 0)
        return sign + grouped;
    // Padded so that 5 hundredths read .05.
    return sign + grouped + u'.' + QString::number(paisas % 100).rightJustified(2, u'0');
}

} // namespace tv
