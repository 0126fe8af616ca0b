// tied_child_parent PROGRAM [ARGS...]
// Starts PROGRAM as the program starts its encoders (a tied child), but with
// every stream on the null device, so no broken pipe can end it. Prints
// "started <child id>" and waits to be killed: only the job object can then
// take the child along.
#include <cstdio>

#include <windows.h>

#include "platform/child_process.h"
#include "platform/system_environment.h"
#include "utf8_text.h"

int main(int argc, char** argv) {
    using namespace vantrel;
    std::vector<std::string> args = program_arguments(argc, argv);
    if (args.empty()) {
        std::fputs("usage: tied_child_parent PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const std::filesystem::path program = path_from_utf8(args.front());
    args.erase(args.begin());
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
    if (!child) {
        std::fprintf(stderr, "%s\n", child.error().c_str());
        return 1;
    }
    std::printf("started %lld\n", static_cast<long long>(child->id()));
    std::fflush(stdout);
    Sleep(INFINITE);
}
