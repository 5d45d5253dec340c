#pragma once
// The small rounded chip that names the party on the other side of an entry, in the colour of
// its kind. Inert unless it is given an action.
#include "core/ledger/linked_party_info.h"

#include <QtWidgets/QWidget>

class QPainter;

#include <functional>

namespace tv {

class LinkedPartyBadge : public QWidget {
    Q_OBJECT
public:
    LinkedPartyBadge(LinkedPartyInfo party, bool dark, double fontSize = 11, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const LinkedPartyInfo& party() const { return m_party; }
    double iconSize() const { return m_fontSize + 2; }
    QSize sizeHint() const override;

    // The chip drawn into box, for views that paint their rows instead of holding widgets.
    static void paint(QPainter& p, const QRectF& box, const LinkedPartyInfo& party, bool dark, const QFont& nameFont, bool rtl);
    // The chip's size for a name in that font.
    static QSizeF sizeFor(const LinkedPartyInfo& party, const QFont& nameFont, double fontSize);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont nameFont() const;

    LinkedPartyInfo m_party;
    bool m_dark;
    double m_fontSize;
    std::function<void()> m_onTap;
};

} // namespace tv
