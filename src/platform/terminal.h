// Whether a standard stream is a terminal a person watches, rather than a
// file or a pipe a program reads.
#pragma once

#include <cstdio>

namespace vantrel {

bool is_terminal(std::FILE* stream);

}  // namespace vantrel
