/* A DLL named and shaped like libmpv-2.dll for the loading tests, since no
   Windows build of libmpv can be had here: it exports the nineteen entry
   points the program resolves (all but mpv_render_context_free with
   LEAVE_OUT_RENDER_CONTEXT_FREE), which are only looked up, never called. */
#define ENTRY(name) __declspec(dllexport) void name(void) {}

ENTRY(mpv_create)
ENTRY(mpv_initialize)
ENTRY(mpv_terminate_destroy)
ENTRY(mpv_set_option_string)
ENTRY(mpv_set_property)
ENTRY(mpv_set_property_async)
ENTRY(mpv_set_property_string)
ENTRY(mpv_observe_property)
ENTRY(mpv_get_property)
ENTRY(mpv_command)
ENTRY(mpv_command_async)
ENTRY(mpv_wait_event)
ENTRY(mpv_free)
ENTRY(mpv_error_string)
ENTRY(mpv_render_context_create)
ENTRY(mpv_render_context_set_update_callback)
ENTRY(mpv_render_context_update)
ENTRY(mpv_render_context_render)
#ifndef LEAVE_OUT_RENDER_CONTEXT_FREE
ENTRY(mpv_render_context_free)
#endif
