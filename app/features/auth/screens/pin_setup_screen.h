#pragma once
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;

namespace tv {

class KitButton;
class PinCodeField;
class ToggleSwitch;

// Sets the 4-digit PIN that locks the app (entered twice), optionally with biometric unlock,
// then sends a new owner on to register their first business and everyone else to the dashboard.
// In reset mode it replaces a forgotten PIN and always ends on the dashboard.
class PinSetupScreen : public QWidget {
    Q_OBJECT
public:
    // current: the PIN in use is asked first, when the short while after unlocking has passed
    // and a new one could not be saved without it.
    enum class Stage { current, create, confirm };

    explicit PinSetupScreen(bool isReset, const QString& email = {}, QWidget* parent = nullptr);

    bool isReset() const { return m_isReset; }
    Stage stage() const { return m_stage; }
    bool isSaving() const { return m_saving; }

    QCoro::Task<> savePinAndProceed(QString pin);

public slots:
    // The button: keeps the first entry, or compares the second with it.
    void proceed();
    // Back to the first entry with nothing kept.
    void restart();

private:
    QCoro::Task<> offerBiometrics();
    QCoro::Task<> checkCurrentPin(QString pin);
    // Asks for the current PIN first; a chosen new PIN waits and is saved once it is given.
    void askCurrentPin(std::optional<QString> chosen);
    static bool needsCurrentPin();
    void refresh();
    void refreshBadge();
    void setSaving(bool saving);
    void restyle();

    const bool m_isReset;
    Stage m_stage = Stage::create;
    QString m_firstPin;
    std::optional<QString> m_chosenPin;
    bool m_saving = false;

    QLabel* m_badge;
    QLabel* m_stageTitle;
    QLabel* m_stageHint;
    PinCodeField* m_pin;
    ToggleSwitch* m_biometric;
    KitButton* m_continue;
    KitButton* m_backToSetup;
    KitButton* m_useCode;
};

} // namespace tv
