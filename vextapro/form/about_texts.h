// Fixed texts of the About box and the revision history dialog.
#pragma once

namespace vp {

// The CR LF pairs give the line break a multiline Windows edit control needs. inline constexpr
// gives one definition for every file that includes the header.
inline constexpr char kAboutCredits[] = "Written by the Vexta Pro developers for the pilots of Starlane.\r\n"
                                        "Thanks to every pilot who sent positions, reports and ideas.";
// Adjacent literals join into one array, so its size covers the whole text and the terminator.
inline constexpr char kAboutOverlayNotice[] =
    "In-game console drawn by the ZEPH overlay (d3d8.dll, zephcomms.dll).";
// These arrays are null-terminated and known at compile time, so they can be passed straight to
// calls that take a C string.
inline constexpr char kWebSiteUrl[] = "http://vextapro.example.net/";
inline constexpr char kForumUrl[] = "http://vextapro.example.net/forum/";

// Newest version first.
inline constexpr char kRevisionHistory[] =
    "3.11 Build 3 Beta\r\n"
    "  - A close asked for during the first ten seconds now waits for the start-up\r\n"
    "    to finish, then saves the settings and closes.\r\n"
    "  - Each run keeps its own command log, also when two runs start in one minute.\r\n"
    "  - A settings file that cannot be written no longer keeps Vexta open.\r\n"
    "  - Sharp on high-resolution screens (per-monitor DPI).\r\n"
    "\r\n"
    "3.10\r\n"
    "  - Proxy settings for all downloads (Setup tab, Server group).\r\n"
    "  - Auto Shutdown hides Vexta while Starlane has the focus.\r\n"
    "\r\n"
    "3.09\r\n"
    "  - Command log with its own tab and a configurable scroll-back size.\r\n"
    "  - Starlane Auto Start waits for the add-ons; hold Shift at start to skip both.\r\n";

} // namespace vp
