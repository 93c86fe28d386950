#pragma once
// The page options shared by every kind of the print dialog (`initopmaak`, `saveopmaak`):
// print date and time, page numbering, file name, logo, rule, font, margins, orientation
// and double-sided printing, loaded from and stored to the user defaults under the keys of
// a layout family (1 without prefix, 2 "a_", 3 "c_") in a user-default group. Numbers are
// stored as text with four decimals and a decimal point; a stored text that does not read
// as a number gives the default.

#include <optional>
#include <string>

namespace tarnok {

struct settings;

// The user-defaults store as the print options use it: texts by key and group; an empty
// text is a value that was never stored.
class option_store
{
public:
    virtual ~option_store() = default;
    virtual std::string get(const std::string& key, const std::string& group) = 0;
    virtual void set(const std::string& key, const std::string& group,
                     const std::string& value) = 0;
    // The stored text, also an empty one; none when the key was never stored. A store that
    // cannot tell them apart takes an empty text for none.
    virtual std::optional<std::string> find(const std::string& key, const std::string& group)
    {
        std::string v = get(key, group);
        if (v.empty()) return std::nullopt;
        return v;
    }
};

// What the options take from the document window printed (defaults without one).
struct document_fonts
{
    std::string fontname = "Arial";
    double fontsizeoverig = 9, fontsize23 = 9;
};

// How the two layout pages show for the family loaded.
struct layout_controls
{
    bool font_shown = true;         // "Lettertype:" and "Lettergrootte:"
    bool streep_shown = true;       // "Streep onder de kopregels"
    bool inschrijving_shown = true; // "Voor inschrijvingsbiljet:"
    std::string manual_last_page = "Voor bestek:";
};

// `group` empty is "algemeen". `now` is the current time as four digits hhmm.
layout_controls initopmaak(settings& options, int family, std::string group, option_store& store,
                           const document_fonts& fonts, const std::string& now);
void saveopmaak(settings& options, int family, std::string group, option_store& store);

// A number as the store keeps it: four decimals, a decimal point.
std::string stored_number(double value);
// The number of a stored text, or `fallback` when it does not read as one.
double read_number(const std::string& text, double fallback);

// A stored switch (0 or 1), a stored whole number, and a number stored, by key and group.
int stored_flag(option_store& store, const std::string& key, int fallback,
                const std::string& group = "algemeen");
int stored_int(option_store& store, const std::string& key, int fallback,
               const std::string& group = "algemeen");
void store_number(option_store& store, const std::string& key, double value,
                  const std::string& group = "algemeen");

} // namespace tarnok
