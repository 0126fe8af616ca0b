// Reading the command line: commands, options and every usage error, both as
// the parser reports it and as the program exits on it.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_program.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

std::expected<CliCommand, std::string> parse(const std::vector<std::string>& args) {
    return parse_command_line(args);
}

// A parse error is reported here without ending the test. The default command is then returned,
// because std::get on the wrong alternative would throw and hide the caller's own checks.
CompressCommand parse_compress(const std::vector<std::string>& args) {
    const auto command = parse(args);
    EXPECT_TRUE(command.has_value()) << (command ? "" : command.error());
    if (!command || !std::holds_alternative<CompressCommand>(*command)) return {};
    return std::get<CompressCommand>(*command);
}

// A compress command with default options.
CompressCommand compress_of(std::vector<std::string> inputs) {
    // Comparing a parsed command with this one checks that no option moved from its default, not
    // just that the inputs match.
    CompressCommand command;
    command.inputs = std::move(inputs);
    return command;
}

TEST(CliOptions, Commands) {
    // An expected equals a plain command only when it holds a value and that value is equal, so a
    // parse error fails these lines too. No such file has to exist, since parsing does not look at
    // the disk.
    EXPECT_EQ(parse({"probe", "clip.mp4"}), CliCommand(ProbeCommand{"clip.mp4"}));
    EXPECT_EQ(parse({"probe", "--", "-clip.mp4"}), CliCommand(ProbeCommand{"-clip.mp4"}));
    EXPECT_EQ(parse({"encoders"}), CliCommand(EncodersCommand{}));
    EXPECT_EQ(parse({"help"}), CliCommand(HelpCommand{}));
    // Help wins wherever it stands before "--", even beside mistakes.
    EXPECT_EQ(parse({"--help"}), CliCommand(HelpCommand{}));
    // The setting name nonsense would be a usage error by itself; the -h after it still wins.
    EXPECT_EQ(parse({"compress", "--set", "nonsense=1", "-h"}), CliCommand(HelpCommand{}));
    EXPECT_EQ(parse({"bogus", "--help"}), CliCommand(HelpCommand{}));
    // After "--" it is a file name.
    EXPECT_EQ(parse({"compress", "--", "--help"}), CliCommand(compress_of({"--help"})));
}

TEST(CliOptions, CompressOptions) {
    // Mixes both ways of giving a value, "--set X" and "--set=X", and puts files between options.
    // After "--" even "--set" is an input.
    const CompressCommand command = parse_compress(
        {"compress", "a.mp4", "--set", "output_format=WebM", "--cut=2-3.5", "--hide", "fps", "b.mkv",
         "--set=fps=30 FPS", "--export", "separated", "--hw-encoders", "h264_nvenc,vp9_qsv", "--out-dir", "out",
         "--json", "--dry-run", "--force", "--keep-going", "--", "--set", "-"});
    EXPECT_EQ(command.inputs, (std::vector<std::string>{"a.mp4", "b.mkv", "--set", "-"}));
    // Edits of different kinds share one list in the order typed. Separate lists for settings,
    // cuts and hidden groups would lose that order, and a later edit may undo an earlier one.
    const std::vector<SettingsEdit> edits = {SettingAssignment{"output_format", "WebM"}, TimeRange{2.0, 3.5},
                                             HiddenGroup{"fps"}, SettingAssignment{"fps", "30 FPS"}};
    EXPECT_EQ(command.edits, edits);
    EXPECT_EQ(command.export_mode, ExportMode::Separated);
    HardwareEncoders flags;
    flags.h264_nvenc = true;
    flags.vp9_qsv = true;
    EXPECT_EQ(command.hardware_encoders, flags);
    EXPECT_EQ(command.out_dir, std::filesystem::path("out"));
    EXPECT_TRUE(command.json);
    EXPECT_TRUE(command.dry_run);
    EXPECT_TRUE(command.force);
    EXPECT_TRUE(command.keep_going);
}

TEST(CliOptions, CompressDefaults) {
    const CompressCommand command = parse_compress({"compress", "a.mp4"});
    EXPECT_EQ(command, compress_of({"a.mp4"}));
    EXPECT_EQ(command.export_mode, ExportMode::Together);
    EXPECT_EQ(command.hardware_encoders, std::nullopt) << "detect unless told";
    // The word none gives a value with no flag set, which differs from the nullopt above: the
    // first says there are no encoders, the second leaves it to detection.
    EXPECT_EQ(parse_compress({"compress", "--hw-encoders=none", "a.mp4"}).hardware_encoders, HardwareEncoders{});
    // A lone "-" is taken as an input, even without "--" before it.
    EXPECT_EQ(parse_compress({"compress", "--export", "audio_only", "-"}).export_mode, ExportMode::AudioOnly);
}

// One wrong command line and a piece of the message it must produce. Only a part is compared, so
// the wording around it may change freely.
struct UsageErrorCase {
    std::vector<std::string> args;
    std::string message;  // part of the error text
};

