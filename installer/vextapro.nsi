; The Vexta Pro installer, one per architecture. scripts/lib.sh (vp_package) builds it:
;   makensis -DARCH=win64|win32 -DVERSION=3.11.3 -DFILE_VERSION=3.11.0.3 -DDIST=<dist/ARCH>
;            -DDIST32=<dist/win32> -DDIST64=<dist/win64> -DSOURCE=<repository> -DOUTFILE=<setup.exe>
;            installer/vextapro.nsi
;
; Per user, without administrator rights: the programs keep their settings, data, logs and
; photos beside themselves, so they go to %LOCALAPPDATA%\Programs\Vexta Pro, not Program Files.
; d3d8.dll goes into the game's folder, in the architecture of the game's starlane.exe (the game
; is a 32-bit program whichever package runs the tools); a d3d8.dll of someone else's that is
; there is kept as d3d8.dll.before-vextapro and put back by the uninstaller, or by a later setup
; that places d3d8.dll in another folder. A game folder that needs administrator rights gets a
; message and an elevated step for that one file.
;
; Command line, for unattended installs and the tests:
;   setup.exe /S [/GAMEDIR="<game folder>"] [/NOGAME] [/D=<install folder>]   (/D= last, unquoted)
;     without /GAMEDIR= the remembered game folder is used, if there is one; /NOGAME places no
;     d3d8.dll. Exit code 0 done, 2 cancelled or d3d8.dll not placed (the rest is installed).
;   Uninstall.exe /S [/PURGE]: /PURGE also removes vextapro.ini, Data\, Log\, Photo\, Macro\,
;     VXTP_URL.dat and the program's registry settings, which are otherwise kept.

Unicode true
!if "${ARCH}" == "win64"
    Target amd64-unicode
!else
    Target x86-unicode
!endif

!define PRODUCT "Vexta Pro"
!define PUBLISHER "Vexta Pro developers"
!define SETTINGS_KEY "Software\VextaPro"
!define SETUP_KEY "Software\VextaPro\Setup"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VextaPro"
!define PROGRAM_WINDOW "Vexta-Pro" ; the tray program's single-instance window
!define GAME_WINDOW "Starlane"
!define GAME_EXE "starlane.exe"
!define PROXY "d3d8.dll"
!define PROXY_SAVED "d3d8.dll.before-vextapro"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${SETUP_KEY}" "InstallDir"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup (${ARCH})"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) The Vexta Pro developers"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

Var GameDir   ; the game's folder chosen
Var PlaceGame ; 1: place d3d8.dll in it
Var ProxyOnly ; 1: this run is the elevated step for d3d8.dll alone
Var Purge     ; uninstall: 1 removes the pilot's settings and data too
Var Failed    ; a step the pilot must hear about failed (exit code 2)
Var Params    ; the command line's parameters
Var Dialog
Var GameCheck
Var GameText
Var GameBrowse
Var PurgeCheck

!define MUI_ICON "${SOURCE}\vextapro\app\vextapro.ico"
!define MUI_UNICON "${SOURCE}\vextapro\app\vextapro.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vextapro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom GamePageShow GamePageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.PurgePageShow un.PurgePageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---- shared by the installer and the uninstaller -------------------------------------------------

