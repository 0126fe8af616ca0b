// Stands in for an FFmpeg build on a machine with a graphics adapter, which
// this one lacks. Copied next to the files it uses:
//   fake_ffmpeg_encoders.list       printed unchanged for "-encoders"
//   fake_ffmpeg_encoders.behaviour  lines "<encoder> works|hangs" for a run
//                                   with "-c:v <encoder>"; any other listed
//                                   encoder fails as without its adapter
//   fake_ffmpeg_encoders.calls      one line per run is appended: its arguments
//   fake_ffmpeg_encoders.hold       while it exists, a run waits after its line
// "-h" and "-filters" list nothing and exit 0.
// Like FFmpeg, an encoder that is not listed fails with "Unknown encoder";
// both failures exit with status 1.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string behaviour_of(const std::filesystem::path& file, const std::string& encoder) {
    std::istringstream lines(read_file(file));
    std::string name, behaviour;
    while (lines >> name >> behaviour)
        if (name == encoder) return behaviour;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv[0];
    const auto folder = self.parent_path();
    const std::vector<std::string> args(argv + 1, argv + argc);

    {
        std::ofstream calls(folder / "fake_ffmpeg_encoders.calls", std::ios::binary | std::ios::app);
        for (std::size_t i = 0; i < args.size(); ++i) calls << (i ? " " : "") << args[i];
        calls << '\n';
    }

    while (std::filesystem::exists(folder / "fake_ffmpeg_encoders.hold"))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const auto list = read_file(folder / "fake_ffmpeg_encoders.list");
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-h" || args[i] == "-filters") return 0;
        if (args[i] == "-encoders") {
            std::cout << list << std::flush;
            return 0;
        }
        if (args[i] == "-c:v" && i + 1 < args.size()) {
            const auto& encoder = args[i + 1];
            const auto behaviour = behaviour_of(folder / "fake_ffmpeg_encoders.behaviour", encoder);
            if (list.find(" " + encoder + " ") == std::string::npos) {
                std::cerr << "Unknown encoder '" << encoder << "'\n";
                return 1;
            }
            if (behaviour == "works") return 0;
            if (behaviour == "hangs")
                for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
            std::cerr << "[" << encoder << " @ 0x5555] No capable device found\n"
                      << "Error initializing output stream 0:0 -- Error while opening encoder for output stream "
                         "#0:0 - maybe incorrect parameters such as bit_rate, rate, width or height\n";
            return 1;
        }
    }
    std::cerr << "At least one output file must be specified\n";
    return 1;
}
