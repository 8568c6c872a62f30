// The model's small Windows services: the program's own file and version resource, the date and
// time in the user's formats, and the beep.
#pragma once

#include "model/main_form.h"

namespace vp::win32 {

std::string ExecutablePath();
// Version numbers and strings from the file's version resource (first language entry), and the
// file's date in the user's short date format ("unknown" when the file cannot be found).
depot::ProgramInfo ReadProgramInfo(const std::string& exePath);

class SystemDesktop final : public depot::Desktop {
public:
    std::string ShortDate() override;
    std::string LongTime() override;
    void Beep() override;
};

} // namespace vp::win32
