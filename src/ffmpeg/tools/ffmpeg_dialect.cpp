#include "ffmpeg/tools/ffmpeg_dialect.h"

#include <chrono>
#include <future>
#include <map>
#include <mutex>

#include "ffmpeg/tools/tool_processes.h"

namespace vantrel {
namespace {

constexpr std::chrono::seconds LISTING_TIME_LIMIT{20};
// How often a caller waiting for another's answer looks at its cancel flag.
constexpr std::chrono::milliseconds CANCEL_POLL{50};
constexpr std::string_view HARD_CLIP = "asoftclip=type=hard";
// Each sample of each channel kept within -1..1, as asoftclip's hard type
// does; the quotes keep the commas inside the filter.
constexpr std::string_view HARD_CLIP_BY_AEVAL = "aeval=exprs='clip(val(ch),-1,1)':c=same";

// Whether a line of the listing starts with `word` followed by a blank:
// options begin their line ("-vsync   set video sync method"), filters come
// after a column of flags (" ... asoftclip  A->A  Audio soft clipper").
bool listed(std::string_view listing, std::string_view word, bool after_flags) {
    std::size_t begin = 0;
    while (begin < listing.size()) {
        std::size_t end = listing.find('\n', begin);
        if (end == std::string_view::npos) end = listing.size();
        std::string_view line = listing.substr(begin, end - begin);
        begin = end + 1;
        if (after_flags) {
            const auto flags_end = line.find_first_not_of(' ');
            if (flags_end == std::string_view::npos) continue;
            line.remove_prefix(flags_end);
            const auto name = line.find(' ');
            if (name == std::string_view::npos) continue;
            line.remove_prefix(name);
            line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        }
        if (line.starts_with(word) && line.size() > word.size() && line[word.size()] == ' ') return true;
    }
    return false;
}

std::optional<std::string> listing(const std::filesystem::path& ffmpeg, const std::vector<std::string>& args,
                                   const CancelFlag& cancel_flag) {
    const auto run = run_hidden(ffmpeg, args, {.time_limit = LISTING_TIME_LIMIT, .cancel_flag = cancel_flag});
    if (!run || run->exit_code != 0 || run->timed_out || run->cancelled) return std::nullopt;
    return run->stdout_bytes;
}

// Both listings side by side: each run is mostly FFmpeg starting up.
std::optional<FfmpegDialect> ask_dialect(const std::filesystem::path& ffmpeg, const CancelFlag& cancel_flag) {
    auto filters_run =
        std::async(std::launch::async, [&] { return listing(ffmpeg, {"-hide_banner", "-filters"}, cancel_flag); });
    const auto options = listing(ffmpeg, {"-hide_banner", "-h", "long"}, cancel_flag);
    const auto filters = filters_run.get();
    if (!options || !filters) return std::nullopt;
    return dialect_from_listings(*options, *filters);
}

}  // namespace

FfmpegDialect dialect_from_listings(std::string_view options, std::string_view filters) {
    FfmpegDialect dialect;
    dialect.fps_mode = listed(options, "-fps_mode", false);
    dialect.vsync = listed(options, "-vsync", false);
    dialect.progress = listed(options, "-progress", false);
    dialect.asoftclip = listed(filters, "asoftclip", true);
    dialect.aeval = listed(filters, "aeval", true);
    return dialect;
}

FfmpegDialect ffmpeg_dialect(const std::filesystem::path& ffmpeg, const CancelFlag& cancel_flag) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, FfmpegDialect> known;
    // Answers on their way: a caller that comes while one is asked waits for
    // it instead of starting the same two runs again.
    static std::map<std::filesystem::path, std::shared_future<std::optional<FfmpegDialect>>> asked;
    std::promise<std::optional<FfmpegDialect>> answer;
    std::shared_future<std::optional<FfmpegDialect>> pending;
    {
        std::lock_guard lock(mutex);
        if (const auto found = known.find(ffmpeg); found != known.end()) return found->second;
        if (const auto found = asked.find(ffmpeg); found != asked.end()) pending = found->second;
        else asked.emplace(ffmpeg, answer.get_future().share());
    }
    if (pending.valid()) {
        while (pending.wait_for(CANCEL_POLL) != std::future_status::ready)
            if (cancel_requested(cancel_flag)) return FfmpegDialect{};
        return pending.get().value_or(FfmpegDialect{});
    }
    const std::optional<FfmpegDialect> dialect = ask_dialect(ffmpeg, cancel_flag);
    {
        std::lock_guard lock(mutex);
        if (dialect) known.emplace(ffmpeg, *dialect);
        asked.erase(ffmpeg);
    }
    answer.set_value(dialect);
    return dialect.value_or(FfmpegDialect{});
}

std::optional<std::string> unsupported_ffmpeg(const FfmpegDialect& dialect) {
    const char* missing = !dialect.progress                      ? "the -progress option"
                          : !dialect.fps_mode && !dialect.vsync   ? "the -fps_mode and -vsync options"
                          : !dialect.asoftclip && !dialect.aeval ? "the asoftclip and aeval filters"
                                                                  : nullptr;
    if (missing == nullptr) return std::nullopt;
    return std::string("This FFmpeg is too old for Vantrel: it lacks ") + missing +
           ". Use FFmpeg 4.1 or newer.";
}

std::vector<std::string> in_dialect(std::vector<std::string> args, const FfmpegDialect& dialect) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& arg = args[i];
        if (!dialect.fps_mode && arg == "-fps_mode") arg = "-vsync";
        if (dialect.asoftclip || i == 0 || args[i - 1] != "-af") continue;
        for (auto at = arg.find(HARD_CLIP); at != std::string::npos; at = arg.find(HARD_CLIP, at))
            arg.replace(at, HARD_CLIP.size(), HARD_CLIP_BY_AEVAL);
    }
    return args;
}

}  // namespace vantrel
