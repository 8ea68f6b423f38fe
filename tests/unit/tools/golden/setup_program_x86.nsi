Unicode true
Target x86-unicode
SetCompressor lzma
CRCCheck force
RequestExecutionLevel admin
ManifestSupportedOS all
!define MACHINE x86
!define SHOW "Sea $$HOME & Sky's"
!define VERSION "2.0"
!define COPYRIGHT "Ann $\"Tide$\" Example"
!define PUBLISHER "Ann $\"Tide$\" Example"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SSaver.Sea $$HOME & Sky's"
!define SCR "Sea $$HOME & Sky's.scr"
!define SCR_SOURCE "/build/ssaver.scr"
!define INI "Sea $$HOME & Sky's.ini"
!define INI_SECTION "Data"
!define INI_KEY_PATH "Path"
!define PRODUCTS "$PROGRAMFILES\ssaver"
!define PRODUCT "Sea $$HOME & Sky's"
!define DATA "Show"
Name "${SHOW}"
OutFile "/out/Sea-setup.exe"
InstallDir "${PRODUCTS}\${PRODUCT}"
!macro CheckShowFiles
  Push "$DataFolder\Data.dat"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image001.dat"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image001.jpg"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image002.bmp"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image002.dat"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image003.dat"
  Call RefuseUnlessPlain
  Push "$DataFolder\Image003.JPG"
  Call RefuseUnlessPlain
  Push "$DataFolder\Sea $$HOME & Sky's.ico"
  Call RefuseUnlessPlain
  Push "$DataFolder\extra\notes.txt"
  Call RefuseUnlessPlain
  Push "$DataFolder\tune.mp3"
  Call RefuseUnlessPlain
!macroend
!macro InstallShowFiles
  SetOutPath "$DataFolder"
  File "/shows/Sea/Data.dat"
  File "/shows/Sea/Image001.dat"
  SetCompress off
  File "/shows/Sea/Image001.jpg"
  SetCompress auto
  File "/shows/Sea/Image002.bmp"
  File "/shows/Sea/Image002.dat"
  File "/shows/Sea/Image003.dat"
  SetCompress off
  File "/shows/Sea/Image003.JPG"
  SetCompress auto
  File "/oname=Sea $$HOME & Sky's.ico" "/shows/Sea/ssaver.ico"
  SetCompress off
  File "/shows/Sea/tune.mp3"
  SetOutPath "$DataFolder\extra"
  SetCompress auto
  File "/shows/Sea/extra/notes.txt"
!macroend
!macro RemoveShowFiles
  Push "$DataFolder\Data.dat"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image001.dat"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image001.jpg"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image002.bmp"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image002.dat"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image003.dat"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image003.JPG"
  Call un.RemoveOwnFile
  Push "$DataFolder\Sea $$HOME & Sky's.ico"
  Call un.RemoveOwnFile
  Push "$DataFolder\extra\notes.txt"
  Call un.RemoveOwnFile
  Push "$DataFolder\tune.mp3"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image001.bmp"
  Call un.RemoveOwnFile
  Push "$DataFolder\Image003.bmp"
  Call un.RemoveOwnFile
  Push "$DataFolder\QuelmLaunch.dat"
  Call un.RemoveOwnFile
  RMDir "$DataFolder\extra"
  RMDir "$DataFolder"
!macroend
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include MUI2.nsh
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
VIProductVersion 0.0.0.0
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "${SHOW}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "${SHOW} screen saver setup"
!define DESKTOP "Control Panel\Desktop"
!define PROFILES "SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList"
Var ScrFolder
Var DataFolder
Var Upgrade
Var Reparse
Var Plain
; The functions both the setup program and its uninstaller call; NSIS wants
; the uninstaller's own copies under "un.".
!macro SharedFunctions UN
; Where Screen Saver Settings lists the .scr: a 32-bit one on 64-bit Windows
; in SysWOW64, which is also what SCRNSAVE.EXE must name. The product folder
; is fixed: /D= cannot move it out of Program Files.
Function ${UN}FindFolders
  StrCpy $INSTDIR "${PRODUCTS}\${PRODUCT}"
  StrCpy $DataFolder "$INSTDIR\${DATA}"
!if ${MACHINE} == x86
  ${If} ${RunningX64}
    StrCpy $ScrFolder "$WINDIR\SysWOW64"
  ${Else}
    StrCpy $ScrFolder $SYSDIR
  ${EndIf}
