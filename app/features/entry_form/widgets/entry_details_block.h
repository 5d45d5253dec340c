#pragma once
// The details of a money entry form, one look on the ledger's entry form, the cash entry page and
// the expense entry screen: the category tile, the note, the party and time row, the bill file
// and bill number row and the card of item lines (the full layout), and the "Add Items" / "Add
// Details" tiles (the short one). The form decides what each part says and does; the block lays
// the parts out and draws them. Parts are named prefix + "Category", "Note", "Party",
// "ClearParty", "Time", "Attachment", "RemoveAttachment", "BillNo", "ItemsCard", "ItemsHeader",
// "AddMore", "ItemLine", "ItemTotal", "RemoveItem", "AddItems", "AddDetails".
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tv {

class EntryDetailsBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;

    // One item line as the form writes it: "Rice (2 x Rs 12.50)" and its total.
    struct ItemLine {
        QString text;
        QString total;
    };

    EntryDetailsBlock(const QString& prefix, QWidget* parent = nullptr);

    QPushButton* categoryTile() const { return m_category; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* partyTile() const { return m_party; }
    QToolButton* clearPartyButton() const { return m_clearParty; }
    QPushButton* timeTile() const { return m_time; }
    QPushButton* attachmentTile() const { return m_attachment; }
    QToolButton* removeAttachmentButton() const { return m_removeAttachment; }
    QLineEdit* billNoField() const { return m_billNo; }
    QPushButton* addMoreButton() const { return m_addMore; }

    void showCategory(const QString& text, IconKind icon, const QColor& theme);
    // Sets the field's text only when it differs, so the cursor stays where the user types.
    void showNote(const QString& note);
    void showBillNo(const QString& billNo);
    // name empty: the hint, in grey; clearable: the cross that takes the party off.
    void showParty(const QString& name, const QString& hint, IconKind icon, bool clearable, const QColor& theme);
    void showTime(const QString& text, IconKind icon, const QColor& theme);
    // label: what the tile says; url: the attached file's address, none or empty without one.
    void showAttachment(const QString& label, const std::optional<QString>& url, bool uploading, const QColor& theme);
    // The card shows while there are lines; it is built again only when their number changes.
    void showItems(const QList<ItemLine>& lines, const QColor& theme);

    // The tiles' look, for the tiles the forms add themselves.
    static QPushButton* tile(const QString& name, QWidget* parent);
    static QString tileStyle(const QString& name, const QString& border = QStringLiteral("#DADCE0"));

signals:
    void removeItemClicked(int position);

private:
    QString m_prefix;
    QPushButton* m_category;
    QLineEdit* m_note;
    QPushButton* m_party;
    QToolButton* m_clearParty;
    QPushButton* m_time;
    QPushButton* m_attachment;
    QToolButton* m_removeAttachment;
    QLineEdit* m_billNo;
    QWidget* m_itemsCard;
    QLabel* m_itemsHeader;
    QPushButton* m_addMore;
    QVBoxLayout* m_itemRows;
    int m_shownItems = -1;
};

// The short layout's tiles: "Add Items" (left out where the form keeps no item lines) and "Add
// Details".
class EntryShortcutTiles : public QWidget {
    Q_OBJECT
public:
    EntryShortcutTiles(const QString& prefix, bool withItems, QWidget* parent = nullptr);

    // Null when left out.
    QPushButton* addItems() const { return m_addItems; }
    QPushButton* addDetails() const { return m_addDetails; }
    void setThemeColor(const QColor& theme);

private:
    QPushButton* m_addItems = nullptr;
    QPushButton* m_addDetails;
};

} // namespace tv