; Whether the file on the stack is a d3d8.dll of ours (any release): the ProductName of its
; version resource, in the language it names, is ours. Leaves "1" or "0" on the stack.
!macro IS_OUR_PROXY un
Function ${un}IsOurProxy
    Exch $0 ; the file
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    StrCpy $4 "0"
    System::Call 'version::GetFileVersionInfoSizeW(w r0, *i 0) i .r1'
    ${If} $1 > 0
        System::Alloc $1
        Pop $2
        System::Call 'version::GetFileVersionInfoW(w r0, i 0, i r1, p r2) i .r3'
        ${If} $3 <> 0
            System::Call 'version::VerQueryValueW(p r2, w "\VarFileInfo\Translation", *p .r3, *i .r1) i .r0'
            ${If} $0 <> 0
            ${AndIf} $1 >= 4
                System::Call '*$3(&i2 .r0, &i2 .r1)' ; language, code page
                IntFmt $0 "%04x" $0
                IntFmt $1 "%04x" $1
                StrCpy $5 "\StringFileInfo\$0$1\ProductName"
                System::Call 'version::VerQueryValueW(p r2, w r5, *p .r3, *i .r1) i .r0'
                ${If} $0 <> 0
                    System::Call '*$3(&w64 .r3)'
                    ${If} $3 == "${PRODUCT}"
                        StrCpy $4 "1"
                    ${EndIf}
                ${EndIf}
            ${EndIf}
        ${EndIf}
        System::Free $2
    ${EndIf}
    StrCpy $0 $4
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd
!macroend
!insertmacro IS_OUR_PROXY ""
!insertmacro IS_OUR_PROXY "un."

; Asks the pilot to close a program that holds files this run replaces. $0: window title, $1: what
; to say. Leaves "1" when it is closed, "0" when the pilot gave up (silent runs give up at once).
!macro WAIT_FOR_CLOSED un
Function ${un}WaitForClosed
    ${Do}
        FindWindow $2 "" $0
        ${If} $2 == 0
            Push "1"
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1$\r$\n$\r$\nClose it, then choose Retry." /SD IDCANCEL IDRETRY +2
        ${Break}
    ${Loop}
    Push "0"
FunctionEnd
!macroend
!insertmacro WAIT_FOR_CLOSED ""
!insertmacro WAIT_FOR_CLOSED "un."

; Runs this program again with administrator rights (the system asks the pilot) and the
; arguments on the stack, and waits for it.
!macro RUN_ELEVATED un
Function ${un}RunElevated
    Exch $0
    DetailPrint "Asking Windows for administrator rights for $GameDir\${PROXY}"
    ExecShellWait "runas" "$EXEPATH" "$0" SW_SHOWNORMAL
    Pop $0
FunctionEnd
!macroend
!insertmacro RUN_ELEVATED ""
!insertmacro RUN_ELEVATED "un."

; Reads the parameters into $Params, and /GAMEDIR= and /PROXYONLY from them. A path is taken in
; both quoted forms, /GAMEDIR="C:\a b" and "/GAMEDIR=C:\a b" (as programs quote an argument).
!macro READ_OPTIONS un
Function ${un}ReadOptions
    ${GetParameters} $Params
    ${WordReplace} $Params '"/GAMEDIR=' '/GAMEDIR="' "+" $Params
    ${WordReplace} $Params '"/PROXYFROM=' '/PROXYFROM="' "+" $Params
    ClearErrors
    ${GetOptions} $Params "/GAMEDIR=" $R1
    ${IfNot} ${Errors}
        StrCpy $GameDir $R1
        StrCpy $PlaceGame "1"
    ${EndIf}
    ClearErrors
    ${GetOptions} $Params "/PROXYONLY" $R1
    ${IfNot} ${Errors}
        StrCpy $ProxyOnly "1"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro READ_OPTIONS ""
!insertmacro READ_OPTIONS "un."

; ---- the game's d3d8.dll --------------------------------------------------------------------------

; Puts the game's folder back as it was: our d3d8.dll removed, the saved one renamed back. Leaves
; "1" on success, "0" when the folder refused a step.
!macro RESTORE_PROXY_HERE un
Function ${un}RestoreProxyHere
    ${If} ${FileExists} "$GameDir\${PROXY}"
        Push "$GameDir\${PROXY}"
        Call ${un}IsOurProxy
        Pop $0
        ${If} $0 == "0"
            ; Someone else's file took the place of ours since: it stays, and so does the saved one.
            DetailPrint "$GameDir\${PROXY} is no longer ours: left as it is"
            Push "1"
            Return
        ${EndIf}
        ClearErrors
        Delete "$GameDir\${PROXY}"
        ${If} ${Errors}
            Push "0"
            Return
        ${EndIf}
    ${EndIf}
    ${If} ${FileExists} "$GameDir\${PROXY_SAVED}"
        ClearErrors
        Rename "$GameDir\${PROXY_SAVED}" "$GameDir\${PROXY}"
        ${If} ${Errors}
            Push "0"
            Return
        ${EndIf}
        DetailPrint "Put back the game's own ${PROXY} in $GameDir"
    ${EndIf}
    Push "1"
