/*
 * Implements part of the window's content object: plain text from rich text, stamping of framework
 * status on item heads, the search for repeated post numbers, and the window caption. The table
 * operations fetch the document table from the session by the host's name, and the two loops hold
 * a position guard because they move its record pointer. The text conversion keeps one rich edit
 * object between calls, so its second form depends on the first. The caption is a free function
 * that works only from its arguments.
 */
#include "content/bestek_content.h"

#include "app/procedures/questions.h"
#include "content/references.h"
#include "document/document_table.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <filesystem>

namespace tarnok {

namespace {

std::string field(const xbase::table& t, const char* name)
{
    return text::alltrim(t.get(name).as_string());
}

bool item_head(const xbase::table& t)
{
    // Deleted rows are ruled out first, since a walk by record number can land on them.
    return !t.deleted() && field(t, "bestekdeel") == "23" &&
           document::position_code(text::rtrim(t.get("indicatief").as_string())) == "00" &&
           t.get("regelnr").as_number() <= 1;
}

} // namespace

// The base class is initialised before the members, so it receives `catalogue` before the text is
// moved into `catalogue_`.
bestek_content::bestek_content(xbase::session& s, document_host& host, locals& l,
                               content_window& w, std::string catalogue)
    : instruction_rows(s, host, catalogue), s_(s), host_(host), l_(l), w_(w),
      catalogue_(std::move(catalogue))
{
}

// Defined here because the header only forward-declares `rtf::rich_edit`, and the `unique_ptr`
// needs the complete type to destroy it.
bestek_content::~bestek_content() = default;

xbase::table& bestek_content::doc()
{
    return s_.get(host_.name());
}

void bestek_content::gelijk60()
{
    // The qualification is needed: the bare name would find this member, which takes no arguments.
    tarnok::gelijk60(doc(), w_.getundo());
}

std::string bestek_content::rtf2tekst(const std::string& text)
{
    if (!rtftmp_) rtftmp_ = std::make_unique<rtf::rich_edit>();
    // Plain text loses its trailing blanks, while text starting with the RTF signature goes in
    // unchanged.
    rtftmp_->set_rtf(text.starts_with("{\\rtf") ? text : text::rtrim(text));
    return rtftmp_->text();
}

std::string bestek_content::rtf2tekst()
{
    return rtftmp_ ? rtftmp_->text() : std::string();
}

void bestek_content::zetraamovereenkomststatus()
{
    if (l_.s_versie < 2015 || !(l_.s_overeenkomst || l_.s_deelopdracht)) return;
    xbase::position_guard keep(s_, {host_.name()});
    xbase::table& t = s_.select(host_.name());
    // A sub-order takes precedence: with `statusraam` 2 the heads still get 3.
    const double status = l_.s_deelopdracht ? 3 : l_.statusraam;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        // Only a zero `inraam` is filled, so a head stamped earlier keeps its value when
        // `statusraam` changes later.
        if (item_head(t) && t.get("inraam").as_number() == 0)
            t.set("inraam", xbase::value(status));
    }
}

bool bestek_content::checkdubbeleposten()
{
    xbase::position_guard keep(s_, {host_.name()});
    xbase::table& t = s_.select(host_.name());
    // Each key is compared only with the previous row that passed the tests, so equal keys must be
    // adjacent in this order.
    t.set_order("zp1");
    std::string before;
    std::string duplicate;
    for (t.go_top(); !t.eof() && duplicate.empty(); t.skip()) {
        if (field(t, "bestekdeel") != "23" || t.get("regelnr").as_number() != 0) continue;
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (document::position_code(key) != "00" || field(t, "versie_rb") == "*") continue;
        if (text::left(t.get("tekst").as_string(), 3) == "TAB") continue;
        if (!before.empty() && key == before) duplicate = text::rtrim(text::left(key, 6));
        before = key;
    }
    // Restored before the message, so the table is already back in place while the user reads it.
    keep.restore();
    if (duplicate.empty()) return false;
    xakkoord("Bestekspost " + duplicate +
                 " komt twee keer voor.\rDit moet eerst gecorrigeerd worden.",
             "Controle", 64);
    return true;
}

std::string bestek_caption(const std::string& originalfilename, const locals& l,
                           const caption_facts& facts)
{
    // A "NIEUW: " name, in any case, is kept whole; other names lose their folders.
    const bool nieuw = text::upper(originalfilename).rfind("NIEUW: ", 0) == 0;
    std::string caption =
        nieuw ? originalfilename : std::filesystem::path(originalfilename).filename().string();
    const bool from2015 = l.s_versie >= 2015;
    auto open_items = [&] { return l.s_open ? " met open posten" : " zonder open posten"; };
    auto framework = [&] {
        return std::string(" - raamovereenkomst") +
               (l.statusraam == 2 ? " (definitief)" : " (nog niet definitief)");
    };
    if (!facts.application) {
    } else if (l.fold_mode == "BSTK") {
        // The first match wins, so a sub-order that is also an agreement is captioned as a
        // sub-order. In the agreement branch the open-items text belongs to the pre-2015
        // alternative only: version 2015 with `statusraam` 2 gives " - raamovereenkomst
        // (definitief)" and nothing about open items.
        if (facts.calculation_only)
            caption += " - calculatie";
        else if (l.s_inschr_raamovereenkomst)
            caption += " - inschrijvingsstaat raamovereenkomst";
        else if (l.s_inschr_staatmeerminder)
            caption += " - inschrijvingsstaat staat van meer- en minderwerk";
        else if (l.s_inschr)
            caption += " - zelfstandige inschrijvingsstaat";
        else if (l.s_deelopdracht)
            caption += " - deelopdracht raamovereenkomst";
        else if (l.s_overeenkomst)
            caption += from2015 ? framework() : std::string(" - overeenkomst") + open_items();
        else if (l.s_stminder)
            caption += " - staat van minderwerk";
        else if (l.s_stmeer)
            caption += std::string(" - staat van meerwerk") + open_items();
        else if (l.s_stmeerminder)
            caption += std::string(" - staat van meer- en minderwerk") +
                       (!from2015 && l.s_open ? " met open posten" : "");
        else if (l.s_nota)
            caption += std::string(" - nota van inlichtingen") +
                       (from2015 ? (l.s_open ? " raamovereenkomst" : " bestek") : open_items());
        else if (l.s_isbstk)
            caption += " - bestek";
    } else if (l.fold_mode == "CALC") {
        if (l.s_deelopdracht)
            caption += " - deelopdracht raamovereenkomst";
        else if (l.s_overeenkomst && from2015)
            caption += framework();
        if (!facts.calcset_name.empty()) caption += " - calculatieset " + facts.calcset_name;
    }
    // Added outside the module branches, so it also appears without an application object.
    if (facts.read_only_file || l.readonlygeopend) caption += " (alleen-lezen)";
    return caption;
}

} // namespace tarnok
