// The keyboard the program types on: the current thread's keyboard layout (VkKeyScanA,
// MapVirtualKeyA) and SendInput, every input marked with kSyntheticKeyMark in its extra
// information (common/synthetic_keys.h). Pump processes the thread's messages, where the hook
// library's reports of these keys arrive.
#pragma once

#include "core/key_output.h"
#include "core/message_pump.h"

namespace vp::win32 {

class SendInputKeyOutput final : public KeyOutput {
public:
    explicit SendInputKeyOutput(MessagePump& pump) : pump_(pump) {}
    std::optional<LayoutKey> KeyForChar(unsigned char c) override;
    int ScanCode(int virtualKey) override;
    std::string KeyNameText(std::uint32_t keyParam) override;
    void KeyDown(int virtualKey, int scanCode, bool extended) override;
    void KeyUp(int virtualKey, int scanCode, bool extended) override;
    void Pump() override { pump_.ProcessMessages(); }

private:
    MessagePump& pump_;
};

} // namespace vp::win32
