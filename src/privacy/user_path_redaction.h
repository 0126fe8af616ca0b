// Removing paths from crash reports, since a path names the user and their
// files: every absolute path of either system ("/...", "~/...", "X:\..." or
// "X:/..." with any drive letter, "\\server\share\..." and "\..."), wherever
// it lies and whoever's folder it is in.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Each such path becomes "<redacted-path>". A path starts where a drive, "/",
// "\" or "~/" follows the start of the text, white space, a quote or one of
// "([{<=:,;". File names hold spaces, so
// a path runs to the end of its line; one that follows a double or single
// quote ends at the next such quote instead:
// "open '/home/ann/My Videos/x.mp4' failed" -> "open '<redacted-path>' failed",
// "open E:\Videos\a b.mp4 failed" -> "open <redacted-path>".
// Works on characters; bytes that are not UTF-8 come out as U+FFFD.
std::string redact_user_paths(std::string_view text);

}  // namespace vantrel
