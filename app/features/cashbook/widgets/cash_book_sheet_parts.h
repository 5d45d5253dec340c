#pragma once
// The pieces the cash book's sheets share: the close icon, the divider under the header and the
// bold section heading.
#include <QtCore/QString>

class QDialog;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace tv {

// Closes the sheet without a choice.
QToolButton* cashSheetCloseButton(const char* objectName, QDialog* sheet);
QFrame* cashSheetDivider(QWidget* parent);
QLabel* cashSheetHeading(const QString& text, QWidget* parent);

} // namespace tv
