#include "expense_entry_helper.h"

#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

const QRegularExpression& typeTag()
{
    static const QRegularExpression re(QStringLiteral("\\[Type:(cash_in|cash_out)\\]"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& legacyTypeTag()
{
    static const QRegularExpression re(QStringLiteral("\\[(Cash In|Cash Out)\\]"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

bool ExpenseEntryHelper::isCashIn(const ExpenseEntryModel& entry)
{
    const QString text = entry.description.value_or(QString());
    const auto has = [&text](QLatin1String tag) { return text.contains(tag, Qt::CaseInsensitive); };
    if (has(QLatin1String("[Type:cash_in]")) || has(QLatin1String("[Cash In]")))
        return true;
    if (has(QLatin1String("[Type:cash_out]")) || has(QLatin1String("[Cash Out]")))
        return false;
    static const QStringList inCategories{QStringLiteral("sales"), QStringLiteral("payment received"), QStringLiteral("loan"),
                                          QStringLiteral("investment"), QStringLiteral("cash in")};
    return inCategories.contains(entry.category.value_or(QString()).trimmed().toLower());
}

QString ExpenseEntryHelper::stripTypeTag(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString out = text;
    out.remove(typeTag());
    out.remove(legacyTypeTag());
    return out.trimmed();
}

QString ExpenseEntryHelper::buildNotesWithType(const QString& notes, bool isCashIn)
{
    const QString stripped = stripTypeTag(notes).trimmed();
    const QString& tag = isCashIn ? kCashInTag : kCashOutTag;
    return stripped.isEmpty() ? tag : stripped + u' ' + tag;
}

} // namespace tv
