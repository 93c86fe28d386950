#pragma once
// `cusexcel`, the document window's link of quantities to a workbook's defined names: the
// names list on F3, one link updated from the link icon, all links from "Koppeling met
// Excel", with the messages and the log the user sees.

#include "document/spreadsheet_link.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnok {

class calc_interface;

struct workbook_link_env
{
    std::function<calc_interface&()> calc;
    std::function<void()> mypaint;
    // The log after updating all links, shown in the memo window "Excel-koppeling".
    std::function<void(const std::string& log)> memo;
    QWidget* parent = nullptr;
};

class cusexcel : public spreadsheet_link
{
public:
    explicit cusexcel(workbook_link_env env) : env_(std::move(env)) {}

    bool choose_name(xbase::table& document) override;
    void update_link(xbase::table& document) override;

    // `updategelinktehoeveelheden`: the message of a missing workbook; a non-empty log after
    // all in the memo window, after one row as a message unless a quantity changed.
    void updategelinktehoeveelheden(xbase::table& document, const std::filesystem::path& workbook,
                                    bool all);
    // The workbook's defined names in its order; none after the message of a missing or
    // unreadable workbook.
    std::optional<std::vector<std::string>> names(const std::filesystem::path& workbook);

private:
    workbook_link_env env_;
};

} // namespace tarnok
