#pragma once
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv {

// Tells a sheet that shows a pairing PIN when a device has paired since the PIN was shown: a
// PIN pairs one device only, so the one on screen may be spent and a new one is due. A device
// has paired when the list holds a row whose id was not there when the watch was armed.
class PairedSinceWatch {
public:
    void arm(const QList<QVariantMap>& sessions);
    void disarm();
    bool armed() const { return m_armed; }
    // True once for each change that brings a new row; the watch then knows the new list.
    bool pairedSince(const QList<QVariantMap>& sessions);

private:
    static QSet<QString> idsOf(const QList<QVariantMap>& sessions);

    bool m_armed = false;
    QSet<QString> m_known;
};

} // namespace tv
