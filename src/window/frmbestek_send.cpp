// The window commands that hand the document on (the print copy of the administration
// reports, the mail of the document, its exchange file or a PDF print) and the text
// width of a row as the grid draws it.

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/print_entry.h"
#include "app/procedures/mapi.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/print_copies.h"
#include "document/row_plain_text.h"
#include "document/save_document.h"
#include "grid/rtfedit.h"
#include "platform/files/folders.h"
#include "platform/gdi/device_context.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "rawexchange/rsuinspring.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/views/row_filter.h"

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Only the name part of the new working stem is used, so callers can place it in a folder of their
// own choice.
std::string unique_eight()
{
    return new_working_stem(files::temp_folder()).filename().string();
}

// Pairs the name the receiver gets to see with the file on disk, because the working copies carry
// a generated name: `AB12CD34.bst` can go out as `plan.bst`.
struct attachment
{
    std::string shown;
    fs::path file;
};

// Every file of the temp folder named after the mail base.
void remove_mail_copy(const fs::path& base)
{
    const std::string stem = base.filename().string();
    std::error_code ec;
    // The test is on the start of the name, so base `AB12CD34` takes `AB12CD34.bst` and
    // `AB12CD34admi.bwk` with it. A folder that can't be opened gives an empty loop through the
    // error code.
    for (const auto& e : fs::directory_iterator(base.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, stem.size(), stem) == 0) fs::remove(e.path(), ec);
    }
}

} // namespace

// The print copies made afresh from the window's rows: `zp` (and in the administration
// module, or when asked, `admi`), indexed; the tenderers in the estimate's copy.
void frmbestek::make_print_copies(bool administration)
{
    document::print_copy_source from;
    from.alias = name_;
    from.temporary = temporyfilename_;
    from.administration = administration || locals_->fold_mode == "ADMI";
    from.weeks_per_period = locals_->admi_wekenpertermijn;
    document::make_print_copies(session(), from);
    // The tenderers go into the print copy's tender form, never into the document.
    if (locals_->fold_mode == "CALC" && !administration) {
        session().select("zp");
        calc_engine().plaatsinschrijvers();
        session().select("zp");
    }
}

void frmbestek::remove_print_copies()
{
    document::remove_print_copies(session(), temporyfilename_);
}

// Prints from temporary copies and then rebuilds the document's index. The order matters: pending
// text is flushed and the row's key taken before recalculation and copying, and the row is looked
// up again only after the index is new.
void frmbestek::printbestek(const std::string& kind, const std::string& view_in)
{
    if (!locals_ || !session().used(name_) || testforeditobject()) return;
    const std::string view = view_in.empty() ? "preview" : view_in;
    xbase::session& s = session();
    xbase::table& t = doc();
    // The key can only be read from a real row, so the table is first moved off its end or
    // beginning. An empty document stays at eof and gets no key.
    if (t.eof() && t.reccount() > 0) t.go_bottom();
    if (t.bof()) t.go_top();
    // The rich-text line in edit goes into its row before the rows are copied.
    if (rtfedit_) rtfedit_->flush();
    const std::optional<xbase::value> key =
        t.eof() ? std::nullopt : std::optional<xbase::value>(t.key_value(document::tag_zp1));
    const long recno = t.recno();
    calc_engine().recalcall();
    try {
        make_print_copies();
        print_context context;
        context.session = &s;
        context.fold_mode = locals_->fold_mode;
        // The context passes kind and view, while the application's function takes the view first,
        // so the two are swapped here.
        if (app_.frmafdrukraw)
            context.frmafdrukraw = [this](const std::string& k, const std::string& v) {
                app_.frmafdrukraw(v, k);
            };
        print(context, kind, view);
    } catch (...) {
        // The copies have to go on both paths. After a failure they are removed before the
        // exception travels on to the caller.
        remove_print_copies();
        throw;
    }
    remove_print_copies();

    // The tags are built anew, which also sweeps away the deleted rows: the row is found
    // again by its key, not by its number.
    s.select(name_);
    indexbst(s);
    xbase::table& again = s.select(name_);
    again.set_order(document::tag_zp1);
    views::apply_scope(again, *locals_);
    bool found = false;
    if (key) {
        xbase::seek_options exact;
        exact.exact = true;
        found = again.seek(*key, exact);
    }
    // The old record number is only a fallback for a key that wasn't found, and only when it still
    // exists: number 120 is ignored once 100 records are left.
    if (!found && recno > 0 && recno <= again.reccount()) again.go(recno);
    // Parts compare as two-character text. A row in part "00" isn't left as the current one: the
    // near seek moves to the first row from "05" onward.
    if (!again.eof() && text::alltrim(again.get("bestekdeel").as_string()) < "05") {
        xbase::seek_options near;
        near.near = true;
        again.seek(xbase::value(std::string("05")), near);
    }
    // The screen lines held the record numbers from before the pack.
    scm_verversen();
    grid_->zetcursor();
}