FunctionEnd
!macroend
!insertmacro RESTORE_PROXY_HERE ""
!insertmacro RESTORE_PROXY_HERE "un."

; The machine of $GameDir\starlane.exe: "win64", "win32", or "" when there is none or it is not a
; Windows program.
Function GameArchitecture
    Push $0
    Push $1
    Push $2
    StrCpy $2 ""
    ClearErrors
    FileOpen $0 "$GameDir\${GAME_EXE}" r
    ${IfNot} ${Errors}
        FileSeek $0 60 SET
        FileReadWord $0 $1 ; e_lfanew, low half: the headers are near the start
        FileSeek $0 $1 SET
        FileReadWord $0 $1
        ${If} $1 = 0x4550 ; "PE"
            FileReadWord $0 $1 ; the rest of the signature
            FileReadWord $0 $1 ; the machine
            ${If} $1 = 0x8664
                StrCpy $2 "win64"
            ${ElseIf} $1 = 0x014C
                StrCpy $2 "win32"
            ${EndIf}
        ${EndIf}
        FileClose $0
    ${EndIf}
    Pop $1
    Pop $0
    Exch $2
FunctionEnd

; Places $R9 (our d3d8.dll) as $GameDir\d3d8.dll, keeping a d3d8.dll of someone else's as
; d3d8.dll.before-vextapro. Leaves "1" on success, "0" when the folder refused a step (then
; nothing in it has changed).
Function PlaceProxyHere
    Push $0
    StrCpy $0 "" ; the saved file, when this call made it
    ${If} ${FileExists} "$GameDir\${PROXY}"
        Push "$GameDir\${PROXY}"
        Call IsOurProxy
        Pop $1
        ${If} $1 == "0"
            ; The last d3d8.dll that was not ours is the one to put back: it replaces an older one.
            ClearErrors
            ${If} ${FileExists} "$GameDir\${PROXY_SAVED}"
                Delete "$GameDir\${PROXY_SAVED}"
            ${EndIf}
            Rename "$GameDir\${PROXY}" "$GameDir\${PROXY_SAVED}"
            ${If} ${Errors}
                Push "0"
                Goto done
            ${EndIf}
            StrCpy $0 "$GameDir\${PROXY_SAVED}"
        ${EndIf}
    ${EndIf}
    System::Call 'kernel32::CopyFileW(w R9, w "$GameDir\${PROXY}", i 0) i .r1'
    ${If} $1 = 0
        ${If} $0 != ""
            Rename $0 "$GameDir\${PROXY}" ; as it was
        ${EndIf}
        Push "0"
        Goto done
    ${EndIf}
    DetailPrint "Placed ${PROXY} in $GameDir"
    Push "1"
done:
    Exch
    Pop $0
FunctionEnd

