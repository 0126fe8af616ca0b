/*
 * Turns the argument list into one CliCommand or an error text, without running anything.
 * parse_command_line picks the command by the first word and hands the remaining words to that
 * command's parser, which walks them with an ArgumentReader. Settings edits are tried out on
 * scratch settings while parsing, so a bad one is reported before any job starts. The first error
 * ends the parse.
 */
#include "cli/cli_options.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "settings/ui_settings.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

constexpr std::string_view END_OF_OPTIONS = "--";

bool is_help(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// An argument that names an option rather than a file. A lone "-" is a file name.
bool looks_like_option(std::string_view arg) { return arg.size() > 1 && arg.starts_with('-'); }

// Scans every word up to "--", whatever its role, so "-h" asks for help even where it would have
// been an option's value. After "--" it is an ordinary file name.
bool asks_for_help(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == END_OF_OPTIONS) return false;
        if (is_help(arg)) return true;
    }
    return false;
}

// Walks the arguments of one command, handing out options and their values.
class ArgumentReader {
public:
    // Keeps only a view of the arguments, and the pieces it hands out point into the same strings,
    // so these must outlive the reader and its results.
    explicit ArgumentReader(std::span<const std::string> args) : args_(args) {}

    bool done() const { return next_ >= args_.size(); }

    enum class Kind { Option, Input, EndOfOptions };

    // One argument; an option is split into its name and a value attached with "=".
    struct Argument {
        Kind kind = Kind::Input;
        std::string_view text;
        std::string_view name;
        std::optional<std::string_view> attached_value;
    };

    // Needs done() to be false, as it reads the next argument unchecked. Only the first "="
    // splits, so "--set=a=b" gives the name "--set" and the value "a=b".
    Argument take() {
        const std::string_view text = args_[next_++];
        // Once "--" has been seen, everything is an input, including words that start with "-" and
        // a second "--".
        if (options_ended_ || !looks_like_option(text)) return {Kind::Input, text, text, std::nullopt};
        if (text == END_OF_OPTIONS) {
            options_ended_ = true;
            return {Kind::EndOfOptions, text, text, std::nullopt};
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return {Kind::Option, text, text, std::nullopt};
        return {Kind::Option, text, text.substr(0, equals), text.substr(equals + 1)};
    }

    // The option's attached value, else the next argument taken whole.
    std::expected<std::string_view, std::string> value_of(const Argument& option) {
        // An attached value counts even when empty: "--out-dir=" yields an empty text and does not
        // swallow the next argument.
        if (option.attached_value) return *option.attached_value;
        if (done()) return std::unexpected(fmt::format("{} needs a value", option.name));
        // Bypasses take(), so a value may begin with "-" and a "--" in this place is the value,
        // not the end of the options.
        return std::string_view(args_[next_++]);
    }

private:
    std::span<const std::string> args_;
    std::size_t next_ = 0;
    bool options_ended_ = false;
};

std::string unknown_option(std::string_view command, std::string_view option) {
    return fmt::format("unknown option \"{}\" for {}", option, command);
}

// Files are collected first and counted at the end, so the message can give the number found. The
// "--" marker matches neither branch and is simply dropped.
std::expected<CliCommand, std::string> parse_probe(std::span<const std::string> args) {
    ArgumentReader reader(args);
    std::vector<std::string> inputs;
    while (!reader.done()) {
        const auto arg = reader.take();
        if (arg.kind == ArgumentReader::Kind::Option) return std::unexpected(unknown_option("probe", arg.text));
        if (arg.kind == ArgumentReader::Kind::Input) inputs.emplace_back(arg.text);
    }
    if (inputs.size() != 1) {
        return std::unexpected(fmt::format("probe takes exactly one file, got {}", inputs.size()));
    }
    return ProbeCommand{inputs.front()};
}

std::expected<CliCommand, std::string> parse_check_update(std::span<const std::string> args) {
    CheckUpdateCommand command;
    ArgumentReader reader(args);
    while (!reader.done()) {
        const auto arg = reader.take();
        if (arg.kind == ArgumentReader::Kind::EndOfOptions) continue;
        if (arg.kind == ArgumentReader::Kind::Input) {
            return std::unexpected(fmt::format("check-update takes no file, got \"{}\"", arg.text));
        }
        // Compares the name without its attached part, so "--download=yes" gets the more exact
        // message of the next check.
        if (arg.name != "--download") return std::unexpected(unknown_option("check-update", arg.text));
        if (arg.attached_value) return std::unexpected("--download takes no value");
        command.download = true;
    }
    return command;
}

// Applies the edit to throwaway default settings just to learn whether it is accepted. Each edit
// is tried alone, without those given before it.
std::expected<void, std::string> check_edit(const SettingsEdit& edit) {
    CompressionSettings scratch_settings;
    VisibleSettings scratch_visible;
    return apply_settings_edits(scratch_settings, scratch_visible, std::span(&edit, 1));
}

std::expected<ExportMode, std::string> parse_export_mode(std::string_view text) {
    if (const auto mode = export_mode_from_name(text)) return *mode;
    // The list of names is built only for the error text, from the same table of modes, so a new
    // mode appears in it without a change here.
    std::vector<std::string_view> names;
    for (const ExportMode mode : ALL_EXPORT_MODES) names.push_back(export_mode_name(mode));
    return std::unexpected(fmt::format("unknown export mode \"{}\"; expected one of: {}", text, fmt::join(names, ", ")));
}

// Handles one compress option; `reader` supplies its value when it takes one.
std::expected<void, std::string> apply_compress_option(CompressCommand& command, ArgumentReader& reader,
                                                       const ArgumentReader::Argument& option) {
    const std::string_view name = option.name;
    // Shared by the options that are switches: a repeated one just sets true again, and an
    // attached value such as "--json=1" is an error.
    const auto flag = [&](bool& target) -> std::expected<void, std::string> {
        if (option.attached_value) return std::unexpected(fmt::format("{} takes no value", name));
        target = true;
        return {};
    };
    if (name == "--json") return flag(command.json);
    if (name == "--dry-run") return flag(command.dry_run);
    if (name == "--force") return flag(command.force);
    if (name == "--keep-going") return flag(command.keep_going);

    const bool takes_value = name == "--set" || name == "--cut" || name == "--hide" || name == "--export" ||
                             name == "--hw-encoders" || name == "--out-dir";
    // Must come before value_of, which may consume the next argument; an unknown option is
    // reported by its own text and not as lacking a value.
    if (!takes_value) return std::unexpected(unknown_option("compress", option.text));
    const auto value = reader.value_of(option);
    if (!value) return std::unexpected(value.error());

    if (name == "--export") {
        const auto mode = parse_export_mode(*value);
        if (!mode) return std::unexpected(mode.error());
        command.export_mode = *mode;
        return {};
    }
    if (name == "--hw-encoders") {
        const auto flags = parse_hardware_encoder_list(*value);
        if (!flags) return std::unexpected(flags.error());
        command.hardware_encoders = *flags;
        return {};
    }
    if (name == "--out-dir") {
        if (value->empty()) return std::unexpected("--out-dir needs a folder");
        command.out_dir = path_from_utf8(*value);
        return {};
    }

    // The three remaining options all become a SettingsEdit and go into one list, which keeps the
    // order of the command line across --set, --cut and --hide.
    SettingsEdit edit;
    if (name == "--set") {
        const auto assignment = split_assignment(*value);
        if (!assignment) return std::unexpected(assignment.error());
        edit = *assignment;
    } else if (name == "--cut") {
        const auto range = read_time_range(*value);
        if (!range) return std::unexpected(fmt::format("--cut {}", range.error()));
        edit = *range;
    } else {
        // Only --hide is left here, since takes_value admitted no other name and the rest have
        // returned above.
        edit = HiddenGroup{std::string(*value)};
    }
    if (const auto checked = check_edit(edit); !checked) return std::unexpected(checked.error());
    command.edits.push_back(std::move(edit));
    return {};
}

// Options and files may be mixed in any order, as each argument is sorted by its kind alone; an
// option applies to the whole command, not just to the files after it.
std::expected<CliCommand, std::string> parse_compress(std::span<const std::string> args) {
    CompressCommand command;
    ArgumentReader reader(args);
    while (!reader.done()) {
        const auto arg = reader.take();
        if (arg.kind == ArgumentReader::Kind::Option) {
            if (const auto applied = apply_compress_option(command, reader, arg); !applied) {
                return std::unexpected(applied.error());
            }
        } else if (arg.kind == ArgumentReader::Kind::Input) {
            command.inputs.emplace_back(arg.text);
        }
    }
    if (command.inputs.empty()) return std::unexpected("compress needs at least one file");
    return command;
}

}  // namespace

