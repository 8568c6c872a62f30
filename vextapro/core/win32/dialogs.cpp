#include "dialogs.h"

#include "resource_ids.h"

#include "core/program_values.h"

#include <commdlg.h>

#include <exception>
#include <vector>

namespace vp::win32 {

namespace {

SettingsDialogFields& FieldsOf(HWND dialog) {
    return *reinterpret_cast<SettingsDialogFields*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto& d = FieldsOf(dialog);
        d.setUp(dialog);
        Guarded(dialog, [&] { d.model.FormShow(); });
        d.show(dialog);
        return TRUE;
    }
    // Controls report changes while the dialog is still being made, before it has its model.
    if (msg != WM_COMMAND || GetWindowLongPtrA(dialog, DWLP_USER) == 0)
        return FALSE;
    auto& d = FieldsOf(dialog);
    switch (LOWORD(wParam)) {
    case IDC_CLEAR:
        Guarded(dialog, [&] { d.model.bClearClick(); });
        d.show(dialog);
        return TRUE;
    case IDCANCEL:
        Guarded(dialog, [&] { d.model.bCancelClick(); });
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_SAVE:
        d.take(dialog);
        Guarded(dialog, [&] { d.model.bSaveClick(); });
        if (d.model.Done)
            EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void ShowErrorBox(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), std::string(kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

std::string DialogItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int n = GetWindowTextLengthA(item);
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowTextA(item, buffer.data(), n + 1);
    return std::string(buffer.data());
}

void SetDialogItemText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

void ShowSettingsDialog(HINSTANCE instance, HWND owner, int templateId, SettingsDialogFields& fields) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, SettingsDialogProc,
                    reinterpret_cast<LPARAM>(&fields));
}

std::optional<std::string> ChooseExistingFile(HWND owner, const char* filter, const std::string& initialDir,
                                              const std::string& fileName, const char* title) {
    std::vector<char> file(32768, '\0');
    lstrcpynA(file.data(), fileName.c_str(), static_cast<int>(file.size()));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameA(&ofn))
        return std::nullopt;
    return std::string(file.data());
}

} // namespace vp::win32
