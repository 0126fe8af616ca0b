// The table of playback-library entry points the preview player calls. The
// library is opened at run time, so libmpv's headers give the types only.
#pragma once

#include <string>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include "platform/shared_library.h"

namespace vantrel {

// The open library and its nineteen entry points, in the order they are
// resolved. All of them are required, set_property included, which the
// player itself does not call.
struct MpvApi {
    SharedLibrary library;

    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property) set_property = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_set_property_string) set_property_string = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_get_property) get_property = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_free) free = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
};

// Keeps the library loaded until the process ends, leaving the entry points
// valid. Needed once a player was created: threads the library started may
// still be returning through its code after mpv_terminate_destroy, so closing
// it could pull the code from under them.
void keep_loaded_until_exit(MpvApi& api);

// The library's text for an error code, made valid UTF-8; "mpv error {code}"
// when the library has none.
std::string mpv_error_text(const MpvApi& api, int code);

}  // namespace vantrel
