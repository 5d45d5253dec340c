#pragma once
// The rows of the phone-style navigation drawer, grouped under their headings.
#include "core/widgets/icons.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

enum class DrawerAction { navigate, changeBusiness, backup, shareApp, rateApp };

struct DrawerEntry {
    QString heading{}; // starts a group (with a divider before every group but the first)
    QString label{};
    DrawerAction action = DrawerAction::navigate;
    QString route{}; // navigate only
    IconKind icon = IconKind::home;
    bool dividerBefore = false;
};

const QList<DrawerEntry>& drawerEntries();

} // namespace tv
