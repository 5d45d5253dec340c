/*
 * Turns key presses into an expression string and works out its value. A press edits the string
 * and refreshes the live value through evaluateAuto, while "=" puts the result of evaluateFinal in
 * the string's place. Both evaluators drop spaces, add missing closing brackets, run the Parser
 * and format the number; where there is no value, the first answers with empty text and the second
 * with "Error". The Parser has one method per level of precedence: expression calls term, term
 * calls factor, and factor calls expression again for a bracket.
 */
#include "smart_calculator.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv {

namespace {

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'%';
}

bool holdsOperator(const QString& text)
{
    for (QChar c : text)
        if (isOperator(c))
            return true;
    return false;
}

// Only the counts are compared: "(2+(3" becomes "(2+(3))", and text with more closing than opening
// brackets comes back as it was.
QString closed(QString text)
{
    const qsizetype open = text.count(u'(') - text.count(u')');
    if (open > 0)
        text += QString(open, u')');
    return text;
}

// Recursive descent over the text, one read position; a failure ends the whole reading.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    std::optional<double> parse()
    {
        const std::optional<double> value = expression();
        if (!value || m_failed)
            return std::nullopt;
        skipSpaces();
        if (m_pos < m_text.size())
            return std::nullopt; // unexpected trailing characters
        return value;
    }

private:
    // Past the end this gives a null QChar, which is no digit, operator or bracket, so the callers
    // need no bounds check of their own.
    QChar current() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    void skipSpaces()
    {
        while (current() == u' ')
            ++m_pos;
    }
    bool eat(QChar c)
    {
        skipSpaces();
        if (current() != c)
            return false;
        ++m_pos;
        return true;
    }

    std::optional<double> expression()
    {
        // Folds from the left, so 8-3-2 is (8-3)-2 = 3. An unset x ends the loop and carries the
        // failure up.
        std::optional<double> x = term();
        while (x) {
            if (eat(u'+')) {
                const std::optional<double> y = term();
                x = y ? std::optional(*x + *y) : std::nullopt;
            } else if (eat(u'-')) {
                const std::optional<double> y = term();
                x = y ? std::optional(*x - *y) : std::nullopt;
            } else {
                break;
            }
        }
        return x;
    }

    std::optional<double> term()
    {
        std::optional<double> x = factor();
        while (x) {
            if (eat(u'*')) {
                const std::optional<double> y = factor();
                x = y ? std::optional(*x * *y) : std::nullopt;
            } else if (eat(u'/')) {
                const std::optional<double> y = factor();
                // Negative zero divides by zero too.
                x = y && *y != 0.0 ? std::optional(*x / *y) : std::nullopt;
            } else if (eat(u'%')) {
                const std::optional<double> y = factor();
                if (!y || *y == 0.0)
                    return std::nullopt;
                // fmod takes the sign of the left operand, so adding the size of the divisor lifts
                // a negative remainder: -7 % 3 gives -1, then 2.
                double r = std::fmod(*x, *y);
                if (r < 0)
                    r += std::abs(*y);
                x = r;
            } else {
                break;
            }
        }
        return x;
    }

    std::optional<double> factor()
    {
        // A sign calls factor again, so signs can be stacked and bind tighter than the operators:
        // 6*-2 is -12 and --3 is 3.
        if (eat(u'+'))
            return factor();
        if (eat(u'-')) {
            const std::optional<double> x = factor();
            return x ? std::optional(-*x) : std::nullopt;
        }
        if (eat(u'(')) {
            const std::optional<double> x = expression();
            // The result is not checked: a bracket still open at the end of the text yields its
            // value all the same.
            eat(u')');
            return x;
        }
        skipSpaces();
        const qsizetype start = m_pos;
        int digits = 0;
        int points = 0;
        while (current().isDigit() || current() == u'.') {
            if (current() == u'.')
                ++points;
            else
                ++digits;
            ++m_pos;
        }
        // A lone point has no digit and 1.2.3 has two points, so both fail; ".5" passes and is
        // read as 0.5.
        if (m_pos == start || digits == 0 || points > 1) {
            m_failed = true; // an unexpected character, or no number
            return std::nullopt;
        }
        bool ok = false;
        QString run = m_text.mid(start, m_pos - start);
        if (run.startsWith(u'.'))
            run.prepend(u'0');
        const double v = QLocale::c().toDouble(run, &ok);
        if (!ok) {
            m_failed = true;
            return std::nullopt;
        }
        return v;
    }

    // Held by reference, so the text must outlive the Parser.
    const QString& m_text;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

} // namespace

std::optional<double> SmartCalculator::parseMathExpression(const QString& text)
{
    return Parser(text).parse();
}