// Builds a list of attachments, then hands it to the mail session. For `mapipdf` the file already
// exists under `lcbestand`; the other actions let savebestek() write it first. From that save
// onward, the early returns remove the working copy too.
void frmbestek::verzenden(const std::string& lcactie, const std::string& lcbestand,
                          const std::string& lctitel)
{
    if (!locals_ || !session().used(name_)) return;
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    // Puts the current folder back on whichever return is taken, also after an exception. If the
    // folder couldn't be read, the path is empty and nothing is restored.
    struct back_to_folder
    {
        fs::path folder;
        ~back_to_folder()
        {
            std::error_code e;
            if (!folder.empty()) fs::current_path(folder, e);
        }
    } restore{folder};

    const fs::path original = fs::u8path(originalfilename());
    const std::string stem = original.stem().string();
    std::string docext = original.extension().string();
    // `plan.bst` gives "bst" without the dot, and a name without an extension is treated as a
    // `bst` document.
    if (!docext.empty()) docext.erase(0, 1);
    if (docext.empty()) docext = "bst";
    const fs::path temp = files::temp_folder();
    fs::path base = lcbestand.empty() ? temp / unique_eight() : fs::u8path(lcbestand);

    const bool xml = lcactie == "mapirsx" || lcactie == "mapizsx";
    std::string ext;
    if (xml) {
        // The width of the `indicatief` field decides between the two forms of the document:
        // `mapirsx` gives NSX at width 9 and RSX at any other width. `mapizsx` gives ZSX whatever
        // the width.
        const bool nota = doc().field(doc().field_index("indicatief")).width == 9;
        ext = lcactie == "mapizsx" ? "ZSX" : nota ? "NSX" : "RSX";
        if (locals_->s_versie < 2010) {
            xakkoord("Dit bestek is gemaakt met RAW-catalogus 2005 of eerder. Hiervan kan geen " +
                         ext + "-bestand gemaakt worden.",
                     "Verzenden", 64);
            return;
        }
        // An exchange file is named after the document itself, so a name passed in `lcbestand` is
        // not used for it.
        base = temp / (stem + "." + ext);
    }
    // The base name is shared through this member only while the method runs. It has to be set
    // before savebestek() is called, and the guard below empties it on every way out.
    mapifilename_ = base.string();
    struct forget_base
    {
        std::string& name;
        ~forget_base() { name.clear(); }
    } forget{mapifilename_};

    std::vector<attachment> files;
    std::string subject;
    if (lcactie == "mapipdf") {
        files.push_back({stem + ".pdf", base});
        subject = text::rtrim(lctitel);
    } else {
        if (!savebestek(*this, lcactie)) {
            remove_mail_copy(base);
            return;
        }
        if (xml) {
            files.push_back({stem + "." + ext, base});
            subject = (ext == "ZSX"   ? "ZSX-bestand "
                       : ext == "NSX" ? "NSX-bestand "
                                      : "RSX-bestand ") +
                      stem + "." + ext;
        } else {
            // The extension is appended to the base and not substituted, because the side files
            // are built the same way, some with `admi` directly behind the stem:
            // `AB12CD34admi.cdx` is shown as `planadmi.cdx`.
            files.push_back({stem + "." + docext, fs::u8path(base.string() + "." + docext)});
            for (const char* suffix : {".cdx", ".fpt", "admi.bwk", "admi.cdx", "admi.fpt"}) {
                const fs::path side = fs::u8path(base.string() + suffix);
                // Side files are optional and go along only when they exist. The first file in the
                // list is the document itself, and without it nothing is sent.
                if (fs::exists(side, ec)) files.push_back({stem + suffix, side});
            }
            subject = "Bestek " + stem + "." + docext;
        }
        if (!fs::exists(files.front().file, ec)) {
            remove_mail_copy(base);
            return;
        }
    }

    mapisession session;
    session.signon();
    mapimessages messages;
    if (session.sessionid <= 0) {
        remove_mail_copy(base);
        return;
    }
    // A mail program reads the attachments after the hand-over: they go as copies under
    // the names the receiver sees, outside the temp folder that the mail copy leaves.
    const fs::path handed = temp.parent_path() / "verzonden" / unique_eight();
    fs::create_directories(handed, ec);
    messages.sessionid = session.sessionid;
    if (mail_launcher) messages.launcher = mail_launcher;
    // A folder set on the window goes first, then the document folder from the globals when it
    // isn't empty, and last the user's documents folder.
    messages.save_folder = !mail_save_folder.empty() ? mail_save_folder
                           : app_.global && !app_.global->bestekdirectory.empty()
                               ? fs::u8path(app_.global->bestekdirectory)
                               : files::documents_folder();
    messages.compose();
    messages.msgsubject = subject;
    messages.msgnotetext = " ";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path shown = handed / fs::u8path(files[i].shown);
        fs::copy_file(files[i].file, shown, fs::copy_options::overwrite_existing, ec);
        // The index selects the attachment that the assignments after it apply to, so it is set
        // first. It runs from 0.
        messages.set_attachmentindex(long(i));
        messages.attachmentposition = long(i);
        messages.attachmenttype = 0;
        messages.set_attachmentname(files[i].shown);
        messages.set_attachmentpathname(shown.string());
    }
    // Without its extension the PDF's base also matches other files of the same stem, so `x.pdf`
    // becomes `x` for the removal below.
    if (lcactie == "mapipdf") base.replace_extension();
    const mail::result sent = messages.action(2);
    session.signoff();
    remove_mail_copy(base);
    // The copies stay on disk only when a mail program took the message, since it may still have
    // to read them. After any other outcome nobody needs them.
    if (sent.how != mail::outcome::handed_over) fs::remove_all(handed, ec);
    if (sent.how == mail::outcome::failed && !sent.error.empty())
        xakkoord(sent.error, "Verzenden", 48);
    else if (sent.how == mail::outcome::saved)
        zetmessage("Het bericht is bewaard als " + sent.eml.string());
}

// Measures the text at the current row's indent level, with the sheet's own font measurement and
// the screen's horizontal resolution. At eof, or in a table without `inspring`, level 0 is used.
// The result is rounded to the nearest pixel, so 12.5 becomes 13.
int frmbestek::mytextwidth(const std::string& ctext)
{
    if (!sheet_ || !session().used(name_)) return 0;
    xbase::table& t = doc();
    const int level = t.eof() || !t.has_field("inspring") ? 0 : int(t.get("inspring").as_number());
    const rsuinspring stops(
        [this](std::string_view piece) { return double(sheet_->textwidth(std::string(piece))); },
        gdi::device_context::logpixelsx);
    return int(std::lround(stops.mytextwidth(ctext, level)));
}

} // namespace tarnok
