// The connection state in network namespaces of the test's own (unshare, as root), each set
// up with the interfaces of its case; no traffic leaves them.
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The probe's answer after `setup` in a fresh namespace; empty when none can be made.
std::string state_after(const std::string& setup)
{
    QProcess p;
    p.start("unshare", {"-n", "sh", "-c", QString::fromStdString(setup + CONNECTION_PROBE)});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().trimmed().toStdString();
}

TEST(connection_state, only_a_running_interface_with_an_address_counts)
{
    if (state_after("").empty()) {
        GTEST_SKIP() << "no network namespace can be made here";
    }
    const std::string link = "ip link add v0 type veth peer name v1 && ";
    const struct
    {
        const char* why;
        std::string setup;
        std::string state;
    } cases[] = {
        {"loopback only, down", "", "0"},
        {"loopback up: still no connection", "ip link set lo up && ", "0"},
        {"a link down with an address", link + "ip addr add 192.0.2.1/24 dev v0 && ", "0"},
        {"a link up without an address", link + "ip link set v0 up && ip link set v1 up && ", "0"},
        {"a link up with an address",
         link + "ip addr add 192.0.2.1/24 dev v0 && ip link set v0 up && ip link set v1 up && ",
         "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(state_after(c.setup), c.state) << c.why;
}

} // namespace
