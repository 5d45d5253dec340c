#pragma once
// The payment screen's tab row: "Cash", "Bank / Digital", "Credit" and "Partial", each an icon
// over its label; the selected one is underlined and bold. A tap selects it in the draft.
#include "core/widgets/icons.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QToolButton;

namespace tv {

class PaymentDraft;

class PaymentFrameTabs : public QWidget {
    Q_OBJECT
public:
    PaymentFrameTabs(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    void refresh();
    void restyle();
    void paintIcons();

    PaymentDraft* m_draft;
    struct TabButton {
        QToolButton* button;
        IconKind icon;
    };
    QList<TabButton> m_tabs;
};

} // namespace tv
