// The element links of the shared table `tarnokcom` (the sample data folder's), filling a
// message and changing a link with F3.

#include "visi/koppelingen.h"
#include "visi/visikop.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// links() uses this to read the table even while another process holds its lock, as one of the
// tests below needs.
xbase::open_options read_only_open()
{
    xbase::open_options o;
    o.read_only = true;
    return o;
}

namespace fs = std::filesystem;

// The message as the editor control holds it, with what reached it.
class recorded_message : public tarnok::visi_elements
{
public:
    // The last value for a type wins. An entry appears only once something arrived, so count()
    // tells an untouched element from one that was given an empty string.
    void addvalue(const std::string& type, const std::string& v) override { values[type] = v; }
    // The type also goes into `cleared`, because an empty entry in `tables` proves nothing:
    // looking a type up with [] makes one too.
    void cleartable(const std::string& type) override
    {
        tables[type].clear();
        cleared.insert(type);
    }
    void addtablevalue(const std::string& type, const std::string& column,
                       const std::string& v) override
    {
        // Column "0" starts a row and every other column is appended to the last one, so "arbeid"
        // in column 0 followed by "20,00" gives "arbeid|20,00". Column names are not kept, so the
        // text shows the order of arrival. A cell that comes before any column "0" is dropped.
        auto& rows = tables[type];
        if (column == "0") rows.emplace_back();
        if (!rows.empty()) rows.back() += (column == "0" ? "" : "|") + v;
    }
    bool iselementreadonly(const std::string& type) const override
    {
        return read_only.count(type) > 0;
    }
    void follow_send_button() override { ++send_follows; }

    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> tables;
    std::set<std::string> cleared, read_only;
    int send_follows = 0;
};

// Each test gets its own copy of the link table in a temporary folder and its own value table in
// the session, so links can be changed without touching the sample data.
class koppelingen_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "tarnokcom.dbf", data / "tarnokcom.dbf");
        xbase::table& v = tarnok::make_visikop(s, data);
        tarnok::add_visikop_row(v, "Besteksnummer", {"B-12"});
        tarnok::add_visikop_row(v, "Omschrijving", {"Wegen Noord"});
        // The trailing blanks are deliberate: the dialog list and the links must still treat this
        // as "Aannemingssom".
        tarnok::add_visikop_row(v, "Aannemingssom  ", {"1234,50"});
        // The last argument names a group. This row and the next share one, so they make a single
        // entry in the dialog list and two rows in an element's table.
        tarnok::add_visikop_row(v, "arbeid", {"20,00"}, "Totalen per tariefsoort");
        tarnok::add_visikop_row(v, "materieel", {"60,00"}, "Totalen per tariefsoort");
        tarnok::add_visikop_row(v, "Grondwerk", {"m3", "5,00", "30,00"}, "Totalen per werksoort");
    }
    // The links in record order as pairs of item and element, with the padding of the fields
    // trimmed. Deleted records are skipped, so a link that was removed or replaced does not show.
    std::vector<std::pair<std::string, std::string>> links()
    {
        std::vector<std::pair<std::string, std::string>> out;
        // The table is opened anew on each call, so the result is what is stored on disk,
        // including what other processes wrote.
        auto t = xbase::table::open(tarnok::tarnokcom_file(data), read_only_open());
        for (t->go_top(); !t->eof(); t->skip(1))
            if (!t->deleted())
                out.emplace_back(text::rtrim(t->get("item").as_string()),
                                 text::rtrim(t->get("element").as_string()));
        return out;
    }
    // F3 on an element, the dialog answering `answer`.
    bool f3(const std::string& type, const std::string& answer, int key = 114,
            const tarnok::lock_wait& wait = {})
    {
        // Reset on each call, so afterwards `asked` tells whether this key press got as far as the
        // dialog.
        asked = false;
        return tarnok::keypush(
            key, "Naam van " + type, type, "bestand", s, data, message,
            [&](const std::string& t, const std::string& name, const std::string& part) {
                asked = true;
                EXPECT_EQ(t, type);
                EXPECT_EQ(name, "Naam van " + type);
                EXPECT_EQ(part, "bestand");
                return answer;
            },
            koppelitem, wait);
    }

    // Another process that holds the link table's lock for `ms`; its id once it holds it,
    // -1 when it could not.
    pid_t hold_link_table(int ms)
    {
        // The pipe carries one byte from the child, which tells the parent that the lock attempt
        // is over. Without it a test could start before the lock is held.
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t holder = fork();
        if (holder == 0) {
            // Opened in the child, so the lock belongs to another process than the one under test.
            auto t = xbase::table::open(tarnok::tarnokcom_file(data));
            const char held = t->lock_table() ? 'j' : 'n';
            (void)!write(ready[1], &held, 1);
            usleep(useconds_t(ms) * 1000);
            // Ends the child without running destructors or exit handlers. Otherwise its copy of
            // the fixture would remove the temporary folder the parent still uses. The lock goes
            // with the process.
            _exit(0);
        }
        char held = 0;
        // The read blocks until the child has reported. `holder > 0` is tested first, so a failed
        // fork does not lead to waiting for a byte that nobody writes.
        const bool holds = holder > 0 && read(ready[0], &held, 1) == 1 && held == 'j';
        close(ready[0]);
        close(ready[1]);
        // The caller has to reap the returned process with waitpid.
        return holds ? holder : -1;
    }

    // The order of these members matters: `data` is made from `dir`, and `s` is destroyed before
    // `dir` removes the folder.
    QTemporaryDir dir;
    fs::path data = dir.path().toStdString();
    xbase::session s;
    recorded_message message;
    std::string koppelitem;
    bool asked = false;
};

