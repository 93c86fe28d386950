#pragma once
// `rsuinspring`: the indentation level of an imported text line, found from where its
// tabs reach on the tab stops. Widths are measured in Tahoma 8 (mapped) at 96 pixels per
// inch, unless a caller gives its own measure; the line editor reuses it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class rsuinspring
{
public:
    // Width in pixels of a text without tabs.
    using measure = std::function<double(std::string_view)>;
    // Starts with the default stops, every 1.5 cm.
    explicit rsuinspring(measure width = {}, double pixels_per_inch = 96);

    // Stops from a list "2000;5000" in thousandths of a centimetre; none: the defaults.
    void settabarray(std::string_view tab_positions = {});
    // The pixel column at which the text ends, started at stop `level`.
    double mytextwidth(std::string_view text, int level) const;
    // The level the next line continues at: the stop (1 to 20, at most 9) that the text
    // up to its last tab reaches; 0 after a CR; otherwise `level` unchanged.
    int bepaalinspring(std::string_view text, int level) const;

    // The given stops (pixels, ascending) and the 25 stops used for measuring.
    const std::vector<double>& atab() const { return atab_; }
    const std::vector<double>& ataballe() const { return ataballe_; }

private:
    double stop(int i) const; // 1-based; 0 gives 0
    measure width_;
    double pixels_per_cm_;
    std::vector<double> atab_;
    std::vector<double> ataballe_;
};

} // namespace tarnok
