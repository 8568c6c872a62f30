/*
 * Builds the native controls of the Macro and Cmd List tabs and runs the modal macro editor,
 * keeping each native control in step with its portable model. Model-to-window updates go through
 * ShowCombo or a list redraw installed as the model's Changed callback, so later model changes
 * repaint the control. Window-to-model updates go through TakeCombo or TakeEditorFields, called
 * just before a model handler runs so it sees what was typed. The editor dialog gets its
 * EditorState through DialogBoxParamA, keeps it in DWLP_USER and writes its handle into editor_,
 * which owns message boxes until the dialog ends.
 */
#include "macros_win.h"

#include "core/win32/resource_ids.h"

#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

namespace vp::win32 {

namespace {

constexpr std::array<int, 4> kColumnWidths = {70, 40, 50, 0}; // the last fills the rest
constexpr std::array<const char*, 4> kColumnTitles = {"Macro Keys", "Chan", "Return", "Description"};

std::string WindowText(HWND hwnd) {
    // GetWindowTextLengthA counts no terminator, hence the + 1: a 3-character text gets a 4-byte
    // buffer. The zero fill keeps the buffer terminated if fewer characters are copied, and data()
    // yields the text up to the first NUL.
    std::vector<char> buffer(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

// Shows a combo box model in its native box (items, edit text, selection).
void ShowCombo(HWND hwnd, const ComboBox& model) {
    SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
    for (const auto& item : model.Items())
        SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // A negative ItemIndex, cast to WPARAM, asks for no selection, which also empties the edit
    // line; that is why the model's free text is written only after this call.
    SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex()), 0);
    if (model.ItemIndex() < 0)
        SetWindowTextA(hwnd, model.Text().c_str());
}

// The model takes what the native box shows: its edit text, and its selection when the text is
// the selected item's.
void TakeCombo(HWND hwnd, ComboBox& model) {
    const std::string text = WindowText(hwnd);
    const int index = static_cast<int>(SendMessageA(hwnd, CB_GETCURSEL, 0, 0));
    const auto changed = model.Changed;
    // With the callback cleared, SetItemIndex or SetText can't call ShowCombo, which would reset
    // the box's items and edit line from a half-updated model.
    model.Changed = nullptr; // no redraw while the native box is the source
    // Example: the selection is 2, item 2 is "Dock" and the line reads "Dock", so the model
    // selects 2. If the line was edited to "Dock 2", or the index is -1 or past Count(), the model
    // keeps only the text.
    if (index >= 0 && static_cast<std::size_t>(index) < model.Count() &&
        model.Items()[static_cast<std::size_t>(index)] == text)
        model.SetItemIndex(index);
    else
        model.SetText(text);
    model.Changed = changed;
}

// The pilot's list: Enter and Delete in its edit line are the list's keys.
struct CmdListEdit {
    ControlKit* kit;
    CommandList* commands;
    HWND combo;
};

LRESULT CALLBACK CmdListEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
    auto* e = reinterpret_cast<CmdListEdit*>(data);
    // The model takes the box's current text before cbCmdListKeyDown runs, and returning 0 keeps
    // the key from the edit control, so Delete removes no character there.
    if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_DELETE)) {
        TakeCombo(e->combo, e->commands->cbCmdList);
        e->kit->Guard([&] { e->commands->cbCmdListKeyDown(static_cast<int>(wParam)); });
        return 0;
    }
    if (msg == WM_CHAR && wParam == '\r')
        return 0; // no beep
    if (msg == WM_GETDLGCODE)
        return DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// ---- The editor -----------------------------------------------------------------------------

struct EditorState {
    TfmMacroCfg* model;
    HWND* open;
};

void ShowEditorFields(HWND dialog, TfmMacroCfg& m) {
    // The five channel buttons have consecutive ids from IDC_MACRO_CHAN1. Only the one matching
    // rgChanSel's index is checked, so an index of -1, or 5 and above, leaves all five unchecked.
    for (int i = 0; i < 5; ++i)
        CheckDlgButton(dialog, IDC_MACRO_CHAN1 + i,
                       m.rgChanSel.ItemIndex() == i ? BST_CHECKED : BST_UNCHECKED);
    SetDialogItemText(dialog, IDC_MACRO_TEXT, m.MacroText.Text());
    CheckDlgButton(dialog, IDC_MACRO_RETURN, m.cbReturn.Checked() ? BST_CHECKED : BST_UNCHECKED);
}

