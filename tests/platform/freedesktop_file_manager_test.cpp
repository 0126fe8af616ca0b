/*
 * Checks how a request to show a file in the file manager is put together for two command line bus
 * tools. The file's path first becomes a percent-encoded URI, which is then placed in the argument
 * list of either dbus-send or gdbus. The expected lists are compared word for word, and afterwards
 * the installed tools run with them against a private bus, which shows that they can parse what
 * was built.
 */
#include "platform/freedesktop_file_manager.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "support/installed_tool.h"
#include "support/scoped_env.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Encoding works on UTF-8 bytes: "ü" is C3 BC and becomes %C3%BC. The comma matters because
// dbus-send splits array items on it, and the single quote because it would end the quoted string
// given to gdbus. Slashes stay as they are.
TEST(FileUri, EncodesEveryByteThatCouldBreakTheBusArguments) {
    struct Case {
        const char* path;
        const char* uri;
    };
    for (const auto& c : {
             Case{"/tmp/clip.mp4", "file:///tmp/clip.mp4"},
             Case{"/x/a-b_c.d~e", "file:///x/a-b_c.d~e"},
             Case{"/home/u/My Videos/a,b.mp4", "file:///home/u/My%20Videos/a%2Cb.mp4"},
             Case{"/x/Grüße.mkv", "file:///x/Gr%C3%BC%C3%9Fe.mkv"},
             Case{"/x/it's \"q\" #1 100%.mp4", "file:///x/it%27s%20%22q%22%20%231%20100%25.mp4"},
             Case{"/x/[a]:b?c\\d", "file:///x/%5Ba%5D%3Ab%3Fc%5Cd"},
         }) {
        EXPECT_EQ(file_uri(c.path), c.uri) << c.path;
    }
}

TEST(ShowItemsCommand, CallsTheFileManagerInterfaceWithTheUri) {
    const fs::path file = "/home/u/Downloads/Vantrel/clip, final.mp4";
    EXPECT_EQ(show_items_dbus_send_args(file),
              (std::vector<std::string>{"--session", "--print-reply", "--reply-timeout=5000",
                                        "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                        "org.freedesktop.FileManager1.ShowItems",
                                        "array:string:file:///home/u/Downloads/Vantrel/clip%2C%20final.mp4",
                                        "string:"}));
    // The same call in the other tool's syntax: gdbus takes its values as GVariant text, so the
    // list has brackets and the empty second argument is ''. Its timeout is in seconds, where
    // dbus-send counts milliseconds, so 5 and 5000 are equal.
    EXPECT_EQ(show_items_gdbus_args(file),
              (std::vector<std::string>{"call", "--session", "--timeout", "5", "--dest",
                                        "org.freedesktop.FileManager1", "--object-path",
                                        "/org/freedesktop/FileManager1", "--method",
                                        "org.freedesktop.FileManager1.ShowItems",
                                        "['file:///home/u/Downloads/Vantrel/clip%2C%20final.mp4']", "''"}));
}

// The real bus tools on a private session bus without any file manager: the
// call must get as far as the bus (which answers that no such service
// exists), so both tools accepted the arguments as built.
class ShowItemsOnPrivateBus : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/dbus-send", "/usr/bin/gdbus"})
            SKIP_UNLESS_INSTALLED(fs::exists(tool), tool);
        // With --nofork the daemon stays the direct child held in daemon_, so it ends together
        // with the fixture. The address it prints on standard output is how the tools find it.
        auto daemon = spawn_child("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address"},
                                  {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Null});
        ASSERT_TRUE(daemon.has_value()) << daemon.error();
        daemon_ = std::move(*daemon);
        std::string address;
        // Reads one byte at a time and stops at the line break: the daemon keeps its output open
        // while it runs, so reading to the end would block forever.
        std::array<char, 1> byte;
        while (daemon_->stdout_pipe().read_some(byte).value_or(0) == 1 && byte[0] != '\n') address += byte[0];
        ASSERT_FALSE(address.empty());
        bus_.emplace("DBUS_SESSION_BUS_ADDRESS", address);
    }

    // The tool's standard error once it has ended with a failure.
    static std::string failure_text(const fs::path& tool, const std::vector<std::string>& args) {
        auto child = spawn_child(tool, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Pipe});
        if (!child) return child.error();
        // Reads until the tool closes its error stream and only then waits; the other order could
        // hang if the tool filled the pipe.
        auto text = read_to_end(child->stderr_pipe()).value_or("");
        // An unexpected success returns a text without the error name searched for, so it fails
        // the test as well.
        return child->wait() == 0 ? "succeeded" : text;
    }

    // Members are destroyed in reverse order, so the environment variable is dealt with before the
    // daemon it points to ends.
    std::optional<ChildProcess> daemon_;
    std::optional<test::ScopedEnvVar> bus_;
};

TEST_F(ShowItemsOnPrivateBus, BothToolsReachTheBus) {
    const fs::path file = "/tmp/it's a \"clip\", [1].mp4";
    const std::string unknown = "org.freedesktop.DBus.Error.ServiceUnknown";
    // The command in the message runs again only when the check fails.
    EXPECT_NE(failure_text("/usr/bin/dbus-send", show_items_dbus_send_args(file)).find(unknown), std::string::npos)
        << failure_text("/usr/bin/dbus-send", show_items_dbus_send_args(file));
    EXPECT_NE(failure_text("/usr/bin/gdbus", show_items_gdbus_args(file)).find(unknown), std::string::npos)
        << failure_text("/usr/bin/gdbus", show_items_gdbus_args(file));
}

}  // namespace
}  // namespace vantrel