QString SmartCalculator::formatCalcResult(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("Error");
    // Rounding to ten digits first removes the noise of binary fractions: 0.1+0.2 is held as
    // 0.30000000000000004 and becomes 0.3. The tests below use the rounded value, so
    // 999999999999.9 already counts as 1e12.
    const double reduced = QString::number(value, 'g', 10).toDouble();
    if (std::abs(reduced) >= 1e12)
        return QString::number(reduced, 'e', 4);
    if (reduced == std::trunc(reduced)) {
        if (reduced == 0)
            return QStringLiteral("0");
        // The magnitude is below 1e12 here, well within the range of qint64.
        return QString::number(qint64(reduced));
    }
    if (std::abs(reduced) >= 1e-6) {
        QString text = QString::number(reduced, 'f', QLocale::FloatingPointShortest);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    }
    // Below a millionth: the shortest mantissa, the exponent without leading zeros (2.5e-7).
    QString text = QString::number(reduced, 'e', QLocale::FloatingPointShortest);
    // The value is below a millionth and not zero, so the exponent is negative and e + 2 steps
    // over "e-": 2.5e-07 is split into "2.5e-" and "07", which becomes "7".
    const qsizetype e = text.indexOf(u'e');
    QString exponent = text.mid(e + 2);
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return text.left(e + 2) + exponent;
}

QString SmartCalculator::evaluateAuto(const QString& typed)
{
    QString text = typed;
    text.remove(u' ');
    if (text.isEmpty() || text == u"0" || !holdsOperator(text))
        return {};
    // An unfinished tail is cut so that the value stays in sight between keys: "12+5*(" is read as
    // "12+5" and shows 17.
    while (!text.isEmpty() && (isOperator(text.back()) || text.back() == u'('))
        text.chop(1);
    // The cut may have taken the only operator: "12+" is now "12", which has nothing to work out.
    if (text.isEmpty() || !holdsOperator(text))
        return {};
    if (text.count(u'(') < text.count(u')'))
        return {};
    const std::optional<double> v = parseMathExpression(closed(text));
    if (!v || !std::isfinite(*v))
        return {};
    return formatCalcResult(*v);
}

// Trailing operators are not cut here as they are in evaluateAuto, so "5+" gives "Error"; a plain
// number is accepted and just formatted.
QString SmartCalculator::evaluateFinal(const QString& typed)
{
    QString text = typed;
    text.remove(u' ');
    if (text.isEmpty())
        return QStringLiteral("0");
    const std::optional<double> v = parseMathExpression(closed(text));
    if (!v || !std::isfinite(*v))
        return QStringLiteral("Error");
    return formatCalcResult(*v);
}

void SmartCalculator::updateLiveCount()
{
    m_live = evaluateAuto(m_expression);
}

void SmartCalculator::press(const QString& key)
{
    if (key == u"C") {
        m_expression = QStringLiteral("0");
        m_live.clear();
        m_history.clear();
        m_justEvaluated = false;
        return;
    }
    if (key == u"⌫") {
        if (m_justEvaluated) {
            m_history.clear();
            m_justEvaluated = false;
        }
        // Deleting the last character leaves "0" rather than an empty expression.
        if (m_expression.size() <= 1)
            m_expression = QStringLiteral("0");
        else
            m_expression.chop(1);
        updateLiveCount();
        return;
    }
    if (key == u"=") {
        const QString v = evaluateFinal(m_expression);
        // A failed "=" changes only the live line; the expression stays, so it can be corrected
        // and tried again.
        if (v == u"Error") {
            m_live = v;
            return;
        }
        // The history must take the expression before the result overwrites it.
        m_history = m_expression + QStringLiteral(" =");
        m_expression = v;
        m_live.clear();
        m_justEvaluated = true;
        return;
    }
    if (key.size() == 1 && isOperator(key[0])) {
        // An operator carries on from a result instead of starting afresh: after "2+3" and "=",
        // the keys * and 4 give "5*4".
        m_justEvaluated = false;
        m_history.clear();
        // A second operator takes the first one's place, but a minus after one signs the operand.
        if (m_expression.size() >= 2 && isOperator(m_expression.back()) && key != u"-")
            m_expression.back() = key[0];
        else
            m_expression += key;
        updateLiveCount();
        return;
    }
    if (key == u".") {
        if (m_justEvaluated) {
            m_expression = QStringLiteral("0.");
            m_history.clear();
            m_justEvaluated = false;
        } else {
            // A number may hold one point, so only the text after the last operator is searched:
            // "1.5+2" can take another point, "1.5" cannot.
            qsizetype last = -1;
            for (qsizetype i = 0; i < m_expression.size(); ++i)
                if (isOperator(m_expression[i]))
                    last = i;
            if (!m_expression.mid(last + 1).contains(u'.'))
                m_expression += u'.';
        }
        updateLiveCount();
        return;
    }
    // A digit or bracket typed right after a result replaces it and starts a new expression.
    if (m_justEvaluated) {
        m_expression = key;
        m_history.clear();
        m_justEvaluated = false;
    } else if (m_expression == u"0") {
        m_expression = key;
    } else {
        m_expression += key;
    }
    updateLiveCount();
}

} // namespace tv
