#include "ui/preview_area.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PreviewAreaTest, PreviewHeightLeavesRoomForTheRowsBelow) {
    struct Case {
        PreviewRoom room;
        float available;
        float expected;
    };
    const Case cases[] = {
        // A video with its timeline: 212 reserved.
        {{.timeline = true}, 758.0f, 450.0f},
        {{.timeline = true}, 600.0f, 388.0f},
        // While the crop is edited: 244.
        {{.crop_editing = true, .timeline = true}, 600.0f, 356.0f},
        // A batch queue takes 72 more.
        {{.batch_queue = true, .timeline = true}, 600.0f, 316.0f},
        // A still image or a hidden timeline gives 110 back.
        {{.timeline = false}, 400.0f, 298.0f},
        {{.crop_editing = true, .batch_queue = true, .timeline = false}, 500.0f, 294.0f},
        // Clamped to 180..450.
        {{.timeline = true}, 300.0f, 180.0f},
        {{.timeline = false}, 2000.0f, 450.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(preview_height(c.room, c.available), c.expected) << c.available;
}

TEST(PreviewAreaTest, PictureAspectFollowsCropAndRotation) {
    struct Case {
        PictureSource source;
        float expected;
    };
    const CropRect left_half{0.0f, 0.0f, 0.5f, 1.0f};
    const Case cases[] = {
        {{.width = 1920, .height = 1080}, 1920.0f / 1080.0f},
        // The committed crop shapes the picture...
        {{.width = 1920, .height = 1080, .crop = left_half}, 960.0f / 1080.0f},
        // ...but the whole frame shows while it is edited.
        {{.width = 1920, .height = 1080, .crop = left_half, .crop_editing = true}, 1920.0f / 1080.0f},
        // Crop fractions count as at least 0.05.
        {{.width = 1000, .height = 1000, .crop = {0.0f, 0.0f, 0.01f, 1.0f}}, 0.2f},
        {{.width = 1000, .height = 1000, .crop = {0.0f, 0.0f, 0.5f, 0.0f}}, 5.0f},
        // A portrait video turned a quarter shows a landscape picture.
        {{.width = 1080, .height = 1920, .rotation = 90.0f}, 1920.0f / 1080.0f},
        {{.width = 1080, .height = 1920, .rotation = 270.0f}, 1920.0f / 1080.0f},
        {{.width = 1080, .height = 1920, .rotation = -90.0f}, 1920.0f / 1080.0f},
        {{.width = 1080, .height = 1920, .rotation = 450.0f}, 1920.0f / 1080.0f},
        {{.width = 1080, .height = 1920, .rotation = 89.6f}, 1920.0f / 1080.0f},
        {{.width = 1080, .height = 1920, .rotation = 180.0f}, 1080.0f / 1920.0f},
        {{.width = 1080, .height = 1920, .rotation = 45.0f}, 1080.0f / 1920.0f},
        // A 1 × 10 strip is drawn at 0.2; a 10 × 1 strip at 5.
        {{.width = 1, .height = 10}, 0.2f},
        {{.width = 10, .height = 1}, 5.0f},
        // An unknown size counts as 1 × 1.
        {{.width = 0, .height = 0}, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(picture_aspect(c.source), c.expected)
            << c.source.width << "x" << c.source.height << " rotation " << c.source.rotation;
}

TEST(PreviewAreaTest, OutputAspectFallsBackToSixteenByNine) {
    EXPECT_FLOAT_EQ(output_picture_aspect(0, 0), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(output_picture_aspect(640, 0), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(output_picture_aspect(640, 480), 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(output_picture_aspect(10, 1000), 0.2f);
}

void expect_rect(const ImRect& actual, ImVec2 min, ImVec2 max) {
    EXPECT_NEAR(actual.Min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.Min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.Max.x, max.x, 1e-3f);
    EXPECT_NEAR(actual.Max.y, max.y, 1e-3f);
}

TEST(PreviewAreaTest, PictureIsTheLargestRectangleOfItsAspectInsideTheInset) {
    // A 904 x 450 preview (the work column at the window's first size).
    const ImRect preview(ImVec2(100.0f, 50.0f), ImVec2(1004.0f, 500.0f));
    // 16:9 is height-bound: 442 high, 785.78 wide, centred.
    const float wide = 442.0f * 16.0f / 9.0f;
    expect_rect(fit_picture(preview, 16.0f / 9.0f), ImVec2(552.0f - wide / 2.0f, 54.0f),
                ImVec2(552.0f + wide / 2.0f, 496.0f));
    // 5:1 is width-bound: 896 wide, 179.2 high, centred.
    expect_rect(fit_picture(preview, 5.0f), ImVec2(104.0f, 275.0f - 89.6f), ImVec2(1000.0f, 275.0f + 89.6f));
    // 0.2 in a tall preview.
    expect_rect(fit_picture(preview, 0.2f), ImVec2(552.0f - 44.2f, 54.0f), ImVec2(552.0f + 44.2f, 496.0f));
    // A preview smaller than the inset keeps at least one point each way.
    const ImRect tiny(ImVec2(0.0f, 0.0f), ImVec2(6.0f, 6.0f));
    expect_rect(fit_picture(tiny, 1.0f), ImVec2(2.5f, 2.5f), ImVec2(3.5f, 3.5f));
}

}  // namespace
}  // namespace vantrel
