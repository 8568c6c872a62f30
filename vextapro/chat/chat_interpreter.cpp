#include "chat_interpreter.h"

#include "core/error.h"

#include "common/addon_protocol.h"
#include "common/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vp {

namespace {

// Commands that take no more than the address of their web page.
constexpr std::size_t kMaxAddressLength = 200;
// The channel of "//dflr"'s answer and of the game's chat line that Macro HotKey + Backspace opens.
constexpr int kBoothChannel = 5;
constexpr int kTestChannel = 3;

template <typename F, typename... Args>
void Run(const F& f, Args&&... args) {
    if (f)
        f(std::forward<Args>(args)...);
}

// Digits, at most one ".", and at least one digit; then an optional exponent.
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    if (i == s.size())
        return true;
    ++i; // the exponent
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

std::optional<int> CoordinateTenths(std::string_view word) {
    if (!IsDecimalNumber(word))
        return std::nullopt;
    if (word.front() == '+')
        word.remove_prefix(1); // from_chars takes a minus sign only
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    const double tenths = std::round(value * 10);
    if (!std::isfinite(tenths) || tenths > std::numeric_limits<int>::max() ||
        tenths < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(tenths);
}

std::string TenthsText(int tenths) {
    const std::int64_t t = tenths;
    const std::int64_t magnitude = t < 0 ? -t : t;
    std::string text = t < 0 ? "-" : "";
    text.append(std::to_string(magnitude / 10));
    if (magnitude % 10 != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + magnitude % 10));
    }
    return text;
}

ChatInterpreter::ChatInterpreter(Core& core, const ChatServices& services, ChatHost host)
    : core_(core), services_(services), host_(std::move(host)) {
    MakeCommands();
    RegisterKeys();
}

// The capture's place in the key dispatch: the resets with the other released keys, the
// Backspace repeat first, and on a press: "another key" noted before the other functions, Enter
// with the chat's own step, the typed characters after everything else the key does.
void ChatInterpreter::RegisterKeys() {
    KeyRouter& router = core_.Router;
    const KeyMatch notNextSelvane = KeyMatch::Mapped(kmNextSel);
    router.Add(KeyStep::RepeatBackspace, KeyMatch::Key(kVkBack),
               [this](const KeyEvent&) { CaptureBackspaceRepeat(); });
    router.Add(KeyStep::ChatReset, KeyMatch::Key(kVkTab).Except(notNextSelvane),
               [this](const KeyEvent&) { CaptureReset(); });
    router.Add(KeyStep::ChatReset, KeyMatch::Key(kVkEscape).Except(notNextSelvane), [this](const KeyEvent&) {
        core_.Held.MacroKeyInProgress = false;
        CaptureReset();
    });
    router.Add(KeyStep::ShiftAndChat, KeyMatch::AnyKey().Except(KeyMatch::Key(kVkBack)),
               [this](const KeyEvent&) { OtherKeySinceBackspace = true; });
    // The Command List key ends the log viewer (the recall of the command itself is the macros').
    router.Add(KeyStep::CommandList, KeyMatch::Mapped(kmCmdList),
               [this](const KeyEvent&) { ViewLogMode = false; });
    router.Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot), [this](const KeyEvent&) {
        ClearCapturedText();
        ViewLogMode = false;
    });
    router.Add(KeyStep::Enter, KeyMatch::Key(kVkReturn), [this](const KeyEvent&) { ChatLineEntered(); });
    router.Add(KeyStep::FunctionKeys, KeyMatch::Keys(kVkF1, kVkF12), [this](const KeyEvent& e) {
        if (!core_.Held.MacroKeyHeld && !(host_.functionKeysLockedOut && host_.functionKeysLockedOut()))
            FunctionKeyOpensChat(e.virtualKey - kVkF1 + 1);
    });
    router.Add(KeyStep::ChatText, KeyMatch::Key(kVkBack), [this](const KeyEvent&) { CaptureBackspace(); });
    router.Add(KeyStep::ChatText, KeyMatch::AnyKey().Except(KeyMatch::Key(kVkBack)),
               [this](const KeyEvent& e) { CaptureKeyPressed(e.virtualKey); });
}

