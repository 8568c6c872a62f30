/*
 * Implements the Windows ports of the data lists. Win32DataFiles reads a whole file into a string
 * and lists the plain file names of a folder. A file that is absent comes back as nullopt, and any
 * other failure is thrown as a VpError carrying the system's text. WindowGuiThread hands tasks
 * from any thread to the thread that made its message-only window. Post appends the task to a
 * mutex-guarded queue and posts kRunPosted. WndProc finds the object through GWLP_USERDATA, and
 * RunPosted drains the queue one task at a time.
 */
#include "data_files_win.h"

#include "core/error.h"
#include "core/win32/system_services.h"

#include <algorithm>
#include <utility>

namespace vp::win32 {

namespace {

constexpr char kWindowClass[] = "VextaProGuiThread";
// WM_APP + 1 lies in the range kept for applications, so it cannot collide with a system message.
constexpr UINT kRunPosted = WM_APP + 1;

// Closes the handle on every return and throw of ReadWholeFile; copying is deleted so that the
// handle is closed once, and INVALID_HANDLE_VALUE is never closed.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return h_; }

private:
    HANDLE h_;
};

VpError ReadError(const std::string& path, DWORD error) {
    return VpError("Cannot read the data file \"" + path + "\". " + SystemErrorText(error));
}

} // namespace

// Only not-found, path-not-found and invalid-name errors mean "no such file" (nullopt); others
// such as access denied throw. FILE_SHARE_WRITE lets a file open for writing elsewhere be read, so
// its size may change during the loop.
std::optional<std::string> Win32DataFiles::ReadWholeFile(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return std::nullopt;
        throw ReadError(path, error);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size))
        throw ReadError(path, GetLastError());
    std::string text;
    text.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < text.size()) {
        // Each read asks for at most 1 << 24 bytes so the count fits a DWORD; a 40 MiB file takes
        // reads of 16, 16 and 8 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 24));
        DWORD read = 0;
        if (!ReadFile(file.Get(), text.data() + done, chunk, &read, nullptr))
            throw ReadError(path, GetLastError());
        if (read == 0)
            break; // the file became shorter meanwhile
        done += read;
    }
    // Trims the buffer when the file became shorter; bytes added after the size was taken are not
    // read.
    text.resize(done);
    return text;
}

// dir must end in a separator, since "*" is appended directly ("C:\\Data\\*"). A failed search
// gives an empty list. "." and ".." are directories and are skipped with the rest.
std::vector<std::string> Win32DataFiles::FileNames(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// HWND_MESSAGE makes a message-only window that is never shown. Its messages go to the creating
// thread, so it must be made on the GUI thread. `this` is stored in GWLP_USERDATA so that the
// static WndProc can reach the object.
WindowGuiThread::WindowGuiThread(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (hwnd_)
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowGuiThread::~WindowGuiThread() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

// The task is queued before the message is posted, and the lock is released first. One message may
// drain several tasks; a later message then finds the queue empty and returns.
void WindowGuiThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    PostMessageA(hwnd_, kRunPosted, 0, 0);
}

// The lock is held only while a task is taken, so a task may Post again without deadlock; its new
// task runs in this same drain.
void WindowGuiThread::RunPosted() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            task();
        } catch (const std::exception&) {
            // A task reports its own failures; nothing may leave the message loop.
        }
    }
}

// Messages arriving before GWLP_USERDATA is set read null and are simply answered with 0.
LRESULT CALLBACK WindowGuiThread::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kRunPosted) {
        if (auto* self = reinterpret_cast<WindowGuiThread*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            self->RunPosted();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace vp::win32
