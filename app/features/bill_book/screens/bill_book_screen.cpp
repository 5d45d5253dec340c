#include "bill_book_screen.h"

namespace tv {

BillBookScreen::BillBookScreen(bool showAppBar, bool showBottomNav, QWidget* parent)
    : QWidget(parent), m_showAppBar(showAppBar), m_showBottomNav(showBottomNav)
{
}

BillBookScreen::~BillBookScreen() = default;

void BillBookScreen::setScanSearch(const QString& text)
{
    m_search = text;
}

} // namespace tv
