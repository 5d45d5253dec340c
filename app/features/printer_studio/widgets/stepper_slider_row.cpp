#include "stepper_slider_row.h"

#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace tv {

QString studioNumber(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The tiny nudge keeps 22.5 from printing as 22 when the division landed on 22.4999999.
    const double rounded = std::round(value * scale + std::copysign(1e-7, value)) / scale;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

StepperSliderRow::StepperSliderRow(const char* objectName, const QString& label, Range range, QWidget* parent)
    : QWidget(parent),
      m_range(range),
      m_label(textLabel(translate(label), "bodyMedium", this)),
      m_chip(new QLabel(this)),
      m_minus(new KitButton(QStringLiteral("−"), ButtonKind::outlined, this)),
      m_plus(new KitButton(QStringLiteral("+"), ButtonKind::outlined, this)),
      m_slider(new QSlider(Qt::Horizontal, this))
{
    const QString name = QLatin1String(objectName);
    setObjectName(name + QStringLiteral("Row"));
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    m_chip->setObjectName(name + QStringLiteral("Chip"));
    m_minus->setObjectName(name + QStringLiteral("Minus"));
    m_plus->setObjectName(name + QStringLiteral("Plus"));
    m_slider->setObjectName(name);
    m_minus->setAccessibleName(QStringLiteral("Decrease ") + label);
    m_plus->setAccessibleName(QStringLiteral("Increase ") + label);
    // Round outlined buttons beside the chip, as small as the chip itself.
    for (KitButton* b : {m_minus, m_plus}) {
        b->setFixedSize(kButtonSide, kButtonSide);
        b->setFocusPolicy(Qt::TabFocus);
    }
    m_chip->setAlignment(Qt::AlignCenter);
    // Short values line their buttons up with the rows around them.
    m_chip->setMinimumWidth(64);
    m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_chip->setTextFormat(Qt::PlainText);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(m_label, 1);
    line->addWidget(m_minus, 0, Qt::AlignVCenter);
    line->addWidget(m_chip, 0, Qt::AlignVCenter);
    line->addWidget(m_plus, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(m_slider);

    const auto restyle = [this] {
        const QColor accent = KitTheme::colors().primary;
        m_chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 3px 8px; font-weight: bold; }")
                                  .arg(accent.name(), KitTheme::rgba(accent, 0.12)));
        const QString round = QStringLiteral("QPushButton { padding: 0; border-radius: %1px; border: 1.5px solid %2; color: %2; font-size: 17px; font-weight: bold; }"
                                             "QPushButton:disabled { border-color: %3; color: %3; }")
                                  .arg(kButtonSide / 2)
                                  .arg(accent.name(), KitTheme::colors().fieldBorder.name());
        m_minus->setStyleSheet(round);
        m_plus->setStyleSheet(round);
    };
    restyle();
    KitTheme::follow(this, restyle);

    placeSlider();
    connect(m_minus, &QPushButton::clicked, this, [this] { step(-m_range.step); });
    connect(m_plus, &QPushButton::clicked, this, [this] { step(m_range.step); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int division) { emit changed(valueAtDivision(division)); });
}

double StepperSliderRow::valueAtDivision(int division) const
{
    if (m_range.divisions <= 0)
        return m_range.minimum;
    const double value = m_range.minimum + (m_range.maximum - m_range.minimum) * division / m_range.divisions;
    // On a clean grid, so a division of 0.025 is stored as 1.025 and not as 1.0250000000000001.
    const double clean = std::round(value * 1e6) / 1e6;
    return std::clamp(clean, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
}

void StepperSliderRow::setValue(double value, const QString& chipText)
{
    m_shown = std::clamp(value, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
    m_chip->setText(chipText);
    placeSlider();
}

void StepperSliderRow::setLabel(const QString& label)
{
    m_label->setText(label);
}

void StepperSliderRow::setRange(Range range)
{
    m_range = range;
    m_shown = std::clamp(m_shown, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
    placeSlider();
}

void StepperSliderRow::placeSlider()
{
    const QSignalBlocker quiet(m_slider);
    const int divisions = std::max(1, m_range.divisions);
    m_slider->setRange(0, divisions);
    const double span = m_range.maximum - m_range.minimum;
    const int at = span > 0 ? int(std::lround((m_shown - m_range.minimum) / span * divisions)) : 0;
    // While the user drags, the slider stays under the finger: the value it reports is the value.
    if (!m_slider->isSliderDown())
        m_slider->setValue(at);
}

void StepperSliderRow::step(double by)
{
    const double next = std::clamp(m_shown + by, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
    // Rounded to the step's grid, so 0.1 + 0.2 never becomes 0.30000000000000004 in the profile.
    emit changed(std::round(next * 1000.0) / 1000.0);
}

} // namespace tv

#include "moc_stepper_slider_row.cpp"
