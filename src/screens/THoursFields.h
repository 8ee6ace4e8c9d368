#pragma once

#include <functional>

class TField;

// A minutes field and its "hh:mm" text kept in step: a change of the minutes writes their text, a
// text that reads as hours (blanks around the colon allowed) is written back normalised and its
// minutes go into the other field.
class THoursFields {
public:
    // While Paused answers true (a row being deleted), neither change is copied.
    static void Link(TField& Minutes, TField& Text, std::function<bool()> Paused = {});
};
