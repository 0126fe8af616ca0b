/*
 * Runs child programs on Windows: opens their standard streams, creates the process, waits for it
 * and kills it. spawn_child builds the handles first, then creates the process inside
 * start_live_child, and finally moves the process handle and the pipe read ends into the
 * ChildProcess. wait blocks on that handle and closes it inside reap_live_child, while kills go
 * through kill_live_child by id. kill_child itself uses spawn_child, to run taskkill.
 */
#include "platform/child_process.h"

#include <string>
#include <utility>

#include <windows.h>

#include "platform/live_children.h"
#include "platform/windows_text.h"

namespace vantrel {
namespace {

// Closes its handle at scope end unless release() took it. Both nullptr and INVALID_HANDLE_VALUE
// mean empty, because CreateFileW reports failure with the second.
struct Handle {
    HANDLE value = nullptr;
    ~Handle() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
    }
    HANDLE release() { return std::exchange(value, nullptr); }
};

// Only the handles made for this child are inheritable, and the attribute
// list below limits inheritance to exactly them.
bool open_null(Handle& handle, DWORD access) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    handle.value = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                               nullptr);
    return handle.value != INVALID_HANDLE_VALUE;
}

bool open_pipe(Handle& read_end, Handle& write_end) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    if (!CreatePipe(&read_end.value, &write_end.value, &inherit, 0)) return false;
    // CreatePipe made both ends inheritable; the read end stays with this process, so its flag is
    // taken back.
    return SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0) != 0;
}

bool inherit_own_input(Handle& handle) {
    HANDLE own = GetStdHandle(STD_INPUT_HANDLE);
    // A windowed program usually has no standard input; give the child NUL.
    if (own == nullptr || own == INVALID_HANDLE_VALUE) return open_null(handle, GENERIC_READ);
    // The duplicate is inheritable and owned by `handle`; the program's own input handle keeps its
    // flags and stays open.
    return DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &handle.value, 0, TRUE,
                           DUPLICATE_SAME_ACCESS) != 0;
}

// Converts from the wide path, so names outside the narrow code page stay readable in the message.
std::string launch_error(const std::filesystem::path& program, DWORD code) {
    return wide_to_utf8(program.wstring()) + ": " + windows_error_text(code);
}

// Tied children join a job object whose only handle is this process's: the
// system closes it when the process ends, however it ends, and the job then
// kills what is still in it (the counterpart of Linux's parent-death signal).
HANDLE tied_children_job() {
    // Created on first use and shared by later calls; a failed creation is kept as nullptr too. No
    // code closes the handle, since closing it would kill the tied children.
    static HANDLE job = [] {
        HANDLE created = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (created != nullptr)
            SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        return created;
    }();
    return job;
}

}  // namespace

