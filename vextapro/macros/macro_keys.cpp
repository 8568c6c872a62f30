#include "macro_keys.h"

#include "stored_text.h"

#include "common/text.h"

#include <utility>

namespace vp {

namespace {
constexpr char kChannelCodeBase = static_cast<char>(227); // + channel 1 ... 5: the key F1 ... F5
constexpr int kChannelCount = 5;

bool HasReturn(const std::string& macro) {
    return macro.size() > 1 && macro.back() == '\r';
}
int ChannelOf(const std::string& macro) {
    return static_cast<unsigned char>(macro.front()) - static_cast<unsigned char>(kChannelCodeBase);
}
std::string DescriptionOf(const std::string& macro) {
    return macro.substr(1, macro.size() - 1 - (HasReturn(macro) ? 1 : 0));
}
std::string MakeMacro(int channel, std::string_view text, bool withReturn) {
    if (channel < 1 || channel > kChannelCount)
        return {};
    std::string macro(1, ChannelKey(channel));
    macro += text;
    if (withReturn)
        macro += '\r';
    return macro;
}
} // namespace

const std::vector<std::string> kMacroChannelNames = {"F1 - Faction", "F2 - Squad", "F3 - Sector",
                                                     "F4- Whisper", "F5 - Booth"};
const std::vector<std::string> kMacroVextaCommands = {
    "//loadroid", "//loadarti",   "//load ",       "//load+ ",      "//reset",       "//dflr ",
    "//logon",    "//logoff",     "//viewlog",     "//jcmd",        "//ucmd",        "//getmarket",
    "//getroid",  "//autoexiton", "//autoexitoff", "//autostarton", "//autostartoff"};

namespace {
// Built by appending (GCC 12 warns falsely about "F" + std::to_string(n)).
std::string MacroSettingKey(int n, std::string_view what) {
    std::string key = "F";
    key += std::to_string(n);
    key += what;
    return key;
}
} // namespace

std::string MacroChannelKey(int n) {
    return MacroSettingKey(n, "Channel");
}
std::string MacroStringKey(int n) {
    return MacroSettingKey(n, "String");
}
std::string MacroReturnKey(int n) {
    return MacroSettingKey(n, "Return");
}

MacroKeys::MacroKeys(Core& core, MacroDialogs& dialogs, MacroHost host)
    : Timer5(core.services.timers, "Timer5", kMacroLockOutMs, false), core_(core), dialogs_(dialogs),
      host_(std::move(host)) {
    Timer5.OnTimer = [this] { Timer5.Stop(); };
    RefreshMacroList();
    RegisterKeys();
}

// F1 ... F12 pressed are the macro keys (after the chat has seen them); a released key that is
// none of the keys with a release function of their own is offered to the hot keys.
void MacroKeys::RegisterKeys() {
    KeyRouter& router = core_.Router;
    // An F-key made the Macro HotKey is the modifier only, or pressing it would play its own
    // macro and end the hold at once.
    router.Add(KeyStep::FunctionKeys, KeyMatch::Keys(kVkF1, kVkF12).Except(KeyMatch::Mapped(kmMacHot)),
               [this](const KeyEvent& e) { MacroKey(e.virtualKey - kVkF1 + 1); });
    const KeyMatch ownRelease = KeyMatch::Key(kVkTab)
                                    .Or(KeyMatch::Key(kVkEscape))
                                    .Or(KeyMatch::Mapped(kmMacHot))
                                    .Or(KeyMatch::Key(kVkControl))
                                    .Or(KeyMatch::Key(kVkShift))
                                    .Or(KeyMatch::Mapped(kmNextSel));
    router.Add(KeyStep::MacroHotKeys, KeyMatch::AnyKey().Except(ownRelease),
               [this](const KeyEvent& e) { OfferHotKey(e.virtualKey); });
}

void MacroKeys::Load(const IniFile& ini) {
    for (int n = 1; n <= kMacroCount; ++n)
        Macros[static_cast<std::size_t>(n - 1)] =
            MakeMacro(ini.ReadInteger(kMacrosSection, MacroChannelKey(n), 0),
                      ini.ReadString(kMacrosSection, MacroStringKey(n), ""),
                      ini.ReadBool(kMacrosSection, MacroReturnKey(n), false));
    RefreshMacroList();
}

MacroStore MacroKeys::StoreMacro(int n, std::string_view definition, bool withReturn) {
    core_.Held.ShiftHeld = false;
    const CharSet colon{':'};
    const std::string channelPart = ExtractWord(1, definition, colon);
    if (channelPart.empty() || !AllCharsIn(channelPart, CharSet::Range('0', '9')))
        return MacroStore::NoChannel;
    const auto number = ParseWholeNumber(channelPart);
    if (!number || *number < 1 || *number > kChannelCount)
        return MacroStore::NoChannel;
    const int channel = *number;
    // The text begins one character (the colon) after the channel part.
    const auto textStart =
        static_cast<std::size_t>(WordStart(1, definition, colon)) - 1 + channelPart.size() + 1;
    const std::string_view text =
        textStart < definition.size() ? definition.substr(textStart) : std::string_view();
    const auto stored = StoredText(text);
    if (!stored)
        return MacroStore::NotStorable;
    core_.ini.WriteInteger(kMacrosSection, MacroChannelKey(n), channel);
    core_.ini.WriteString(kMacrosSection, MacroStringKey(n), *stored);
    core_.ini.WriteBool(kMacrosSection, MacroReturnKey(n), withReturn);
    Macros[static_cast<std::size_t>(n - 1)] = MakeMacro(channel, text, withReturn);
    RefreshMacroList();
    return MacroStore::Stored;
}

void MacroKeys::RefreshMacroList() {
    for (int n = 1; n <= kMacroCount; ++n) {
        const std::string& macro = Macros[static_cast<std::size_t>(n - 1)];
        FixedListView<kMacroCount>::Row row{MacroSettingKey(n, ""), "", "", ""};
        row[0].insert(0, "ScrLk+");
        if (!macro.empty()) {
            row[1] = std::to_string(ChannelOf(macro));
            row[2] = HasReturn(macro) ? "Yes" : "No";
            row[3] = DescriptionOf(macro);
        }
        lvMacroList.SetRow(static_cast<std::size_t>(n - 1), row);
    }
}

bool MacroKeys::MacroKey(int n) {
    HeldKeys& held = core_.Held;
    held.MacroKeyInProgress = true;
    if (Timer5.Enabled()) // a macro was typed less than 500 ms ago (its own channel key included)
        return false;
    if (!held.MacroKeyHeld) // the game opened a chat line: the chat capture's part
        return false;
    if (!held.MacroArmed) {
        if (host_.clearCapturedText)
            host_.clearCapturedText();
        return false;
    }
    if (host_.clearBackspaceArmed)
        host_.clearBackspaceArmed();
    const bool defining = held.ShiftHeld;
    if (defining) {
        std::string definition = host_.capturedText ? host_.capturedText() : std::string();
        bool withReturn = false;
        if (definition.size() >= 2 && definition.ends_with("/r")) {
            definition.resize(definition.size() - 2);
            withReturn = true;
        }
        if (StoreMacro(n, definition, withReturn) == MacroStore::NotStorable) {
            core_.Debug("VextaPro: macro " + std::to_string(n) +
                        " not stored: its text cannot be kept whole");
            core_.Log.AppendLogReporting(kMacroNotStoredText, core_.view);
        }
        // The pilot still holds Shift: let it go for the game, or the macro would come out in
        // capitals and shifted signs.
        core_.Typing.TypeKeys(std::string(1, static_cast<char>(kCodeShiftUp)));
    } else {
        held.MacroKeyHeld = false; // one macro per press of the Macro HotKey
    }
    TypeMacro(n);
    return true;
}

void MacroKeys::TypeMacro(int n) {
    Timer5.Start();
    core_.Typing.TypeKeys(core_.Chat.ClearLineText + Macros[static_cast<std::size_t>(n - 1)]);
}

// A hot key acts as the Macro HotKey held with its F-key, for that one key: the held flags are
// the pilot's again afterwards (not while docked, and not while a macro key is still in
// progress, so that the macro's own keys do not start another).
void MacroKeys::OfferHotKey(int virtualKey) {
    HeldKeys& held = core_.Held;
    if (held.MacroKeyInProgress || (host_.docked && host_.docked()))
        return;
    for (int n = 1; n <= kMacroCount; ++n)
        if (core_.Router.Is(static_cast<KeyFunction>(kmF1 + n - 1), virtualKey)) {
            const bool keyHeld = held.MacroKeyHeld, armed = held.MacroArmed;
            held.MacroKeyHeld = held.MacroArmed = true;
            MacroKey(n);
            held.MacroKeyHeld = keyHeld;
            held.MacroArmed = armed;
            return;
        }
}

void MacroKeys::lvMacroListDblClick(int row) {
    if (row < 0 || row >= kMacroCount)
        return;
    TfmMacroCfg editor(*this, row + 1);
    dialogs_.ShowMacroEditor(editor);
}

// ---- The editor -----------------------------------------------------------------------------

TfmMacroCfg::TfmMacroCfg(MacroKeys& macros, int n)
    : Tag(n), Caption("Define Macro:    ScrollLock + F" + std::to_string(n)), ComboBox1(kMacroVextaCommands),
      macros_(macros) {}

void TfmMacroCfg::FormShow() {
    const auto& row = macros_.lvMacroList.RowAt(static_cast<std::size_t>(Tag - 1));
    MacroText.SetText(row[3]);
    if (!row[1].empty())
        rgChanSel.SetItemIndex(row[1][0] - '1');
    cbReturn.SetChecked(row[2] == "Yes");
}

void TfmMacroCfg::Button1Click() {
    if (rgChanSel.ItemIndex() < 0) {
        macros_.dialogs_.ShowMessage("Select a Channel", "Form Not Complete");
        return;
    }
    const std::string text = MacroText.Text().substr(0, kMaxMacroTextLength);
    if (macros_.StoreMacro(Tag, std::to_string(rgChanSel.ItemIndex() + 1) + ":" + text, cbReturn.Checked()) ==
        MacroStore::NotStorable) {
        macros_.dialogs_.ShowMessage(kMacroNotStoredText, kMacroNotStoredTitle);
        return;
    }
    macros_.RefreshMacroList();
    Button2Click();
}

void TfmMacroCfg::Button2Click() {
    Done = true;
}

void TfmMacroCfg::Button3Click() {
    MacroText.SetText("");
    rgChanSel.SetItemIndex(kChannelCount - 1);
    cbReturn.SetChecked(false);
}

void TfmMacroCfg::ComboBox1DblClick() {
    if (ComboBox1.ItemIndex() >= 0)
        MacroText.SetText(MacroText.Text() + " " + ComboBox1.Text() + " ");
}

} // namespace vp