void TakeEditorFields(HWND dialog, TfmMacroCfg& m) {
    // Stays -1 when no channel button is checked; if several are, the highest-numbered one wins
    // because later matches overwrite earlier ones.
    int channel = -1;
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(dialog, IDC_MACRO_CHAN1 + i) == BST_CHECKED)
            channel = i;
    m.rgChanSel.SetItemIndex(channel);
    m.MacroText.SetText(DialogItemText(dialog, IDC_MACRO_TEXT));
    m.cbReturn.SetChecked(IsDlgButtonChecked(dialog, IDC_MACRO_RETURN) == BST_CHECKED);
}

INT_PTR CALLBACK MacroEditorProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // The state is stored before any other step; WM_COMMAND messages that come while DWLP_USER
        // is still zero are ignored by the check further on.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto& s = *reinterpret_cast<EditorState*>(lParam);
        *s.open = dialog;
        TfmMacroCfg& m = *s.model;
        SetWindowTextA(dialog, m.Caption.c_str());
        SendDlgItemMessageA(dialog, IDC_MACRO_TEXT, EM_LIMITTEXT, kMaxMacroTextLength, 0);
        ShowCombo(GetDlgItem(dialog, IDC_MACRO_CMDS), m.ComboBox1);
        Guarded(dialog, [&] { m.FormShow(); });
        ShowEditorFields(dialog, m);
        return TRUE;
    }
    if (msg != WM_COMMAND || GetWindowLongPtrA(dialog, DWLP_USER) == 0)
        return FALSE;
    auto& s = *reinterpret_cast<EditorState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    TfmMacroCfg& m = *s.model;
    switch (LOWORD(wParam)) {
    case IDC_SAVE:
        TakeEditorFields(dialog, m);
        Guarded(dialog, [&] { m.Button1Click(); });
        // Button1Click decides through Done whether the dialog may close; while Done is false the
        // dialog stays open with the entered fields unchanged.
        if (m.Done)
            EndDialog(dialog, IDOK);
        return TRUE;
    case IDC_CLEAR:
        Guarded(dialog, [&] { m.Button3Click(); });
        ShowEditorFields(dialog, m);
        return TRUE;
    case IDCANCEL:
        m.Button2Click();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_MACRO_CMDS:
        if (HIWORD(wParam) != CBN_DBLCLK)
            return FALSE;
        // Fields are taken first so ComboBox1DblClick works on what was entered, and shown again
        // after because it may change them.
        TakeEditorFields(dialog, m);
        m.ComboBox1.SetItemIndex(
            static_cast<int>(SendDlgItemMessageA(dialog, IDC_MACRO_CMDS, CB_GETCURSEL, 0, 0)));
        m.ComboBox1DblClick();
        ShowEditorFields(dialog, m);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void Win32MacroDialogs::ShowMacroEditor(TfmMacroCfg& editor) {
    EditorState state{&editor, &editor_};
    DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_MACRO), owner_, MacroEditorProc,
                    reinterpret_cast<LPARAM>(&state));
    // Cleared once the dialog has ended, so later message boxes are owned by owner_ again.
    editor_ = nullptr;
}

