/*
 * Builds the formatting toolbar and the Format menu, and brings both in line with the document
 * window's caret and current line. Styles are identified by bits: the same number goes into a
 * button's command and is tested against the pending toggles in forceopmaak. Building leaves the
 * toolbar buttons disabled; toolbar_opmaak and menu_opmaak enable them when called with a window.
 * The registered refresh handles only the case without a document, so the states for an open
 * document depend on callers that pass the window.
 */
#include "menus/format_menus.h"

#include "menus/toolbars.h"
#include "platform/text/strings.h"

#include <memory>

namespace tarnok {

namespace {

constexpr int format_pad = 11;
const std::string env_key = "format";

// 32 marks a font choice and is followed by the font's name; toolbar_opmaak tests the same bit to
// find a font that is still pending.
std::string font_command(const std::string& name)
{
    return window_command("scm.invoeropmaak(32, " + command_literal(name) + ")");
}

// The toolbar build, bit_of and styled depend on these rows together. A new style needs a row here
// and a case in styled, or its button will never show as checked.
struct style_button
{
    const char *name, *caption, *picture;
    int bit;
    bool group;
};

// The values are separate bits, so several toggles can be pending at once. 16 and 32 are missing
// because the list button and the font button use them and are built separately.
const style_button style_buttons[] = {
    {"mnuDik", "Dik", "kelm_bld.bmp", 1, true},
    {"mnuCursief", "Cursief", "kelm_itl.bmp", 2, false},
    {"mnuOnderstrepen", "Onderstrepen", "kelm_undrln.bmp", 4, false},
    {"mnuDoorhalen", "Doorhalen", "kelm_doorhalen.bmp", 8, false},
    {"mnuSubscript", "Subscript", "kelm_subscript.bmp", 128, false},
    {"mnuSuperscript", "Superscript", "kelm_superscript.bmp", 256, false},
};

void build_toolbar(kelm& k)
{
    commandbar::toolbar& bar = *k.otoolbaropmaak;
    commandbar::item& font = k.createmenubar(bar, {.name = "mnuFontnaam",
                                                   .command = window_command("scm.kieslettertype"),
                                                   .kind = commandbar::button_kind::split});
    // Spaces become underscores in the item name only, so "Lucida Sans" gives
    // mnuFontnaamLucida_Sans, while the caption and the command keep the real font name.
    for (const std::string name : {"Arial", "Lucida Sans", "Tahoma", "Times New Roman", "Verdana"})
        k.createmenubar(font, {.name = "mnuFontnaam" + text::strtran(name, " ", "_"),
                               .caption = name,
                               .command = font_command(name)});
    // Hidden places for fonts met later, numbered from 6 because five named fonts precede them.
    // toolbar_opmaak_font recognises a free place by its being invisible.
    for (int n = 6; n < 6 + spare_fonts; ++n)
        k.createmenubar(font, {.name = "mnuFontnaam" + std::to_string(n), .visible = false});
    k.createmenubar(font, {.name = "mnuFontnaamOverig",
                           .caption = "Ander lettertype...",
                           .command = window_command("scm.kieslettertype"),
                           .begin_group = true});
    // Kept on the builder so that toolbar_opmaak_font can reach the font list without searching
    // the bar.
    k.ofontnaam = &font;

    for (const auto& b : style_buttons)
        k.createmenubar(
            bar, {.name = b.name,
                  .caption = b.caption,
                  .picture = b.picture,
                  .command = window_command("scm.invoeropmaak(" + std::to_string(b.bit) + ")"),
                  .begin_group = b.group});
    commandbar::item& list =
        k.createmenubar(bar, {.name = "mnuOpsomming",
                              .caption = "Opsomming",
                              .picture = "kelm_bullit.bmp",
                              .command = window_command("scm.invoeropmaak(16, 0)"),
                              .begin_group = true,
                              .kind = commandbar::button_kind::split});
    // The position in this array fixes the number in the command: "a., b., c., d., ...." is at
    // index 2, so its item sends 3. The main button sends 0, which none of these entries uses.
    // Reordering the texts would attach them to other list types.
    static const char* const lists[] = {"• ....",
                                        "1., 2., 3., 4., ....",
                                        "a., b., c., d., ....",
                                        "A., B., C., D., ....",
                                        "i., ii., iii., iv., ....",
                                        "I., II., III., IV., ...."};
    for (int n = 1; n <= 6; ++n)
        k.createmenubar(
            list, {.name = "mnuOpsomming" + std::to_string(n),
                   .caption = lists[n - 1],
                   .command = window_command("scm.invoeropmaak(16, " + std::to_string(n) + ")")});
    k.createmenubar(bar, {.name = "mnuLine",
                          .caption = "Pagina-overgang",
                          .picture = "kelm_paginaovergang.bmp",
                          .command = "gcStatehandler.execute('keypress(10, 2)')",
                          .begin_group = true});
    // Starts the buttons disabled and unchecked, since no caret has been read yet. Only the bar's
    // own items are visited, not the entries of the two split buttons.
    for (const auto& b : bar.items())
        if (is_menu_control(b->name())) {
            b->set_enabled(false);
            b->set_checked(false);
        }
}

void build_menu(kelm& k, const format_env& env)
{
    auto add = [&](menubar_args a) { k.createmenubar(format_pad, std::move(a)); };
    add({.name = "mnuSpelling",
         .caption = "Spellingcontrole",
         .shortcut = "F7",
         .picture = "kelm_spelling.bmp",
         .command = window_command("spelling")});
    add({.name = "mnuLettertype",
         .caption = "Lettertype...",
         .picture = "kelm_font.bmp",
         .command = "frmlettertype()",
         .begin_group = true});
    if (env.flexcell)
        add({.name = "mnuSymbool", .caption = "Symbool invoegen...", .command = "frmsymbool()"});
    add({.name = "mnuKopregels",
         .caption = "Koptekst...",
         .picture = "kelm_kop.bmp",
         .command = "frmkopregels()",
         .begin_group = true});
    add({.name = "mnuVoetregels",
         .caption = "Voettekst...",
         .picture = "kelm_voet.bmp",
         .command = "frmvoetregelsadmi()"});
    add({.name = "mnuOndertekening",
         .caption = "Ondertekening...",
         .command = "frmondertekeningadmi()"});
}

// Whether the text at the caret has the style of a button, a pending toggle inverting it.
bool styled(const caret_format& f, int bit)
{
    // A bit without a case leaves this false.
    bool on = false;
    switch (bit) {
    case 1:
        on = f.bold;
        break;
    case 2:
        on = f.italic;
        break;
    case 4:
        on = f.underline;
        break;
    case 8:
        on = f.strikethru;
        break;
    case 16:
        on = f.list;
        break;
    case 128:
        on = f.subscript;
        break;
    case 256:
        on = f.superscript;
        break;
    }
    // A pending toggle is shown as if already applied. With forceopmaak 5, bits 1 and 4 are set:
    // bold text then shows as not bold, text that isn't underlined shows as underlined, and
    // italic, bit 2, is shown as it is.
    return (f.forceopmaak & bit) ? !on : on;
}

// Returns 0 for a button without a checked state, such as mnuLine. Names are compared by content,
// because string_view compares characters and not pointers.
int bit_of(std::string_view name)
{
    if (name == "mnuOpsomming") return 16;
    for (const auto& b : style_buttons)
        if (name == b.name) return b.bit;
    return 0;
}

// A missing part becomes an empty string and is not refused. Blanks around the code are trimmed
// first, so " 23 " matches "23".
bool list_refused(const std::optional<std::string>& part)
{
    const std::string p = text::alltrim(part.value_or(""));
    return p == "23" || p == "22" || p == "38" || p == "40" || p == "50";
}

} // namespace

void add_format_menus(kelm& k, format_env env)
{
    k.set_part_state(env_key, std::make_shared<format_env>(env));
    k.add_menu_part(format_pad, [](kelm& k) {
        if (auto env = std::static_pointer_cast<format_env>(k.part_state(env_key)))
            build_menu(k, *env);
    });
    k.add_bar_part(kelm::bar_step::toolbars, [](kelm& k) { build_toolbar(k); });
    k.add_refresh([](kelm& k, bool visible) {
        // With a document shown, the states need that document's window, which this callback
        // doesn't receive, so it leaves them alone.
        if (visible) return;
        menu_opmaak(k);
        toolbar_opmaak(k, false);
    });
}

void toolbar_opmaak(kelm& k, bool enabled, const menu_window* window)
{
    commandbar::toolbar* bar = k.otoolbaropmaak;
    if (!bar) return;
    // Disables the buttons but leaves their check marks and the font caption as they were; the
    // next call with a window sets those again.
    if (!enabled || !window) {
        for (const auto& b : bar->items())
            if (is_menu_control(b->name())) b->set_enabled(false);
        return;
    }
    // Format and line are read once before the loop, so the buttons describe the same moment.
    const caret_format f = window->format_at_caret();
    const menu_line line = window->current_line();
    for (const auto& b : bar->items()) {
        const std::string& name = b->name();
        if (!is_menu_control(name)) continue;
        b->set_enabled(true);
        if (name == "mnuFontnaam") {
            // A font chosen but not yet applied takes precedence over the font at the caret.
            const std::string caption = (f.forceopmaak & 32) ? f.forceopmaakfontname : f.fontname;
            if (b->caption() != caption) b->set_caption(caption);
            continue;
        }
        const int bit = bit_of(name);
        if (!bit) continue;
        // Must follow set_enabled(true) above, which would otherwise undo the refusal.
        if (bit == 16 && list_refused(line.bestekdeel)) b->set_enabled(false);
        const bool checked = styled(f, bit);
        if (b->checked() != checked) b->set_checked(checked);
    }
}

// Adds a font to the list once. If a visible entry already has exactly this caption, nothing
// changes; otherwise the first hidden entry is filled and shown. When no hidden entry is left, the
// list stays as it is.
void toolbar_opmaak_font(kelm& k, const std::string& fontname)
{
    commandbar::item* list = k.ofontnaam;
    if (!list || fontname.empty()) return;
    for (const auto& entry : list->items())
        if (entry->visible() && entry->caption() == fontname) return;
    for (const auto& entry : list->items())
        if (!entry->visible()) {
            entry->set_caption(fontname);
            entry->set_command(font_command(fontname));
            entry->set_visible(true);
            return;
        }
}

void menu_opmaak(kelm& k, const menu_window* window)
{
    commandbar::pad* pad = k.omenupad(format_pad);
    if (!pad) return;
    if (!window) {
        for (const auto& i : pad->items())
            if (is_menu_control(i->name())) i->set_enabled(false);
        return;
    }
    const menu_locals l = window->menu_state();
    // A read-only document disables the pad itself, while the items below still get their own
    // states.
    pad->set_enabled(!l.isreadonly);
    // Spelling is blocked in two cases: fold mode BSTK or CALC without s_tari_aut, and ADMI with
    // s_admin. CALC with s_tari_aut set leaves it available.
    const bool fixed = (l.fold_mode == "BSTK" || l.fold_mode == "CALC") && !l.s_tari_aut;
    const bool definitive = l.fold_mode == "ADMI" && l.s_admin;
    for (const auto& i : pad->items()) {
        const std::string& name = i->name();
        if (!is_menu_control(name)) continue;
        i->set_enabled(true);
        if (name == "mnuSpelling") {
            i->set_enabled(!fixed && !definitive);
            // Passed on after its enabled state is settled, so that the toolbar side sees the new
            // value.
            toolbar_standard(k, *i);
        }
        // Footer and signature are shown in ADMI mode only. Visibility is set both ways on every
        // pass, so they come back when the mode changes to ADMI.
        if (name == "mnuVoetregels" || name == "mnuOndertekening")
            i->set_visible(l.fold_mode == "ADMI");
    }
}

} // namespace tarnok
