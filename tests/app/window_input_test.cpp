#include "app/window_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr PointerPosition ON_BUTTON{600.0, 150.0};
constexpr PointerPosition ELSEWHERE{4.0, 4.0};

struct PlacesCase {
    std::string label;
    std::vector<LeftButtonEvent> events;
    // Whether each frame's toolkit sees the button down, and where it is to
    // see the pointer in that frame (none: where the pointer is).
    std::vector<std::pair<bool, std::optional<PointerPosition>>> frames;
};

void PrintTo(const PlacesCase& c, std::ostream* out) { *out << c.label; }

class LeftButtonPlacesTest : public testing::TestWithParam<PlacesCase> {};

TEST_P(LeftButtonPlacesTest, EachPressAndReleaseCountsWhereItHappened) {
    LeftButtonPlaces places;
    places.add(GetParam().events);
    int frame = 0;
    for (const auto& [down, expected] : GetParam().frames) {
        EXPECT_EQ(places.place_for(down), expected) << "frame " << frame;
        ++frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftButtonPlacesTest,
    testing::Values(
        // The pointer moved on before the frame after the release: the
        // release still counts on the button.
        PlacesCase{"click_between_frames",
                   {{true, ON_BUTTON}, {false, ON_BUTTON}},
                   {{true, ON_BUTTON}, {false, ON_BUTTON}, {false, std::nullopt}}},
        // Held over several frames: they follow the pointer.
        PlacesCase{"press_then_held",
                   {{true, ON_BUTTON}},
                   {{true, ON_BUTTON}, {true, std::nullopt}, {true, std::nullopt}}},
        // A second click between two frames is one the frames never show.
        PlacesCase{"two_clicks_between_frames",
                   {{true, ON_BUTTON}, {false, ON_BUTTON}, {true, ELSEWHERE}, {false, ELSEWHERE}},
                   {{true, ON_BUTTON}, {false, ON_BUTTON}, {false, ELSEWHERE}, {false, std::nullopt}}},
        // Released and pressed again while the frames saw it held.
        PlacesCase{"pressed_again_while_held",
                   {{true, ON_BUTTON}, {false, ON_BUTTON}, {true, ELSEWHERE}},
                   {{true, ON_BUTTON}, {true, ELSEWHERE}, {true, std::nullopt}}},
        PlacesCase{"no_button", {}, {{false, std::nullopt}, {true, std::nullopt}}}),
    [](const testing::TestParamInfo<PlacesCase>& info) { return info.param.label; });

TEST(WindowInput, TakingItKeepsThePointerAndStartsTheRestAfresh) {
    WindowInput input;
    input.pointer = ON_BUTTON;
    input.space_presses = 2;
    input.left_button_events.push_back({true, ON_BUTTON});
    input.activity = true;
    const WindowInput taken = take_window_input(input);
    EXPECT_EQ(taken.space_presses, 2);
    EXPECT_EQ(taken.left_button_events.size(), 1u);
    EXPECT_EQ(input.pointer, ON_BUTTON);
    EXPECT_EQ(input.space_presses, 0);
    EXPECT_TRUE(input.left_button_events.empty());
    EXPECT_FALSE(input.activity);
}

}  // namespace
}  // namespace vantrel