; The whole step for the game's folder: the proxy of the game's architecture, the game closed,
; then placed, with administrator rights when the folder needs them. Sets $Failed when the file
; is not there in the end, and tells the pilot why.
Function PlaceProxy
    Call GameArchitecture
    Pop $0
    ${If} $0 == ""
        StrCpy $0 "win32" ; the game is a 32-bit program
    ${EndIf}
    StrCpy $R9 "$INSTDIR\Proxy\$0\${PROXY}"
    StrCpy $0 "${GAME_WINDOW}"
    StrCpy $1 "The game is running, and ${PROXY} cannot be replaced while it runs."
    Call WaitForClosed
    Pop $0
    ${If} $0 == "0"
        StrCpy $Failed "1"
        MessageBox MB_OK|MB_ICONEXCLAMATION "${PROXY} was not placed in $GameDir.$\r$\n$\r$\nRun this setup again once the game is closed; until then the console does not show in the game." /SD IDOK
        Return
    ${EndIf}
    Call PlaceProxyHere
    Pop $0
    ${If} $0 == "0"
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "The game's folder $GameDir needs administrator rights to change.$\r$\n$\r$\nWindows will now ask for them, for placing ${PROXY} there and nothing else." /SD IDOK IDCANCEL not_elevated
        Push '/S /PROXYONLY /GAMEDIR="$GameDir" /PROXYFROM="$R9"'
        Call RunElevated
        Push "$GameDir\${PROXY}"
        Call IsOurProxy
        Pop $0
    not_elevated:
    ${EndIf}
    ${If} $0 == "1"
        WriteRegStr HKCU "${SETUP_KEY}" "ProxyFolder" $GameDir
    ${Else}
        StrCpy $Failed "1"
        DetailPrint "${PROXY} could not be placed in $GameDir"
        MessageBox MB_OK|MB_ICONSTOP "${PROXY} could not be placed in $GameDir.$\r$\n$\r$\n${PRODUCT} is installed, but its console does not show in the game until ${PROXY} is there: copy it from $R9 into the game's folder, or run this setup again." /SD IDOK
    ${EndIf}
FunctionEnd

; When d3d8.dll goes to another game folder than last time, the old folder is put back as it was.
Function LeaveOldGameFolder
    ReadRegStr $R8 HKCU "${SETUP_KEY}" "ProxyFolder"
    ${If} $R8 == ""
    ${OrIf} $R8 == $GameDir
        Return
    ${EndIf}
    Push $GameDir
    StrCpy $GameDir $R8
    Call RestoreProxyHere
    Pop $0
    Pop $GameDir
    ${If} $0 == "1"
        DeleteRegValue HKCU "${SETUP_KEY}" "ProxyFolder"
    ${Else}
        MessageBox MB_OK|MB_ICONEXCLAMATION "The game's folder used before, $R8, could not be put back as it was.$\r$\n$\r$\nDelete ${PROXY} there, and rename ${PROXY_SAVED} (if it is there) to ${PROXY}." /SD IDOK
    ${EndIf}
FunctionEnd

; ---- installer ----------------------------------------------------------------------------------

Function .onInit
    StrCpy $PlaceGame "0"
    ReadRegStr $GameDir HKCU "${SETUP_KEY}" "GameFolder"
    ${If} $GameDir != ""
        StrCpy $PlaceGame "1"
    ${EndIf}
    Call ReadOptions
    ClearErrors
    ${GetOptions} $Params "/NOGAME" $R1
    ${IfNot} ${Errors}
        StrCpy $PlaceGame "0"
    ${EndIf}
    ${If} $ProxyOnly == "1"
        ; The elevated step: d3d8.dll alone, then done.
        ${GetOptions} $Params "/PROXYFROM=" $R9
        Call PlaceProxyHere
        Pop $0
        ${If} $0 == "0"
            SetErrorLevel 2
        ${EndIf}
        Quit
    ${EndIf}
    ${If} $GameDir == ""
    ${AndIfNot} ${Silent}
        StrCpy $PlaceGame "1" ; offered on the page
        StrCpy $GameDir "$PROGRAMFILES32\Starlane"
    ${EndIf}
FunctionEnd

Function GamePageShow
    !insertmacro MUI_HEADER_TEXT "The game's folder" "Where starlane.exe is"
    nsDialogs::Create 1018
    Pop $Dialog
    ${NSD_CreateLabel} 0 0 100% 44u "${PRODUCT} draws its console in the game through ${PROXY}, which goes into the game's folder. A ${PROXY} already there is kept and put back when ${PRODUCT} is uninstalled. The folder is remembered for the next setup."
    Pop $0
    ${NSD_CreateCheckbox} 0 48u 100% 12u "&Place ${PROXY} in the game's folder"
    Pop $GameCheck
    ${If} $PlaceGame == "1"
        ${NSD_Check} $GameCheck
    ${EndIf}
    ${NSD_CreateDirRequest} 0 66u 78% 13u "$GameDir"
    Pop $GameText
    ${NSD_CreateBrowseButton} 80% 65u 20% 15u "B&rowse..."
    Pop $GameBrowse
    ${NSD_OnClick} $GameBrowse GameBrowseClick
    nsDialogs::Show