// Used by two tests, one on the parser and one on the built program, so a case added here is
// checked in both. Spelling matters in some of them: "Together" is refused because export modes
// are typed in lower case, and "h264_qsv," fails on the empty name after its comma.
std::vector<UsageErrorCase> usage_errors() {
    return {
        {{}, "no command given"},
        {{"squash", "a.mp4"}, "unknown command \"squash\""},
        {{"probe"}, "probe takes exactly one file, got 0"},
        {{"probe", "a.mp4", "b.mp4"}, "probe takes exactly one file, got 2"},
        {{"probe", "--json", "a.mp4"}, "unknown option \"--json\" for probe"},
        {{"encoders", "now"}, "encoders takes no arguments"},
        {{"compress"}, "compress needs at least one file"},
        {{"compress", "--json"}, "compress needs at least one file"},
        {{"compress", "--fast", "a.mp4"}, "unknown option \"--fast\" for compress"},
        {{"compress", "-j", "a.mp4"}, "unknown option \"-j\""},
        {{"compress", "a.mp4", "--set"}, "--set needs a value"},
        {{"compress", "--set", "output_format", "a.mp4"}, "--set expects NAME=VALUE"},
        {{"compress", "--set", "format=WebM", "a.mp4"}, "unknown setting \"format\""},
        {{"compress", "--set", "output_format=WebP", "a.mp4"}, "invalid value \"WebP\" for output_format"},
        {{"compress", "--set", "audio_bitrate_kbps=loud", "a.mp4"}, "none (the original)"},
        {{"compress", "--cut", "5", "a.mp4"}, "--cut \"5\" is not a range"},
        {{"compress", "--cut", "4-2", "a.mp4"}, "the end must come after the start"},
        {{"compress", "--cut", "a-b", "a.mp4"}, "must be numbers of seconds"},
        {{"compress", "--hide", "frames", "a.mp4"}, "unknown control group \"frames\""},
        {{"compress", "--export", "Together", "a.mp4"}, "unknown export mode \"Together\""},
        {{"compress", "--hw-encoders", "nvenc", "a.mp4"}, "unknown hardware encoder \"nvenc\""},
        {{"compress", "--hw-encoders", "h264_qsv,", "a.mp4"}, "unknown hardware encoder \"\""},
        {{"compress", "--out-dir=", "a.mp4"}, "--out-dir needs a folder"},
        {{"compress", "--json=yes", "a.mp4"}, "--json takes no value"},
    };
}

TEST(CliOptions, UsageErrors) {
    for (const UsageErrorCase& c : usage_errors()) {
        // Adds the arguments to each failure message, as the checks in the loop look the same for
        // every case.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto command = parse(c.args);
        // An assertion is needed, since error() may not be called on a result that holds a
        // command.
        ASSERT_FALSE(command.has_value());
        EXPECT_NE(command.error().find(c.message), std::string::npos) << command.error();
    }
}

// The program itself: usage errors exit with 2 and the message on standard
// error, before anything runs or is written.
TEST(CliOptions, ProgramExitsWithTwoOnUsageErrors) {
    // The temporary home starts out empty, so the check after the loop can notice anything that a
    // run leaves there.
    const test::TempHome home;
    for (const UsageErrorCase& c : usage_errors()) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const test::CliRun run = test::run_cli_program(c.args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("vantrel-cli --help"), std::string::npos);
        // Standard output stays empty, so a script reading JSON from it never gets an error
        // message to parse.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "a usage error writes nothing";
}

// The parser accepts a name without looking for the file, so this error appears only when the
// program runs. The compress case names its encoders as none, so the run does not depend on
// detecting any.
TEST(CliOptions, MissingInputIsAUsageError) {
    const test::TempHome home;
    const auto missing = (home / "missing.mp4").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"probe", missing}, {"compress", "--hw-encoders", "none", missing}}) {
        const test::CliRun run = test::run_cli_program(args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find("no such file: " + missing), std::string::npos) << run.err;
    }
}

TEST(CliOptions, HelpDocumentsEverything) {
    const test::CliRun run = test::run_cli_program({"--help"});
    EXPECT_EQ(run.exit_code, 0);
    // Help that was asked for goes to standard output with exit code 0, unlike the usage errors
    // above.
    EXPECT_EQ(run.err, "");
    for (const std::string_view needle :
         {"probe FILE", "encoders", "compress [options] FILE...", "--set NAME=VALUE", "--cut START-END",
          "--hide KEY", "--export MODE", "--hw-encoders", "--out-dir DIR", "--json", "--dry-run", "--force",
          "--keep-going", "\"event\":\"progress\"", "\"event\":\"done\"", "\"event\":\"failed\"",
          "\"event\":\"cancelled\"", "130", "trimTimeline", "h264_nvenc", "Ctrl-C"}) {
        EXPECT_NE(run.out.find(needle), std::string::npos) << needle;
    }
    for (const std::string_view name : setting_names()) {
        // The name must stand alone on a line indented by two spaces. A plain search for "fps"
        // would also succeed inside "custom_fps_text" and miss a setting left out of the help.
        EXPECT_NE(run.out.find("\n  " + std::string(name) + "\n"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace vantrel
