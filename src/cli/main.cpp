// vantrel-cli: probe, encoders, compress and check-update without a window.
#include <string>
#include <vector>

#include "cli/run_cli.h"

int main(int argc, char** argv) { return vantrel::run_cli(std::vector<std::string>(argv + 1, argv + argc)); }
