#pragma once
#include "bottom_sheet.h"
#include "icons.h"

class QPushButton;

namespace tv {

// The small sheet that asks how a report should leave the app: printed or saved as a PDF.
class ReportActionSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class Choice { none, print, download };

    explicit ReportActionSheet(const QString& title, QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }
    QPushButton* printChoice() const { return m_print; }
    QPushButton* downloadChoice() const { return m_download; }

private:
    QPushButton* addChoice(IconKind icon, const QString& title, const QString& subtitle, Choice choice);

    Choice m_choice = Choice::none;
    QPushButton* m_print;
    QPushButton* m_download;
};

} // namespace tv
