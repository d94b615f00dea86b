; The installer of korvant for Windows, for the user who runs it (no administrator rights):
; the release's files into a folder of the user's choice, the Start-menu entry "korvant"
; (korvant.exe --last), an entry in the Settings' list of apps, and uninstall.exe, which
; removes exactly what was installed and leaves the user's seasons alone. Made on Linux with
; makensis by cmake/WindowsRelease.cmake, which fills in the @...@ names and writes the two
; lists of files included below.
; A 64-bit installer, as the programs are: it runs where they run.
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\korvant"

Name "korvant @PROJECT_VERSION@"
OutFile "@release_installer@"
InstallDir "$LOCALAPPDATA\Programs\korvant"
InstallDirRegKey HKCU "Software\korvant" "InstallFolder"
Icon "@KORVANT_ICON_FILE@"
UninstallIcon "@KORVANT_ICON_FILE@"
LicenseData "@release_folder@/LICENSE.txt"

VIProductVersion "@KORVANT_RC_VERSION@"
VIAddVersionKey /LANG=1033 "ProductName" "korvant"
VIAddVersionKey /LANG=1033 "ProductVersion" "@PROJECT_VERSION@"
VIAddVersionKey /LANG=1033 "FileVersion" "@PROJECT_VERSION@"
VIAddVersionKey /LANG=1033 "FileDescription" "korvant @PROJECT_VERSION@ setup"
VIAddVersionKey /LANG=1033 "CompanyName" "the korvant developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) the korvant and m-forge developers; MIT licence"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "korvant"
    SetShellVarContext current
    !include "@release_install_list@"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\korvant.lnk" "$INSTDIR\korvant.exe" "--last" "$INSTDIR\korvant.exe" 0
    WriteRegStr HKCU "Software\korvant" "InstallFolder" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "korvant @PROJECT_VERSION@"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "@PROJECT_VERSION@"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the korvant developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvant.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\korvant.lnk"
    !include "@release_uninstall_list@"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\korvant"
SectionEnd
