// Stands in for ffprobe where a test needs output that the real one gives only
// in rare conditions. Copied next to two files it uses:
//   fake_ffprobe.stdout  printed unchanged to standard output
//   fake_ffprobe.args    written with the arguments it got, one per line
// It then exits with status 1, as ffprobe does when it fails part-way.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv[0];
    const auto folder = self.parent_path();

    std::ofstream args_log(folder / "fake_ffprobe.args", std::ios::binary | std::ios::trunc);
    for (int i = 1; i < argc; ++i) args_log << argv[i] << '\n';

    std::ifstream output(folder / "fake_ffprobe.stdout", std::ios::binary);
    std::cout << std::string(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
    std::cout.flush();
    return 1;
}
