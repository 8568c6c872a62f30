#include "core.h"

#include "error.h"

namespace vp {

Core::Core(const CoreServices& s, ControlView& v)
    : services(s), view(v), ini(s.profile), Debug(s.debugOutput, Program.DebugOff),
      Typing(s.keys, [this](unsigned ms) { Delay(ms); }), Chat(Typing, Program.SelvanePending),
      Log({.files = s.files, .clock = s.clock, .ini = ini, .dialog = s.logDialog, .chat = Chat}) {}

void Core::SetProgramDir(const std::string& dir) {
    Program.ProgramDir = dir;
    Program.LogDir = dir + "Log\\";
    Program.DataDir = dir + "Data\\";
    Program.PhotoDir = dir + "Photo\\";
    Program.MacroDir = dir + "Macro\\";
    Log.SetLogDir(Program.LogDir);
}

void Core::SetVersionValues(const VersionValues& version, const std::string& exePath) {
    Program.VersionText = MakeVersionText(version);
    Program.BuildText = MakeBuildText(version);
    Program.LegalNoticeText = version.legalNotice;
    Program.ProductNameText = version.productName;
    const auto fileDate = services.files.FileDate(exePath);
    Program.FileDateText = fileDate ? services.clock.ShortDate(*fileDate) : "unknown";
}

void Core::MakeDirectoryOrFail(const std::string& dir) {
    if (!services.files.DirectoryExists(dir) && !services.files.MakeDirectory(dir))
        throw CannotCreateDirector(dir);
}

void Delay(MessagePump& pump, Clock& clock, unsigned ms) {
    const std::uint32_t start = clock.Ticks();
    for (;;) {
        pump.ProcessMessages();
        const std::uint32_t elapsed = clock.Ticks() - start; // unsigned: survives the wrap
        if (elapsed >= ms)
            return;
        pump.WaitForMessage(ms - elapsed);
    }
}

} // namespace vp
