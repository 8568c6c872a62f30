// Resource and control ids of the add-on's window (also read by the resource script and by the
// tests that drive the running program).
#pragma once

#define IDI_DEPOT 1

// Controls and menu items: WM_COMMAND ids.
#define IDC_BUTTON1 101 // "Update"
#define IDC_LISTBOX1 111
#define IDC_LISTBOX2 112
#define IDC_LISTBOX3 113
#define IDC_GRID 114
#define IDC_REGION_US 121
#define IDC_REGION_EU 122
#define IDC_STATUS_BOX 131
#define IDM_VIEW1 201 // tray menu "View"
#define IDM_EXIT1 202 // tray menu "Exit"
