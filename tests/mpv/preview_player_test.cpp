// The preview player on the real libmpv, drawing into a real OpenGL 3.3 core
// context of a hidden window (under Xvfb when there is no desktop).
#define GL_GLEXT_PROTOTYPES
#include "mpv/preview_player.h"

#include <GLFW/glfw3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/installed_tool.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "system_library_leaks.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The picture rectangle leaves a margin of 40 pixels left and right and 30 above and below, where
// tests can see whether the paint strayed.
constexpr int WINDOW_WIDTH = 320;
constexpr int WINDOW_HEIGHT = 240;
// A 4:3 picture rectangle like the 160x120 clip, so the picture fills it.
constexpr PixelRect PICTURE{40, 30, 240, 180};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The limits for red and blue are loose because the clip goes through lossy encoding and a YUV
// conversion. Green is the window's clear colour and never passes through video, so its limits are
// tight.
bool is_red(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool is_blue(Rgb c) { return c.b > 150 && c.r < 90 && c.g < 90; }
bool is_green(Rgb c) { return c.g > 200 && c.r < 40 && c.b < 40; }
// Desaturated red and blue are greys of about 76 and 29.
bool is_grey(Rgb c) { return c.r > 12 && std::abs(c.r - c.g) < 12 && std::abs(c.r - c.b) < 12; }

// Left half red, right half blue, with a tone: three seconds at 25 fps.
fs::path make_two_colour_clip(const fs::path& dir) {
    const fs::path clip = dir / "two colours.mp4";
    // Two 80x120 halves are stacked side by side into 160x120, which puts the border between the
    // colours at the middle of the picture. The constant colours make every frame look the same,
    // so colour checks do not depend on the playback position.
    test::run_ffmpeg({"-f", "lavfi", "-i",
                      "color=c=red:s=80x120:r=25:d=3[l];color=c=blue:s=80x120:r=25:d=3[r];[l][r]hstack[out0]",
                      "-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                      "-c:a", "aac", "-shortest", clip.string()});
    return clip;
}

// A filter list as libmpv reports it, without its quoting ("%7%2.00000")
// and position markers ("@0="), for comparing with the text that was set.
std::string unquoted_filters(std::string text) {
    // Each marker is removed wherever it occurs, so "@0=rubberband=pitch-scale=%7%2.00000" becomes
    // "rubberband=pitch-scale=2.00000".
    for (const std::regex& marker : {std::regex("%[0-9]+%"), std::regex("@[0-9]+=")})
        text = std::regex_replace(text, marker, "");
    return text;
}

// The OpenGL state the window's own renderer relies on across the paint.
struct GlState {
    GLint draw_framebuffer = 0, read_framebuffer = 0, program = 0, vertex_array = 0, array_buffer = 0;
    GLint active_texture = 0, texture_2d = 0, unpack_alignment = 0;
    GLint blend_src_rgb = 0, blend_dst_rgb = 0, blend_src_alpha = 0, blend_dst_alpha = 0;
    std::array<GLint, 4> viewport{}, scissor_box{};
    bool scissor_test = false, blend = false, depth_test = false, cull_face = false;

    // Needs a current context. The 2D texture binding is read for the active texture unit only, so
    // a comparison covers that unit and not the others.
    static GlState read() {
        GlState s;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.draw_framebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.read_framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertex_array);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.array_buffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.active_texture);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture_2d);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack_alignment);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blend_src_rgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blend_dst_rgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.blend_src_alpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &s.blend_dst_alpha);
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, s.scissor_box.data());
        s.scissor_test = glIsEnabled(GL_SCISSOR_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        s.depth_test = glIsEnabled(GL_DEPTH_TEST);
        s.cull_face = glIsEnabled(GL_CULL_FACE);
        return s;
    }
    // The defaulted comparison covers every field, so a state added to the struct is compared as
    // soon as read() fills it in.
    bool operator==(const GlState&) const = default;
};

