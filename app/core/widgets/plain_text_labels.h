#pragma once
// Names the user typed (businesses, parties, products) reach labels all over the application, so
// every label reads its text as plain text: "<b>Ali</b>" or "<img src=x>" shows as typed, never
// as markup. A label that shows markup of its own says so with Qt::RichText.
class QLabel;

namespace tv {

class PlainTextLabels {
public:
    // Once per application; every label from then on, and every label already made, follows it.
    static void install();
    // The rule for one label: automatic detection becomes plain text; a chosen format stays.
    static void apply(QLabel& label);
};

} // namespace tv
