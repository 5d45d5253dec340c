#pragma once
// Paints one row of a customer or supplier list: the round initial, the name with the phone (and
// the CNIC when there is one) under it, and the balance with what it means, in green, red or
// grey; a thin divider under it. A picture shows in place of the initial once it is in memory. Mirrors itself for right-to-left languages.
#include "core/services/entity_media_service.h"
#include "core/utils/money.h"

#include <QtCore/QHash>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class PartyBookDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // fallbackInitial: the letter shown for a party without a name ("C", "S"); kind: whose
    // pictures the rows show.
    PartyBookDelegate(QString fallbackInitial, MediaKind kind, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor standingColour(Money owed);

private:
    // The round picture of a party when its bytes are already in memory; null otherwise. Rows
    // never fetch: the avatars elsewhere fill the media cache, and the list only reads it.
    QPixmap faceOf(const QString& id, const std::optional<QString>& photoUrl, int side) const;

    QString m_fallback;
    MediaKind m_kind;
    mutable QHash<QString, QPixmap> m_faces;
};

} // namespace tv
