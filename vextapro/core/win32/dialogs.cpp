#include "dialogs.h"

#include "resource_ids.h"

#include "core/about_texts.h"
#include "core/ini_file.h"
#include "core/main_form.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <climits>
#include <exception>
#include <functional>
#include <vector>

namespace vp::win32 {

namespace {

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int n = GetWindowTextLengthA(item);
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowTextA(item, buffer.data(), n + 1);
    return std::string(buffer.data());
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

// Runs a dialog model's handler; an error goes to the error box above the dialog.
template <typename F>
void Guarded(HWND dialog, F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(dialog, e.what());
    }
}

template <typename Model>
Model& ModelOf(HWND dialog) {
    return *reinterpret_cast<Model*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void Remember(HWND dialog, LPARAM model) {
    SetWindowLongPtrA(dialog, DWLP_USER, model);
}

// A dialog with nothing to take back closes on OK, Cancel and Esc.
INT_PTR CloseOnOkOrCancel(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
        return FALSE;
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto& about = *reinterpret_cast<const AboutInfo*>(lParam);
        SetItemText(dialog, IDC_PRODUCTNAME, about.productName);
        SetItemText(dialog, IDC_VERSION, about.version);
        SetItemText(dialog, IDC_FILEDATE, about.fileDate);
        SetItemText(dialog, IDC_NOTICE, about.legalNotice);
        SetItemText(dialog, IDC_CREDITS, kAboutCredits);
        SetItemText(dialog, IDC_OVERLAY, kAboutOverlayNotice);
        SetItemText(dialog, IDC_SITELINK,
                    std::string("<a href=\"") + kWebSiteUrl + "\">Vexta Pro web site</a>");
        SetItemText(dialog, IDC_FORUMLINK, std::string("<a href=\"") + kForumUrl + "\">Vexta Pro forum</a>");
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if ((header->idFrom == IDC_SITELINK || header->idFrom == IDC_FORUMLINK) &&
            (header->code == NM_CLICK || header->code == NM_RETURN)) {
            const auto* link = reinterpret_cast<const NMLINK*>(lParam);
            ShellExecuteW(dialog, L"open", link->item.szUrl, nullptr, nullptr, SW_SHOWNORMAL);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        return CloseOnOkOrCancel(dialog, wParam);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK HistoryProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        SetItemText(dialog, IDC_HISTORY_TEXT, kRevisionHistory);
        SetFocus(GetDlgItem(dialog, IDOK)); // not the text, which would show all selected
        return FALSE;
    case WM_COMMAND:
        return CloseOnOkOrCancel(dialog, wParam);
    default:
        return FALSE;
    }
}

// What a settings dialog's window does beyond the shared Clear / Cancel / Save handling: set up
// its fields, show the model's values in them, and take the typed values back.
struct SettingsDialogFields {
    SettingsDialog& model;
    std::function<void(HWND)> setUp;
    std::function<void(HWND)> show;
    std::function<void(HWND)> take;
};

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Remember(dialog, lParam);
        auto& d = ModelOf<SettingsDialogFields>(dialog);
        d.setUp(dialog);
        Guarded(dialog, [&] { d.model.FormShow(); });
        d.show(dialog);
        return TRUE;
    }
    // Controls report changes while the dialog is still being made, before it has its model.
    if (msg != WM_COMMAND || GetWindowLongPtrA(dialog, DWLP_USER) == 0)
        return FALSE;
    auto& d = ModelOf<SettingsDialogFields>(dialog);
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

void ShowAboutBox(HINSTANCE instance, HWND owner, const AboutInfo& about) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc,
                    reinterpret_cast<LPARAM>(&about));
}

void ShowHistoryBox(HINSTANCE instance, HWND owner) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_HISTORY), owner, HistoryProc, 0);
}

void ShowProxyBox(HINSTANCE instance, HWND owner, TfrmProxy& model) {
    SettingsDialogFields fields{
        model, [](HWND dialog) { SendDlgItemMessageA(dialog, IDC_PROXY_PORT, EM_LIMITTEXT, 4, 0); },
        [&model](HWND dialog) {
            SetItemText(dialog, IDC_PROXY_NAME, model.eProxyName.Text());
            SetItemText(dialog, IDC_PROXY_PORT, model.meProxyPort.Text());
        },
        [&model](HWND dialog) {
            model.eProxyName.SetText(ItemText(dialog, IDC_PROXY_NAME));
            model.meProxyPort.SetText(ItemText(dialog, IDC_PROXY_PORT));
        }};
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PROXY), owner, SettingsDialogProc,
                    reinterpret_cast<LPARAM>(&fields));
}

void ShowLogBufBox(HINSTANCE instance, HWND owner, TfrmLogBuf& model) {
    SettingsDialogFields fields{
        model, [](HWND dialog) { SendDlgItemMessageA(dialog, IDC_LOGBUF_SPIN, UDM_SETRANGE32, 0, INT_MAX); },
        [&model](HWND dialog) {
            SetItemText(dialog, IDC_LOGBUF_EDIT, std::to_string(model.seLogBuf.Value()));
        },
        // A spin edit whose text is no number stands at its lowest value.
        [&model](HWND dialog) {
            model.seLogBuf.SetValue(ParseWholeNumber(ItemText(dialog, IDC_LOGBUF_EDIT)).value_or(0));
        }};
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LOGBUF), owner, SettingsDialogProc,
                    reinterpret_cast<LPARAM>(&fields));
}

std::optional<std::string> ChooseGameFile(HWND owner, const std::string& initialDir,
                                          const std::string& fileName) {
    static const char kFilter[] = "Starlane patcher (patchit.exe)\0patchit.exe\0"
                                  "Starlane (starlane.exe)\0starlane.exe\0"
                                  "All files (*.*)\0*.*\0";
    return ChooseExistingFile(owner, kFilter, initialDir, fileName,
                              "Select Starlane path and executable file");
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
