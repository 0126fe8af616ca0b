#include "app/open_input.h"

#include <fmt/format.h>

#include "app/compression_start.h"
#include "app/main_app.h"
#include "app/player_reset.h"
#include "ffmpeg/probing/probe.h"

namespace vantrel {

void open_input(MainApp& app, const std::filesystem::path& path, bool auto_start) {
    app.media = provisional_media_info(path);
    app.probe_rx.reset();
    // The trim range and cuts belong to the previous file; kept, they would
    // silently cut this one. Unset, the probe result sets the whole duration.
    clear_trim_range(app.settings);

    if (app.player) {
        if (auto loaded = app.player->load_file(path); loaded)
            app.job.error_message.reset();
        else
            app.job.error_message = fmt::format("Preview error: {}", loaded.error());
        reset_player_for_input(*app.player);
    }

    if (app.media->is_image) {
        if (auto_start) start_compression(app);
        return;
    }
    app.probe_rx = start_probe(path, app.ffprobe_path, auto_start);
}

}  // namespace vantrel