void Win32MacroDialogs::ShowMessage(const std::string& text, const std::string& title) {
    MessageBoxA(editor_ ? editor_ : owner_, text.c_str(), title.c_str(), MB_OK);
}

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildMacroTab(ControlKit& kit, MacroKeys& macros) {
    constexpr Tab kMacro = Tab::tsMacro;
    HWND list = kit.AddChild(WC_LISTVIEWA, "",
                             LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, kMacro,
                             {12, 62, 600, 290}, "lvMacroList");
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < kColumnTitles.size(); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(kColumnTitles[i]);
        // Example: the first column gets kit.Scale(70); the last, whose width entry is zero, gets
        // kit.Scale(420).
        column.cx = kColumnWidths[i] != 0 ? kit.Scale(kColumnWidths[i]) : kit.Scale(420);
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < kMacroCount; ++row) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>("");
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Rewrites all kMacroCount × 4 cells from lvMacroList.RowAt into the rows inserted above. As
    // the model's Changed callback it repaints the whole list on every change, and it runs once
    // now for the first contents.
    const auto show = [list, &macros] {
        for (int row = 0; row < kMacroCount; ++row)
            for (int column = 0; column < 4; ++column) {
                LVITEMA item{};
                item.iSubItem = column;
                item.pszText = const_cast<char*>(
                    macros.lvMacroList.RowAt(static_cast<std::size_t>(row))[static_cast<std::size_t>(column)]
                        .c_str());
                SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&item));
            }
    };
    macros.lvMacroList.Changed = show;
    show();
    kit.Bind(macros.lvMacroList, list);
    // LVM_GETNEXTITEM from -1 with LVNI_SELECTED gives the selected row, or -1 when none is
    // selected, and that number goes to lvMacroListDblClick.
    kit.OnNotification(GetDlgCtrlID(list), [list, &macros](int code) {
        if (code == static_cast<int>(NM_DBLCLK))
            macros.lvMacroListDblClick(
                static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED)));
    });
    kit.AddLabel("Double-Click on a line to edit that Macro.", kMacro, {12, 296, 400, 312});
}

void BuildCmdListTab(ControlKit& kit, CommandList& commands) {
    constexpr Tab kCmdList = Tab::tsCmdList;
    kit.AddLabel("Your Commands", kCmdList, {12, 62, 200, 78});
    HWND user = kit.AddChild(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                             kCmdList, {12, 80, 200, 300}, "cbCmdList");
    kit.AddLabel("Vexta Commands", kCmdList, {212, 62, 400, 78});
    HWND builtIn = kit.AddChild(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kCmdList,
                                {212, 80, 400, 300}, "cbVXTCmdList");
    kit.AddLabel("Example Starlane Commands", kCmdList, {412, 62, 600, 78});
    HWND examples = kit.AddChild(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kCmdList,
                                 {412, 80, 600, 300}, "cbSLCmdList");
    const std::array<std::pair<HWND, ComboBox*>, 3> boxes = {
        {{user, &commands.cbCmdList}, {builtIn, &commands.cbVXTCmdList}, {examples, &commands.cbSLCmdList}}};
    for (const auto& [hwnd, model] : boxes) {
        model->Changed = [hwnd, model] { ShowCombo(hwnd, *model); };
        ShowCombo(hwnd, *model);
        kit.Bind(*model, hwnd);
    }
    // Only the Vexta and example boxes get this handler. When a pick is confirmed (CBN_SELENDOK)
    // the model takes it from the box, then CopyToCmdList copies it into the pilot's list.
    for (const auto& [hwnd, model] : {boxes[1], boxes[2]})
        kit.OnNotification(GetDlgCtrlID(hwnd), [hwnd, model, &commands](int code) {
            if (code != CBN_SELENDOK)
                return;
            TakeCombo(hwnd, *model);
            commands.CopyToCmdList(*model);
        });
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(user, &info) && info.hwndItem) {
        // Static because the subclass keeps using this data after the function returns; each call
        // refills the same object.
        static CmdListEdit edit;
        edit = {&kit, &commands, user};
        SetWindowSubclass(info.hwndItem, CmdListEditProc, 1, reinterpret_cast<DWORD_PTR>(&edit));
    }
    HWND help = kit.AddChild(WC_EDITA, kCmdListHelp, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL,
                             kCmdList, {12, 114, 600, 230});
    (void)help;
    kit.AddLabel("Changes On this Page will NOT take affect until the Save button is pressed.", kCmdList,
                 {12, 240, 600, 256}, false, RGB(255, 0, 0));
    kit.AddButton(commands.bClearCmdList, "bClearCmdList", "Clear", kCmdList, {12, 266, 92, 291});
    kit.AddButton(commands.bCancelCommand, "bCancelCommand", "Cancel", kCmdList, {420, 266, 500, 291});
    kit.AddButton(commands.bSaveCommands, "bSaveCommands", "Save", kCmdList, {512, 266, 592, 291});
}

} // namespace vp::win32
