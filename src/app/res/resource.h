/* Resource ids shared by Vonta.rc and the program. Only #defines: windres
   reads this file too. */
#pragma once

/* Icons. The program icon has the lowest id, so the shell shows it for the exe. */
#define IDI_VONTA 1 /* program, window and tray icon: 16, 20, 24, 32, 40, 48, 64, 256 */
#define IDI_ABOUT 2 /* About box picture: 32x32, 256 colours */

/* 13x13 image buttons of the grip bar, 32 bpp with premultiplied alpha. */
#define IDB_MENU 101 /* imgMenu */
#define IDB_HELP 102 /* imgHelp */

/* 16x16 menu pictures, 32 bpp with premultiplied alpha (the menus' owner
   draws them with their alpha, over the item's own background). Items:
   COPY PMInfo_Clip; EDIT PMInfo_Modify; INSERT PMInfo_Ins; DELETE PMInfo_Del;
   SAVE PMInfo_Save; LOAD PMInfo_Load; HELP PMInfo_Help, miHelp, PMT_Help;
   ONTOP miAlwaysOnTop; LANGUAGE miLanguge, PMT_Languge; QUIT miExit, PMT_Quit;
   SHOW PMT_Show. */
#define IDB_MI_COPY 110
#define IDB_MI_EDIT 111
#define IDB_MI_INSERT 112
#define IDB_MI_DELETE 113
#define IDB_MI_SAVE 114
#define IDB_MI_LOAD 115
#define IDB_MI_HELP 116
#define IDB_MI_ONTOP 117
#define IDB_MI_LANGUAGE 118
#define IDB_MI_QUIT 119
#define IDB_MI_SHOW 120

/* 200x70 24-bit advertisement pictures. Every picture of this file also
   exists for 125 %, 150 % and 200 % under its id plus 1000, 2000 and 3000. */
#define IDB_ADVER1 130
#define IDB_ADVER2 131
#define IDB_ADVER3 132