FunctionEnd

Function GameBrowseClick
    ${NSD_GetText} $GameText $0
    nsDialogs::SelectFolderDialog "Select the game's folder (where ${GAME_EXE} is)" $0
    Pop $0
    ${If} $0 != "error"
        ${NSD_SetText} $GameText $0
    ${EndIf}
FunctionEnd

Function GamePageLeave
    ${NSD_GetState} $GameCheck $PlaceGame
    ${NSD_GetText} $GameText $GameDir
    ${If} $PlaceGame == ${BST_CHECKED}
        StrCpy $PlaceGame "1"
        ${IfNot} ${FileExists} "$GameDir\*.*"
            MessageBox MB_OK|MB_ICONEXCLAMATION "The folder $GameDir does not exist. Choose the game's folder, or clear the box to place ${PROXY} later."
            Abort
        ${EndIf}
        ${IfNot} ${FileExists} "$GameDir\${GAME_EXE}"
            MessageBox MB_YESNO|MB_ICONQUESTION "There is no ${GAME_EXE} in $GameDir.$\r$\n$\r$\nPlace ${PROXY} there anyway?" IDYES +2
            Abort
        ${EndIf}
    ${Else}
        StrCpy $PlaceGame "0"
    ${EndIf}
FunctionEnd

Section "Vexta Pro"
    StrCpy $0 "${PROGRAM_WINDOW}"
    StrCpy $1 "${PRODUCT} is running."
    Call WaitForClosed
    Pop $0
    ${If} $0 == "0"
        Abort "${PRODUCT} is running: nothing was installed."
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "${DIST}\vextapro.exe"
    File "${DIST}\zephcomms.dll"
    File "${DIST}\SelHook.dll"
    File "${DIST}\linefold.exe"
    File "${DIST}\crest.bmp"
    File "${DIST}\depot_stock.exe"
    ; Both proxies: the game's folder gets the one of the game's architecture.
    SetOutPath "$INSTDIR\Proxy\win32"
    File "${DIST32}\${PROXY}"
    SetOutPath "$INSTDIR\Proxy\win64"
    File "${DIST64}\${PROXY}"
    ; The sample data never replaces a file of the same name the pilot has.
    SetOutPath "$INSTDIR\Data"
    SetOverwrite off
    File "${DIST}\Data\*.*"
    SetOverwrite on

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    SetShellVarContext current
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\vextapro.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Depot Stock.lnk" "$INSTDIR\depot_stock.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr HKCU "${SETUP_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vextapro.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ${If} $PlaceGame == "1"
        WriteRegStr HKCU "${SETUP_KEY}" "GameFolder" $GameDir
        Call LeaveOldGameFolder
        Call PlaceProxy
    ${EndIf}
    ${If} $Failed == "1"
        SetErrorLevel 2
    ${EndIf}
SectionEnd

; ---- uninstaller --------------------------------------------------------------------------------

Function un.RestoreProxy
    StrCpy $0 "${GAME_WINDOW}"
    StrCpy $1 "The game is running, and its ${PROXY} cannot be put back while it runs."
    Call un.WaitForClosed
    Pop $0
    ${If} $0 == "1"
        Call un.RestoreProxyHere
        Pop $0
        ${If} $0 == "0"
            MessageBox MB_OKCANCEL|MB_ICONINFORMATION "The game's folder $GameDir needs administrator rights to change.$\r$\n$\r$\nWindows will now ask for them, for putting the game's ${PROXY} back and nothing else." /SD IDOK IDCANCEL not_elevated
            Push '/S /PROXYONLY /GAMEDIR="$GameDir" _?=$INSTDIR'
            Call un.RunElevated
        not_elevated:
            StrCpy $0 "1"
            ${If} ${FileExists} "$GameDir\${PROXY_SAVED}"
                StrCpy $0 "0"
            ${ElseIf} ${FileExists} "$GameDir\${PROXY}"
                Push "$GameDir\${PROXY}"
                Call un.IsOurProxy
                Pop $1
                ${If} $1 == "1"
                    StrCpy $0 "0"
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${EndIf}
    ${If} $0 == "1"
        DeleteRegValue HKCU "${SETUP_KEY}" "ProxyFolder"
    ${Else}
        StrCpy $Failed "1"
        MessageBox MB_OK|MB_ICONSTOP "The game's folder $GameDir could not be put back as it was.$\r$\n$\r$\nDelete ${PROXY} there, and rename ${PROXY_SAVED} (if it is there) to ${PROXY}." /SD IDOK
    ${EndIf}
