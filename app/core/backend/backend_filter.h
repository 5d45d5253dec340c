#pragma once
// One condition of a table query: a column compared with a value, or an or/and group of
// conditions, either of them negated. Written as the query parameter the server reads.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <utility>

namespace tv {

class BackendFilter {
public:
    static BackendFilter eq(const QString& column, const QVariant& value);
    static BackendFilter neq(const QString& column, const QVariant& value);
    static BackendFilter gt(const QString& column, const QVariant& value);
    static BackendFilter gte(const QString& column, const QVariant& value);
    static BackendFilter lt(const QString& column, const QVariant& value);
    static BackendFilter lte(const QString& column, const QVariant& value);
    // Patterns take * (or %) as the wildcard.
    static BackendFilter like(const QString& column, const QString& pattern);
    static BackendFilter ilike(const QString& column, const QString& pattern);
    // value: null, true or false.
    static BackendFilter is(const QString& column, const QVariant& value);
    static BackendFilter in(const QString& column, const QVariantList& values);
    static BackendFilter anyOf(QList<BackendFilter> filters);
    static BackendFilter allOf(QList<BackendFilter> filters);

    BackendFilter negated() const;

    // At the top of a query: {"business_id", "eq.b1"}, {"or", "(a.eq.1,b.eq.2)"}.
    std::pair<QString, QString> parameter() const;
    // Inside a group: "a.eq.1", "and(b.gt.2,b.lt.5)", "a.not.is.null".
    QString nested() const;
    // Why the filter cannot be sent (bad column name, bad is. value, empty group); empty if it can.
    QString problem() const;

private:
    enum class Kind { Compare, Any, All };
    BackendFilter() = default;
    static BackendFilter compare(const QString& column, const QString& op, const QString& operand);
    static BackendFilter group(Kind kind, QList<BackendFilter> filters);
    QString operand(bool nestedForm) const;
    QString groupText() const;

    Kind m_kind = Kind::Compare;
    QString m_column;
    QString m_op;
    QString m_operand;
    QStringList m_items; // the values of in.(...)
    QList<BackendFilter> m_children;
    bool m_negated = false;
    QString m_problem;
};

} // namespace tv