!else
  StrCpy $ScrFolder $SYSDIR
!endif
FunctionEnd
; A refusal ends the program with exit code 2: a message box, and with /S a
; line on the standard output an administrator's script may have redirected
; to its log.
Function ${UN}Refuse
  Exch $0
  DetailPrint $0
  System::Call 'kernel32::GetStdHandle(i -11) p .r1'
  ${If} $1 P<> 0
  ${AndIf} $1 P<> -1
    FileWrite $1 "$0$\r$\n"
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP $0 /SD IDOK
  SetErrorLevel 2
  Quit
FunctionEnd
; The path on the stack; $Reparse becomes the first folder on it, or the path
; itself, that is a reparse point (junction, symbolic link, mount point), else
; "". Each component is asked on its own, from the drive's root folder down.
Function ${UN}ReparseOnPath
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  StrCpy $Reparse ""
  StrLen $R1 $R0
  StrCpy $R2 3
  ${DoWhile} $R2 <= $R1
    StrCpy $R3 $R0 1 $R2
    ${If} $R3 == "\"
    ${OrIf} $R3 == ""
      StrCpy $R3 $R0 $R2
      System::Call 'kernel32::GetFileAttributesW(w R3) i .R4'
      ${If} $R4 <> -1
        IntOp $R4 $R4 & 0x400
        ${If} $R4 <> 0
          StrCpy $Reparse $R3
          ${ExitDo}
        ${EndIf}
      ${EndIf}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
; The path on the stack; $Plain becomes an open handle of the file when it is
; a file of its own, which may be written over or deleted (no reparse point on
; its path or at its end, not a folder, one link only: a second link would let
; the change reach a file somewhere else), else 0. Asked of the file itself,
; opened without following a link (DELETE | FILE_READ_ATTRIBUTES, every share
; mode, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT |
; FILE_FLAG_BACKUP_SEMANTICS), and the handle kept: what is deleted through it
; is what was checked, even where a user may change the folder it lies in.
Function ${UN}OpenOwnFile
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  StrCpy $Plain 0
  Push $R0
  Call ${UN}ReparseOnPath
  ${If} $Reparse == ""
    System::Call 'kernel32::CreateFileW(w R0, i 0x10080, i 7, p 0, i 3, i 0x02200000, p 0) p .R1'
    ${If} $R1 P<> -1
      System::Alloc 52
      Pop $R2
      System::Call 'kernel32::GetFileInformationByHandle(p R1, p R2) i .R3'
      ${If} $R3 <> 0
        System::Call '*$R2(i .R3, i, i, i, i, i, i, i, i, i, i .R4)'
        IntOp $R3 $R3 & 0x410
        ${If} $R3 = 0
        ${AndIf} $R4 = 1
          StrCpy $Plain $R1
        ${EndIf}
      ${EndIf}
      System::Free $R2
      ${If} $Plain P= 0
        System::Call 'kernel32::CloseHandle(p R1)'
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
Function ${UN}RefuseReparse
  Exch $R0
  Push $R0
  Call ${UN}ReparseOnPath
  ${If} $Reparse != ""
    Push "${SHOW}: $Reparse is a junction, symbolic link or mount point, which its setup does not follow; nothing was changed."
    Call ${UN}Refuse
  ${EndIf}
  Pop $R0
FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."
; Refusals before anything changes. The entry's InstallLocation naming this
; product folder is the claim its own earlier install left: then the four
; places are this show's to replace (an upgrade). Without it each must be
; absent, or it is someone else's: a show named "win" must not take win.ini.
Function RefuseExisting
  Exch $R0
  System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'
  ${If} $R1 <> -1
    Push "${SHOW} cannot be installed: $R0 already exists and is not this show's; nothing was changed."
    Call Refuse
  ${EndIf}
  Pop $R0
FunctionEnd
Function RefuseUnlessPlain
  Exch $R0
  System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'
  ${If} $R1 <> -1
    Push $R0
    Call OpenOwnFile
    ${If} $Plain P<> 0
      System::Call 'kernel32::CloseHandle(p $Plain)'
    ${Else}
      Push "${SHOW} cannot be installed: $R0 is a link, a folder or a file with more than one name; nothing was changed."
      Call Refuse
    ${EndIf}
  ${EndIf}
  Pop $R0
