/*
 * Builds the help text from two fixed blocks with generated lists between them. The setting names
 * and their accepted values come from the table behind setting_names, the control groups from
 * VISIBLE_FLAGS and the encoder names from HARDWARE_ENCODER_FLAGS, so an entry added there shows
 * up in help by itself. The fixed blocks are written by hand and have to be kept in step with the
 * commands, options, JSON fields and exit statuses they describe.
 */
#include "cli/usage_text.h"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "cli/settings_assignment.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "settings/ui_settings.h"

namespace vantrel {

namespace {

// A raw string, so line breaks, quotes and backslashes appear in the output as typed, and the
// indentation is part of the layout. It is appended as it is and not used as a format string,
// which is why the braces of the JSON samples are not doubled. The sequence of a closing
// parenthesis and a double quote would end the literal early. Defaults, the count of encoder flags
// and the exit statuses are plain words here: changing them in code leaves this text as it was.
constexpr std::string_view OVERVIEW = R"(Usage: vantrel-cli probe FILE
  or:  vantrel-cli encoders
  or:  vantrel-cli compress [options] FILE...
  or:  vantrel-cli check-update [--download]
  or:  vantrel-cli --help

Commands:
  probe FILE    Describe FILE as the window holds it once the file is described:
                one JSON object with path, file_name, video_codec, audio_codec,
                size_bytes, duration_secs, fps, bitrate_kbps, width, height,
                has_audio, is_image and is_gif. A file that ffprobe cannot read
                gets the default description.
  encoders      Find the hardware video encoders this machine's FFmpeg can use:
                one JSON object with the ten flags keyed by encoder name.
  compress      Compress each FILE. One file is one job; several are a batch,
                compressed one after another, which stops at the first failure
                unless --keep-going is given.
  check-update  Ask the update server whether a newer version exists, as the
                window's "Check for Updates" does. With --download, also
                download its installer into the updates folder and keep it only
                when its SHA-512 digest matches the server's manifest. Prints
                one JSON object:
                  {"status": "up_to_date" | "available" | "ready" | "failed",
                   "version": TEXT|null, "installer": PATH|null,
                   "error": TEXT|null}
                "version" is the newer version, "installer" the verified file
                ("ready"), "error" the window's message ("failed"). The server
                is the build's own unless VANTREL_UPDATE_URL names another
                (HTTPS only); VANTREL_CA_FILE adds certificate authorities to
                trust.

Each FILE is opened as the window opens a file: it is described (ffprobe), the
trim range becomes its whole duration, and the audio is muted for a GIF or a
file without sound. Then --set, --cut and --hide apply, in the order given.
The settings start from the window's defaults (a 25 MB size target, MP4, ...);
hardware acceleration is on when an H.264 hardware encoder is available.
Before anything runs, the settings of every file are checked as "Compress Now"
checks them: errors are printed and nothing is compressed (exit status 3).

Options of compress:
  --set NAME=VALUE    Set one compression setting by its field name (see
                      Settings below). Repeatable.
  --cut START-END     Remove START to END (seconds on the source timeline) from
                      the output, as a new cut with the next id. Repeatable.
  --hide KEY          Hide a control group: its settings take their neutral
                      values, as when the window hides it. Repeatable.
  --export MODE       together (default), separated (a silent video and an MP3),
                      both (a video with sound and an MP3) or audio_only.
  --hw-encoders LIST  Use these hardware encoders instead of detecting them:
                      none, or names separated by commas.
  --out-dir DIR       Write the results into DIR (default: the Vantrel folder
                      in your Downloads folder).
  --keep-going        In a batch, go on with the next file after a failure.
  --force             Do not check the settings, as a batch in the window does.
  --dry-run           Run nothing and write nothing (not even the output
                      folder). For each file print one JSON object:
                        {"media":{...}, "job":{...}, "output_dimensions":[W,H],
                         "output_path":..., "validation":{"errors":[...],
                         "warnings":[...], "planner_note":...|null},
                         "encoder":{"name":...,"is_hardware":...}|null,
                         "plan":{...}|null, "reduction":{...}|null,
                         "commands":[[...],...], "failure":...|null}
                      "job" has the compression job's fields by name with
                      enumerations by member name; "commands" are the FFmpeg
                      argument lists of the first size pass in running order
                      (both runs of a two-pass encode), then the companion MP3
                      export, assuming no TS repair and audio that is not
                      silent; "failure" is the reason a job would fail before
                      encoding (a size target it cannot meet).
  --json              Report on standard output with one JSON object per line:
                        {"event":"progress","fraction":F,"status":TEXT}
                        {"event":"done","output":PATH,"companion":PATH|null,
                         "input_size":BYTES,"output_size":BYTES,"seconds":S}
                        {"event":"failed","error":TEXT}
                        {"event":"cancelled"}
                      With --dry-run, each object takes one line.
  --                  Everything that follows is a file name.

Without --json, a terminal shows a progress bar with the status, the percentage
and the time left on standard error, and each result is reported on standard
output. Warnings and errors go to standard error. Ctrl-C cancels the running
job: FFmpeg is stopped and its unfinished output removed.

Exit status:
  0    every job done (with --dry-run: nothing printed would stop a run)
  1    a job failed (FFmpeg is missing, FFmpeg failed, ...)
  2    usage error, or a file that does not exist
  3    the settings check found errors; nothing was compressed
  130  cancelled with Ctrl-C
  check-update: 0 up_to_date, available or ready; 1 failed
)";

// The line break right after the opening parenthesis makes the blank line before the heading.
// Setting names and values in these commands are typed by hand, so renaming a field or an
// enumeration member means changing them here too; `target_size=none`, for example, relies on the
// special case in assign_target_size.
constexpr std::string_view EXAMPLES = R"(
Examples:
  $ vantrel-cli probe clip.mp4
  $ vantrel-cli compress --set target_size=9 clip.mp4
  $ vantrel-cli compress --set target_size=none --set output_format=WebM --set resolution=720p clip.mov
  $ vantrel-cli compress --keep-going --out-dir done/ a.mp4 b.mkv c.mov
  $ vantrel-cli compress --dry-run --json --cut 10-12.5 --hide fps clip.mp4
  $ vantrel-cli check-update --download
)";

}  // namespace

