/*
 * Holds the drawer's rows in order as one constant list, built on the first call and shared by
 * reference afterwards.
 */
#include "drawer_entries.h"

namespace tv {

const QList<DrawerEntry>& drawerEntries()
{
    using A = DrawerAction;
    // Values follow the field order of DrawerEntry. An empty heading keeps a row in the group
    // above it, and a row that does not navigate leaves its route empty. The last flag can also
    // stand without a heading, as on Settings.
    static const QList<DrawerEntry> entries{
        {"DUVEV", "Party", A::navigate, "/party", IconKind::people},
        {{}, "Cash", A::navigate, "/cash_book", IconKind::cash},
        {{}, "Stock", A::navigate, "/inventory", IconKind::warehouse},
        {{}, "Bills", A::navigate, "/bill_book", IconKind::receipt},
        {{}, "Staff", A::navigate, "/staff_book", IconKind::idCard},
        {{}, "Expense", A::navigate, "/expense_book", IconKind::cash},
        {{}, "Reports", A::navigate, "/reports", IconKind::chart},
        {"BUSINESS", "Business Partnership", A::navigate, "/partnership", IconKind::handshake, true},
        {{}, "Change Business", A::changeBusiness, {}, IconKind::store},
        {{}, "Backup Data", A::backup, {}, IconKind::cloudUpload},
        {"OTHERS", "Share App", A::shareApp, {}, IconKind::share, true},
        {{}, "Rate App", A::rateApp, {}, IconKind::star},
        {{}, "Settings", A::navigate, "/more", IconKind::settings, true},
    };
    return entries;
}

} // namespace tv
