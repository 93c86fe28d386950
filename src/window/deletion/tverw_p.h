#pragma once
// The steps of the delete procedure, shared by its parts (parts and paragraphs in
// tverw.cpp, the items of part "23" in tverw_items.cpp).

#include "window/deletion/tverw.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnok::deletion {

class procedure
{
public:
    procedure(tverw_context& c, bool talk);

    bool run();

private:
    bool empty_part();
    bool items();
    bool item_questions(int& prefix, bool& main_text);
    void delete_item(int prefix);
    bool delete_group(bool main_text);
    bool provisions();
    bool plan_documents();
    bool paragraphs();

    bool ask(const std::string& question) const;
    bool refuse(const std::string& message) const;
    std::string field(const char* name) const;
    // Blanks every row from the current one on while `take` says so (the next row is
    // remembered before each blank); stops at the first row `take` refuses.
    void blank_while(const std::function<bool()>& take);
    void blank_current();
    bool notice() const;
    bool calculation_only() const;

    tverw_context& c_;
    xbase::table& t_;
    bool talk_;
};

bool is_protected_tail_item(std::string_view number);
bool is_kept_tail_item(std::string_view number);

} // namespace tarnok::deletion
