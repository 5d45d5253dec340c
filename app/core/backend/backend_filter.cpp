/*
 * Writes query conditions in PostgREST's filter syntax, either as a parameter of its own or as
 * text inside a group. Building a filter does not report failure directly: the first thing wrong
 * is kept in m_problem, which negated() copies and a group takes over from its children. The code
 * that builds a request therefore has to ask problem() before it uses parameter() or nested().
 */
#include "backend_filter.h"

#include "query_encoding.h"

namespace tv {

using namespace query_encoding;

// The operand is stored raw. Whether it goes through listItem() depends on where the condition
// ends up, which only operand() is told.
BackendFilter BackendFilter::compare(const QString& column, const QString& op, const QString& operand)
{
    BackendFilter f;
    f.m_column = column;
    f.m_op = op;
    f.m_operand = operand;
    if (!isIdentifier(column))
        f.m_problem = QStringLiteral("invalid column name: ") + column;
    return f;
}

BackendFilter BackendFilter::eq(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("eq"), valueText(v)); }
BackendFilter BackendFilter::neq(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("neq"), valueText(v)); }
BackendFilter BackendFilter::gt(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("gt"), valueText(v)); }
BackendFilter BackendFilter::gte(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("gte"), valueText(v)); }
BackendFilter BackendFilter::lt(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("lt"), valueText(v)); }
BackendFilter BackendFilter::lte(const QString& c, const QVariant& v) { return compare(c, QStringLiteral("lte"), valueText(v)); }
BackendFilter BackendFilter::like(const QString& c, const QString& p) { return compare(c, QStringLiteral("like"), p); }
BackendFilter BackendFilter::ilike(const QString& c, const QString& p) { return compare(c, QStringLiteral("ilike"), p); }

// Case doesn't matter, since "TRUE" is lowered and sent as is.true. A bad column name is reported
// ahead of a bad value.
BackendFilter BackendFilter::is(const QString& column, const QVariant& value)
{
    const QString text = valueText(value).toLower();
    BackendFilter f = compare(column, QStringLiteral("is"), text);
    if (f.m_problem.isEmpty() && text != u"null" && text != u"true" && text != u"false")
        f.m_problem = QStringLiteral("is. takes null, true or false, not ") + text;
    return f;
}

// The values go to m_items rather than m_operand so that each one passes through listItem() by
// itself; an empty list is written as in.().
BackendFilter BackendFilter::in(const QString& column, const QVariantList& values)
{
    BackendFilter f = compare(column, QStringLiteral("in"), {});
    for (const QVariant& v : values)
        f.m_items << valueText(v);
    return f;
}

BackendFilter BackendFilter::group(Kind kind, QList<BackendFilter> filters)
{
    BackendFilter f;
    f.m_kind = kind;
    f.m_children = std::move(filters);
    if (f.m_children.isEmpty())
        f.m_problem = QStringLiteral("an empty or/and group");
    // The first faulty child speaks for the group. Nested groups have already taken over their own
    // children's problem, so looking one level down is enough.
    for (const BackendFilter& child : f.m_children)
        if (f.m_problem.isEmpty())
            f.m_problem = child.problem();
    return f;
}

BackendFilter BackendFilter::anyOf(QList<BackendFilter> filters) { return group(Kind::Any, std::move(filters)); }
BackendFilter BackendFilter::allOf(QList<BackendFilter> filters) { return group(Kind::All, std::move(filters)); }

// Flips the flag on a copy, so negating twice gives back the original condition.
BackendFilter BackendFilter::negated() const
{
    BackendFilter f = *this;
    f.m_negated = !m_negated;
    return f;
}

QString BackendFilter::problem() const
{
    return m_problem;
}

QString BackendFilter::operand(bool nestedForm) const
{
    // The negation stands between column and operator: a negated eq on 5 reads not.eq.5.
    const QString prefix = m_negated ? QStringLiteral("not.") : QString();
    if (m_op == u"in") {
        QStringList quoted;
        for (const QString& item : m_items)
            quoted << listItem(item);
        return prefix + QStringLiteral("in.(") + quoted.join(u',') + u')';
    }
    // A lone value is read up to the end of its parameter; inside a group it would end at a comma.
    return prefix + m_op + u'.' + (nestedForm ? listItem(m_operand) : m_operand);
}

QString BackendFilter::groupText() const
{
    QStringList parts;
    // nested() calls back into this method for child groups, so groups can be nested to any depth.
    for (const BackendFilter& child : m_children)
        parts << child.nested();
    return u'(' + parts.join(u',') + u')';
}

// A comparison carries its negation in the value, {"a", "not.eq.1"}, but a group carries it in the
// key, {"not.or", "(a.eq.1,b.eq.2)"}.
std::pair<QString, QString> BackendFilter::parameter() const
{
    if (m_kind == Kind::Compare)
        return {m_column, operand(false)};
    const QString key = QString::fromLatin1(m_kind == Kind::Any ? "or" : "and");
    return {m_negated ? QStringLiteral("not.") + key : key, groupText()};
}

// Here key and value run together: a negated group reads not.and(b.gt.2,b.lt.5), a negated
// comparison a.not.eq.1.
QString BackendFilter::nested() const
{
    if (m_kind == Kind::Compare)
        return m_column + u'.' + operand(true);
    const QString key = QString::fromLatin1(m_kind == Kind::Any ? "or" : "and");
    return (m_negated ? QStringLiteral("not.") : QString()) + key + groupText();
}

} // namespace tv