std::expected<ChildProcess, std::string> spawn_child(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args, ChildStreams streams,
                                                     ChildLifetime lifetime) {
    // On return the destructors close this process's copies of the child's ends. While a write end
    // stayed open here, the matching reader could not reach end of file.
    Handle input, out_read, out_write, err_read, err_write;
    bool ready = streams.input == ChildInput::Null ? open_null(input, GENERIC_READ) : inherit_own_input(input);
    ready = ready && (streams.output == ChildOutput::Pipe ? open_pipe(out_read, out_write)
                                                          : open_null(out_write, GENERIC_WRITE));
    ready = ready && (streams.error == ChildOutput::Pipe ? open_pipe(err_read, err_write)
                                                         : open_null(err_write, GENERIC_WRITE));
    // The && chain stops at the first failure, so GetLastError still belongs to the call that
    // failed.
    if (!ready) return std::unexpected(launch_error(program, GetLastError()));

    // The attribute list stores a pointer to this array, not a copy, so the array must live until
    // the process is created.
    HANDLE inherited[] = {input.value, out_write.value, err_write.value};
    SIZE_T size = 0;
    // With no buffer this call fails by design and only reports the size needed for one attribute.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string storage(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return std::unexpected(launch_error(program, GetLastError()));
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited),
                              nullptr, nullptr);

    STARTUPINFOEXW startup{};
    // The size of the extended structure goes with EXTENDED_STARTUPINFO_PRESENT below; together
    // they make Windows read lpAttributeList.
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.value;
    startup.StartupInfo.hStdOutput = out_write.value;
    startup.StartupInfo.hStdError = err_write.value;
    startup.lpAttributeList = attributes;

    // CreateProcessW may write into the command line, so it needs a modifiable buffer of its own.
    std::wstring line = windows_command_line(program, args);
    PROCESS_INFORMATION info{};
    const auto id = start_live_child(lifetime, [&]() -> std::expected<ProcessId, std::string> {
        // A tied child starts suspended and runs only once it is in the job,
        // so not even its first instruction can outlive the program.
        const bool tied = lifetime == ChildLifetime::TiedToProgram;
        const DWORD flags = CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT |
                            (tied ? CREATE_SUSPENDED : 0);
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                            &startup.StartupInfo, &info))
            return std::unexpected(launch_error(program, GetLastError()));
        if (tied) {
            const HANDLE job = tied_children_job();
            if (job == nullptr || !AssignProcessToJobObject(job, info.hProcess)) {
                // The job may have failed to be created in an earlier call, when GetLastError
                // would no longer tell why, hence the fixed code. The error is read before the
                // clean-up calls can overwrite it.
                const DWORD error = job == nullptr ? ERROR_NOT_ENOUGH_MEMORY : GetLastError();
                // The child is still suspended, so it ends without having run. Both handles are
                // closed here because the failure path after the lambda closes none.
                TerminateProcess(info.hProcess, 1);
                WaitForSingleObject(info.hProcess, INFINITE);
                CloseHandle(info.hThread);
                CloseHandle(info.hProcess);
                return std::unexpected(launch_error(program, error) + " (cannot tie it to this program)");
            }
            ResumeThread(info.hThread);
        }
        return static_cast<ProcessId>(info.dwProcessId);
    });
    // Needed on success and failure alike, and before `storage` is freed.
    DeleteProcThreadAttributeList(attributes);
    if (!id) return std::unexpected(id.error());
    CloseHandle(info.hThread);

    ChildProcess child;
    child.id_ = info.dwProcessId;
    child.process_ = info.hProcess;
    child.unreaped_ = true;
    // release() hands the read end over; otherwise the Handle would close it under the reader on
    // return.
    if (streams.output == ChildOutput::Pipe) child.stdout_ = PipeReader(out_read.release());
    if (streams.error == ChildOutput::Pipe) child.stderr_ = PipeReader(err_read.release());
    return child;
}

std::expected<int, std::string> ChildProcess::wait() {
    // After a successful wait, further calls return the stored exit code. A failed wait sets id_
    // to 0, so further calls report that there is no child.
    if (!unreaped_) {
        if (id_ == 0) return std::unexpected(std::string("no child process"));
        return exit_code_;
    }
    DWORD failure = 0;
    DWORD code = 0;
    // The exit code is asked for only after the process has ended, as a running one reports
    // STILL_ACTIVE. The error is saved before CloseHandle can change it.
    if (WaitForSingleObject(process_, INFINITE) == WAIT_FAILED || !GetExitCodeProcess(process_, &code))
        failure = GetLastError();
    // The open handle keeps the id reserved until this point.
    reap_live_child(id_, [&] { CloseHandle(std::exchange(process_, nullptr)); });
    unreaped_ = false;
    if (failure != 0) {
        id_ = 0;
        return std::unexpected(windows_error_text(failure));
    }
    // Codes above INT_MAX turn negative: 0xC0000005 becomes -1073741819.
    exit_code_ = static_cast<int>(code);
    return exit_code_;
}

void kill_child(ProcessId id) {
    kill_live_child(id, [id] {
        wchar_t system_dir[MAX_PATH];
        // The full path avoids a search for taskkill.exe. A length of 0 is a failure and one of
        // MAX_PATH or more means the buffer was too small; either way nothing is started.
        UINT length = GetSystemDirectoryW(system_dir, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return;
        // Independent: it must still run while the program closes, and is waited for here.
        auto taskkill = spawn_child(std::filesystem::path(system_dir) / L"taskkill.exe",
                                    {"/F", "/PID", std::to_string(id)},
                                    {ChildInput::Null, ChildOutput::Null, ChildOutput::Null},
                                    ChildLifetime::Independent);
        if (taskkill) (void)taskkill->wait();
    });
}

void stop_tied_children() { kill_tied_children(kill_child); }

}  // namespace vantrel
