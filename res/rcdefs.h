/* Numeric values of the platform's style, language and version constants that the resource
   script uses. The script is compiled without any platform headers, so they are defined here.
   Only preprocessor definitions: the resource compiler reads nothing else. */
#ifndef ORVANDEL_RCDEFS_H
#define ORVANDEL_RCDEFS_H

/* Window styles. */
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_SYSMENU 0x00080000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define WS_EX_TRANSPARENT 0x00000020

/* Dialog styles. */
#define DS_SETFONT 0x40
#define DS_MODALFRAME 0x80

/* Button, edit, static and trackbar styles. */
#define BS_PUSHBUTTON 0x0
#define BS_DEFPUSHBUTTON 0x1
#define BS_AUTOCHECKBOX 0x3
#define BS_GROUPBOX 0x7
#define BS_AUTORADIOBUTTON 0x9
#define ES_LEFT 0x0
#define ES_AUTOHSCROLL 0x80
#define SS_LEFT 0x0
#define SS_CENTER 0x1
#define SS_BLACKFRAME 0x7
#define SS_NOPREFIX 0x80
#define TBS_AUTOTICKS 0x1

/* Standard dialog command identifiers, and the identifier of controls nobody addresses. */
#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC (-1)

/* Languages. */
#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_UK 0x02

/* Version record fields. */
#define VS_FFI_FILEFLAGSMASK 0x3F
#define VOS__WINDOWS32 0x4
#define VFT_APP 0x1
#define VFT2_UNKNOWN 0x0

#endif
