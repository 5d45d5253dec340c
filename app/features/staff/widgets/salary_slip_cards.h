#pragma once
// The pieces of the salary slip generator, on its fixed dark palette: a count over its label, an
// amount field with its title and help, and one line of the net payable calculation.
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tv {

enum class IconKind;

namespace salary_slip_palette {
inline const QColor kPage{0x0F, 0x17, 0x2A};
inline const QColor kCard{0x1E, 0x29, 0x3B};
inline const QColor kBorder{0x33, 0x41, 0x55};
inline const QColor kMuted{0x94, 0xA3, 0xB8};
inline const QColor kGreen{0x10, 0xB9, 0x81};
inline const QColor kRed{0xEF, 0x44, 0x44};
inline const QColor kAmber{0xF5, 0x9E, 0x0B};
inline const QColor kIndigo{0x63, 0x66, 0xF1};
inline const QColor kBlue{0x3B, 0x82, 0xF6};
inline const QColor kGrey{0x64, 0x74, 0x8B};
} // namespace salary_slip_palette

// A card of the dark palette, rounded, named for its style sheet.
QFrame* slipCard(const char* objectName, QWidget* parent);

// A round arrow of the month bar; it points the other way in a right-to-left layout.
QToolButton* slipArrowButton(IconKind icon, const QString& tip, const char* objectName, QWidget* parent);

// A count over its label, in the colour of its status.
QFrame* slipStatCard(const QString& label, int value, const QColor& colour, const char* objectName, QWidget* parent);

// A tinted round icon, the title over the help, and the amount field at the end; *field takes
// the field (named objectName + "Field").
QFrame* slipInputCard(IconKind icon, const QColor& colour, const QString& title, const QString& help, const char* objectName,
                      QLineEdit** field, QWidget* parent);

// A line of the calculation: the label at the start, the amount at the end.
class SlipSummaryRow : public QWidget {
    Q_OBJECT
public:
    SlipSummaryRow(const QString& label, const char* objectName, QWidget* parent = nullptr);
    void setAmount(const QString& text, const QColor& colour, bool bold, int px = 14);
    QLabel* amountLabel() const { return m_amount; }

private:
    QLabel* m_label;
    QLabel* m_amount;
};

} // namespace tv
