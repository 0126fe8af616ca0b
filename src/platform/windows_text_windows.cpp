/*
 * Converts text between UTF-8 and UTF-16, builds command lines for child processes and turns
 * system error codes into messages. The command line is assembled in UTF-16, with each argument
 * converted first and quoted after; error messages travel the other way, from UTF-16 to UTF-8.
 */
#include "platform/windows_text.h"

#include <windows.h>

namespace vantrel {
namespace {

// The standard rule that CommandLineToArgvW and the C runtime undo: quotes
// around an argument with blanks or quotes, backslashes doubled before a quote.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    // An empty argument fails this test on purpose: without its pair of quotes it would vanish
    // from the child's argument list.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote,
        // n of them become 2n + 1, the last one escaping the quote, so x\"y is written as
        // "x\\\"y". Before anything else they stay as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

}  // namespace

std::wstring windows_command_line(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::wstring line;
    append_quoted(line, program.wstring());
    for (const auto& arg : args) {
        line += L' ';
        append_quoted(line, utf8_to_wide(arg));
    }
    return line;
}


std::wstring utf8_to_wide(std::string_view text) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures and the second fills. Because the length is passed explicitly,
    // no terminating zero is counted or written.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string wide_to_utf8(std::wstring_view text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

std::string windows_error_text(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // there are no arguments to fill them.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0) return "error " + std::to_string(code);
    std::wstring message(buffer, length);
    // The text has been copied into `message`, so the system's buffer can go. When the length was
    // zero, there was nothing to free.
    LocalFree(buffer);
    // The system's messages end with a line break.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return wide_to_utf8(message);
}

}  // namespace vantrel
