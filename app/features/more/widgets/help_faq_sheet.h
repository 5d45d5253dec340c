#pragma once
// The frequently asked questions of the Help page in a sheet from the bottom edge: it opens at
// 60 % of the window's height and its handle drags it up to 90 %. Each question opens its answer
// below it.
#include "core/widgets/bottom_sheet.h"

#include <QtCore/QString>
#include <QtWidgets/QAbstractButton>

#include <optional>

#include <span>

class QLabel;

namespace tv {

struct HelpFaq {
    const char* question;
    const char* answer;
};

// The questions in the order they are shown.
std::span<const HelpFaq> helpFaqs();

class AboutIconMark;

// A question of the sheet: a tap opens or folds its answer.
class HelpFaqQuestion : public QAbstractButton {
    Q_OBJECT
public:
    explicit HelpFaqQuestion(const QString& question, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AboutIconMark* m_mark;
};

class HelpFaqSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr double kOpenHeight = 0.6;
    static constexpr double kTallestHeight = 0.9;

    explicit HelpFaqSheet(QWidget* parent = nullptr);
    static HelpFaqSheet* open(QWidget* host);

    // The share of the window's height the sheet takes, between the two above.
    double heightShare() const { return m_share; }
    void setHeightShare(double share);
    QList<QAbstractButton*> questions() const { return m_questions; }
    QList<QLabel*> answers() const { return m_answers; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_share = kOpenHeight;
    // Where the drag on the handle began, in the overlay, and the share it began at.
    std::optional<int> m_dragFrom;
    double m_dragShare = kOpenHeight;
    QList<QAbstractButton*> m_questions;
    QList<QLabel*> m_answers;
};

} // namespace tv
