#pragma once
// The counter's expression calculator: the expression typed on its keys, its value while it is
// typed, and "=" putting the value in the expression's place. Numbers are doubles: this is a
// scratch pad, nothing it works out is stored.
#include <QtCore/QString>

#include <optional>

namespace tv {

class SmartCalculator {
public:
    // The keys as they are labelled: digits, ".", "(", ")", "+", "-", "*", "/", "%", "C", "⌫", "=".
    void press(const QString& key);

    QString expression() const { return m_expression; }
    // The value as typed, "Error" after a failed "=", or empty.
    QString liveResult() const { return m_live; }
    // After a successful "=": what was worked out, then " =".
    QString historyLine() const { return m_history; }

    // The value shown while typing: empty until the text holds an operator and can be worked out.
    static QString evaluateAuto(const QString& text);
    // The value on "=": "Error" when it cannot be worked out.
    static QString evaluateFinal(const QString& text);
    // Ten significant digits; exponential from 1e12, whole numbers without a point.
    static QString formatCalcResult(double value);
    // The text read as one expression of + - * / % (a non-negative remainder), unary signs and
    // brackets; none when it is not one, or divides by zero.
    static std::optional<double> parseMathExpression(const QString& text);

private:
    void updateLiveCount();

    QString m_expression = QStringLiteral("0");
    QString m_live;
    QString m_history;
    bool m_justEvaluated = false;
};

} // namespace tv
