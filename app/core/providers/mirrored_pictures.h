#pragma once
// The pictures a store's rows lack, taken from the business's media map (a picture stored while
// its row's address was not yet written, or on another counter): refreshed before the backend's
// rows are merged, applied to each row as it is read.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv {

class AppContext;
enum class MediaKind;

class MirroredPictures {
public:
    MirroredPictures(MediaKind kind, QString column) : m_kind(kind), m_column(std::move(column)) {}

    // The row with the mirrored picture when it has none of its own.
    QVariantMap applied(QVariantMap row) const;
    // The business's media map as it is now; taken in by the store once it is still there.
    static QCoro::Task<QHash<QString, QString>> fetch(AppContext& context, QString business);
    void take(QHash<QString, QString> map) { m_map = std::move(map); }

private:
    MediaKind m_kind;
    QString m_column;
    QHash<QString, QString> m_map;
};

} // namespace tv