// Assembles the text anew on each call and returns it without printing, so the caller chooses the
// stream. The order is fixed block, settings, control groups, hardware encoders, examples.
std::string usage_text() {
    std::string text(OVERVIEW);
    // The fixed block already ends with a line break, so the leading "\n" here gives an empty line
    // before the heading; the headings below do the same.
    text += "\nSettings (--set NAME=VALUE), by field name:\n";
    // A setting takes two lines, the name and then its values indented further; for "cuts" the
    // second line is the text of cuts_accepted. The names come from the table that accepted_values
    // searches, so the lookup cannot miss and leave a blank description.
    for (const std::string_view name : setting_names()) {
        text += fmt::format("  {}\n      {}\n", name, accepted_values(name));
    }
    // Collects just the keys, because the flag entries hold more than the text to print. fmt::join
    // refers to the vector's elements instead of copying them, so the vector has to live until
    // fmt::format has returned.
    std::vector<std::string_view> keys;
    for (const VisibleFlag& flag : VISIBLE_FLAGS) keys.push_back(flag.key);
    text += fmt::format("\nControl groups (--hide KEY):\n  {}\n", fmt::join(keys, ", "));
    std::vector<std::string_view> encoders;
    // These names are listed from the table and not from detection, so help shows the same
    // encoders on a machine that has none of them.
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) encoders.push_back(entry.name);
    text += fmt::format("\nHardware encoders (--hw-encoders):\n  {}\n", fmt::join(encoders, ", "));
    // Comes last so that the examples follow the lists of names they draw on and stay at the
    // bottom of a long output.
    text += EXAMPLES;
    return text;
}

}  // namespace vantrel
