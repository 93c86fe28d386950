#pragma once
// The deficode list of the explorer: the deficodes of one catalogue main code (alias
// `cat`, order `cat_d`), one position at a time or all, with the content the item holds
// marked. Rows are text lines; the shown text is cut at 200 characters and its fill-in
// fields are dotted, counted in characters. The catalogue's order and record stand as they
// were afterwards, except that `setlist`'s fallback leaves it on the main code's title.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

struct deficode_row
{
    std::string pos;                  // defi_pos
    std::string inh;                  // defi_inh
    std::array<std::string, 6> digit; // the digit under positions 1 to 6, or a blank
    double regelnr = 0;               // 0 for the free-content row
    std::string text;                 // mark ("* " or two blanks) and prepared text
    bool marked = false;
};

// The digit under position k (1-6) of a row of position code `pos` and content `inh`;
// `first_line` false gives a blank.
std::string deficode_digit(const std::string& pos, const std::string& inh, int k,
                           bool first_line = true);
// Cut at 200 characters, fill-ins dotted, braces left as blanks.
std::string deficode_text(const std::string& line);

class deficode_list
{
public:
    explicit deficode_list(xbase::session& s) : s_(s) {}

    std::string hoofdcode = "999999";
    std::string defipos = "1";
    std::string defiinh = "1";
    bool alledefi = false;
    std::vector<deficode_row> alstarray;
    // The rows selected and the current one (-1 none).
    std::vector<int> selected;
    int current = -1;
    std::string labhoofdcode;
    std::string labhoofdcodetekst;

    void setlist();
    void getdefi(const std::string& position, std::optional<std::string> content = {});
    void getalldefi();
    void adddeficode9(std::size_t row, const std::string& position);
    // The buttons: the following (skipping the second place of a two-position code) and
    // the preceding position.
    void next();
    void previous();

private:
    bool has_position(char digit);
    deficode_row row_of_cat();

    xbase::session& s_;
};

} // namespace tarnok
