// Resource and control ids of the Windows program (zelvar.rc).
#pragma once

#define IDI_ZELVAR 101

// MESSAGELOG
#define IDC_MESSAGELOG_TEXT 100

// ZELVMENU: the main window's menu.
#define IDM_OPEN 100
#define IDM_CLOSE 101
#define IDM_RECENT 102        // parent of the recent-files pop-up
#define IDM_RECENT_DIRS 103   // named for the recent-directory pop-up; no such item exists
#define IDM_SAVE_STATE_AS 110
#define IDM_LOAD_STATE_FROM 111
#define IDM_LOG_SOUND 120
#define IDM_EXIT 130
#define IDM_RECORD_MOVIE 141
#define IDM_REPLAY_MOVIE 142
#define IDM_STOP_MOVIE 143
#define IDM_RECORD_AVI 151
#define IDM_STOP_AVI 152
#define IDM_RESET 200
#define IDM_POWER 201
#define IDM_DEBUGGER 203
#define IDM_CHEATS 204
#define IDM_MEMORY_WATCH 205
#define IDM_HIDE_MENU 300
#define IDM_RUN_IN_BACKGROUND 301
#define IDM_BACKGROUND_INPUT 302
#define IDM_STATUS_ICON 303
#define IDM_GAME_GENIE 310
#define IDM_PAL 311
#define IDM_CONFIG_DIRECTORIES 320
#define IDM_CONFIG_INPUT 321
#define IDM_CONFIG_TIMING 322
#define IDM_CONFIG_NETPLAY 323
#define IDM_CONFIG_PALETTE 324
#define IDM_CONFIG_SOUND 325
#define IDM_CONFIG_VIDEO 326
#define IDM_CONFIG_GUI 327
#define IDM_MAP_HOTKEYS 328
#define IDM_ABOUT 400
#define IDM_MESSAGE_LOG 401
#define IDM_RECENT_FILE_FIRST 600  // 600-609
#define IDM_RECENT_DIR_FIRST 700   // 700-709
#define IDM_FDS_EJECT_INSERT 40001
#define IDM_BASIC_BOT 40002
#define IDM_EXTERNAL_INPUT 40003
#define IDM_AUTOFIRE_1_1 40004     // patterns 40004-40015, then 40022-40024
#define IDM_AUTOFIRE_3_3 40015
#define IDM_AUTOFIRE_OFFSET_0 40016  // offsets 0-5: 40016-40021
#define IDM_AUTOFIRE_OFFSET_5 40021
#define IDM_AUTOFIRE_4_1 40022
#define IDM_AUTOFIRE_5_1 40024
#define IDM_ALTERNATE_AB 40025
#define IDM_FDS_SWITCH_SIDE 40026
#define IDM_INSERT_COIN 40027
#define IDM_MEMORY_VIEWER 40028
#define IDM_ENABLE_REWIND 40029
#define IDM_MACRO_EDITOR 50001

// MAPINPUT: the hotkey list ("Hotkeys"); OK and Cancel are IDOK and IDCANCEL.
#define IDC_MAPINPUT_DEFAULTS 200
#define IDC_MAPINPUT_FILTER 300
#define IDC_MAPINPUT_LIST 1003

// NEWINPUT: the capture of one key combination ("Enter New Input").
#define IDC_NEWINPUT_TEXT 100
#define IDC_NEWINPUT_CLEAR 200
#define IDC_NEWINPUT_CANCEL 202

// IDD_REPLAYINP and IDD_RECORDINP: the movie dialogs (control ids in movie_dialogs.h).
#define IDD_REPLAYINP 6000
#define IDD_RECORDINP 6001