FunctionEnd

Function un.onInit
    StrCpy $Purge "0"
    Call un.ReadOptions
    ClearErrors
    ${GetOptions} $Params "/PURGE" $R1
    ${IfNot} ${Errors}
        StrCpy $Purge "1"
    ${EndIf}
    ${If} $ProxyOnly == "1"
        Call un.RestoreProxyHere
        Pop $0
        ${If} $0 == "0"
            SetErrorLevel 2
        ${EndIf}
        Quit
    ${EndIf}
FunctionEnd

Function un.PurgePageShow
    !insertmacro MUI_HEADER_TEXT "Your settings and data" "Kept unless you ask"
    nsDialogs::Create 1018
    Pop $Dialog
    ${NSD_CreateLabel} 0 0 100% 36u "Your settings (vextapro.ini), data files (Data), command logs (Log), screen captures (Photo) and macros stay in $INSTDIR, ready for the next installation."
    Pop $0
    ${NSD_CreateCheckbox} 0 40u 100% 12u "&Remove my settings, data files, logs and screen captures too"
    Pop $PurgeCheck
    nsDialogs::Show
FunctionEnd

Function un.PurgePageLeave
    ${NSD_GetState} $PurgeCheck $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Purge "1"
    ${EndIf}
FunctionEnd

Section "Uninstall"
    StrCpy $0 "${PROGRAM_WINDOW}"
    StrCpy $1 "${PRODUCT} is running."
    Call un.WaitForClosed
    Pop $0
    ${If} $0 == "0"
        SetErrorLevel 2
        Abort "${PRODUCT} is running: nothing was removed."
    ${EndIf}

    ReadRegStr $GameDir HKCU "${SETUP_KEY}" "ProxyFolder"
    ${If} $GameDir != ""
        Call un.RestoreProxy
    ${EndIf}

    Delete "$INSTDIR\vextapro.exe"
    Delete "$INSTDIR\zephcomms.dll"
    Delete "$INSTDIR\SelHook.dll"
    Delete "$INSTDIR\linefold.exe"
    Delete "$INSTDIR\depot_stock.exe"
    Delete "$INSTDIR\crest.bmp"
    Delete "$INSTDIR\Proxy\win32\${PROXY}"
    Delete "$INSTDIR\Proxy\win64\${PROXY}"
    RMDir "$INSTDIR\Proxy\win32"
    RMDir "$INSTDIR\Proxy\win64"
    RMDir "$INSTDIR\Proxy"
    Delete "$INSTDIR\Uninstall.exe"

    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Depot Stock.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${SETUP_KEY}"

    ${If} $Purge == "1"
        Delete "$INSTDIR\vextapro.ini"
        Delete "$INSTDIR\VXTP_URL.dat"
        RMDir /r "$INSTDIR\Data"
        RMDir /r "$INSTDIR\Log"
        RMDir /r "$INSTDIR\Photo"
        RMDir /r "$INSTDIR\Macro"
        DeleteRegKey HKCU "${SETTINGS_KEY}"
    ${EndIf}
    ; Gone only when nothing of the pilot's is left in it.
    RMDir "$INSTDIR"
    ${If} $Failed == "1"
        SetErrorLevel 2
    ${EndIf}
SectionEnd
