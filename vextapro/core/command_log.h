// The command log of one run: chat lines the pilot entered and the program's notable events,
// each with the time of day, in a file of its own in Log\ and in the Log tab list; its controls
// ("Enable " and "Buffer..." on the Setup tab, the Log tab's list), its settings, and the log
// viewer of the chat.
//
// The file is named by the time of the first logged line ("yymmdd_hhmm.log"). A second run
// started within the same minute gets "yymmdd_hhmm_2.log" (then _3, ...): files are created only
// when no file of that name exists, so no run ever overwrites the log of another.
#pragma once

#include "chat_output.h"
#include "clock.h"
#include "control_view.h"
#include "controls.h"
#include "file_system.h"
#include "ini_file.h"
#include "settings_dialog.h"

#include <string>
#include <string_view>

namespace vp {

class TfrmLogBuf;

// Shows the dialog "Vexta Log Setting" modally.
class LogDialog {
public:
    virtual ~LogDialog() = default;
    virtual void ShowLogBufDialog(TfrmLogBuf& dialog) = 0;
};

class CommandLog {
public:
    struct Services {
        FileSystem& files;
        Clock& clock;
        IniFile& ini;
        LogDialog& dialog;
        ChatOutput& chat;
    };
    explicit CommandLog(const Services& services);
    CommandLog(const CommandLog&) = delete;
    CommandLog& operator=(const CommandLog&) = delete;

    // LogDir: ProgramDir + "Log\".
    void SetLogDir(std::string dir) { logDir_ = std::move(dir); }

    bool LogEnabled = false;
    int LogBufSize = 100;
    // 1-based line of the list that the log viewer last showed; 0 before the first.
    int LogViewCursor = 0;

    // Setup tab ("Command log") and the Log tab.
    CheckBox chkLogEnabled; // "Enable "
    Button btnLogBufCfg;    // "Buffer..."
    ListBox lbLogFile;

    void chkLogEnabledClick();
    void btnLogBufCfgClick();

    // LogEnabled and LogBufSize; the box runs its handler when the value changes it.
    void Load(const IniFile& ini);
    // LogEnabled (LogBufSize is written by the dialog).
    void Save(IniFile& ini) const;

    // Empty until the first line of the run is logged.
    const std::string& LogFileName() const { return logFileName_; }
    void ClearLogFileName() { logFileName_.clear(); }

    // Logs one text while logging is enabled and the text is longer than one character.
    void AppendLog(std::string_view text);
    // AppendLog for a caller that carries on whatever happens: a failure goes to the error box.
    void AppendLogReporting(std::string_view text, ControlView& view);
    // Creates this run's file with its first line (AppendLog does this on first use).
    void CreateLogFile();

    // The log viewer of the chat: moves the view cursor by `step` and types that line into the
    // chat on channel 1.
    void ShowLogLine(int step);
    // Moves the view cursor by `step` and gives the text the log viewer types into the chat.
    std::string StepViewLine(int step);
    // Deletes the list line at the view cursor (nothing while the cursor is 0).
    void DeleteViewedLine();
    // Deletes the oldest lines of the list until it holds at most `size`.
    void TrimList(int size);

private:
    Services services_;
    std::string logDir_;
    std::string logFileName_;
};

// The dialog "Vexta Log Setting": how many lines the Log tab keeps.
class TfrmLogBuf final : public SettingsDialog {
public:
    TfrmLogBuf(CommandLog& log, IniFile& ini) : log_(log), ini_(ini) {}

    SpinEdit seLogBuf{0, 0, 100};

    // Stores the size and trims the Log tab list to it at once.
    void bSaveClick() override;

private:
    void Reload() override;
    CommandLog& log_;
    IniFile& ini_;
};

} // namespace vp
