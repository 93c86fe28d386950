#pragma once
// `bestek` of a document window with its plans: the content operations, and the
// inspection plan of the document. `invoegenkeuringsplan` builds the plan's points
// (part "23", position "KP") from the master tables plandir, plandirh, planopz and
// planopzh of the data folder and takes the plan documents (part "68") from plandoc or
// another document; `delkeuringspunt` removes one plan line, `addkpregel` opens a new one.
// The safety-and-health plan: `invoegenvgplan` takes the plan documents (parts "42" to
// "48") from the template vgplani or vgplanu, or from another document, and gives every
// item its risks from the risk libraries (`addvgplan`); `addvgplanregel` and
// `delvgplanregel` add an empty risk to an item and remove one, each one undo step.
// The master tables, templates, libraries and a source document are only read. A
// generation cannot be undone (the journal is emptied); it marks the document changed.

#include "content/bestek_content.h"
#include "document/document_settings.h"
#include "plans/plan_window.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

    // Action 1 (design phase, template vgplani), 2 (execution phase, vgplanu) or 3 (only
    // the documents, from a document the user chooses). False when a question or the
    // dialog is declined, the choice is empty or the window's own file, the chosen
    // document holds no plan, or the table cannot be changed now (another user has the
    // document open); then nothing has changed.
    bool invoegenvgplan(int action = 1);
    // The risks the libraries link to the main code (trimmed) added to the item key (the
    // item's position code without its last two characters) with the window's plan
    // phase. Source "1" the outside library, "2" the own, "3" both (default: both when the
    // outside library is present, else the own); precedence, with both, for a code that
    // both libraries link: "1" both, "2" the outside, "3" the own (default "1"). Nothing
    // without the own risk table. Afterwards the own library is open under `vgplan` and
    // `vgplan32`, the outside one closed, the document table selected.
    void addvgplan(const std::string& main, const std::string& item, const std::string& text1 = {},
                   const std::string& text2 = {}, const std::string& source = {},
                   const std::string& precedence = {}) override;
    // Ctrl+Insert in the module "VGPL": an empty design-phase risk numbered after the
    // item's highest, its risk row current; refused with a message at 10 risks.
    void addvgplanregel() override;
    // Ctrl+Delete on a safety-and-health row: asked, then the risk's rows removed; the row
    // before the risk becomes current.
    void delvgplanregel() override;

    // A provision of part "30" (chapter, paragraph, article or clause) asked by its number
    // and added as a marker row and a text row with the missing titles above it, one undo
    // step; a number that is not allowed or exists already is refused with a message and
    // changes nothing. Nothing once the administration has started.
    void addbepaling() override;
    // The clauses of the current row's article numbered 01, 02, ... in key order (rows of
    // one clause keep sharing a number), one undo step; the current row stays.
    void ledenopeenvolgendnummeren();

    // The note of the current row's owner (the item, the article of a provision, or the
    // paragraph) in the window's module: added ("Notitie:") or, when it exists, made
    // current; the text cell is opened on it. Nothing in a module without notes.
    void aantekeninginvoegen();
    // That note deleted after a question. In a module without notes a note row under the
    // caret is deleted by its own key; other rows are left alone.
    void aantekeningwissen() override;

    // "Nota van inlichtingen...": the changed items of a notice (a document, NSU or NSX
    // file) merged into the document, the items it only withdraws removed, the log shown,
    // save-as offered and the journal emptied. False when it stops before merging; then
    // the document is as it was. The chosen file is only read.
    bool invoegennota();
    // "Hoeveelhedenstaat..." and "RAW Autocad-bestand inlezen...": the file asked (the
    // drawing's remembered link file taken without asking) and handed to its import; the
    // file is remembered only when the import succeeded. False when no file was chosen.
    bool invoegenravendul();
    bool invoegenrawautocad();

    // The registration forms (part "60"). `invoegenregistratieformulieren`: the standard
    // forms of the data folder's registratieformulieren put in place of the document's
    // (asked first when it has some); in workbook mode only the heading and the standard
    // data stay. It cannot be undone (the journal is emptied) and marks the document
    // changed. False when declined, or when the table cannot be changed now.
    bool invoegenregistratieformulieren();
    // A new entry in the variation forms (the first free number from the current one in
    // steps of 10, 100000 on a head row), the handover or groundwater list (the serial
    // after the highest) and the drawing list (" " and three digits); its first cell
    // opened. Nothing on a locked row; a serial past its width is refused with a message.
    void addregistratiemeerminder() override;
    void addregistratieoverdracht() override;
    void addregistratietekening() override;
    // The entry at the current row deleted after a question, from all three variation
    // forms when it is one of theirs.
    void delregistratieregel() override;

    // The versions of a form group, kept in the companion table versie.bwk: the group's
    // version (its head rows' number; without one, or with `last`, at least one past the
    // highest stored), its rows stored under that version, a stored version brought back.
    // "xx" or an empty code: the form of the current row.
    int formulierversie(const std::string& form, bool last) override;
    void formuliervastleggen(const std::string& form, bool no_new_version) override;
    void formulierophalen(const std::string& form, int version) override;

    // Linked documents (part "03", "DC"): a file or folder chosen and linked (a text
    // linked already is refused); a reference removed after a question; a linked file or
    // folder opened (a document in a window of its own, anything else by the desktop).
    void insertdocument(bool folder = false);
    void deldocument(const std::string& path, const std::string& number);
    void documentopenen(const std::string& path);
    // A linked file printed on `printer` (empty: the default one): Word, RTF and
    // workbooks made a PDF by the office program, else (and everything else) handed to
    // CUPS as it is; nothing is said when that fails. With `registratie` a registration
    // workbook: the printer asked, its named cells filled on a copy that is printed
    // (`registratiedocumentafdrukken`).
    void documentafdrukken(const std::string& file, bool registratie,
                           const std::string& printer) override;

    // The registration workbooks: a form chosen from the templates of the data folder
    // (".xls" or ".xlsx") and copied as the document's next version ("<id> <form> v001"),
    // the document's workbook identifier set on the first copy (the file's stem, or a
    // GUID while unsaved); a new version made from the template or the previous copy.
    // A name with a path separator, ".." or a wildcard makes no copy.
    void insertregistratiedocument();
    void nieuweversieregistratiedocument(const std::string& name, bool present = false);
    // A copy opened: its named cells filled from the standard data and saved first (an
    // .xls through the spreadsheet application); one that cannot be filled, and an .xls
    // without LibreOffice, opens as it is through the desktop.
    void registratiedocumentopenen(const std::string& path);
    // A copy printed on the printer the user chooses, its named cells filled on a
    // scratch copy; the copy itself stays as it was. Said when the office program or the
    // workbook cannot be opened.
    void registratiedocumentafdrukken(const std::string& path);

