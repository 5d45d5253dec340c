#pragma once
// One card of the activation wizard: its number in a coloured circle, an icon and the title over
// the card's own controls.
#include "core/widgets/icons.h"

#include <QtWidgets/QFrame>

class QLabel;
class QVBoxLayout;

namespace tv {

class FbrStepCard : public QFrame {
    Q_OBJECT
public:
    FbrStepCard(int number, IconKind icon, const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }
    // A wrapping line of text added to the body.
    QLabel* addText(const QString& text);

private:
    void restyle();

    QLabel* m_number;
    QLabel* m_icon;
    QLabel* m_title;
    QVBoxLayout* m_body;
    IconKind m_iconKind;
};

} // namespace tv
