#include "app/app_shell.h"

#include <imgui.h>

#include <cstdlib>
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

std::optional<std::string> start_player(AppShell& shell, const CreationContext& context) {
    if (!context.gl_lookup) return "OpenGL context unavailable";
    auto library = load_playback_library();
    if (!library) return library.error();
    auto player = create_player(std::move(*library), context.gl_lookup, context.request_repaint);
    if (!player) return player.error();
    shell.player = std::move(*player);
    shell.app.preview.player = shell.player.get();
    return std::nullopt;
}

void show_output_file(const std::filesystem::path& output) {
    std::error_code error;
    if (std::filesystem::exists(output, error))
        (void)show_in_file_manager(output);
    else
        (void)open_with_desktop(path_text(output_dir()));
}

}  // namespace

std::unique_ptr<AppShell> create_main_app(const CreationContext& context,
                                          std::vector<std::filesystem::path> startup_paths) {
    auto shell = std::make_unique<AppShell>();

    apply_theme(ImGui::GetStyle());

    if (context.gl_lookup) {
        if (auto image = logo_image()) shell->logo = GlTexture::upload(*image);
        if (shell->logo)
            shell->app.logo_texture = TextureHandle{shell->logo->name(), shell->logo->width(), shell->logo->height()};
    }

    shell->app.preview.preview_warning = start_player(*shell, context);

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
    if (carry_out_settings_action(shell.app, requests.settings_action)) std::_Exit(0);
}

}  // namespace vantrel