// A window's GL 3.3 core context for the test's duration. GLFW stays
// initialised for the whole process, as in the program, so the system's
// OpenGL libraries stay loaded.
class GlWindow {
public:
    GlWindow() {
        // The static makes this run once per process, at the first window, and later windows reuse
        // the result. Ten attempts with 200 ms pauses give a busy server about two seconds; if all
        // fail, window_ stays null and ready() reports it.
        static const bool initialised = [] {
            glfwSetErrorCallback([](int, const char* text) { last_error() = text; });
            // A busy X server (parallel tests, each player probing decoders
            // over its own connections) now and then refuses a connection.
            for (int attempt = 0; attempt < 10; ++attempt) {
                if (glfwInit() == GLFW_TRUE) return true;
                std::this_thread::sleep_for(200ms);
            }
            return false;
        }();
        if (!initialised) return;
        // Hints apply to the next window created, so they must come before glfwCreateWindow. The
        // window stays hidden because the tests read pixels back instead of showing them.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        window_ = glfwCreateWindow(WINDOW_WIDTH, WINDOW_HEIGHT, "vt_preview_test", nullptr, nullptr);
        // OpenGL calls and glfwGetProcAddress both need a current context on the calling thread,
        // so it is made current here, before any player is created.
        if (window_ != nullptr) glfwMakeContextCurrent(window_);
    }
    ~GlWindow() {
        if (window_ != nullptr) glfwDestroyWindow(window_);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ready() const { return window_ != nullptr; }
    // A function's static string exists from its first use, so the error callback can write to it
    // even during glfwInit.
    static std::string& last_error() {
        static std::string text;
        return text;
    }

private:
    GLFWwindow* window_ = nullptr;
};

// Runs a real player against a real window. The clip is made once for the suite, while each test
// gets its own window and player from SetUp. Tests change a setting, then call frame() or
// frames_until() until the player's properties, its status or the pixels show the effect, because
// libmpv works on its own threads and most effects arrive later.
class PreviewPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a display the tests cannot run, so no time is spent on encoding a clip; both
        // pointers then stay null, which delete accepts.
        if (has_display()) {
            media_dir_ = new test::TempDir();
            clip_ = new fs::path(make_two_colour_clip(media_dir_->path()));
        }
    }
    static void TearDownTestSuite() {
        delete clip_;
        delete media_dir_;
        clip_ = nullptr;
        media_dir_ = nullptr;
    }
    static bool has_display() {
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0';
    }

    void SetUp() override {
        SKIP_UNLESS_INSTALLED(has_display(), "a display: these tests need an X server (scripts/test.sh starts Xvfb)");
        // The window comes first: create_player looks up OpenGL functions through
        // glfwGetProcAddress, which needs the context made current here.
        window_.emplace();
        ASSERT_TRUE(window_->ready()) << "no OpenGL 3.3 core context on DISPLAY " << std::getenv("DISPLAY") << ": "
                                      << GlWindow::last_error();
        auto library = load_playback_library();
        ASSERT_TRUE(library.has_value()) << library.error();
        // libmpv can call this from a thread of its own, so it only touches an atomic counter and
        // glfwPostEmptyEvent, which GLFW allows from any thread. It captures this, so the player
        // must be gone before the fixture's members are.
        auto player = create_player(std::move(*library), glfwGetProcAddress, [this] {
            repaints_.fetch_add(1);
            glfwPostEmptyEvent();
        });
        ASSERT_TRUE(player.has_value()) << player.error();
        player_ = std::move(*player);
    }

    // GoogleTest calls this even when SetUp stopped early, so either member may still be empty;
    // reset() on an empty one does nothing.
    void TearDown() override {
        player_.reset();  // while the context is still current
        window_.reset();
    }

    // One frame of the window: events, the player's events, a cleared
    // window (green) and the paint.
    PlaybackStatus frame(const PreviewPaintArea& area = {PICTURE, PICTURE}) {
        glfwPollEvents();
        // The events are drained before the paint, so status_ is up to date when a condition looks
        // at it after the frame.
        status_ = player_->drain_events();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // glClear obeys the scissor test, so a leftover scissor box would keep old pixels outside
        // it. Green does not occur in the clip, so a green pixel means that the paint left it
        // alone.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        player_->paint_preview(area);
        // The buffers are not swapped, so the drawn pixels stay in the back buffer, where pixel()
        // reads them.
        glFinish();
        return status_;
    }

    // Runs frames until `done` holds, for at most 20 seconds.
    bool frames_until(const std::function<bool()>& done, const PreviewPaintArea& area = {PICTURE, PICTURE}) {
        // A steady clock keeps the limit right even if the system time is changed. The condition
        // is tested after each frame, so it sees that frame's status and pixels and can leave them
        // in place for the checks that follow.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            frame(area);
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Waits until the player reports `name` with `value`.
    ::testing::AssertionResult property_becomes(const char* name, const std::string& value) {
        // An empty optional equals no string, so a property that the player cannot report does not
        // pass even when the expected value is "".
        if (frames_until([&] { return player_->property_text(name) == value; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << name << " is \"" << player_->property_text(name).value_or("(not found)") << "\"";
    }

    // Waits until the player reports the filter list `value` in `name`.
    ::testing::AssertionResult filters_become(const char* name, const std::string& value) {
        // Here a missing property counts as an empty list, so property_becomes is the stricter
        // check where an empty list is expected.
        if (frames_until([&] { return unquoted_filters(player_->property_text(name).value_or("")) == value; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " is \"" << player_->property_text(name).value_or("") << "\"";
    }

    // Waits until the player has reached `seconds`, finished seeking there and
    // reported it (a step asked for during a seek is dropped by libmpv).
    ::testing::AssertionResult position_settles_at(double seconds) {
        // The fallback "-1" keeps std::stod from throwing while no position is available, and it
        // is far enough from the positions used here not to match.
        auto reported = [this] { return std::stod(player_->property_text("time-pos").value_or("-1")); };
        if (frames_until([&] {
                // At 25 fps frames are 0.04 s apart, so a tolerance of 0.015 cannot take a
                // neighbouring frame for the right one. The property is asked for directly while
                // status_ comes from events, which can lag behind, so both must agree.
                return std::abs(reported() - seconds) < 0.015 && player_->property_text("seeking") == "no" &&
                       std::abs(status_.time_pos - seconds) < 0.015;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the position is " << reported();
    }

    static Rgb pixel(int x, int y) {
        std::array<unsigned char, 4> rgba{};
        // Reads the window's own framebuffer, whatever was bound before. OpenGL counts y from the
        // bottom edge.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Sample points a quarter into the picture from the left and right, at mid height.
    static Rgb left_of_picture() { return pixel(PICTURE.x + PICTURE.width / 4, PICTURE.y + PICTURE.height / 2); }
    static Rgb right_of_picture() { return pixel(PICTURE.x + 3 * PICTURE.width / 4, PICTURE.y + PICTURE.height / 2); }
    // The centre lies at (160, 120), on the border between red and blue. It therefore serves for
    // checks against green, or for a picture cropped to one colour.
    static Rgb picture_centre() { return pixel(PICTURE.x + PICTURE.width / 2, PICTURE.y + PICTURE.height / 2); }

    bool load_and_show_clip() {
        auto loaded = player_->load_file(*clip_);
        EXPECT_TRUE(loaded.has_value()) << loaded.error();
        // Loading only starts playback, so this waits until both halves are visible. Tests that
        // begin with this call know that a decoded frame has been painted.
        return frames_until([] { return is_red(left_of_picture()) && is_blue(right_of_picture()); });
    }

    // Plain pointers, so that the suite functions decide when the directory and the clip path are
    // made and deleted.
    static inline test::TempDir* media_dir_ = nullptr;
    static inline fs::path* clip_ = nullptr;
    // Held in an optional so that the window is made in SetUp, after the display check, and
    // destroyed in TearDown after the player.
    std::optional<GlWindow> window_;
    std::unique_ptr<PreviewPlayer> player_;
    std::atomic<int> repaints_ = 0;
    PlaybackStatus status_;
};

TEST_F(PreviewPlayerTest, DrawsTheClipInsideThePictureRectangleOnly) {
    EXPECT_EQ(player_->library_path().filename(), "libmpv.so.2");
    ASSERT_TRUE(load_and_show_clip()) << "the clip's colours never appeared";
    EXPECT_GT(repaints_.load(), 0) << "the frame-ready callback asked for no repaint";

    // Outside the rectangle the window keeps its own colour.
    EXPECT_TRUE(is_green(pixel(PICTURE.x - 5, PICTURE.y + 10)));
    // The four points lie five pixels beyond the left, right, top and bottom edges: x = 35 and
    // 285, y = 215 and 25.
    EXPECT_TRUE(is_green(pixel(PICTURE.x + PICTURE.width + 5, PICTURE.y + 10)));
    EXPECT_TRUE(is_green(pixel(PICTURE.x + 10, PICTURE.y + PICTURE.height + 5)));
    EXPECT_TRUE(is_green(pixel(PICTURE.x + 10, PICTURE.y - 5)));

    const PlaybackStatus status = frame();
    EXPECT_EQ(status.width, 160);
    EXPECT_EQ(status.height, 120);
    // The wording of the codec name differs between libraries, so either spelling is accepted.
    EXPECT_EQ(status.video_codec.find("h264") != std::string::npos ||
                  status.video_codec.find("H.264") != std::string::npos,
              true)
        << status.video_codec;
    EXPECT_NEAR(status.duration, 3.0, 0.1);
    EXPECT_NEAR(status.fps, 25.0, 0.5);
}

TEST_F(PreviewPlayerTest, TheClipRectangleLimitsTheCopy) {
    ASSERT_TRUE(load_and_show_clip());
    // The clip rectangle covers x from 40 to 160. The left sample at x = 100 is inside and the
    // right one at 220 is outside. Red at 100 also shows that the picture was cut and not
    // squeezed, which would put the colour border there.
    const PixelRect left_half{PICTURE.x, PICTURE.y, PICTURE.width / 2, PICTURE.height};
    frame({PICTURE, left_half});
    EXPECT_TRUE(is_red(left_of_picture()));
    EXPECT_TRUE(is_green(right_of_picture())) << "the blit reached past the clip rectangle";
}

TEST_F(PreviewPlayerTest, LeavesTheWindowsOpenGlStateAsItFoundIt) {
    ASSERT_TRUE(load_and_show_clip());

    // State like a GUI renderer's in the middle of its pass.
    GLuint vertex_array = 0, buffer = 0, texture = 0;
    // Objects of the test's own give nonzero bindings, so a paint that resets a binding to zero
    // instead of restoring it is noticed.
    glGenVertexArrays(1, &vertex_array);
    glGenBuffers(1, &buffer);
    glGenTextures(1, &texture);
    for (bool scissor_enabled : {true, false}) {
        SCOPED_TRACE(scissor_enabled ? "scissor test enabled" : "scissor test disabled");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default alignment is 4, so 1 tells a restored value from one put back to the
        // default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
        glScissor(3, 4, 200, 100);
        if (scissor_enabled)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Taken inside the loop because the scissor flag is part of the state and differs between
        // the two rounds.
        const GlState before = GlState::read();

        // A fresh framebuffer forces libmpv to render, which changes the most state.
        player_->release_gl_objects();
        player_->paint_preview({PICTURE, PICTURE});
        // Checked before the comparison, since a failed OpenGL call could leave the state
        // unchanged and so look like a correct restore.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(GlState::read() == before);
        // A paint that only copies.
        player_->paint_preview({PICTURE, PICTURE});
        EXPECT_TRUE(GlState::read() == before);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertex_array);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
}

TEST_F(PreviewPlayerTest, DrawsNothingWithoutAFileOrForATooSmallRectangle) {
    frame();
    EXPECT_TRUE(is_green(picture_centre())) << "no file is loaded";

    ASSERT_TRUE(load_and_show_clip());
    // The frames before this already bound framebuffer 0 and turned the scissor test off, so
    // frame() adds no difference of its own to the final comparison.
    const GlState before = GlState::read();
    // The first rectangle says where the picture goes and the second limits the copy. Each is made
    // too small in turn, while the other stays valid.
    frame({{PICTURE.x, PICTURE.y, PICTURE.width, 1}, PICTURE});
    EXPECT_TRUE(is_green(picture_centre())) << "a rectangle one pixel high";
    frame({PICTURE, {PICTURE.x, PICTURE.y, 0, PICTURE.height}});
    EXPECT_TRUE(is_green(picture_centre())) << "an empty clip rectangle";
    EXPECT_TRUE(GlState::read() == before);

    player_->stop();
    frame();
    EXPECT_EQ(status_, PlaybackStatus{});
    EXPECT_TRUE(is_green(picture_centre())) << "after stop";
    // mpv reports an unset loop point as "no" and an empty filter list as an empty string.
    EXPECT_TRUE(property_becomes("ab-loop-a", "no"));
    EXPECT_EQ(player_->property_text("ab-loop-b"), "no");
    EXPECT_EQ(player_->property_text("af"), "");
}

TEST_F(PreviewPlayerTest, ANewRectangleSizeRendersAFreshFrameAtOnceWhilePaused) {
    ASSERT_TRUE(load_and_show_clip());
    // A paused player delivers no new frames by itself, so a picture in the new size can only come
    // from the paint rendering the current frame again.
    player_->pause();
    ASSERT_TRUE(frames_until([this] { return status_.paused; }));

    // Also 4:3, so the halves fill it, with their quarter points at x = 40 and x = 100. It sits
    // near the bottom left corner, which shows that rectangles count y from the bottom, as pixel()
    // does.
    const PixelRect smaller{10, 10, 120, 90};
    // A single frame() without waiting: the new size must be visible after this very paint.
    frame({smaller, smaller});
    EXPECT_TRUE(is_red(pixel(smaller.x + 30, smaller.y + 45)));
    EXPECT_TRUE(is_blue(pixel(smaller.x + 90, smaller.y + 45)));
    EXPECT_TRUE(is_green(picture_centre())) << "inside the old rectangle, outside the new one";

    // Released objects are made again by the next paint.
    player_->release_gl_objects();
    frame();
    EXPECT_TRUE(is_red(left_of_picture()));
}

TEST_F(PreviewPlayerTest, PauseSeekAndFrameStepsMoveThePlayer) {
    ASSERT_TRUE(load_and_show_clip());
    player_->pause();
    EXPECT_TRUE(property_becomes("pause", "yes"));
    EXPECT_TRUE(frames_until([this] { return status_.paused; }));

    player_->seek_to(2.0);
    EXPECT_TRUE(position_settles_at(2.0));
    // Ten frames at 25 fps are 0.4 s, so 2.0 becomes 2.4, and one more frame gives 2.44. Each step
    // starts from the position reached, so the test waits for it to settle before the next one.
    player_->step_frames(10, 25.0);
    EXPECT_TRUE(position_settles_at(2.4));
    player_->step_frames(1, 25.0);
    EXPECT_TRUE(position_settles_at(2.44));
    player_->step_frames(-1, 25.0);
    EXPECT_TRUE(position_settles_at(2.4));
    // A target before the start is raised to 0.
    player_->seek_to(-3.0);
    EXPECT_TRUE(position_settles_at(0.0));
    EXPECT_TRUE(status_.paused);

    player_->toggle_pause();
    EXPECT_TRUE(property_becomes("pause", "no"));
    // The last position was 0, so passing 0.2 proves that playback moves again and not just that
    // the flag changed.
    EXPECT_TRUE(frames_until([this] { return !status_.paused && status_.time_pos > 0.2; })) << status_.time_pos;
}

// Only the first option decides whether the player is made, so a name this
// library does not take would go unnoticed: the scripts the preview never
// uses are off.
TEST_F(PreviewPlayerTest, StartsWithoutTheLibrarysOwnScripts) {
    for (const char* option : {"load-stats-overlay", "load-osd-console", "load-auto-profiles", "ytdl"})
        EXPECT_EQ(player_->property_text((std::string("options/") + option).c_str()), "no") << option;
}

TEST_F(PreviewPlayerTest, AudioAndLoopSettingsReachThePlayer) {
    ASSERT_TRUE(load_and_show_clip());
    player_->set_speed(1.5);
    EXPECT_TRUE(property_becomes("speed", "1.500000"));
    // The volume is limited to 200 before it is sent, and mpv writes such numbers with six
    // decimals.
    player_->set_volume(250.0);
    EXPECT_TRUE(property_becomes("volume", "200.000000"));
    player_->set_mute(true);
    EXPECT_TRUE(property_becomes("mute", "yes"));
    player_->set_pitch(12);
    EXPECT_TRUE(filters_become("af", "rubberband=pitch-scale=2.00000"));
    // A pitch of 0 must take the filter out of the list, not leave one with a scale of 1.
    player_->set_pitch(0);
    EXPECT_TRUE(property_becomes("af", ""));
    // The start is raised from -1.0 to 0, which is a real loop point and differs from "no".
    player_->set_ab_loop(-1.0, 1.5);
    EXPECT_TRUE(property_becomes("ab-loop-b", "1.500000"));
    EXPECT_EQ(player_->property_text("ab-loop-a"), "0.000000");
    player_->clear_ab_loop();
    EXPECT_TRUE(property_becomes("ab-loop-a", "no"));
    EXPECT_EQ(player_->property_text("ab-loop-b"), "no");
}

TEST_F(PreviewPlayerTest, RotationAndMirroringSetTheRotateAndFilterProperties) {
    ASSERT_TRUE(load_and_show_clip());
    // Mirrored, the blue half is on the left.
    player_->set_rotation(0.0, true, false);
    EXPECT_TRUE(property_becomes("video-rotate", "0"));
    EXPECT_TRUE(filters_become("vf", "hflip"));
    EXPECT_TRUE(frames_until([] { return is_blue(left_of_picture()) && is_red(right_of_picture()); }));

    // -90 is a quarter turn, so it goes to video-rotate as 270, and vf holds just the two flips.
    player_->set_rotation(-90.0, true, true);
    EXPECT_TRUE(property_becomes("video-rotate", "270"));
    EXPECT_TRUE(filters_become("vf", "hflip,vflip"));

    // A free angle sets video-rotate back to 0; otherwise the earlier 270 would be added to the 45
    // degrees of the filter.
    player_->set_rotation(45.0, false, false);
    EXPECT_TRUE(property_becomes("video-rotate", "0"));
    // libmpv reports the graph by its option name, without the brackets that quoted it.
    EXPECT_TRUE(
        filters_become("vf", "lavfi=graph=rotate=0.78540:ow=rotw(0.78540):oh=roth(0.78540):fillcolor=black"));
    // Turned by 45 degrees, the picture's corners are cut off: the mpv
    // background shows at the rectangle's corner, not red.
    EXPECT_TRUE(frames_until([] { return !is_red(pixel(PICTURE.x + 4, PICTURE.y + PICTURE.height - 4)); }));

    // Going back to no rotation must empty the filter list, and the colours must return to their
    // first places.
    player_->set_rotation(0.0, false, false);
    EXPECT_TRUE(property_becomes("vf", ""));
    EXPECT_TRUE(frames_until([] { return is_red(left_of_picture()) && is_blue(right_of_picture()); }));
}

TEST_F(PreviewPlayerTest, PictureChangesShowWhilePaused) {
    ASSERT_TRUE(load_and_show_clip());
    player_->pause();
    ASSERT_TRUE(frames_until([this] { return status_.paused; }));

    PreviewPicture grey;
    // Saturation 100 is neutral and maps to 0, so 0.0 here is sent as -100.
    grey.saturation = 0.0;
    player_->set_picture(grey);
    EXPECT_TRUE(frames_until([] { return is_grey(left_of_picture()) && is_grey(right_of_picture()); }))
        << "a paused preview did not show the new saturation";
    EXPECT_TRUE(property_becomes("saturation", "-100"));

    player_->set_picture(PreviewPicture{});
    EXPECT_TRUE(property_becomes("saturation", "0"));
    EXPECT_TRUE(frames_until([] { return is_red(left_of_picture()); }));
}

TEST_F(PreviewPlayerTest, CropFallsBackToAFilterWhereTheLibraryLacksTheProperty) {
    ASSERT_TRUE(load_and_show_clip());
    player_->set_crop(CropPixels{81, 121, 1, 0});  // sent as 80x120 at (0, 0): the red half
    // A library without video-crop reports no value at all, which decides which of the two ways
    // the rest of the test expects.
    const bool has_crop_property = player_->property_text("video-crop").has_value();
    if (has_crop_property) {
        EXPECT_TRUE(property_becomes("video-crop", "80x120+0+0"));
        // With the property in use the filter list must stay empty, or the picture would be
        // cropped twice.
        EXPECT_TRUE(property_becomes("vf", ""));
    } else {
        EXPECT_TRUE(filters_become("vf", "crop=80:120:0:0"));
    }
    // Only red is left: no blue anywhere across the picture.
    EXPECT_TRUE(frames_until([] {
        // Samples every fourth pixel across the middle row. The cropped picture is narrower than
        // the rectangle and need not fill it, so the row is only checked for blue, and red is
        // asked for at the centre alone.
        for (int x = PICTURE.x; x < PICTURE.x + PICTURE.width; x += 4)
            if (is_blue(pixel(x, PICTURE.y + PICTURE.height / 2))) return false;
        return is_red(picture_centre());
    }));

    // The software crop stays in front of the other filters.
    player_->set_rotation(0.0, true, false);
    if (!has_crop_property) {
        EXPECT_TRUE(filters_become("vf", "crop=80:120:0:0,hflip"));
    }

    // Removing the crop must keep the mirroring, so the whole clip returns with blue on the left.
    player_->set_crop(std::nullopt);
    EXPECT_TRUE(filters_become("vf", "hflip"));
    EXPECT_TRUE(frames_until([] { return is_blue(left_of_picture()) && is_red(right_of_picture()); }));
}

// A loader that hides one function libmpv needs but the paint does not.
GlFunction lookup_without_get_string(const char* name) {
    // Other names still resolve, so creation gets past the preview's own lookups and fails inside
    // libmpv.
    if (std::string_view(name) == "glGetString") return nullptr;
    return glfwGetProcAddress(name);
}

// Makes creation stop at the first function it asks for, which the expected message names.
GlFunction lookup_nothing(const char*) { return nullptr; }

TEST_F(PreviewPlayerTest, CreationFailuresNameTheirCause) {
    struct Case {
        GlProcLookup lookup;
        const char* expected_prefix;
    };
    for (const Case c : {Case{lookup_nothing, "OpenGL function glGetIntegerv unavailable"},
                         Case{lookup_without_get_string, "mpv_render_context_create failed: "}}) {
        SCOPED_TRACE(c.expected_prefix);
        // Each case loads the library afresh because create_player takes it over.
        auto library = load_playback_library();
        ASSERT_TRUE(library.has_value()) << library.error();
        auto player = create_player(std::move(*library), c.lookup, [] {});
        ASSERT_FALSE(player.has_value());
        // rfind with position 0 finds a match only at the very start, so this tests the prefix and
        // leaves the rest of the message, such as libmpv's own error text, open.
        EXPECT_EQ(player.error().rfind(c.expected_prefix, 0), 0u) << player.error();
    }
    // The working player is untouched by the failed ones.
    ASSERT_TRUE(load_and_show_clip());
}

}  // namespace
}  // namespace vantrel
