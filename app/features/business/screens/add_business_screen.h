#pragma once
#include "core/widgets/icons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtWidgets/QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QFrame;
class QVBoxLayout;
class QStackedWidget;
class QToolButton;

namespace tv {

class AvatarPicker;
class KitButton;
class LabeledField;

// The three-step wizard that registers a business: its name and logo, its trade, then how to
// reach it. As the first business of a new owner it ends on the dashboard; opened from elsewhere
// it answers the opener true once the business exists, false when left.
class AddBusinessScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepCount = 3;
    static constexpr int kNameLimit = 60;
    static constexpr int kAddressLimit = 160;
    static constexpr int kAddressLines = 3;
    static const QStringList& businessTypes();
    // What the type's tile shows above its label.
    static IconKind iconForType(const QString& type);

    explicit AddBusinessScreen(bool isFirstBusiness, QWidget* parent = nullptr);

    int step() const { return m_step; }
    bool isFirstBusiness() const { return m_isFirstBusiness; }
    bool isSubmitting() const { return m_submitting; }
    QString businessType() const { return m_businessType; }
    const std::optional<QByteArray>& logo() const { return m_logo; }
    // The message of the step as a whole, shown above the buttons; empty when there is none.
    QString stepError() const;

public slots:
    void nextStep();
    void prevStep();

public:
    QCoro::Task<> pickBusinessLogo();
    QCoro::Task<> submit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildNamePage();
    QWidget* buildTypePage();
    QWidget* buildDetailsPage();
    // One summary row: the icon, the caption and the value label it answers.
    QLabel* summaryRow(QVBoxLayout* rows, IconKind icon, const QString& caption);
    void goToStep(int step);
    void focusStep();
    void chooseType(const QString& type);
    void setSubmitting(bool submitting);
    void refresh();
    void restyle();
    void showError(const QString& message);

    const bool m_isFirstBusiness;
    int m_step = 0;
    QString m_businessType;
    std::optional<QByteArray> m_logo;
    bool m_submitting = false;

    QToolButton* m_leave;
    QLabel* m_title;
    QLabel* m_stepText;
    QList<QFrame*> m_segments;
    QStackedWidget* m_pages;
    AvatarPicker* m_logoPicker;
    KitButton* m_logoButton;
    QToolButton* m_removeLogo;
    LabeledField* m_name;
    QButtonGroup* m_typeGroup;
    LabeledField* m_phone;
    LabeledField* m_address;
    QLabel* m_summaryName;
    QLabel* m_summaryType;
    QWidget* m_tip;
    QWidget* m_summary;
    QLabel* m_stepError;
    KitButton* m_back;
    KitButton* m_next;
};

} // namespace tv
