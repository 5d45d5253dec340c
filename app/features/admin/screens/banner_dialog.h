#pragma once
// The console's dialog that adds a dashboard banner or edits one: its four texts and one of the
// fifteen background colours of the banner palette.
#include "console_view.h"
#include "features/admin/models/admin_dashboard_banner.h"

#include <QtWidgets/QDialog>

#include <optional>
#include <span>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::admin {

struct BannerColour {
    const char* label;
    quint32 argb;
};
// The colours a banner may have, in the order offered; the first is the default.
std::span<const BannerColour> bannerPalette();

class BannerDialog : public QDialog {
    Q_OBJECT
public:
    // Without a banner the dialog adds one.
    BannerDialog(const ConsolePalette& palette, std::optional<AdminDashboardBanner> editing, QWidget* parent);

    // The banner the fields describe, or none while the title or the button text is empty. A new
    // banner takes its id from the time given, in milliseconds since the epoch.
    std::optional<AdminDashboardBanner> record(qint64 nowMs) const;
    bool isEditing() const { return m_editing.has_value(); }

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* subtitleField() const { return m_subtitle; }
    QLineEdit* buttonTextField() const { return m_buttonText; }
    QLineEdit* buttonLinkField() const { return m_buttonLink; }
    QComboBox* colourChoice() const { return m_colour; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void bannerConfirmed(const AdminDashboardBanner& banner);

private:
    void confirm();

    std::optional<AdminDashboardBanner> m_editing;
    QLineEdit* m_title;
    QLineEdit* m_subtitle;
    QLineEdit* m_buttonText;
    QLineEdit* m_buttonLink;
    QComboBox* m_colour;
    QPushButton* m_confirm;
};

} // namespace tv::admin
