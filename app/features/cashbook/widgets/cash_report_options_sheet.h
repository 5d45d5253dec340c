#pragma once
// The History's report options: the entire book, the History's own range, or a range picked
// apart. Every tile closes the sheet first; the screen then makes the report.
#include "core/widgets/bottom_sheet.h"

#include <QtCore/QList>

class QPushButton;

namespace tv {

class CashReportOptionsSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class Choice { none, entire, duration, custom };

    // selectedLine: "Selected: " and the History's range.
    explicit CashReportOptionsSheet(const QString& selectedLine, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    // In the order of Choice, from entire.
    const QList<QPushButton*>& tiles() const { return m_tiles; }

private:
    Choice m_choice = Choice::none;
    QList<QPushButton*> m_tiles;
};

} // namespace tv
