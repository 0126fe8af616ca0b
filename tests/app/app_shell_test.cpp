// The shell carrying out what the views ask for, in real Dear ImGui frames
// without a window: a click on the drop zone opens the desktop's file chooser
// on an X server of the test's own.
#include "app/app_shell.h"

#include <gtest/gtest.h>

#include "app_state/frame_update.h"
#include "platform/system_queries.h"
#include "support/installed_tool.h"
#include "support/temp_home.h"
#include "support/x11_session.h"
#include "ui/headless_ui.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

class MainWindowTest : public ::testing::Test {
protected:
    // A frame as the frame loop runs it: the state, the views, then what
    // they asked for.
    void draw() {
        update_app_state(shell_.app, {});
        const ViewRequests requests = draw_main_window(shell_.app);
        carry_out(shell_, requests, nullptr);
    }
    void click(ImVec2 point) { ui_.click([this] { draw(); }, point); }

    test::TempHome home_;
    test::HeadlessUi ui_{ImVec2(1400.0f, 900.0f)};
    AppShell shell_;
};

TEST_F(MainWindowTest, ClickingTheDropZoneOpensTheFileChooser) {
    test::PrivateXServer server;
    SKIP_UNLESS_INSTALLED(server.running(), "an X server: " << server.error());
    // Outside the zone nothing opens.
    click(ImVec2(1200.0f, 300.0f));
    EXPECT_FALSE(shell_.file_dialog.is_open());
    EXPECT_FALSE(shell_.app.job.error_message);

    SKIP_UNLESS_INSTALLED(find_dialog_program(system_program_dirs()), "zenity or kdialog");
    click(ImVec2(500.0f, 450.0f));
    EXPECT_FALSE(shell_.app.job.error_message);
    EXPECT_TRUE(shell_.file_dialog.is_open());
    EXPECT_TRUE(test::wait_for_window("^Open Video or Image in Vantrel$", 60s));
}

}  // namespace
}  // namespace vantrel
