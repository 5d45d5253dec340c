#pragma once
// The small rounded chip that names the party on the other side of an entry, in the colour of
// its kind. Inert unless it is given an action.
#include "core/ledger/linked_party_info.h"

#include <QtWidgets/QWidget>

#include <functional>

class QPainter;

namespace tv {

class LinkedPartyBadge : public QWidget {
    Q_OBJECT
public:
    LinkedPartyBadge(LinkedPartyInfo party, bool dark, double fontSize = 11, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const LinkedPartyInfo& party() const { return m_party; }
    double iconSize() const { return m_fontSize + 2; }
    QSize sizeHint() const override;

    // The same chip painted into a box, for lists that draw their rows instead of holding widgets.
    static QFont nameFontFor(const QFont& base, double fontSize);
    static QSizeF measure(const LinkedPartyInfo& party, const QFont& base, double fontSize = 11);
    static void paintChip(QPainter& p, const QRectF& box, const LinkedPartyInfo& party, bool dark, const QFont& base,
                          double fontSize = 11, bool rtl = false);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:

    LinkedPartyInfo m_party;
    bool m_dark;
    double m_fontSize;
    std::function<void()> m_onTap;
};

} // namespace tv
