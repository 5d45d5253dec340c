#pragma once
// The root view: the router's pages under the chosen theme, language and layout direction.
#include "l10n/app_locale.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class RouterView;

class TalvoroApp : public QWidget {
    Q_OBJECT
public:
    explicit TalvoroApp(QWidget* parent = nullptr);
    RouterView& routerView() const { return *m_view; }

private slots:
    void applyTheme();
    void applyLocale();

private:
    RouterView* m_view;
    std::optional<AppLocale> m_appliedLocale;
};

} // namespace tv
