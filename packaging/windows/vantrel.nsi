; The Windows setup program: installs Vantrel for the user who runs it,
; without administrator rights, into %LOCALAPPDATA%\Programs\Vantrel, with a
; Start-menu entry, an "Open with" entry for the files the program opens, an
; entry in the system's list of installed programs, and an uninstaller that
; removes exactly that again. The user's settings, outputs and downloaded
; updates are not the program's files and stay. /S installs and uninstalls
; without asking.
;
; makensis -DVERSION=2.0.0 -DPROGRAM_DIR=<vantrel.exe, vantrel-cli.exe>
;          -DFFMPEG_DIR=<ffmpeg.exe, ffprobe.exe> -DICON=<vantrel.ico>
;          -DOUT_FILE=<setup program> vantrel.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Vantrel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\vantrel.exe"
!define APPLICATION_KEY "Software\Classes\Applications\vantrel.exe"
!define PROG_ID "Vantrel.Media"
; The extensions of the program's file dialog, in its order.
!define EXTENSIONS "mp4 mkv mov webm avi flv wmv m4v ts mts 3gp ogv gif png jpg jpeg webp bmp"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Takes the first extension off the blank-separated list in $R5 into $R0;
; $R0 is empty once the list is.
!macro NextExtensionFunction prefix
  Function ${prefix}NextExtension
    StrCpy $R6 0
    ${Do}
      StrCpy $R7 $R5 1 $R6
      ${If} $R7 == " "
      ${OrIf} $R7 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $R6 $R6 + 1
    ${Loop}
    StrCpy $R0 $R5 $R6
    IntOp $R6 $R6 + 1
    StrCpy $R5 $R5 "" $R6
  FunctionEnd
!macroend
!insertmacro NextExtensionFunction ""
!insertmacro NextExtensionFunction "un."

; An update starts this setup program and then ends the running program:
; its files can be replaced once it has gone. After 20 s the user is asked;
; silently, or when the user cancels, the setup program stops rather than
; leave the old program in place.
Function WaitForRunningProgram
  ${IfNot} ${FileExists} "$INSTDIR\vantrel.exe"
    Return
  ${EndIf}
  StrCpy $R1 0
  ${Do}
    ClearErrors
    FileOpen $R2 "$INSTDIR\vantrel.exe" a
    ${IfNot} ${Errors}
      FileClose $R2
      Return
    ${EndIf}
    IntOp $R1 $R1 + 1
    ${If} $R1 >= 100
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is still running. Close it, then choose Retry." \
        /SD IDCANCEL IDRETRY retry
      Abort "${PRODUCT} is still running."
      retry:
      StrCpy $R1 0
    ${EndIf}
    Sleep 200
  ${Loop}
FunctionEnd

Section "Install"
  Call WaitForRunningProgram
  SetOutPath "$INSTDIR"
  File "${PROGRAM_DIR}\vantrel.exe"
  File "${PROGRAM_DIR}\vantrel-cli.exe"
  SetOutPath "$INSTDIR\libs"
  File "${FFMPEG_DIR}\ffmpeg.exe"
  File "${FFMPEG_DIR}\ffprobe.exe"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vantrel.exe" "" "$INSTDIR\vantrel.exe" 0

  ; "Open with": the program and a file type of its own that the
  ; extensions offer, without taking any extension's default program.
  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\vantrel.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\${PROG_ID}" "" "Video or image for ${PRODUCT}"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\vantrel.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\vantrel.exe" "%1"'
  StrCpy $R5 "${EXTENSIONS}"
  ${Do}
    Call NextExtension
    ${If} $R0 == ""
      ${ExitDo}
    ${EndIf}
    WriteRegStr HKCU "Software\Classes\.$R0\OpenWithProgids" "${PROG_ID}" ""
    WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" ".$R0" ""
  ${Loop}
  WriteRegStr HKCU "${APP_PATHS_KEY}" "" "$INSTDIR\vantrel.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vantrel.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $R3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $R3

  ; Explorer reads the "Open with" lists afresh.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\vantrel.exe"
  Delete "$INSTDIR\vantrel-cli.exe"
  Delete "$INSTDIR\libs\ffmpeg.exe"
  Delete "$INSTDIR\libs\ffprobe.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; Only once empty: whatever else the user keeps there stays.
  RMDir "$INSTDIR\libs"
  RMDir "$INSTDIR"

  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; The program's own entries only: an extension's other programs stay.
  StrCpy $R5 "${EXTENSIONS}"
  ${Do}
    Call un.NextExtension
    ${If} $R0 == ""
      ${ExitDo}
    ${EndIf}
    DeleteRegValue HKCU "Software\Classes\.$R0\OpenWithProgids" "${PROG_ID}"
    DeleteRegKey /ifempty HKCU "Software\Classes\.$R0\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "Software\Classes\.$R0"
  ${Loop}
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey HKCU "Software\Classes\${PROG_ID}"
  DeleteRegKey HKCU "${APP_PATHS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