// ---- The capture --------------------------------------------------------------------------------

void ChatInterpreter::CaptureKeyPressed(int virtualKey) {
    CapturedText += services_.keyTranslation.CharactersOf(virtualKey, core_.Held.ShiftHeld);
}

void ChatInterpreter::DeleteLastCharacter() {
    if (!CapturedText.empty())
        CapturedText.pop_back();
}

void ChatInterpreter::CaptureBackspace() {
    if (!BackspaceArmed) {
        BackspaceArmed = true;
        OtherKeySinceBackspace = false;
        return;
    }
    DeleteLastCharacter();
    if (!OtherKeySinceBackspace)
        return;
    OtherKeySinceBackspace = false;
    if (core_.Held.ShiftHeld && ViewLogMode) {
        core_.Log.DeleteViewedLine();
        BackspaceArmed = false;
        // The pilot holds Shift down: the line is typed with it let go and pressed again after,
        // or the game would take every letter as a capital and every digit as its sign.
        core_.Typing.TypeKeys(std::string(1, static_cast<char>(kCodeShiftUp)));
        core_.Log.ShowLogLine(-1);
        core_.Typing.TypeKeys(std::string(1, static_cast<char>(kCodeShiftDown)));
    }
    if (core_.Held.MacroKeyHeld) {
        CapturedText.clear();
        BackspaceArmed = false;
        core_.Typing.TypeKeys(core_.Chat.ClearLineText + ChannelKey(kBoothChannel));
    }
}

void ChatInterpreter::CaptureBackspaceRepeat() {
    DeleteLastCharacter();
}

void ChatInterpreter::CaptureReset() {
    CapturedText.clear();
    ViewLogMode = false;
}

void ChatInterpreter::FunctionKeyOpensChat(int n) {
    if (n == 5)
        F5Pending = true;
    ClearCapturedText();
}

// ---- The end of a line ------------------------------------------------------------------------

void ChatInterpreter::ChatLineEntered() {
    core_.Held.MacroKeyInProgress = false;
    if (F5Pending) {
        Run(host_.channelF5Active);
        F5Pending = false;
    }
    if (host_.selvanePending && host_.selvanePending())
        Run(host_.markChosenItem);
    // A log that cannot be written is reported and the line is still carried out (a pilot whose
    // Log directory went away can still type "//logoff").
    core_.Log.AppendLogReporting(CapturedText, core_.view);
    InterpretChatLine();
    CapturedText.clear();
}

bool ChatInterpreter::InterpretChatLine() {
    // A copy: commands type into the game, and the typed keys come back into CapturedText.
    const std::string captured = CapturedText;
    const std::string line = StripNonPrintable(captured);
    if (!line.empty()) {
        InterfaceStore& addOns = core_.services.addOnInterface;
        addOns.WriteInterfaceValue(addon::kInput, line);
        if (line.front() == '/')
            addOns.WriteLastCommand(line);
    }
    const std::string word = ExtractWord(1, line, kSpaceSet);
    for (const Command& command : commands_)
        if (CompareNoCase(word, command.name) == 0) {
            command.run(captured);
            return true;
        }
    return false;
}

void ChatInterpreter::SetDflrReference(const std::string& line) {
    DflrReference reference = host_.dflrReference ? host_.dflrReference() : DflrReference{};
    int* const coordinates[] = {&reference.x, &reference.y, &reference.z};
    reference.valid = true;
    for (int i = 0; i < 3; ++i) {
        const auto tenths = CoordinateTenths(ExtractWord(2 + i, line, kSpaceSet));
        if (!tenths) { // the coordinates before it keep their new values
            reference.valid = false;
            break;
        }
        *coordinates[i] = *tenths;
    }
    Run(host_.setDflrReference, reference);
}

void ChatInterpreter::AnswerDflr() {
    const DflrReference r = host_.dflrReference ? host_.dflrReference() : DflrReference{};
    BackspaceArmed = false;
    core_.Chat.SendChatLine("//dflr " + TenthsText(r.x) + " " + TenthsText(r.y) + " " + TenthsText(r.z), true,
                            kBoothChannel);
}

