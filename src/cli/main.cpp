// vantrel-cli: probe, encoders, compress and check-update without a window.
#include "cli/run_cli.h"
#include "platform/system_environment.h"

int main(int argc, char** argv) { return vantrel::run_cli(vantrel::program_arguments(argc, argv)); }
