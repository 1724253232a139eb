; SPDX-License-Identifier: GPL-3.0-or-later
; The per-user installer of Tarvin for Windows, made by scripts/windows:
;   makensis -DVERSION=1.0.0 -DSTAGE=folder -DOUTFILE=setup.exe -DFILES=files.nsh tarvin.nsi
; It needs no administrator: the programs go under the user's own
; %LOCALAPPDATA%\Programs, the menu entry into the user's Start menu, the
; uninstaller's entry under HKCU. The program keeps its store files in the
; folder it starts in, so the menu entry starts it in Documents\Tarvin, where
; the demo model is put the first time (a folder that holds any store file is
; left as it is).
; A 64-bit installer for a 64-bit program: it also runs where Windows (or
; Wine) has no 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Модель Tarvin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tarvin"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvin" "InstallLocation"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvin"
!define MENU_ENTRY "$SMPROGRAMS\Модель Tarvin.lnk"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$DOCUMENTS\Tarvin"
  IfFileExists "$DOCUMENTS\Tarvin\subjects.txt" demo_done
  IfFileExists "$DOCUMENTS\Tarvin\objects.txt" demo_done
  IfFileExists "$DOCUMENTS\Tarvin\matrix.txt" demo_done
  CopyFiles /SILENT "$INSTDIR\demo\subjects.txt" "$DOCUMENTS\Tarvin"
  CopyFiles /SILENT "$INSTDIR\demo\objects.txt" "$DOCUMENTS\Tarvin"
  CopyFiles /SILENT "$INSTDIR\demo\matrix.txt" "$DOCUMENTS\Tarvin"
demo_done:
  ; The folder set last is the shortcut's "start in".
  SetOutPath "$DOCUMENTS\Tarvin"
  CreateShortcut "${MENU_ENTRY}" "$INSTDIR\tarvin.exe" "" "$INSTDIR\tarvin.exe" 0 SW_SHOWNORMAL "" \
    "Модель Tarvin: мандатное и дискреционное управление доступом"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Модель Tarvin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tarvin project"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvin.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the files the installer put there, one by one: a folder chosen by hand
; may hold other things, and the user's work in Documents\Tarvin stays.
Section Uninstall
  SetShellVarContext current
  Delete "${MENU_ENTRY}"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
