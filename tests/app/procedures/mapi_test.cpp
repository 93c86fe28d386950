/*
 * Takes a mail session and a message through sign-on, composing, resolving recipients, attaching
 * and sending, while no mail program is started. The recording launcher stands in for the system:
 * it names a mail program when asked and notes what it is told to start. The helper compose fills
 * a message up to the point of sending, with the session's id copied into it. The tests then read
 * the recorded words and the message itself.
 */
#include "../datafolder_fixture.h"
#include "app/procedures/mapi.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A mail program set up for mailto links, recording how it is called.
class recording_launcher : public mail::launcher
{
public:
    // Gives the same answer whatever is asked, so a mail program seems to be set up.
    std::optional<std::string> output_of(const std::string&,
                                         const std::vector<std::string>&) override
    {
        return std::string("thunderbird.desktop\n");
    }
    // Program and arguments go into one flat list, so the program of the first start is at index
    // 0. True reports that the start succeeded.
    bool start(const std::string& program, const std::vector<std::string>& args) override
    {
        started.push_back(program);
        for (const auto& a : args)
            started.push_back(a);
        return true;
    }
    std::vector<std::string> started;
};

class mapi : public datafolder_test::datafolder
{
protected:
    // A session and a composed message with two recipients and one attachment.
    void compose(tarnok::mapimessages& m)
    {
        // Comes before the id is copied: sessionid is a plain number here, and a sign-on
        // afterwards would not reach m.
        session_.signon();
        m.sessionid = session_.sessionid;
        m.launcher = &launcher_;
        m.save_folder = temp_;
        m.compose();
        m.msgsubject = "Foutmelding";
        m.msgnotetext = "Er ging iets mis.";
        m.recipdisplayname = "Servicedesk <support@example.nl>";
        m.reciptype = 1;
        // Takes the recipient from the two fields set above, so it has to run before they are
        // overwritten for the next one. Type 1 ends up in to, type 2 in cc.
        EXPECT_TRUE(m.resolvename());
        m.recipdisplayname = "kopie@example.nl";
        m.reciptype = 2;
        std::ofstream(temp_ / "fout.txt") << "details";
        m.set_attachmentindex(0);
        m.attachmentposition = 0;
        m.attachmenttype = 0;
        m.set_attachmentname("fout.txt");
        m.set_attachmentpathname((temp_ / "fout.txt").string());
    }

    tarnok::mapisession session_;
    recording_launcher launcher_;
};

TEST_F(mapi, sign_on_gives_a_session)
{
    tarnok::mapisession a, b;
    EXPECT_EQ(a.sessionid, 0);
    a.signon();
    b.signon();
    EXPECT_GT(a.sessionid, 0);
    // Both sessions are signed on at this moment, so their ids must differ; 0 means not signed on.
    EXPECT_NE(a.sessionid, b.sessionid);
    a.signoff();
    EXPECT_EQ(a.sessionid, 0);
}

TEST_F(mapi, without_a_session_nothing_is_sent)
{
    tarnok::mapimessages m;
    m.launcher = &launcher_;
    m.compose();
    // With a session compose leaves msgindex at -1; here it must not, because sessionid was never
    // set.
    EXPECT_NE(m.msgindex, -1);
    EXPECT_EQ(m.action(2).how, mail::outcome::failed);
    EXPECT_TRUE(launcher_.started.empty());
}

TEST_F(mapi, send_through_the_message_window)
{
    tarnok::mapimessages m;
    compose(m);
    EXPECT_EQ(m.msgindex, -1);
    const mail::result r = m.action(2);
    EXPECT_EQ(r.how, mail::outcome::handed_over);
    ASSERT_FALSE(launcher_.started.empty());
    EXPECT_EQ(launcher_.started[0], "xdg-email");
    const auto has = [&](const std::string& a) {
        return std::find(launcher_.started.begin(), launcher_.started.end(), a) !=
               launcher_.started.end();
    };
    EXPECT_TRUE(has("support@example.nl"));
    EXPECT_TRUE(has("kopie@example.nl"));
    EXPECT_TRUE(has("Foutmelding"));
    EXPECT_TRUE(has((temp_ / "fout.txt").string()));
    EXPECT_EQ(m.message().to, std::vector<std::string>{"Servicedesk <support@example.nl>"});
    EXPECT_EQ(m.message().cc, std::vector<std::string>{"kopie@example.nl"});
}

TEST_F(mapi, send_without_dialog_falls_back_to_the_dialog_without_a_relay)
{
    tarnok::mapimessages m;
    compose(m);
    EXPECT_EQ(m.send().how, mail::outcome::handed_over);
    EXPECT_EQ(launcher_.started.at(0), "xdg-email");
}

TEST_F(mapi, a_recipient_that_is_no_address_is_not_resolved)
{
    tarnok::mapimessages m;
    // On a command line this would read as an option instead of an address, so it must not get
    // into the recipients.
    m.recipdisplayname = "--help";
    EXPECT_FALSE(m.resolvename());
    EXPECT_TRUE(m.message().to.empty());
}

} // namespace
