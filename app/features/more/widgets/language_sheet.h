#pragma once
// The settings' choice of the interface language.
#include "core/widgets/bottom_sheet.h"
#include "l10n/app_locale.h"

class QAbstractButton;

namespace tv {

class LanguageSheet : public BottomSheet {
    Q_OBJECT
public:
    // currentLabel: the option shown with a check mark.
    LanguageSheet(const QString& currentLabel, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& options() const { return m_options; }

signals:
    void languageChosen(const LanguageChoice& choice);

private:
    QList<QAbstractButton*> m_options;
};

} // namespace tv
