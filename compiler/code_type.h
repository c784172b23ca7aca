#pragma once

// What a script is, and so what the compiler accepts in it and makes of it.
//   CODE_SCRIPT_FILE    an ActionScript file: a class or interface file (imports and one definition), or a
//                       plain script such as an include file. Checked by the script view; Build gives the
//                       class code for a class file and frame actions otherwise.
//   CODE_CLIP_ACTIONS   on() and onClipEvent() handlers of a placed clip: a complete CLIPACTIONS record.
//   CODE_BUTTON_ACTIONS on() handlers of a button: a complete BUTTONCONDACTION list.
//   CODE_FRAME_ACTIONS  a frame script, or a symbol's init script: action records ending with 0x00.
// The compile unit of a place that holds no script also carries 0; nothing compiles such a place.
enum _CODE_TYPE {
    CODE_SCRIPT_FILE = 0,
    CODE_CLIP_ACTIONS = 1,
    CODE_BUTTON_ACTIONS = 2,
    CODE_FRAME_ACTIONS = 3,
};
