/*
 * Keeps the run's command log: AppendLog stamps each text with the hour and minute, appends it to
 * the run's file and to the Log tab list, and creates that file lazily on first use. The log
 * viewer walks the same list with a 1-based cursor, and the buffer dialog stores the list size and
 * trims the list to it.
 */
#include "command_log.h"

#include "error.h"
#include "settings.h"

#include "common/text.h"

#include <algorithm>

namespace vp {

namespace {
constexpr int kMaxRunsPerMinute = 99;
constexpr std::size_t kViewWidth = 60;
constexpr int kDefaultLogBufSize = 100;
constexpr std::string_view kLogEnabled = "LogEnabled";
constexpr std::string_view kLogBufSize = "LogBufSize";
} // namespace

CommandLog::CommandLog(const Services& services) : services_(services) {
    chkLogEnabled.OnClick = [this] { chkLogEnabledClick(); };
    btnLogBufCfg.OnClick = [this] { btnLogBufCfgClick(); };
}

void CommandLog::chkLogEnabledClick() {
    LogEnabled = chkLogEnabled.Checked();
}

void CommandLog::btnLogBufCfgClick() {
    TfrmLogBuf dialog(*this, services_.ini);
    services_.dialog.ShowLogBufDialog(dialog);
}

void CommandLog::Load(const IniFile& ini) {
    LogBufSize = ini.ReadInteger(settings::kSetup, kLogBufSize, kDefaultLogBufSize);
    chkLogEnabled.SetChecked(ini.ReadBool(settings::kSetup, kLogEnabled, false));
}

void CommandLog::Save(IniFile& ini) const {
    ini.WriteBool(settings::kSetup, kLogEnabled, chkLogEnabled.Checked());
}

void CommandLog::AppendLog(std::string_view text) {
    // The checks come before the file is created, so a disabled log or a one-character text never
    // makes a file.
    if (!LogEnabled || text.size() <= 1)
        return;
    if (logFileName_.empty())
        CreateLogFile();
    const std::string line = FormatHhMm(services_.clock.Now()) + "; " + StripNonPrintable(text);
    services_.files.AppendToFile(logDir_ + logFileName_, line + "\r\n");
    lbLogFile.Add(line);
    // Only one line is dropped per append, so a list already above LogBufSize shrinks by one per
    // call; TrimList trims it at once.
    if (static_cast<int>(lbLogFile.Count()) > LogBufSize)
        lbLogFile.Delete(0);
}

void CommandLog::AppendLogReporting(std::string_view text, ControlView& view) {
    try {
        AppendLog(text);
    } catch (const VpError& e) {
        view.ShowError(e.what());
    }
}

void CommandLog::CreateLogFile() {
    const LocalTime now = services_.clock.Now();
    const std::string base = FormatYyMmDd_HhMm(now);
    // Set before the attempts so that the error below names the base file when every name fails.
    logFileName_ = base + ".log";
    const std::string first = "Log created " + services_.clock.ShortDate(now) + "; " + FormatHhMmSs(now);
    FileSystem& files = services_.files;
    if (!files.DirectoryExists(logDir_) && !files.MakeDirectory(logDir_))
        throw CannotCreateDirectory(logDir_);
    // Tries base.log, then base_2.log up to base_99.log; CreateNewFile fails on an existing name,
    // so a run started in the same minute gets the next free number.
    for (int n = 1; n <= kMaxRunsPerMinute; ++n) {
        const std::string name = n == 1 ? base + ".log" : base + "_" + std::to_string(n) + ".log";
        if (files.CreateNewFile(logDir_ + name, first + "\r\n")) {
            logFileName_ = name;
            lbLogFile.Add(first);
            return;
        }
    }
    throw VpError("Cannot create the log file " + logDir_ + logFileName_);
}

void CommandLog::ShowLogLine(int step) {
    services_.chat.SendChatLine(StepViewLine(step), true, 1);
}

std::string CommandLog::StepViewLine(int step) {
    const int count = static_cast<int>(lbLogFile.Count());
    if (count == 0)
        return "Log is Empty";
    LogViewCursor = std::clamp(LogViewCursor + step, 1, count);
    std::string text = lbLogFile.Items()[static_cast<std::size_t>(LogViewCursor - 1)];
    // Lines other than the "Log created" header keep only their last 60 characters, so a long line
    // loses its time stamp first.
    if (text.rfind("Log", 0) != 0 && text.size() > kViewWidth)
        text = text.substr(text.size() - kViewWidth);
    return text;
}

void CommandLog::DeleteViewedLine() {
    if (LogViewCursor >= 1 && LogViewCursor <= static_cast<int>(lbLogFile.Count()))
        lbLogFile.Delete(static_cast<std::size_t>(LogViewCursor - 1));
}

void CommandLog::TrimList(int size) {
    while (lbLogFile.Count() > 0 && static_cast<int>(lbLogFile.Count()) > size)
        lbLogFile.Delete(0);
}

void TfrmLogBuf::Reload() {
    log_.LogBufSize = ini_.ReadInteger(settings::kSetup, kLogBufSize, kDefaultLogBufSize);
    seLogBuf.SetValue(log_.LogBufSize);
}

void TfrmLogBuf::bSaveClick() {
    log_.LogBufSize = seLogBuf.Value();
    ini_.WriteInteger(settings::kSetup, kLogBufSize, log_.LogBufSize);
    log_.TrimList(log_.LogBufSize);
    Done = true;
}

} // namespace vp
