// recording_installer [ARGS...]
// Stands in for a setup program that the update hands over: it writes how it
// was started to "<its own path>.started" (the number of arguments on the
// first line, then one argument a line) and ends.
#include <fstream>

#include "platform/system_environment.h"
#include "platform/system_queries.h"

int main(int argc, char** argv) {
    using namespace vantrel;
    const auto args = program_arguments(argc, argv);
    const auto self = executable_path();
    if (!self) return 1;
    std::filesystem::path record = *self;
    record += L".started";
    std::ofstream out(record, std::ios::binary);
    out << args.size() << "\n";
    for (const auto& arg : args) out << arg << "\n";
    return out ? 0 : 1;
}