private:
    struct merge_state;
    bool open_memorandum(merge_state& m, const std::string& file);
    bool fresh_memorandum(merge_state& m, bool bring_up_to_date);
    void take_changed_rows(merge_state& m);
    void merge_item(merge_state& m, const std::string& item);
    void remove_item(merge_state& m, const std::string& item);
    void after_import(const std::string& file, std::string& remembered);

    struct risk_link
    {
        std::string code, number;
    };
    struct risk_source
    {
        bool outside = false;
        std::string alias;
        std::vector<risk_link> links; // by main code
    };
    risk_source* library(bool outside);
    void close_libraries();
    std::vector<const risk_link*> matching(const risk_source& lib, const std::string& main) const;
    bool hold_for_columns(bool& rewrite);
    void add_safety_columns();
    bool take_safety_documents(int action, const std::string& file, bool& given_up);
    void make_risks(int action, const std::string& source, const std::string& precedence);

    bool generate_points(xbase::table*& t, bool& rewritten);
    bool hold_for_rewrite(bool& rewrite);
    // The document table held exclusively for a rewrite; false (said, under `title`)
    // when another user has it open, and then it stays open shared as it was.
    bool hold_exclusively(const std::string& title);
    void add_plan_columns(bool rewrite);
    // Rewritten beside itself with `fields`, its tags rebuilt, open as before (order zp1).
    void rewrite_document(const std::vector<xbase::field_def>& fields);
    bool take_documents(int action, const std::string& source);
    bool wants_documents();

    // The registration forms and their versions, and the workbook copies by version.
    std::string form_of(const std::string& form);
    std::map<long, std::filesystem::path> workbook_copies(const std::string& name);
    std::optional<std::filesystem::path> copy_workbook(const std::string& name, bool previous);
    // The standard data's values by the names of `workbook` they belong to (the row's
    // text compared with its blanks or without them); nothing when it is no readable
    // .xlsx workbook.
    std::optional<std::vector<std::pair<std::string, std::string>>>
    named_values(const std::filesystem::path& workbook, bool without_blanks);
    std::vector<std::pair<std::string, std::string>>
    values_by_name(const std::vector<std::string>& names, bool without_blanks);
    // An .xls's named cells filled in place by the spreadsheet application, saved in its
    // own format; false when it could not be (no LibreOffice, no workbook).
    bool fill_xls(const std::filesystem::path& workbook, bool without_blanks);
    xbase::table* versions(bool create);
    std::vector<long> form_rows(const std::string& group);

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    content_window& cw_;
    plan_window& pw_;
    document_settings settings_;
    // The document table was closed and opened again: its old filter is gone with it.
    bool renewed_ = false;
    // The libraries a plan insertion keeps open for all its items; none between calls.
    std::vector<std::unique_ptr<risk_source>> libraries_;
    bool batch_ = false;
    std::map<std::string, std::vector<std::string>> batch_numbers_; // by safety-row key
};

// The text-row rule: the rows of at most 50 characters a plan line's text is written
// as, each but the last ending in a line feed, the last in a carriage return (cut off
// when the text fills the row). A row is broken after the last blank within its 50
// characters (the blank giving way to the line feed when the row is full), a stretch
// without blanks after 50 characters.
std::vector<std::string> keuringsplan_rows(const std::string& text);

// The registration-form templates of the data folder: the stems, in lower case and
// sorted, of its ".xls" and ".xlsx" files in "Registratieformulieren".
std::vector<std::string> registration_templates(const std::filesystem::path& data_folder);

} // namespace tarnok
