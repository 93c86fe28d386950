#pragma once
// The error class table of the handler: each row a class name and its error numbers; a
// number belongs to the first row that holds it. And how the handler answers a number.

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

enum class error_handling {
    ignored, // nothing shown, the program goes on
    known,   // a message of its own
    fatal,   // a message, then the program ends
    trivial, // "try again", the program goes on
    window,  // the error window
};

struct error_class
{
    std::string_view name;
    std::vector<int> numbers;
    error_handling handling;
};

const std::vector<error_class>& error_classes();

// The first row holding `number`; nullptr when none does.
const error_class* class_of(int number);
// Column 1: the row's numbers separated by commas; column 2: its class name. Empty when
// no row holds the number.
std::string geterrorattribute(int column, int number);

// How the handler answers an error of `number` raised in `method` (the ignored numbers,
// the known causes, then the class; no class opens the window). The grid's drawing code
// (".sheet." in the method) is passed over, but not a failed store of the grid's edit
// (".sheet.opslaan").
error_handling handling_of(int number, std::string_view method = {});

} // namespace tarnok
