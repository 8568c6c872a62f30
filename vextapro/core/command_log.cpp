#include "command_log.h"

#include "error.h"
#include "settings.h"

#include "common/text.h"

#include <algorithm>

namespace vp {

namespace {
constexpr int kMaxRunsPerMinute = 99;
constexpr std::size_t kViewWidth = 60;
} // namespace

void CommandLog::AppendLog(std::string_view text) {
    if (!LogEnabled || text.size() <= 1)
        return;
    if (logFileName_.empty())
        CreateLogFile();
    const std::string line = FormatHhMm(clock_.Now()) + "; " + StripNonPrintable(text);
    files_.AppendToFile(logDir_ + logFileName_, line + "\r\n");
    lines_.Add(line);
    if (static_cast<int>(lines_.Count()) > LogBufSize)
        lines_.Delete(0);
}

void CommandLog::CreateLogFile() {
    const LocalTime now = clock_.Now();
    const std::string base = FormatYyMmDd_HhMm(now);
    logFileName_ = base + ".log";
    const std::string first = "Log created " + clock_.ShortDate(now) + "; " + FormatHhMmSs(now);
    if (!files_.DirectoryExists(logDir_) && !files_.MakeDirectory(logDir_))
        throw VpError("Cannot create directory: " + logDir_);
    for (int n = 1; n <= kMaxRunsPerMinute; ++n) {
        const std::string name = n == 1 ? base + ".log" : base + "_" + std::to_string(n) + ".log";
        if (files_.CreateNewFile(logDir_ + name, first + "\r\n")) {
            logFileName_ = name;
            lines_.Add(first);
            return;
        }
    }
    throw VpError("Cannot create the log file " + logDir_ + logFileName_);
}

std::string CommandLog::StepViewLine(int step) {
    const int count = static_cast<int>(lines_.Count());
    if (count == 0)
        return "Log is Empty";
    LogViewCursor = std::clamp(LogViewCursor + step, 1, count);
    std::string text = lines_.Items()[static_cast<std::size_t>(LogViewCursor - 1)];
    if (text.rfind("Log", 0) != 0 && text.size() > kViewWidth)
        text = text.substr(text.size() - kViewWidth);
    return text;
}

void CommandLog::DeleteViewedLine() {
    if (LogViewCursor >= 1 && LogViewCursor <= static_cast<int>(lines_.Count()))
        lines_.Delete(static_cast<std::size_t>(LogViewCursor - 1));
}

void CommandLog::TrimList(int size) {
    while (lines_.Count() > 0 && static_cast<int>(lines_.Count()) > size)
        lines_.Delete(0);
}

void TfrmLogBuf::Reload() {
    log_.LogBufSize = ini_.ReadInteger(settings::kSetup, settings::kLogBufSize, 100);
    seLogBuf.SetValue(log_.LogBufSize);
}

void TfrmLogBuf::bSaveClick() {
    log_.LogBufSize = seLogBuf.Value();
    ini_.WriteInteger(settings::kSetup, settings::kLogBufSize, log_.LogBufSize);
    log_.TrimList(log_.LogBufSize);
    Done = true;
}

} // namespace vp
