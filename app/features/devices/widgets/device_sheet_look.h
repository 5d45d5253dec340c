#pragma once
// The colours of the device sheets that carry a meaning, and their card background.
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

class QFrame;
class QLabel;
class QWidget;

class QIcon;
class QToolButton;

namespace tv {

struct DeviceSheetLook {
    static QColor green() { return QColor(0x10, 0xB9, 0x81); }
    static QColor red() { return QColor(0xEF, 0x44, 0x44); }
    // The panel's and its inner cards' background: dark slate or pale slate.
    static QColor card(bool dark) { return dark ? QColor(0x1E, 0x29, 0x3B) : QColor(0xF1, 0xF5, 0xF9); }
    static QColor innerCard(bool dark) { return dark ? QColor(0x27, 0x35, 0x4A) : QColor(Qt::white); }
    static QColor muted(bool dark) { return dark ? QColor(0x94, 0xA3, 0xB8) : QColor(0x64, 0x74, 0x8B); }
    static QColor text(bool dark) { return dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x0F, 0x17, 0x2A); }
};

// A button shows "&" only doubled; a single one would mark a shortcut key.
inline QString buttonText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

// A wrapping text of the sheets, at the start of the reading side unless aligned otherwise;
// weight 400 to 800.
QLabel* sheetLabel(const QString& text, QWidget* parent, int pixelSize = 13, int weight = 400,
                   std::optional<QColor> colour = std::nullopt, Qt::Alignment alignment = {});

// A rounded card of the device sheets, filled with the inner-card colour of the current look.
QFrame* deviceCard(QWidget* parent);
// A flat 22-pixel icon button with its tip, as the sheet's header and device rows show them.
QToolButton* sheetIconButton(const QIcon& icon, const QString& tip, QWidget* parent);

} // namespace tv
