/*
 * Provides test doubles for the windows that the dispatcher and the autosave timer work on. Tests
 * fill public command tables with lambdas; test_document adds the document state, a backup hook
 * and a list of failure notices to a plain form, and test_host answers from public fields and
 * records what it is told to do. The host keeps bare pointers to the forms, so they must live as
 * long as it is used. The tables fixture writes two small .dbf files, which a test then opens
 * under the aliases it needs.
 */
#pragma once
// A small document window with a real table open under its name, another form, and a
// host that plays the window system for the dispatcher and the timer.

#include "app/commands/state.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace commands_test {

namespace fs = std::filesystem;
using commandbar::argument;

class test_form : public tarnok::dispatch_form
{
public:
    explicit test_form(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    const tarnok::command_table& methods() const override { return methods_; }
    // Compares names without regard to case. The returned pointer stays good while other members
    // are added, since a std::map does not move its elements.
    const tarnok::command_table* member(std::string_view name) const override
    {
        for (const auto& [n, t] : members_)
            if (text_upper(n) == text_upper(std::string(name))) return &t;
        return nullptr;
    }

    tarnok::command_table methods_;
    std::map<std::string, tarnok::command_table> members_;

protected:
    static std::string text_upper(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    std::string name_;
};

// Wraps a test_form instead of deriving from it, because it has to be a dispatch_document; name,
// methods and members are passed through to the inner form.
class test_document : public tarnok::dispatch_document
{
public:
    explicit test_document(std::string name) : form_(std::move(name)) {}
    std::string name() const override { return form_.name(); }
    const tarnok::command_table& methods() const override { return form_.methods_; }
    const tarnok::command_table* member(std::string_view name) const override
    {
        return form_.member(name);
    }
    const tarnok::document_locals& locals() const override { return locals_; }
    void reservekopie() override
    {
        // Counted before the hook runs, so a backup that throws still counts as an attempt.
        ++backups;
        if (on_backup) on_backup(*this);
    }
    void failure_notice(const tarnok::runtime_error& e) override { notices.push_back(e.number()); }

    tarnok::command_table& table() { return form_.methods_; }
    // Creates the member with an empty table on first use, so merely calling this makes the name
    // known to member().
    tarnok::command_table& member_table(const std::string& name) { return form_.members_[name]; }

    tarnok::document_locals locals_;
    int backups = 0;
    std::function<void(test_document&)> on_backup;
    std::vector<int> notices;

private:
    test_form form_;
};

class test_host : public tarnok::form_host
{
public:
    std::optional<tarnok::form_facts> active_form() override
    {
        if (!active) return std::nullopt;
        return facts_of(*active);
    }
    std::vector<tarnok::form_facts> open_forms() override
    {
        // Forms the dispatcher can call come first, then the bare facts in others; the order of
        // both lists is kept.
        std::vector<tarnok::form_facts> out;
        for (tarnok::dispatch_form* f : forms)
            out.push_back(facts_of(*f));
        for (const auto& extra : others)
            out.push_back(extra);
        return out;
    }
    std::string activebestek() override { return activebestek_; }
    std::vector<tarnok::dispatch_form*> form_list() override { return forms; }
    void activate(tarnok::dispatch_form& f) override
    {
        const auto* d = f.document();
        // Notes the flag at the moment of activation, because the dispatcher lowers it again
        // afterwards. A form that is no document is noted as false.
        activated_quietly.push_back(d && d->noactivate);
        active = &f;
    }
    xbase::session& session() override { return session_; }
    bool toolbarenabled() override { return toolbars; }
    void toolbarenable(bool on) override
    {
        toolbars = on;
        // Counts calls and not changes, so switching the bars to the state they already have is
        // visible to a test.
        ++switches;
    }

    tarnok::form_facts facts_of(tarnok::dispatch_form& f)
    {
        // A form is modal as soon as it has an entry in the map, whatever the bool in it says.
        return {f.name(), modal.count(&f) ? 1 : 0, &f};
    }

    tarnok::dispatch_form* active = nullptr;
    std::vector<tarnok::dispatch_form*> forms;
    std::vector<tarnok::form_facts> others; // forms the dispatcher cannot call into
    std::map<tarnok::dispatch_form*, bool> modal;
    std::string activebestek_;
    std::vector<bool> activated_quietly;
    xbase::session session_;
    bool toolbars = true;
    int switches = 0;
};

// A temporary folder with a document table and a second table.
class tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        // Three rows, so that the tests can move to record 3 and see whether the pointer comes
        // back.
        make("_abcd1234", {"een", "twee", "drie"});
        make("cat", {"x"});
    }
    void TearDown() override
    {
        // Closes the files while the temporary folder still exists; the folder goes later, when
        // the members are destroyed.
        host_.session_.close_all();
    }
    // A table of the engine's own under a form's alias: the commands move through
    // whatever table a form holds, and no stored layout of the program matters to them.
    void make(const std::string& stem, const std::vector<std::string>& rows)
    {
        const fs::path file = root_ / (stem + ".dbf");
        xbase::table::create(file, xbase::parse_field_list("tekst C(10)"));
        auto t = xbase::table::open(file);
        for (const auto& r : rows) {
            t->append_blank();
            t->set("tekst", xbase::value(r));
        }
    }
    xbase::table& open(const std::string& stem, const std::string& alias)
    {
        return host_.session_.open(root_ / (stem + ".dbf"), alias);
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    test_host host_;
};

} // namespace commands_test
