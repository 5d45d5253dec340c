#pragma once
// The staff book's "Team & Payroll" tab: the six figures of the team, the marking date and one
// card per member the search lets through. Cards are kept per member and only shown or hidden
// as the search changes, so a keystroke never builds a card.
#include "features/staff/widgets/staff_book_card.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

struct StaffBookFigure {
    QString label;
    QString value;
    // The figure's own colour; none for the text colour.
    std::optional<QColor> colour;
};

class StaffBookTeamTab : public QWidget {
    Q_OBJECT
public:
    explicit StaffBookTeamTab(QWidget* parent = nullptr);

    void showFigures(const QList<StaffBookFigure>& figures);
    void showMarkingDate(const QString& text);
    // One view per member in the register's order; shown[i] says whether the search lets it through.
    void showCards(const QList<StaffBookCardView>& views, const QList<bool>& shown);

    StaffBookCard* cardOf(const QString& staffId) const { return m_cards.value(staffId); }
    // The cards now shown, in order.
    QList<StaffBookCard*> shownCards() const;
    QLabel* figureValue(int index) const { return m_figureValues.value(index); }
    QLabel* figureLabel(int index) const { return m_figureLabels.value(index); }
    KitButton* dateChip() const { return m_dateChip; }
    QWidget* emptyView() const { return m_empty; }

signals:
    void chipTapped(const QString& staffId, const QString& status);
    void openRequested(const QString& staffId);
    void payRequested(const QString& staffId, const QString& type);
    void slipRequested(const QString& staffId);
    void pickDateRequested();

private:
    StaffBookCard* newCard();

    QList<QLabel*> m_figureLabels;
    QList<QLabel*> m_figureValues;
    QList<QWidget*> m_figureCards;
    KitButton* m_dateChip;
    QWidget* m_empty;
    QVBoxLayout* m_cardColumn;
    QHash<QString, StaffBookCard*> m_cards;
    // The members in the cards' order.
    QStringList m_order;
};

} // namespace tv
