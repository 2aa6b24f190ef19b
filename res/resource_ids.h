/* Resource and control identifiers of the program, shared by the resource script and the code
   (saver/, sprites/, ui/). The numbers are part of the resource image: tests pin them. */
#ifndef ORVANDEL_RESOURCE_IDS_H
#define ORVANDEL_RESOURCE_IDS_H

/* Dialog templates. */
#define IDD_ABOUTBOX 100
#define IDD_SETTINGS 130

/* Icon groups and cursor: the program's icon, and its 48-pixel image for window managers. */
#define IDI_PROGRAM 128
#define IDI_LARGE_WINDOW_ICON 129
#define IDC_BLANK_CURSOR 132

/* Craft sheets for the full-screen saver, eight frames across. */
#define IDB_TYPE1 134
#define IDB_TYPE2 141
#define IDB_TYPE3 146
#define IDB_TYPE4 149
/* The single craft of the preview mode, and the star shapes. */
#define IDB_PREVIEW_CRAFT 151
#define IDB_STARS 148
/* Still pictures of the settings dialog, rows one to four, and the about box's logo. */
#define IDB_STILL_TYPE2 140
#define IDB_STILL_TYPE1 142
#define IDB_STILL_TYPE3 143
#define IDB_STILL_TYPE4 150
#define IDB_LOGO 154

/* The application title. */
#define IDS_APP_TITLE 57344

/* Controls of the settings dialog. */
#define IDC_DESKTOP 1000
#define IDC_UFO_COUNT 1003
#define IDC_ABOUT 1004
#define IDC_TYPE2 1005
#define IDC_TYPE1 1006
#define IDC_TYPE3 1007
#define IDC_PREVIEW1 1008
#define IDC_PREVIEW2 1009
#define IDC_PREVIEW3 1010
#define IDC_TYPE4 1011
#define IDC_PREVIEW4 1012
#define IDC_STARFIELD 1013
#define IDC_STAR_SLIDER 1014
#define IDC_STARS_NONE 1015
#define IDC_STARS_LOTS 1016
#define IDC_BOUNCE 1017
#define IDC_WRAP 1018
/* The invisible frame of the about box that marks where the logo is drawn. */
#define IDC_LOGO_AREA 1019

#endif