// The sample links "omschrijving" in lower case while the value row is "Omschrijving", so this
// also shows that items are matched regardless of case.
TEST_F(koppelingen_test, the_sample_links_fill_number_and_description)
{
    tarnok::vulbericht(s, data, message);
    EXPECT_EQ(message.values["projectnummer"], "B-12");
    EXPECT_EQ(message.values["projectomschrijving"], "Wegen Noord");
}

TEST_F(koppelingen_test, links_change_by_f3_as_the_table_of_cases_says)
{
    using link_list = std::vector<std::pair<std::string, std::string>>;
    const link_list sample = {{"Besteksnummer", "projectnummer"},
                              {"omschrijving", "projectomschrijving"}};
    // The cases run in order on one table, so each `after` builds on the case before it. The lists
    // are in the order links() reads them: a replaced link leaves its place and the new one comes
    // last, as when sample[0] goes and "PROJECTNUMMER" ends the list.
    const struct
    {
        const char* what;
        const char* element;
        const char* answer;
        bool changed;
        link_list after;
    } cases[] = {
        {"a single value to a second element type keeps the first link",
         "kenmerk",
         "besteksnummer  ",
         true,
         {sample[0], sample[1], {"besteksnummer", "kenmerk"}}},
        {"a group to an element type",
         "tarieven",
         "Totalen per tariefsoort",
         true,
         {sample[0],
          sample[1],
          {"besteksnummer", "kenmerk"},
          {"Totalen per tariefsoort", "tarieven"}}},
        {"the group moved to a second element type",
         "kosten",
         "TOTALEN PER TARIEFSOORT",
         true,
         {sample[0],
          sample[1],
          {"besteksnummer", "kenmerk"},
          {"TOTALEN PER TARIEFSOORT", "kosten"}}},
        {"another value replaces an element type's link, case and blanks aside",
         "PROJECTNUMMER ",
         "Aannemingssom",
         true,
         {sample[1],
          {"besteksnummer", "kenmerk"},
          {"TOTALEN PER TARIEFSOORT", "kosten"},
          {"Aannemingssom", "PROJECTNUMMER"}}},
        {"<geen koppeling> removes the link",
         "kenmerk",
         "geen",
         true,
         {sample[1], {"TOTALEN PER TARIEFSOORT", "kosten"}, {"Aannemingssom", "PROJECTNUMMER"}}},
        {"a cancelled dialog changes nothing",
         "kosten",
         "",
         false,
         {sample[1], {"TOTALEN PER TARIEFSOORT", "kosten"}, {"Aannemingssom", "PROJECTNUMMER"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f3(c.element, c.answer), c.changed);
        EXPECT_TRUE(asked);
        EXPECT_EQ(links(), c.after);
    }
    // What the element received along the way.
    EXPECT_EQ(message.values["kenmerk"], "");
    // "kenmerk" was only ever linked to a single value, yet its table was cleared along the way as
    // well.
    EXPECT_TRUE(message.cleared.count("kenmerk"));
    // The message gets the type exactly as F3 was given it, trailing blank included, although the
    // link replaced was that of "projectnummer".
    EXPECT_EQ(message.values["PROJECTNUMMER "], "1234,50");
    // Each row has ten cells: the name, the one value and eight empty ones.
    EXPECT_EQ(message.tables["kosten"],
              (std::vector<std::string>{"arbeid|20,00||||||||", "materieel|60,00||||||||"}));
    // The three are "kenmerk" with a value, "PROJECTNUMMER " with a value and "kenmerk" with its
    // link removed. The two group links and the cancelled dialog do not count.
    EXPECT_EQ(message.send_follows, 3) << "values and <geen koppeling> follow the send button";
}

TEST_F(koppelingen_test, f3_does_nothing_on_another_key_a_read_only_element_or_an_empty_table)
{
    message.read_only.insert("vast");
    EXPECT_FALSE(f3("vast", "Omschrijving"));
    EXPECT_FALSE(asked);
    // Same element type and answer as the calls below, but another key, so the key alone is what
    // stops this one.
    EXPECT_FALSE(f3("vrij", "Omschrijving", 113));
    EXPECT_FALSE(asked);
    // Making the value table again leaves it without rows, so there is nothing to choose from.
    tarnok::make_visikop(s, data);
    EXPECT_FALSE(f3("vrij", "Omschrijving"));
    EXPECT_FALSE(asked);
    // Now the session has no value table at all, which must end as quietly as an empty one.
    s.close(tarnok::visikop_alias);
    EXPECT_FALSE(f3("vrij", "Omschrijving"));
    EXPECT_FALSE(asked);
    // The two links of the sample are still the only ones, so none of the calls above stored
    // anything.
    EXPECT_EQ(links().size(), 2u);
}

TEST_F(koppelingen_test, filling_applies_values_and_groups_and_skips_absent_items)
{
    ASSERT_TRUE(tarnok::change_link(data, "Totalen per werksoort", "werk", true));
    // "Bestrating" has a link but no row in the value table. Filling must pass over it and not
    // empty the element.
    ASSERT_TRUE(tarnok::change_link(data, "Bestrating", "straat", false)); // zero this time
    ASSERT_TRUE(tarnok::change_link(data, "AANNEMINGSSOM", "som", false));
    // A value set beforehand shows the difference between leaving "straat" alone and writing an
    // empty string to it.
    message.values["straat"] = "ongewijzigd";
    tarnok::vulbericht(s, data, message);
    EXPECT_EQ(message.values["som"], "1234,50");
    EXPECT_EQ(message.values["straat"], "ongewijzigd");
    EXPECT_FALSE(message.cleared.count("straat"));
    // Again ten cells, here the name, three values and six empty ones.
    EXPECT_EQ(message.tables["werk"], std::vector<std::string>{"Grondwerk|m3|5,00|30,00||||||"});

    // Without the link table, or without a value table, nothing is filled.
    recorded_message other;
    // With the file gone, filling must end without values and without an error, though the value
    // table still has its rows.
    fs::remove(tarnok::tarnokcom_file(data));
    tarnok::vulbericht(s, data, other);
    EXPECT_TRUE(other.values.empty());
}

TEST_F(koppelingen_test, the_dialog_list_has_single_values_then_groups)
{
    // The two rows of "Totalen per tariefsoort" give one entry, and the names of rows inside a
    // group, such as "arbeid", are not offered on their own.
    const auto entries = tarnok::koppel_entries(s);
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.naam + (e.group ? "*" : "=" + e.waarde));
    EXPECT_EQ(names, (std::vector<std::string>{"Besteksnummer=B-12", "Omschrijving=Wegen Noord",
                                               "Aannemingssom=1234,50", "Totalen per tariefsoort*",
                                               "Totalen per werksoort*"}));
}

TEST_F(koppelingen_test, two_processes_linking_one_element_type_leave_one_link)
{
    const char* items[] = {"Besteksnummer", "Omschrijving"};
    std::vector<pid_t> children;
    // Both children keep replacing the link of "gedeeld", each with its own item. If finding the
    // old link and storing the new one were not one step under a lock, both could add a link and
    // two would remain.
    for (const char* item : items) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // change_link stands left of && in the loop, so all 40 rounds run even after one has
            // failed, and `ok` still remembers the failure.
            bool ok = true;
            for (int i = 0; i < 40; ++i)
                ok = tarnok::change_link(data, item, "gedeeld", false) && ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Which item wins depends on which child comes last, so only the number of links is checked.
    int shared = 0;
    for (const auto& [item, element] : links())
        shared += element == "gedeeld";
    EXPECT_EQ(shared, 1);
}

// Another process holds the link table past the five seconds: F3 and a pick say so, and
// the element keeps its value, its table and its link.
TEST_F(koppelingen_test, a_refused_link_leaves_the_element_as_it_was)
{
    // Fourteen seconds outlast the two waits of five seconds that follow, one for each element in
    // the loop.
    const pid_t holder = hold_link_table(14000);
    ASSERT_GT(holder, 0);
    message.values["projectnummer"] = "B-12";
    message.tables["tarieven"] = {"oud|1"};
    const auto before = links();
    ui::scripted_prompter prompts;
    ui::scoped_prompter guard{prompts};
    // One element gets a single value and the other a group, so both ways of filling are shown to
    // wait for the link to be stored.
    for (const auto& [element, answer] : {std::pair{"projectnummer", "Omschrijving"},
                                          std::pair{"tarieven", "Totalen per tariefsoort"}}) {
        SCOPED_TRACE(element);
        // Emptied each round, so the count of one below is about this refusal alone.
        prompts.questions.clear();
        prompts.answer(ui::button::ok);
        EXPECT_FALSE(f3(element, answer));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find("De koppeltabel is in gebruik"),
                  std::string::npos);
    }
    EXPECT_EQ(message.values["projectnummer"], "B-12");
    EXPECT_EQ(message.tables["tarieven"], std::vector<std::string>{"oud|1"});
    EXPECT_EQ(message.cleared.count("tarieven"), 0u);
    EXPECT_EQ(message.send_follows, 0);
    // The holder is stopped here so the test need not sit out the rest of its fourteen seconds.
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(links(), before);
}