FunctionEnd
; The screen saver reads its data folder's path from the ini as 8-bit text in
; this PC's code page (CP_ACP), and the path holds the show's name: every
; letter of it must have its own place there, no look-alike
; (WC_NO_BEST_FIT_CHARS).
Function CheckOwnPaths
  StrCpy $0 $DataFolder
  System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, w r0, i -1, p 0, i 0, p 0, *i .r1) i .r2'
  ${If} $2 = 0
  ${OrIf} $1 <> 0
    Push "${SHOW} cannot be installed on this PC: the screen saver reads the folder of its pictures, $DataFolder, in this PC's code page, which cannot write some letters of the show's name; nothing was changed."
    Call Refuse
  ${EndIf}
  Push $DataFolder
  Call RefuseReparse
  Push "$WINDIR\${INI}"
  Call RefuseReparse
  Push "$ScrFolder\${SCR}"
  Call RefuseReparse
  StrCpy $Upgrade 0
  ReadRegStr $0 HKLM "${KEY}" InstallLocation
  ${If} $0 == $INSTDIR
    StrCpy $Upgrade 1
    ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
      Push "${SHOW} cannot be installed: the installed version's uninstaller $INSTDIR\Uninstall.exe is missing; nothing was changed."
      Call Refuse
    ${EndIf}
  ${Else}
    EnumRegValue $0 HKLM "${KEY}" 0
    ${If} $0 != ""
      Push "${SHOW} cannot be installed: its Apps & features entry (HKLM\${KEY}) is not for $INSTDIR; nothing was changed."
      Call Refuse
    ${EndIf}
    Push "$INSTDIR"
    Call RefuseExisting
    Push "$DataFolder"
    Call RefuseExisting
    Push "$WINDIR\${INI}"
    Call RefuseExisting
    Push "$ScrFolder\${SCR}"
    Call RefuseExisting
  ${EndIf}
  Push "$INSTDIR\Uninstall.exe"
  Call RefuseUnlessPlain
  Push "$WINDIR\${INI}"
  Call RefuseUnlessPlain
  Push "$ScrFolder\${SCR}"
  Call RefuseUnlessPlain
  ; What an upgrade writes over must be a file of its own.
  !insertmacro CheckShowFiles
FunctionEnd
Section "${SHOW} screen saver" SecShow
  SectionIn RO
  ; The old install's own uninstaller knows what it wrote: it removes that and
  ; what the show derived from it, through no link, and leaves the settings,
  ; the ini and the entry. _? runs it in place, so this waits.
  ${If} $Upgrade == 1
    ExecWait '"$INSTDIR\Uninstall.exe" /S /UPGRADE _?=$INSTDIR' $0
    ${If} $0 != 0
      Push "${SHOW} cannot be installed: the installed version's uninstaller could not remove its files ($0)."
      Call Refuse
    ${EndIf}
  ${EndIf}
  !insertmacro InstallShowFiles
  SetOutPath $INSTDIR
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  SetOutPath $ScrFolder
  File "/oname=${SCR}" "${SCR_SOURCE}"
  ; Only Path: a reinstall keeps the Volume the user chose.
  WriteINIStr "$WINDIR\${INI}" "${INI_SECTION}" "${INI_KEY_PATH}" "$DataFolder\"
  WriteRegStr HKLM "${KEY}" DisplayName "${SHOW}"
  WriteRegStr HKLM "${KEY}" DisplayVersion "${VERSION}"
!ifdef PUBLISHER
  WriteRegStr HKLM "${KEY}" Publisher "${PUBLISHER}"
!endif
  WriteRegStr HKLM "${KEY}" DisplayIcon "$ScrFolder\${SCR}"
  ; The claim: a later setup program of this show may replace the data folder,
  ; the uninstaller, the ini and the .scr only while the entry names this
  ; product folder.
  WriteRegStr HKLM "${KEY}" InstallLocation $INSTDIR
  WriteRegStr HKLM "${KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" NoModify 1
  WriteRegDWORD HKLM "${KEY}" NoRepair 1
  SectionGetSize ${SecShow} $0
  WriteRegDWORD HKLM "${KEY}" EstimatedSize $0
