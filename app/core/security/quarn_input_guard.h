#pragma once
// Checks text that will end up in a backend filter or an SQL statement and refuses what looks
// like an injection attempt, recording a security event. Statements still bind their values;
// this guard stops probes early and makes them visible.
#include <QtCore/QString>

#include <optional>

namespace tv {

class QuarnDefenseController;

class QuarnInputGuard {
public:
    // SQL comment markers, ";", NUL, statement openers, delay calls, always-true tails, or the
    // backend filter syntax (",", "(", ")", ".or(", ".and(", ".col.eq.").
    static bool detectInjection(const QString& text);
    // The digits of the text; empty (and an event) when the text looks like an injection.
    static QString sanitizeDigitsOnly(const QString& text);
    // The trimmed identifier (letters, digits, "_", "-", ":"; 1 to 128), or none.
    static std::optional<QString> sanitizeId(const QString& text);
    // The trimmed e-mail address, or none.
    static std::optional<QString> sanitizeEmail(const QString& text);
    // The same, recording the event with the given controller: a service passes its own
    // context's, the forms above use the current context's.
    static QString sanitizeDigitsOnly(const QString& text, QuarnDefenseController& defense);
    static std::optional<QString> sanitizeId(const QString& text, QuarnDefenseController& defense);
    static std::optional<QString> sanitizeEmail(const QString& text, QuarnDefenseController& defense);
    // The looser check the sign-in and recovery forms apply to what the user typed; no event.
    static bool isValidEmail(const QString& text);
};

} // namespace tv