// The wait for another process's hold on the link table goes on in steps that let the
// window work: with the hold let go after a second the link is stored, held past five
// seconds the wait ends before the refusal is said.
TEST_F(koppelingen_test, the_wait_for_the_link_table_lets_the_window_go_on)
{
    // One hold ends within the five seconds and the other outlasts them, so the same steps show
    // both outcomes.
    for (const int hold_ms : {1000, 8000}) {
        SCOPED_TRACE(hold_ms);
        const pid_t holder = hold_link_table(hold_ms);
        ASSERT_GT(holder, 0);
        // Without this the value stored in the first round would still be there in the second and
        // hide that nothing arrived.
        message.values.erase("kenmerk");
        ui::scripted_prompter prompts;
        ui::scoped_prompter guard{prompts};
        prompts.answer(ui::button::ok);
        int ticks = 0;
        std::vector<std::string> events;
        // Called with true at each step of the wait and with false when it ends. The event notes
        // how many questions had been said by then, so "done, 0 said" in the refused round proves
        // that the wait ended before the message.
        const auto wait = [&](bool waiting) {
            if (waiting)
                ++ticks;
            else
                events.push_back("done, " + std::to_string(prompts.questions.size()) + " said");
        };
        const bool stored = f3("kenmerk", "besteksnummer", 114, wait);
        // Reaps the holder before anything is judged, so no lock is left over for the next round.
        waitpid(holder, nullptr, 0);
        EXPECT_EQ(stored, hold_ms < 5000);
        // More than 20 turns in about one second means steps of under 50 ms on average, and more
        // than 200 in about five seconds means under 25 ms.
        EXPECT_GT(ticks, hold_ms < 5000 ? 20 : 200) << "the window is given its turns";
        EXPECT_EQ(events, std::vector<std::string>{"done, 0 said"});
        EXPECT_EQ(prompts.questions.size(), hold_ms < 5000 ? 0u : 1u);
        EXPECT_EQ(message.values.count("kenmerk") > 0, hold_ms < 5000);
    }
}

} // namespace