// The commands in the order a line's first word is compared with them; each takes the captured
// line, whose words 2, 3, ... (separated by spaces) are its arguments.
void ChatInterpreter::MakeCommands() {
    CommandLog& log = core_.Log;
    const auto word2 = [](const std::string& line) { return ExtractWord(2, line, kSpaceSet); };
    const auto nothing = [](const std::string&) {};
    const auto load = [this, word2](const std::string& line) {
        if (!word2(line).empty()) {
            Run(host_.saveDataLists);
            Run(host_.loadDataList);
        }
    };
    const auto timeString = [this](bool on) {
        return [this, on](const std::string&) {
            core_.Debug(on ? "VextaPro: ZEPHCSetShowTimeString called with value: True"
                           : "VextaPro: ZEPHCSetShowTimeString called with value: False");
            Run(host_.showTimeString, on);
        };
    };
    const auto call = [](const std::function<void()>& f) { return [&f](const std::string&) { Run(f); }; };
    commands_ = {
        {"/selvane", // the line itself goes to the game as the pilot typed it
         [this](const std::string& line) {
             SetDflrReference(line);
             Run(host_.showDflr);
         }},
        {"//load", load},
        {"//load+", load},
        {"//logon",
         [&log](const std::string&) {
             log.LogEnabled = true;
             log.chkLogEnabled.SetChecked(true);
         }},
        {"//logoff",
         [&log](const std::string&) {
             log.LogEnabled = false;
             log.chkLogEnabled.SetChecked(false);
         }},
        {"//loadroid", nothing},
        {"//loadarti", nothing},
        {"//autostarton", [this](const std::string&) { Run(host_.setAutoStart, true); }},
        {"//autostartoff", [this](const std::string&) { Run(host_.setAutoStart, false); }},
        {"//autoexiton", [this](const std::string&) { Run(host_.setAutoExit, true); }},
        {"//autoexitoff", [this](const std::string&) { Run(host_.setAutoExit, false); }},
        {"//viewlog", [this](const std::string&) { ViewLogMode = true; }},
        {"//dflr",
         [this](const std::string& line) {
             if (WordCount(line, kSpaceSet) >= 4) {
                 SetDflrReference(line);
                 Run(host_.showDflr);
             } else {
                 AnswerDflr();
             }
         }},
        {"//reset", call(host_.resetItemMarks)},
        {"//getmarket", call(host_.getMarket)},
        {"//getroid", call(host_.getRoid)},
        {"//jcmd", [this](const std::string&) { Run(host_.useBuiltInCommandList, true); }},
        {"//ucmd", [this](const std::string&) { Run(host_.useBuiltInCommandList, false); }},
        {"//pic", // an optional whole number, nothing more
         [word2](const std::string& line) {
             const std::string number = word2(line);
             if (!number.empty() && !ParseWholeNumber(number))
                 throw NotAValidInteger(number);
         }},
        {"//picoff", nothing},
        {"//timeon", timeString(true)},
        {"//timeoff", timeString(false)},
        {"//test",
         [this](const std::string&) {
             BackspaceArmed = false;
             core_.Chat.SendChatLine(kChatTestLine, true, kTestChannel);
         }},
        {"//hl", call(host_.toggleHeadLights)},
        {"//wide", call(host_.toggleWideConsole)},
        {"//url", // what follows the command word and one separator
         [this](const std::string& line) {
             const auto start = static_cast<std::size_t>(WordStart(1, line, kSpaceSet));
             const std::size_t after =
                 start + ExtractWord(1, line, kSpaceSet).size(); // 0-based, past one separator
             if (start != 0 && after < line.size())
                 Run(host_.showWebPage, line.substr(after, kMaxAddressLength));
         }},
    };
}

std::vector<std::string_view> ChatInterpreter::CommandNames() const {
    std::vector<std::string_view> names;
    for (const auto& c : commands_)
        names.push_back(c.name);
    return names;
}

} // namespace vp
