/*
 * Carries one print job from its builder to its destination, and afterwards serves the toolbar of
 * a preview. The start method has the pages drawn, then the options decide between a PDF file, a
 * mailed PDF, a preview and the printer. The toolbar methods work on the same job, surface and
 * title, so start comes before them. Statements that must be fixed take a path of their own: the
 * administration object fixes them, the pages are marked, and only then do they go out. The window
 * and the application are reached through optional callbacks, tested before use. Ending empties
 * the line table once, at the latest from the destructor.
 */
#include "print/dialog/preview_run.h"

#include "document/admi.h"
#include "platform/text/strings.h"
#include "print/dialog/report_builders.h"

#include <QUuid>

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace tarnok {

namespace fs = std::filesystem;

// Id128 writes the identifier as hexadecimal digits without braces or dashes, so the first eight
// characters suit a file name, as in "_3f9a0c1e.pdf". Only the path is made here; savepdf writes
// the file.
fs::path temporary_pdf(const fs::path& temp_folder)
{
    const std::string unique = QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString();
    return temp_folder / ("_" + unique + ".pdf");
}

// The members depend on their declaration order: env_ is filled before job_ reads env_.host, and
// printers_ stands before job_, so the printers outlive the job that holds a plain pointer to
// them. The callbacks set here capture this, so the object must stay at its address.
viewpro_run::viewpro_run(viewpro_env env, settings& options, report_cells& cells,
                         print_rows& rawtemp)
    : env_(std::move(env)), job_(options, env_.host, cells, rawtemp)
{
    job_.printcontrol.username = env_.username;
    job_.vertaal = env_.vertaal;
    job_.gereedmelden = env_.gereedmelden;
    job_.sluiten = [this] { sluiten(); };
    job_.context = env_.context;
    if (env_.make_line_printers) printers_ = env_.make_line_printers(job_);
    if (printers_) job_.regelprinters = printers_.get();
    if (env_.documentafdrukken && !env_.documenten)
        env_.documenten = [this](const std::vector<std::string>& files) {
            // The device is read when the documents are printed, not at construction, so a switch
            // to the default printer made just before by print_all or afdrukken counts.
            const std::string printer = job_.printcontrol.device();
            for (const std::string& f : files)
                if (!text::alltrim(f).empty()) env_.documentafdrukken(f, false, printer);
        };
    if (env_.statement_admi && !env_.afdrukkentermijn)
        env_.afdrukkentermijn = [this](int action, const std::string& file) {
            // A saved statement carries its kind's title, from the toolbar as from the start.
            afdrukkentermijn(action, file, title_);
        };
}

// The order matters: destination first, then the fixing, then the marks, then the output. The
// marks depend on the answer of the fixing, and the output must already contain them.
void viewpro_run::afdrukkentermijn(int tnactie, const std::string& lcsavebestek,
                                   const std::string& tctitel)
{
    admi* a = env_.statement_admi ? env_.statement_admi() : nullptr;
    if (!a) return;
    settings& o = job_.options;
    vsview& s = job_.printcontrol;
    // Where the statement goes is asked before it is fixed: a cancel fixes nothing.
    std::string file = o.pdfbestand.empty() ? lcsavebestek : o.pdfbestand;
    // An empty name asks for a file even when the options hold one, which is how the toolbar's PDF
    // button gets a new name. From start the name in the options is passed, so the question comes
    // only when that is empty.
    if (tnactie == 1 && lcsavebestek.empty()) {
        file = env_.ask_pdf_file ? env_.ask_pdf_file() : std::string();
        if (file.empty()) return;
    }
    if (tnactie == 0 && env_.ask_printer && !env_.ask_printer()) return;

    const bool statement = text::left(o.afdruk, 7) == "termijn";
    if (env_.ignorebitmap) env_.ignorebitmap(true);
    const int answer = statement ? a->savetermijn() : a->saveafrekenstaat();
    if (env_.ignorebitmap) env_.ignorebitmap(false);
    // Set for whatever answer came back, -9 included, so end repaints the document window after a
    // progress statement even when nothing was marked or sent out.
    termijndefinitief = true;
    fixed_answer = answer;
    if (answer == -9) return;
    // The heading is passed only to be measured, not drawn again: its width decides where the mark
    // starts. The " 99 " adds the width of two digits and the spaces around them.
    mark_pages(statement ? text::rtrim(o.a_kop2) + " 99 " : "Staat van afrekening ", answer);

    if (tnactie == 0) {
        print_pages();
    } else if (tnactie == 1) {
        // savepdf answers an empty text on success and otherwise the message to show.
        const std::string failure = s.savepdf(file, tctitel, subject());
        if (!failure.empty() && env_.message) env_.message(failure, "Opslaan als PDF", 48);
        if (focus_surface) focus_surface();
    } else if (tnactie == 2 && env_.verzenden) {
        const fs::path mailed = temporary_pdf(env_.temp_folder);
        const std::string failure = s.savepdf(mailed.string(), tctitel, subject());
        if (failure.empty())
            env_.verzenden("mapipdf", mailed.string(), tctitel + " " + subject());
        else if (env_.message)
            env_.message(failure, "Opslaan als PDF", 48);
    }
}

bool viewpro_run::visi_offered() const
{
    const settings& o = job_.options;
    return text::left(o.afdruk, 7) == "termijn" && !o.domdocument.empty();
}

void viewpro_run::visi()
{
    if (!visi_offered()) return;
    // Works on a copy, so the callbacks set below last for this upload only. It also keeps
    // env_.visi.remember_name the original one; assigned there, the new callback would call itself
    // without end.
    statement_upload_env e = env_.visi;
    if (e.temp_folder.empty()) e.temp_folder = env_.temp_folder;
    e.save_pdf = [this](const fs::path& file) {
        return job_.printcontrol.savepdf(file.string(), "", text::rtrim(subject()));
    };
    // The next upload from this preview proposes the name that worked.
    e.remember_name = [this](const std::string& name) {
        env_.visi.inlognaam = name;
        if (env_.visi.remember_name) env_.visi.remember_name(name);
    };
    visi_upload(job_.options.domdocument, e);
}

// The mark beside the page heading on every page, or its place covered in white.
void viewpro_run::mark_pages(const std::string& heading, int answer)
{
    settings& o = job_.options;
    vsview& s = job_.printcontrol;
    const double twips = job_.raw.twipspercm;
    // Answer 1 clears the place, 0 marks a copy, and any other value that gets here marks a
    // concept.
    const bool clear = answer == 1;
    const std::string mark = answer == 0 ? "(KOPIE)" : "(CONCEPT)";
    // Longer than either mark, so the white rectangle measured from it covers whichever was
    // printed before.
    const std::string cover = "(CONCEPT)XXXXXXXX";
    const bool bold = s.fontbold();
    const double points = s.fontsize();
    if (clear) {
        s.fillstyle(1); // solid, as the surface counts its fill styles
        s.fillcolor(0xFFFFFF);
        s.penstyle(6);
    }
    for (int page = 1; page <= s.totalpages(); ++page) {
        s.startoverlay(page);
        // In double-sided printing the margins swap on even pages: with 2 cm left and 1 cm right,
        // page 2 gets 1 cm left and 2 cm right. They are set per page because the position below
        // is calculated from them.
        const bool even = o.dubbelzijdig == 1 && page % 2 == 0;
        if (o.dubbelzijdig == 1) {
            s.marginleft((even ? o.margerechts : o.margelinks) * twips);
            s.marginright((even ? o.margelinks : o.margerechts) * twips);
        }
        // The font is set before the measuring, since gettextw depends on it.
        s.fontbold(true);
        s.fontsize(11);
        const double y = s.margintop() + o.ypagnr - 50;
        const std::string placed = clear ? cover : mark;
        const double width = s.pagewidth() - s.marginright() - s.marginleft();
        // On odd pages the mark follows the heading; on even pages it ends where a heading against
        // the right margin begins. With a width of 9000, a heading of 3000 and a mark of 1000, x
        // is 3000 on an odd page and 5000 on an even one, where the mark ends at 6000.
        const double x = even ? width - s.gettextw(heading + placed) : s.gettextw(heading);
        s.currentx(x);
        s.currenty(y);
        if (clear)
            s.drawrectangle(s.marginleft() + x + s.gettextw(cover), y + s.textheight());
        else
            s.text(mark);
        s.endoverlay();
    }
    if (clear) {
        s.fillcolor(0);
        s.fillstyle(0);
        s.penstyle(0);
    }
    s.fontbold(bold);
    s.fontsize(points);
}

// The job still exists while this body runs, so end can use it. After an earlier end the call does
// nothing.
viewpro_run::~viewpro_run()
{
    end();
}

// start does not check this itself, so the caller asks here first.
bool viewpro_run::available()
{
    if (env_.print_component) return true;
    if (env_.message)
        env_.message("Het afdrukcomponent is niet geïnstalleerd. De afdruk kan niet gemaakt "
                     "worden.",
                     "Afdrukken", 64);
    return false;
}

// A text beginning with "termijn" always counts; one beginning with "afreken" only while
// a_verwachting is 0. Other reports go out without fixing.
bool viewpro_run::statement_to_fix() const
{
    const settings& o = job_.options;
    return text::left(o.afdruk, 7) == "termijn" ||
           (text::left(o.afdruk, 7) == "afreken" && o.a_verwachting == 0);
}

// The document number serves as subject of the PDF and as the tail of the mail title. Without a
// document window, as for master-data lists, there are no document values to read and it stays
// empty.
std::string viewpro_run::subject() const
{
    return job_.host ? job_.document_values().besteknummer : std::string();
}

bool viewpro_run::start(int action, const std::string& title, const std::string& memo)
{
    // Kept before the build, because the statement callback and the later PDF button read the
    // title from here.
    title_ = title;
    settings& o = job_.options;
    if (env_.zetmessage) env_.zetmessage("Bezig met het voorbereiden van de afdruk");
    if (env_.builders) env_.builders->build(action, job_, memo, title);
    if (env_.zetmessage) env_.zetmessage("");

    // The first option that is set wins, in the order PDF file, mail, preview; the printer is what
    // remains when none of them is set.
    if (o.pdf) {
        if (statement_to_fix() && env_.afdrukkentermijn)
            env_.afdrukkentermijn(1, o.pdfbestand);
        else if (!o.pdfbestand.empty() && has_pages()) {
            const std::string failure = job_.printcontrol.savepdf(o.pdfbestand, title_, subject());
            if (!failure.empty() && env_.message) env_.message(failure, "Opslaan als PDF", 48);
        }
    } else if (o.pdfzenden) {
        // Without a mail callback this branch does nothing, so no statement is fixed and no
        // temporary file is written for a mail that cannot leave.
        if (env_.verzenden && statement_to_fix() && env_.afdrukkentermijn)
            env_.afdrukkentermijn(2, {});
        else if (env_.verzenden && has_pages()) {
            const fs::path file = temporary_pdf(env_.temp_folder);
            const std::string failure =
                job_.printcontrol.savepdf(file.string(), title_, subject());
            if (failure.empty())
                env_.verzenden("mapipdf", file.string(), title_ + " " + subject());
            else if (env_.message)
                env_.message(failure, "Opslaan als PDF", 48);
        }
    } else if (o.preview) {
        if (env_.statusbarzeticon) env_.statusbarzeticon(0);
        if (show_preview) show_preview();
        job_.printcontrol.currentpage(1);
        job_.zetpaginanummer();
        if (focus_surface) focus_surface();
    } else {
        if (env_.zetmessage) env_.zetmessage("Bezig met afdrukken");
        print_all();
        if (env_.zetmessage) env_.zetmessage("");
    }
    return o.preview;
}

// All pages, on the default printer when documents follow them, the earlier printer set
// back afterwards.
bool viewpro_run::print_pages()
{
    if (!has_pages()) return false;
    vsview& s = job_.printcontrol;
    // Only the outcome "failed" gives a message. Any other outcome than "printed" returns false
    // silently, and the caller must not count it as a print.
    const printsurface::print_outcome outcome = s.printpages2(1, s.totalpages());
    // A statement fixed before its print was lost without a word when the printer failed.
    if (outcome == printsurface::print_outcome::failed && env_.message)
        env_.message("Printer is niet beschikbaar.", "Afdrukken", 48);
    return outcome == printsurface::print_outcome::printed;
}

void viewpro_run::print_all()
{
    settings& o = job_.options;
    vsview& s = job_.printcontrol;
    // The first entry decides: a list holding one empty text counts as no documents, and the
    // printer is then left alone.
    const bool attached = !o.documenten.empty() && !o.documenten.front().empty();
    const std::string device = s.device();
    const bool was_default = s.defaultdevice();
    if (attached) s.defaultdevice(true);
    print_pages();
    if (attached && env_.documenten) env_.documenten(o.documenten);
    if (attached) {
        // The default flag goes back first and the device name last, so the name read at the start
        // is the final setting.
        s.defaultdevice(was_default);
        s.device(device);
    }
}

void viewpro_run::sluiten(bool tltooninstellingen)
{
    job_.options.tooninstellingen = tltooninstellingen;
    // Called last, so the handler already finds the option set.
    if (on_close) on_close();
}

void viewpro_run::paged()
{
    job_.zetpaginanummer();
    if (focus_surface) focus_surface();
}

void viewpro_run::eerste()
{
    job_.printcontrol.currentpage(1);
    paged();
}

void viewpro_run::vorige()
{
    vsview& s = job_.printcontrol;
    // On the first page the number stays as it is, but paged still refreshes the page number and
    // returns the focus.
    if (s.currentpage() > 1) s.currentpage(s.currentpage() - 1);
    paged();
}

void viewpro_run::volgende()
{
    vsview& s = job_.printcontrol;
    if (s.currentpage() < s.totalpages()) s.currentpage(s.currentpage() + 1);
    paged();
}

void viewpro_run::laatste()
{
    vsview& s = job_.printcontrol;
    s.currentpage(s.totalpages());
    paged();
}

void viewpro_run::zoom(const std::string& tczoom)
{
    vsview& s = job_.printcontrol;
    if (tczoom == "Heel")
        s.zoommode(3);
    else if (tczoom == "Breedte")
        s.zoommode(4);
    else if (tczoom == "Twee")
        s.zoommode(2);
    else if (tczoom == "Miniatuur") {
        // The thumbnails start from page 1, and the page number shown is brought in line before
        // the zoom mode changes.
        s.currentpage(1);
        job_.zetpaginanummer();
        s.zoommode(1);
    } else {
        // Both "75%" and "75" give 75. The zoom mode goes to 0 before the percentage is set; a
        // text that does not start with a number gives 0 through atoi.
        std::string digits;
        for (char c : tczoom)
            if (c != '%') digits += c;
        s.zoommode(0);
        s.zoom(std::atoi(text::alltrim(digits).c_str()));
    }
    if (focus_surface) focus_surface();
}

void viewpro_run::afdrukken()
{
    settings& o = job_.options;
    if (env_.statusbarzeticon) env_.statusbarzeticon(1);
    if (statement_to_fix() && env_.afdrukkentermijn) {
        // The toolbar is off while the statement is fixed and printed, so no second action can be
        // started from it meanwhile.
        if (enable_toolbar) enable_toolbar(false);
        env_.afdrukkentermijn(0, {});
        if (enable_toolbar) enable_toolbar(true);
    } else {
        vsview& s = job_.printcontrol;
        const bool attached = !o.documenten.empty() && !o.documenten.front().empty();
        const std::string device = s.device();
        const bool was_default = s.defaultdevice();
        if (attached) s.defaultdevice(true);
        // The outcome is kept because the voucher number may rise only after a real print; a
        // failed one leaves it unchanged.
        const bool printed = print_pages();
        // Only a purchase order printed from the preview takes the next voucher number.
        if (printed && text::left(o.afdruk, 12) == "nacalculatie" &&
            o.nc_leverancierselectie == 1 && !text::alltrim(o.nc_leverancier).empty() &&
            env_.raise_bonnummer)
            env_.raise_bonnummer();
        if (attached && env_.documenten) env_.documenten(o.documenten);
        if (attached) {
            s.defaultdevice(was_default);
            s.device(device);
        }
    }
    if (env_.statusbarzeticon) env_.statusbarzeticon(0);
}

// A file that exists and cannot be written, or a folder that takes no new file.
bool viewpro_run::replaceable(const fs::path& file) const
{
    std::error_code ec;
    // A bare name such as "uit.pdf" has no parent path, so the current folder is tested.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0) return false;
    if (!fs::exists(file, ec)) return true;
    const fs::perms p = fs::status(file, ec).permissions();
    const fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Both tests are needed: access lets the superuser write to a file without any write bit,
    // while the bits alone do not tell whether this user may write.
    return (p & write) != fs::perms::none && ::access(file.c_str(), W_OK) == 0;
}

void viewpro_run::pdf()
{
    if (enable_toolbar) enable_toolbar(false);
    if (statement_to_fix() && env_.afdrukkentermijn)
        env_.afdrukkentermijn(1, {});
    else
        while (env_.ask_pdf_file) {
            // Asks again after a name that cannot be replaced, until a usable one comes or an
            // empty answer cancels. A job without pages stops after the choice and writes nothing.
            const std::string chosen = env_.ask_pdf_file();
            if (chosen.empty()) break;
            if (!replaceable(chosen)) {
                if (env_.message)
                    env_.message(chosen + "\nDit bestand kan niet vervangen worden.\nSla het "
                                          "PDF-document met een andere naam op.",
                                 "Opslaan als PDF", 64);
                continue;
            }
            if (!has_pages()) break;
            const std::string failure = job_.printcontrol.savepdf(chosen, title_, subject());
            if (!failure.empty() && env_.message) env_.message(failure, "Opslaan als PDF", 48);
            break;
        }
    if (focus_surface) focus_surface();
    if (enable_toolbar) enable_toolbar(true);
}

void viewpro_run::end()
{
    // The window may call this before the destructor does; the flag keeps the repaint from
    // happening twice.
    if (ended_) return;
    ended_ = true;
    job_.rawtemp.rows.clear();
    job_.rawtemp.current = 0;
    job_.rawtemp.open = false;
    if (termijndefinitief && text::left(job_.options.afdruk, 7) == "termijn" &&
        env_.repaint_document)
        env_.repaint_document();
}

void viewpro_run::excel()
{
    if (env_.report2excelxml) env_.report2excelxml(job_.rawreport);
}

} // namespace tarnok
