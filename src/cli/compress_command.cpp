#include "cli/compress_command.h"

#include <future>
#include <vector>

#include <fmt/format.h>

#include "app_folders.h"
#include "cli/batch_runner.h"
#include "cli/dry_run.h"
#include "cli/exit_codes.h"
#include "cli/guarded_output.h"
#include "cli/interrupt_signal.h"
#include "cli/opened_input.h"
#include "cli/progress_display.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "ffmpeg/tools/ffmpeg_dialect.h"
#include "ffmpeg/tools/private_temp_folder.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/system_queries.h"
#include "settings/free_space_check.h"
#include "settings/settings_validation.h"

namespace vantrel {

namespace {

// The folder the results go to. A dry run must not create the default folder,
// which output_dir() does, so it only works out where that folder would be.
std::filesystem::path output_folder(const CompressCommand& command) {
    if (command.out_dir) return absolute_path(*command.out_dir);
    if (command.dry_run) return output_dir_location();
    return output_dir();
}

// The settings before any file is opened: the defaults, with hardware
// acceleration on exactly when an H.264 hardware encoder is there, as the
// window sets it when detection answers.
CompressionSettings initial_settings(const HardwareEncoders& flags) {
    CompressionSettings settings;
    settings.hardware_acceleration = any_h264_hardware(flags);
    return settings;
}

void print_validation_messages(const OpenedInput& input, const ValidationResult& validation) {
    for (const std::string& warning : validation.warnings)
        write_out(stderr, fmt::format("{}: warning: {}\n", input.label, warning));
    for (const std::string& error : validation.errors)
        write_out(stderr, fmt::format("{}: error: {}\n", input.label, error));
}

}  // namespace

int run_compress(const CompressCommand& command) {
    catch_interrupts();
    // What a run killed outright left behind; never what a running one uses.
    if (!command.dry_run) remove_abandoned_temp_folders();
    const auto ffmpeg = locate_tool(FFMPEG_TOOL);
    const auto ffprobe = locate_tool(FFPROBE_TOOL);
    // Every job needs the FFmpeg's dialect; learnt beside the detection and
    // the probes, it costs the first job nothing. The program keeps it.
    std::future<FfmpegDialect> dialect;
    if (ffmpeg) dialect = std::async(std::launch::async, [&ffmpeg] { return ffmpeg_dialect(*ffmpeg, interrupt_flag()); });
    // Detection runs test encodes: only when the flags were not given.
    const HardwareEncoders flags =
        command.hardware_encoders ? *command.hardware_encoders
        : ffmpeg                  ? detect_hardware_encoders(*ffmpeg, HARDWARE_DETECTION_RUN_LIMIT, interrupt_flag())
                                  : HardwareEncoders{};
    const CompressionSettings base = initial_settings(flags);

    std::vector<OpenedInput> inputs;
    for (const std::string& typed : command.inputs) {
        if (interrupt_requested()) return EXIT_CANCELLED;
        auto opened = open_input_file(typed, base, command.edits, ffprobe, interrupt_flag());
        if (interrupt_requested()) return EXIT_CANCELLED;
        if (!opened) {
            write_out(stderr, fmt::format("vantrel-cli: {}\n", opened.error()));
            return EXIT_USAGE_ERROR;
        }
        inputs.push_back(std::move(*opened));
    }

    // The window's batch path checks nothing; --force does the same. A file
    // that holds no media is refused all the same, before any job.
    bool blocked = false;
    std::vector<ValidationResult> validations;
    for (const OpenedInput& input : inputs) {
        validations.push_back(compute_validation(input.settings, input.visible, input.media));
        std::optional<std::string> warning;
        if (!input.media.unreadable)
            warning = free_space_warning(input.settings, input.visible, input.media, output_folder(command));
        if (warning) validations.back().warnings.insert(validations.back().warnings.begin(), std::move(*warning));
        if (!command.dry_run) print_validation_messages(input, validations.back());
        blocked = blocked || input.media.unreadable || (!command.force && !validations.back().errors.empty());
    }
    const int checked_status = blocked ? EXIT_VALIDATION_ERRORS : EXIT_ALL_DONE;

    if (command.dry_run) {
        const std::filesystem::path folder = output_folder(command);
        const FfmpegDialect known_dialect = dialect.valid() ? dialect.get() : FfmpegDialect{};
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const Json report =
                dry_run_json(inputs[i], command.export_mode, flags, known_dialect, folder, validations[i]);
            write_out(stdout, json_text(report, !command.json) + "\n");
        }
        return checked_status;
    }
    if (blocked) return checked_status;

    ProgressDisplay display(command.json, is_terminal(stderr));
    const BatchSetup setup{ffmpeg, flags, command.export_mode, output_folder(command), command.keep_going};
    return run_batch(inputs, setup, display);
}

}  // namespace vantrel
