/*
 * Builds the application around its window and, after a frame, carries out what the views asked
 * for. Creation fills the shell's logo and player and lends both to the state, as a texture handle
 * and a plain pointer, before start-up opens any file. Requests then run one after another, with
 * the one that can end the process at the end.
 */
#include "app/app_shell.h"

#include <imgui.h>

#include <cstdlib>
#include <expected>
#include <system_error>
#include <utility>

#include "app_folders.h"
#include "app_state/file_intake.h"
#include "app_state/start_up.h"
#include "app_state/updates.h"
#include "mpv/playback_library.h"
#include "platform/desktop_open.h"
#include "ui/look/theme.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

std::expected<std::unique_ptr<PreviewPlayer>, std::string> make_player(const CreationContext& context) {
    auto library = load_playback_library();
    if (!library) return std::unexpected(library.error());
    return create_player(std::move(*library), context.gl_lookup, context.request_repaint);
}

// Lends the state a player made with the first file, or says why there is none.
void prepare_player(AppShell& shell, const CreationContext& context) {
    PreviewState& preview = shell.app.preview;
    if (!context.gl_lookup) {
        preview.preview_warning = "OpenGL context unavailable";
        return;
    }
    if (!playback_library_present()) {
        // Nothing to load: the attempt costs nothing and gives the reason.
        preview.preview_warning = make_player(context).error();
        return;
    }
    // The lambda holds its own copy of the context, because the player may be made after this call
    // has returned.
    shell.player = std::make_unique<DeferredPlayer>([context] { return make_player(context); }, preview);
    preview.player = shell.player.get();
}

void show_output_file(const std::filesystem::path& output) {
    std::error_code error;
    // The error-code overload does not throw: a path that cannot be examined counts as gone, and
    // the output folder opens instead.
    if (std::filesystem::exists(output, error))
        (void)show_in_file_manager(output);
    else
        (void)open_with_desktop(path_text(output_dir()));
}

}  // namespace

std::unique_ptr<AppShell> create_main_app(const CreationContext& context,
                                          std::vector<std::filesystem::path> startup_paths) {
    // On the heap from the start, since the deferred player keeps a reference to `app.preview` and
    // the state must not move afterwards.
    auto shell = std::make_unique<AppShell>();

    apply_theme(ImGui::GetStyle());

    if (context.gl_lookup) {
        if (auto image = logo_image()) shell->logo = GlTexture::upload(*image);
        if (shell->logo)
            shell->app.logo_texture = TextureHandle{shell->logo->name(), shell->logo->width(), shell->logo->height()};
    }

    prepare_player(*shell, context);

    start_up(shell->app, std::move(startup_paths));
    return shell;
}

void carry_out(AppShell& shell, const ViewRequests& requests, const FileDialog::Wake& wake) {
    if (requests.browse_files) {
        const auto opened = shell.file_dialog.open(wake);
        if (!opened) file_chooser_failed(shell.app, opened.error());
    }
    if (requests.show_file) show_output_file(*requests.show_file);
    if (requests.web_page) (void)open_with_desktop(*requests.web_page);
    // Comes last because `_Exit` runs no destructors or exit handlers and would cut off any
    // request after it.
    if (carry_out_settings_action(shell.app, requests.settings_action)) std::_Exit(0);
}

}  // namespace vantrel
