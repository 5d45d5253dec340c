/*
 * Keeps a row of labels matched to a PIN, reusing existing boxes and adding or deleting at the
 * end. A positive box count is fixed, while zero lets each setPin call decide the number anew.
 */
#include "features/devices/widgets/pin_boxes.h"

#include "core/widgets/kit_theme.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

PinBoxes::PinBoxes(int boxes, QWidget* parent) : QWidget(parent), m_boxes(boxes)
{
    setObjectName("pinBoxes");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // A PIN reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    // Must follow the creation of the row, which setPin fetches from layout(). Four boxes start as
    // four dots; with zero there are none yet.
    setPin({});
}

void PinBoxes::setPin(const QString& pin)
{
    const int count = m_boxes > 0 ? m_boxes : int(pin.size());
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Deleting a label also takes it out of the layout, so the list and the row stay in step.
    while (m_labels.size() > count)
        delete m_labels.takeLast();
    const QColor primary = KitTheme::colors().primary;
    while (m_labels.size() < count) {
        auto* box = new QLabel(this);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(52, 60);
        box->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 2px solid %2; border-radius: 12px;"
                                          " font-size: 26px; font-weight: 800; color: %3; }")
                               .arg(KitTheme::rgba(primary, 0.08), KitTheme::rgba(primary, 0.6), primary.name()));
        row->addWidget(box);
        m_labels.append(box);
    }
    for (int i = 0; i < count; ++i)
        m_labels[i]->setText(i < pin.size() ? QString(pin[i]) : QStringLiteral("•"));
}

QStringList PinBoxes::shown() const
{
    QStringList out;
    for (const QLabel* label : m_labels)
        out.append(label->text());
    return out;
}

} // namespace tv

#include "moc_pin_boxes.cpp"
