#pragma once
// One row of a local read: its values in column order, and the column names shared by every row
// of the read. A long list costs one allocation a row for its values instead of a map node per
// cell; toMap() gives the map form where a record is built from the row.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <memory>

namespace tv {

class LocalRow {
public:
    struct Layout {
        QStringList columns;
        QHash<QString, int> index;
    };

    LocalRow(std::shared_ptr<const Layout> layout, QVariantList values) : m_layout(std::move(layout)), m_values(std::move(values)) {}

    // The column's value; an invalid QVariant when the read has no such column.
    QVariant value(const QString& column) const;
    bool contains(const QString& column) const { return m_layout->index.contains(column); }
    const QStringList& columns() const { return m_layout->columns; }
    const QVariantList& values() const { return m_values; }
    QVariantMap toMap() const;

private:
    std::shared_ptr<const Layout> m_layout;
    QVariantList m_values;
};

} // namespace tv
