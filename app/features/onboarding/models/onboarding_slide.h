#pragma once
// The five slides of the introduction, one per main feature area, with their fixed colours.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

namespace tv {

// The onboarding's own typeface; the screen's colours and texts never follow theme or language.
inline const QString kOnboardingFontFamily = QStringLiteral("Plus Jakarta Sans");

struct OnboardingSlideSpec {
    QString tagLine;
    QString title; // two lines joined by '\n'
    QString body;
    QStringList bullets; // always three
    QColor gradientStart; // also the text colour of the Next button
    QColor gradientEnd;
    QColor lightAccent; // tag line, check marks, outline of the showcase card
};

class OnboardingSlides {
public:
    static constexpr int kCount = 5;
    static const QList<OnboardingSlideSpec>& all();
    static const OnboardingSlideSpec& at(int index);
};

} // namespace tv