// "none" is special only as the whole text and leaves the flags at their defaults. Otherwise each
// piece between commas must be a known name; a trailing comma leaves an empty last piece that is
// looked up like the others.
std::expected<HardwareEncoders, std::string> parse_hardware_encoder_list(std::string_view text) {
    HardwareEncoders flags;
    if (text == "none") return flags;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        // For "ab,cd" the first round takes 2 characters from 0, and the next starts at 3. No
        // comma is found then, and the huge length that results is cut by substr to the rest,
        // "cd".
        const std::string_view name = text.substr(begin, comma - begin);
        const auto flag = hardware_encoder_flag(name);
        if (!flag) {
            std::vector<std::string_view> names;
            for (const auto& entry : HARDWARE_ENCODER_FLAGS) names.push_back(entry.name);
            return std::unexpected(fmt::format("unknown hardware encoder \"{}\" in --hw-encoders; expected none or "
                                               "names separated by commas from: {}",
                                               name, fmt::join(names, ", ")));
        }
        // The flag is a pointer to a member of HardwareEncoders, so naming an encoder twice just
        // sets the same field again.
        flags.*flag = true;
        if (comma == std::string_view::npos) return flags;
        begin = comma + 1;
    }
}

std::expected<CliCommand, std::string> parse_command_line(std::span<const std::string> args) {
    // Comes first, so "compress --help" shows the help instead of complaining about the lacking
    // file.
    if (asks_for_help(args)) return HelpCommand{};
    // Has to precede front() and subspan(1) below, which need at least one argument.
    if (args.empty()) return std::unexpected("no command given; expected probe, encoders, compress or check-update");
    const std::string_view command = args.front();
    const auto rest = args.subspan(1);
    if (command == "help") return HelpCommand{};
    if (command == "probe") return parse_probe(rest);
    if (command == "encoders") {
        // No ArgumentReader is used here, so even a lone "--" is refused.
        if (!rest.empty()) return std::unexpected(fmt::format("encoders takes no arguments, got \"{}\"", rest.front()));
        return EncodersCommand{};
    }
    if (command == "compress") return parse_compress(rest);
    if (command == "check-update") return parse_check_update(rest);
    return std::unexpected(
        fmt::format("unknown command \"{}\"; expected probe, encoders, compress or check-update", command));
}

}  // namespace vantrel
