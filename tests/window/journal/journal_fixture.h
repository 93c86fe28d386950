#pragma once
// A document table with tag zp1 in a temporary folder, its settings and a journal over
// it, for the journal's tests and for the columns that record into it: the program's empty
// document with the rows its writers made, or a document the program made in its place.

#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "window/journal/restore_rows.h"
#include "window/journal/row_image.h"
#include "window/journal/undo.h"

#include <QTemporaryDir>
#include <stdexcept>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every live row of a document table as its full image, in main-order key order (rows of
// equal key by their image): two snapshots are equal when every field of every row is.
inline std::vector<std::string> document_snapshot(xbase::table& t, bool with_free_rows = true)
{
    std::vector<std::pair<std::string, std::string>> rows;
    xbase::position_guard keep(t);
    const auto filter = t.filter();
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        if (!with_free_rows && tarnok::document::is_free_row(t)) continue;
        std::string image;
        tarnok::journal::append_row_image(t, image);
        rows.emplace_back(t.key_bytes("zp1"), image);
    }
    if (filter) t.set_filter(filter);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& r : rows)
        out.push_back(r.second);
    return out;
}
// The same without the free rows: a cut blanks its rows for the next insert to reuse and a
// save purges what is left of them, so they are no part of what the document holds.
inline std::vector<std::string> content_snapshot(xbase::table& t)
{
    return document_snapshot(t, false);
}

// Empty when the two snapshots are equal; else the first row that differs, named by its
// part, key, line and text.
inline std::string snapshot_difference(const std::vector<std::string>& got,
                                       const std::vector<std::string>& want)
{
    auto readable = [](const std::string& image) {
        using tarnok::journal::row_field;
        const auto rows = tarnok::journal::image_rows(image);
        if (rows.empty()) return std::string("<none>");
        return row_field(rows[0], "BESTEKDEEL").value_or("") + "/" +
               row_field(rows[0], "INDICATIEF").value_or("") + "/" +
               row_field(rows[0], "REGELNR").value_or("") + "/" +
               row_field(rows[0], "TEKST").value_or("");
    };
    if (got == want) return {};
    const std::string out =
        std::to_string(got.size()) + " rows, want " + std::to_string(want.size());
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : std::string();
        const std::string w = i < want.size() ? want[i] : std::string();
        if (g != w)
            return out + "; first at " + std::to_string(i) + ": " + readable(g) + " want " +
                   readable(w);
    }
    return out;
}

class counting_journal_window : public tarnok::journal_window
{
public:
    bool isundo() const override { return undo_on; }
    int caret_xpos() const override { return 7; }
    int caret_top() const override { return 45; }
    int grid_column() const override { return 3; }
    void menu_bewerken_undo() override { ++menu_sets; }
    void menubewerk() override { ++menu_refreshes; }

    // Undo and redo: the paste of type "U" is the document's own replacement of rows.
    cell_edit editing_cell() const override { return cell; }
    void cell_escape() override { ++escapes; }
    void cell_store() override { ++stores; }
    std::string paste_refusal() const override { return refusal; }
    bool paste_u() override
    {
        ++pastes;
        // The paste's own refusal: nothing changed.
        if (pastes == throwing_paste) throw std::runtime_error("paste");
        if (paste_refuses || pastes == refused_paste || (refused_from && pastes >= refused_from))
            return false;
        tarnok::journal::replace_rows(session->get(alias), session->get("_rawtemp"));
        return true;
    }
    void recalc(double old_amount, double new_amount) override
    {
        recalcs.push_back({old_amount, new_amount});
    }
    void switch_module(const std::string& module) override { modules.push_back(module); }
    void zetmessage(const std::string& text) override { messages.push_back(text); }

    bool undo_on = true;
    int menu_sets = 0, menu_refreshes = 0;
    cell_edit cell = cell_edit::none;
    std::string refusal;
    bool paste_refuses = false;
    int refused_paste = 0;  // the number of the one paste refused, counted from the first
    int refused_from = 0;   // this paste and every later one refused; 0 none
    int throwing_paste = 0; // the number of the one paste that throws
    int escapes = 0, stores = 0, pastes = 0;
    std::vector<std::pair<double, double>> recalcs;
    std::vector<std::string> modules, messages;
    xbase::session* session = nullptr;
    std::string alias;
};

class journal_fixture
{
public:
    using row = std::vector<std::pair<std::string, xbase::value>>;

    // The document `made` puts at the working copy's path (a new document the program
    // makes, or one it read), on the data folder `data`, before the journal opens it.
    journal_fixture(const std::filesystem::path& data,
                    const std::function<void(const std::filesystem::path&)>& made)
    {
        host.alias = "_DOC1";
        host.temporary = dir.filePath("_abcdefgh").toStdString();
        settings.data_folder = data;
        const std::filesystem::path file = host.temporary + ".bst";
        made(file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        doc = &session.open(file, host.alias, o);
        doc->set_order("zp1");
        loc = std::make_unique<tarnok::locals>(session, host, settings);
        window.session = &session;
        window.alias = host.alias;
        journal = std::make_unique<tarnok::undo>(session, host, *loc, window);
        session.select(host.alias);
    }

    // Appends a row and leaves it current.
    long add(const row& values)
    {
        doc->append_blank();
        for (const auto& [field, v] : values)
            doc->set(field, v);
        doc->flush();
        return doc->recno();
    }
    // Positions the document on the row whose part + key begins with `key`.
    void go(const std::string& key) { tarnok::document::seek_row(*doc, key); }

    // Caption and kinds of every step, as "caption: KIND KIND".
    std::vector<std::string> steps()
    {
        std::vector<std::string> out;
        xbase::table& st = journal->steps();
        xbase::table& ac = journal->actions();
        for (st.go_top(); !st.eof(); st.skip()) {
            std::string line = text_of(st, "tekst") + ":";
            const double n = st.get("nummer").as_number();
            for (ac.go_top(); !ac.eof(); ac.skip())
                if (ac.get("nummer").as_number() == n) line += " " + text_of(ac, "actie");
            out.push_back(line);
        }
        return out;
    }
    // The `inhoud` of the action with that step and order number.
    std::string inhoud(int step, int order = 1)
    {
        xbase::table& ac = journal->actions();
        for (ac.go_top(); !ac.eof(); ac.skip())
            if (ac.get("nummer").as_number() == step && ac.get("volgnummer").as_number() == order)
                return ac.get("inhoud").as_string();
        return "<none>";
    }

    static std::string text_of(const xbase::table& t, const char* f)
    {
        std::string s = t.get(f).as_string();
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }

    QTemporaryDir dir;
    xbase::session session;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    counting_journal_window window;
    xbase::table* doc = nullptr;
    std::unique_ptr<tarnok::locals> loc;
    std::unique_ptr<tarnok::undo> journal;
};
