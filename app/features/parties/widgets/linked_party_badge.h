#pragma once
// The small rounded chip that names the party on the other side of an entry, in the colour of
// its kind. Inert unless it is given an action.
#include "core/ledger/linked_party_info.h"

#include <QtWidgets/QWidget>

#include <functional>

namespace tv {

class LinkedPartyBadge : public QWidget {
    Q_OBJECT
public:
    LinkedPartyBadge(LinkedPartyInfo party, bool dark, double fontSize = 11, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const LinkedPartyInfo& party() const { return m_party; }
    double iconSize() const { return m_fontSize + 2; }
    QSize sizeHint() const override;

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
