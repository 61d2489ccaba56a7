; The setup program of Marvolt for 64-bit Windows. makensis is given
;   -DVERSION=1.0.0.12 -DPRODUCT_VERSION="1.0 beta" -DSTAGE=<the program's folder>
;   -DFILES=<files.nsh> -DUNFILES=<unfiles.nsh> -DOUTFILE=<setup.exe>
; files.nsh installs the folder's files one by one and unfiles.nsh removes exactly
; those, so that the uninstaller never deletes what it did not install.
Unicode true
SetCompressor /SOLID lzma
!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "Марвольт"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Marvolt"
!define PROGID "Marvolt.Text"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; For the current user without administrator rights; .onInit moves it for all
; users when the setup runs as administrator.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Marvolt"
BrandingText "${PRODUCT} ${PRODUCT_VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 Marvolt maintainers, GPL-3+"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\marvolt.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Var AllUsers

!macro ChooseContext
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
  ${EndIf}
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} работает только в 64-разрядной Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro ChooseContext
  ; A folder given with /D stays as given.
  ${If} $AllUsers == 1
  ${AndIf} $INSTDIR == "$LOCALAPPDATA\Programs\Marvolt"
    StrCpy $INSTDIR "$PROGRAMFILES64\Marvolt"
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro ChooseContext
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\marvolt.exe"

  ; SHCTX is HKLM for all users and HKCU for one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Marvolt maintainers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\marvolt.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; "Open with" for text and CSV files: offered beside the default program, never
  ; taking its place.
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Текстовый файл (${PRODUCT})"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\marvolt.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\marvolt.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\marvolt.exe" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\Applications\marvolt.exe\shell\open\command" "" '"$INSTDIR\marvolt.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\marvolt.exe\SupportedTypes" ".txt" ""
  WriteRegStr SHCTX "Software\Classes\Applications\marvolt.exe\SupportedTypes" ".csv" ""
  WriteRegStr SHCTX "Software\Classes\.txt\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\.csv\OpenWithProgids" "${PROGID}" ""
SectionEnd

Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\marvolt.exe"
  DeleteRegValue SHCTX "Software\Classes\.txt\OpenWithProgids" "${PROGID}"
  DeleteRegValue SHCTX "Software\Classes\.csv\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.txt\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.csv\OpenWithProgids"
SectionEnd
