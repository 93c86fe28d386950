#pragma once
// `bestek` of a document window with its plans: the content operations, and the
// inspection plan of the document. `invoegenkeuringsplan` builds the plan's points
// (part "23", position "KP") from the master tables plandir, plandirh, planopz and
// planopzh of the data folder and takes the plan documents (part "68") from plandoc or
// another document; `delkeuringspunt` removes one plan line, `addkpregel` opens a new one.
// The master tables and a source document are only read. The generation cannot be
// undone (the journal is emptied); it marks the document changed.

#include "content/bestek_content.h"
#include "document/document_settings.h"
#include "plans/plan_window.h"

#include <string>
#include <vector>

namespace tarnok {

class plans : public bestek_content
{
public:
    // `settings`: the data folder of the master tables and of index.dbf, and whether the
    // document is open shared in place (direct access).
    plans(xbase::session& s, document_host& host, locals& l, content_window& w, plan_window& pw,
          document_settings settings, std::string catalogue = "cat");

    // Action 1 or 2: the points generated from the master data (asked first when the
    // document has a plan) and the documents taken from plandoc; 3: the documents taken
    // from a document the user chooses, the points generated only when the document has
    // no plan yet. False when the choice is cancelled or falls on the window's own
    // file, and when the table cannot be changed now (another user has the document
    // open); then nothing has changed. True otherwise, also after a No.
    bool invoegenkeuringsplan(int action = 1);
    // Ctrl+Insert in the plan module: the number column opened for a new line below the
    // current plan line or the item's text line; storing the number makes the line.
    void addkpregel() override;
    // Ctrl+Delete on a plan line: asked, then every row of the line and every other
    // free row of the document removed; the row before the line becomes current. No
    // undo step.
    void delkeuringspunt() override;

private:
    bool generate_points(xbase::table*& t, bool& rewritten);
    bool hold_for_rewrite(bool& rewrite);
    void add_plan_columns(bool rewrite);
    bool take_documents(int action, const std::string& source);
    bool wants_documents();

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    plan_window& pw_;
    document_settings settings_;
    // The document table was closed and opened again: its old filter is gone with it.
    bool renewed_ = false;
};

// The text-row rule: the rows of at most 50 characters a plan line's text is written
// as, each but the last ending in a line feed, the last in a carriage return (cut off
// when the text fills the row). A row is broken after the last blank within its 50
// characters (the blank giving way to the line feed when the row is full), a stretch
// without blanks after 50 characters.
std::vector<std::string> keuringsplan_rows(const std::string& text);

} // namespace tarnok
