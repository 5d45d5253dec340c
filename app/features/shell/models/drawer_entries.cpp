#include "drawer_entries.h"

namespace tv {

const QList<DrawerEntry>& drawerEntries()
{
    using A = DrawerAction;
    static const QList<DrawerEntry> entries{
        {"DUVEV", "Party", true, A::navigate, "/party", IconKind::people},
        {{}, "Cash", true, A::navigate, "/cash_book", IconKind::cash},
        {{}, "Stock", true, A::navigate, "/inventory", IconKind::warehouse},
        {{}, "Bills", true, A::navigate, "/bill_book", IconKind::receipt},
        {{}, "Staff", true, A::navigate, "/staff_book", IconKind::idCard},
        {{}, "Expense", true, A::navigate, "/expense_book", IconKind::cash},
        {{}, "Reports", true, A::navigate, "/reports", IconKind::chart},
        {"BUSINESS", "Business Partnership", true, A::navigate, "/partnership", IconKind::handshake, true},
        {{}, "Change Business", false, A::changeBusiness, {}, IconKind::store},
        {{}, "Backup Data", false, A::backup, {}, IconKind::cloudUpload},
        {"OTHERS", "Share App", false, A::shareApp, {}, IconKind::share, true},
        {{}, "Rate App", false, A::rateApp, {}, IconKind::star},
        {{}, "Settings", true, A::navigate, "/more", IconKind::settings, true},
    };
    return entries;
}

} // namespace tv
