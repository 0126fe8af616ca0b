/*
 * Measures the row's texts first, gives the name box the width they leave, then draws from left to
 * right with the file size pushed to the right edge. The box edits the settings through
 * setting_text_box().
 */
#include "ui/output_name_row.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "app_state/main_app.h"
#include "app_state/video_settings.h"
#include "ui/look/theme.h"
#include "ui/result_figures.h"
#include "ui/setting_fields.h"

namespace vantrel {

namespace {

constexpr float ITEM_SPACING = 8.0f;
constexpr float MIN_BOX_WIDTH = 120.0f;

}  // namespace

void draw_output_name_row(MainApp& app) {
    const TextStyle caption{.size = 12.0f, .colour = TEXT_SECONDARY};
    const TextStyle extension_style{.size = 12.0f, .colour = SKY_BLUE, .weight = FontWeight::Bold};
    const TextStyle size_style{.size = 11.5f, .colour = TEXT_SECONDARY};
    const std::string extension_text =
        fmt::format(".{}", output_extension(app.interface_settings.export_mode, app.settings.output_format));
    // Without a loaded file the text is empty and takes no width, so the box may use that room.
    const std::string size_text = app.input.media ? format_file_size(app.input.media->size_bytes) : std::string();

    const float row_left = ImGui::GetCursorScreenPos().x;
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float size_width = text_size(size_style, size_text).x;
    // The box takes what the texts leave, but no more than the row less 160.
    const float texts_width = text_size(caption, "Output Filename").x + text_size(extension_style, extension_text).x +
                              size_width + 4.0f * ITEM_SPACING;
    // In a row of 600, texts taking 250 leave a box of 350, while texts taking 100 are capped at
    // 440. The minimum is applied last and wins: a row of 200 still gets 120, even if the row then
    // overflows.
    const float box_width = std::max(std::min(row_width - 160.0f, row_width - texts_width), MIN_BOX_WIDTH);

    ImGui::AlignTextToFramePadding();
    text_line(caption, "Output Filename");
    ImGui::SameLine(0.0f, ITEM_SPACING);
    setting_text_box(app, "##vt_output_name", &CompressionSettings::output_name_text, box_width, "output name");
    ImGui::SameLine(0.0f, 4.0f);
    ImGui::AlignTextToFramePadding();
    text_line(extension_style, extension_text);
    ImGui::SameLine(0.0f, 0.0f);
    // The size ends at the row's right edge: left 24, width 600 and text 50 wide start it at 574.
    // When the row is too narrow for that, it starts 8 points after the extension instead of
    // overlapping it.
    ImGui::SetCursorScreenPos(ImVec2(std::max(row_left + row_width - size_width, ImGui::GetCursorScreenPos().x +
                                                                                     ITEM_SPACING),
                                     ImGui::GetCursorScreenPos().y));
    text_line(size_style, size_text);
}

}  // namespace vantrel
