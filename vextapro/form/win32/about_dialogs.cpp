#include "about_dialogs.h"

#include "core/win32/dialogs.h"
#include "core/win32/resource_ids.h"
#include "form/about_texts.h"

#include <commctrl.h>
#include <shellapi.h>

namespace vp::win32 {

namespace {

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
        SetDialogItemText(dialog, IDC_PRODUCTNAME, about.productName);
        SetDialogItemText(dialog, IDC_VERSION, about.version);
        SetDialogItemText(dialog, IDC_FILEDATE, about.fileDate);
        SetDialogItemText(dialog, IDC_NOTICE, about.legalNotice);
        SetDialogItemText(dialog, IDC_CREDITS, kAboutCredits);
        SetDialogItemText(dialog, IDC_OVERLAY, kAboutOverlayNotice);
        SetDialogItemText(dialog, IDC_SITELINK,
                          std::string("<a href=\"") + kWebSiteUrl + "\">Vexta Pro web site</a>");
        SetDialogItemText(dialog, IDC_FORUMLINK,
                          std::string("<a href=\"") + kForumUrl + "\">Vexta Pro forum</a>");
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
        SetDialogItemText(dialog, IDC_HISTORY_TEXT, kRevisionHistory);
        SetFocus(GetDlgItem(dialog, IDOK)); // not the text, which would show all selected
        return FALSE;
    case WM_COMMAND:
        return CloseOnOkOrCancel(dialog, wParam);
    default:
        return FALSE;
    }
}

} // namespace

void ShowAboutBox(HINSTANCE instance, HWND owner, const AboutInfo& about) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc,
                    reinterpret_cast<LPARAM>(&about));
}

void ShowHistoryBox(HINSTANCE instance, HWND owner) {
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_HISTORY), owner, HistoryProc, 0);
}

} // namespace vp::win32
