#pragma once
// The conversion of pasted items to the main codes of the 2015 catalogue, on the program's
// clipboard table before the paste inserts its rows: each item of part "23" is classified
// (transferable, refused, or a choice among the codes an old one was split into), and
// applying the conversion rewrites the clipboard table in place. The dialog
// `frmconversie2015` shows the classification; it lives in the forms library and is
// reached through the `show` seam below, which tests answer from a script.

#include "platform/xbase/session.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnok::raw {

// One item or heading of the clipboard; `vlag` 0 transferable, 1 refused, 2 to choose.
struct conversion_row
{
    std::string post, origineel, nieuw, tekstrtf, omschr, opmerking, jaarmaand, vmutatie, vdatum;
    int vlag = 0;
    std::string old_jaarmaand; // the stamp as pasted, to tell a changed year
    bool heading() const;
};

struct conversion_context
{
    // Holds `cat` (the target's catalogue year, tag `cat_h`) and, when their files are in
    // the data folder, `conv2015` and `conv1015`.
    xbase::session& session;
    // `_rawcopytemp`, with the source's catalogue year in `catversie`.
    xbase::table& clipboard;
    // The target document's catalogue year (`locals.s_versie`).
    int target_year = 2015;
    // `frmmemo`: the log of the conversion, with its caption; saving allowed.
    std::function<void(const std::string& caption, const std::string& text)> frmmemo{};
};

class conversie2015
{
public:
    explicit conversie2015(conversion_context ctx);

    // Classifies every item; false when no row needs the user (the conversion has then
    // been applied and `answer` is true).
    bool vullen();
    // Applies the conversion; false (with the message) while a row to choose has no code.
    bool verwerken();
    // True when the item would change meaning under the candidate 2015 code.
    bool controleerhoofdcode(const std::string& post, const std::string& candidate) const;
    // The passing candidates of a row's old code with what each is for.
    std::vector<std::pair<std::string, std::string>> candidates(const conversion_row& r) const;

    std::vector<conversion_row>& rows() { return rows_; }
    bool answer = false;

private:
    void classify(conversion_row& r);
    void convert(conversion_row& r);
    struct catalogue_entry
    {
        bool found = false;
        std::string mutatie, datum, jaarmaand, text;
    };
    catalogue_entry catalogue(const std::string& code) const;

    conversion_context ctx_;
    std::vector<conversion_row> rows_;
};

// `frmconversie2015`: true when the paste goes on with the converted clipboard. `show`
// shows the dialog on the classified rows and answers true for OK after a successful
// `verwerken`, false for Cancel or the frame; it is not called when no row needs the user.
bool frmconversie2015(conversion_context ctx,
                      const std::function<bool(conversie2015& dialog)>& show);

} // namespace tarnok::raw