SectionEnd
Section "Make it my screen saver" SecActivate
  ReadRegStr $0 HKCU "${DESKTOP}" SCRNSAVE.EXE
  ; What was active before this show, for the uninstaller to put back; a
  ; reinstall over an active show keeps what the first install found.
  ${If} $0 != "$ScrFolder\${SCR}"
    WriteRegStr HKLM "${KEY}" PreviousScreenSaver $0
    ReadRegStr $0 HKCU "${DESKTOP}" ScreenSaveActive
    WriteRegStr HKLM "${KEY}" PreviousScreenSaveActive $0
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP}" SCRNSAVE.EXE "$ScrFolder\${SCR}"
  WriteRegStr HKCU "${DESKTOP}" ScreenSaveActive 1
SectionEnd
; After the sections, whose numbers it uses.
Function .onInit
  Call FindFolders
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ACTIVATE" $1
    ${If} ${Errors}
      SectionSetFlags ${SecActivate} 0
    ${EndIf}
  ${EndIf}
  Call CheckOwnPaths
FunctionEnd
; The uninstaller removes what its install wrote and what the show derived
; from it, each file only if it is a file of its own, and each folder only if
; nothing else is left in it. With /UPGRADE (the next version's setup program
; runs it) it removes the data folder's files alone. A file goes when its
; handle closes (FILE_DISPOSITION_INFO through FileDispositionInfo).
Function un.RemoveOwnFile
  Exch $R0
  Push $R1
  Push $R0
  Call un.OpenOwnFile
  ${If} $Plain P<> 0
    System::Call '*(i 1) p .R1'
    System::Call 'kernel32::SetFileInformationByHandle(p $Plain, i 4, p R1, i 4) i .s'
    System::Free $R1
    Pop $R1
    System::Call 'kernel32::CloseHandle(p $Plain)'
    ${IfThen} $R1 = 0 ${|} DetailPrint "Could not remove $R0" ${|}
  ${Else}
    System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'
    ${IfThen} $R1 <> -1 ${|} DetailPrint "Passed over $R0: a link or a file with more than one name" ${|}
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd
Function un.onInit
  Call un.FindFolders
  StrCpy $Upgrade 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/UPGRADE" $1
  ${IfNot} ${Errors}
    StrCpy $Upgrade 1
  ${EndIf}
  Push $DataFolder
  Call un.RefuseReparse
  Push "$WINDIR\${INI}"
  Call un.RefuseReparse
  Push "$ScrFolder\${SCR}"
  Call un.RefuseReparse
FunctionEnd
Section Uninstall
  ${If} $Upgrade == 0
    ReadRegStr $0 HKCU "${DESKTOP}" SCRNSAVE.EXE
    ClearErrors
    ReadRegStr $1 HKLM "${KEY}" PreviousScreenSaver
    ${If} $0 == "$ScrFolder\${SCR}"
    ${AndIfNot} ${Errors}
      ReadRegStr $2 HKLM "${KEY}" PreviousScreenSaveActive
      ${If} $1 == ""
        DeleteRegValue HKCU "${DESKTOP}" SCRNSAVE.EXE
      ${Else}
        WriteRegStr HKCU "${DESKTOP}" SCRNSAVE.EXE $1
      ${EndIf}
      ${If} $2 == ""
        DeleteRegValue HKCU "${DESKTOP}" ScreenSaveActive
      ${Else}
        WriteRegStr HKCU "${DESKTOP}" ScreenSaveActive $2
      ${EndIf}
    ${EndIf}
  ${EndIf}
  !insertmacro RemoveShowFiles
  ${If} $Upgrade == 0
    Push "$ScrFolder\${SCR}"
    Call un.RemoveOwnFile
    Push "$WINDIR\${INI}"
    Call un.RemoveOwnFile
    ; The 32-bit screen saver run by a standard user keeps that user's copy of
    ; the ini (with the Volume) in their profile's VirtualStore, a folder the
    ; user may write: a link anywhere on that path is passed over.
    StrCpy $3 0
    ${Do}
      EnumRegKey $4 HKLM "${PROFILES}" $3
      ${IfThen} $4 == "" ${|} ${ExitDo} ${|}
      ReadRegStr $5 HKLM "${PROFILES}\$4" ProfileImagePath
      ExpandEnvStrings $5 $5
      ${If} $5 != ""
        Push "$5\AppData\Local\VirtualStore\Windows\${INI}"
        Call un.RemoveOwnFile
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
    DeleteRegKey HKLM "${KEY}"
    Push "$INSTDIR\Uninstall.exe"
    Call un.RemoveOwnFile
    RMDir $INSTDIR
    RMDir "${PRODUCTS}"
  ${EndIf}
SectionEnd

