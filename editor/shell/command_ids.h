#pragma once

// The editor's command ids: the numbers its menus, toolbar, accelerators and handlers share, named by the
// program's resource numbers.
namespace CommandIds {

// wx takes menu ids below 32767; the resource numbers of commands (32512 and up, and the framework's from
// 57344) move into two free ranges, in their order.
constexpr int Cmd(int resourceId) {
    return resourceId >= 57344   ? resourceId - 57344 + 26000
           : resourceId >= 32512 ? resourceId - 32512 + 20000
                                 : resourceId;
}
// The resource number a command id stands for: the inverse of Cmd (ids outside its ranges are their own).
constexpr int ResourceIdOf(int commandId) {
    return commandId >= 26000 && commandId < 32768   ? commandId - 26000 + 57344
           : commandId >= 20000 && commandId < 26000 ? commandId - 20000 + 32512
                                                     : commandId;
}
// The highest id wx takes for a menu item or a tool.
inline constexpr int kHighestCommandId = 32766;

// Application: documents.
inline constexpr int kNew = Cmd(57600);
inline constexpr int kNewProject = Cmd(33035);
inline constexpr int kNewFromTemplate = Cmd(32718);
inline constexpr int kOpen = Cmd(33036);
inline constexpr int kDecompileSwf = Cmd(33367);
inline constexpr int kRecentFirst = Cmd(57616); // entries 57616 to 57631
inline constexpr int kRecentLast = Cmd(57631);
inline constexpr int kCloseAll = Cmd(33041);
inline constexpr int kSave = Cmd(57603);
inline constexpr int kSaveAs = Cmd(57604);
inline constexpr int kSaveAll = Cmd(32988);
inline constexpr int kExit = Cmd(57665);
inline constexpr int kAbout = Cmd(57664);
inline constexpr int kAboutComponents = Cmd(33040);

// Application: the drawing tools of the toolbar.
inline constexpr int kToolTransform = Cmd(33298);
inline constexpr int kToolReshape = Cmd(33299);
inline constexpr int kToolLine = Cmd(33300);
inline constexpr int kToolPencil = Cmd(32746);
inline constexpr int kToolOval = Cmd(32748);
inline constexpr int kToolRectangle = Cmd(33304);
inline constexpr int kToolRectangleItem = Cmd(33312);
inline constexpr int kToolRoundRectangle = Cmd(33313);
inline constexpr int kToolPolygon = Cmd(33314);
inline constexpr int kToolStar = Cmd(33315);
inline constexpr int kToolPen = Cmd(32752);
inline constexpr int kToolText = Cmd(33305);

// Main frame.
inline constexpr int kCustomize = Cmd(35001);
inline constexpr int kToggleScene = Cmd(32858);
inline constexpr int kToggleResource = Cmd(33289);
// The View menu's items of the panels docked in panes of their own.
inline constexpr int kToggleTools = Cmd(33400);
inline constexpr int kToggleMovieExplorer = Cmd(33401);
inline constexpr int kToggleLayout = Cmd(33402);
inline constexpr int kHelp = Cmd(33039);
inline constexpr int kHidePanels = Cmd(33056);
inline constexpr int kWebPage = Cmd(33228);
inline constexpr int kToggleToolbar = Cmd(33234);
inline constexpr int kTabNew = Cmd(33393);
inline constexpr int kTabClose = Cmd(33394);
inline constexpr int kTabSave = Cmd(33395);
inline constexpr int kUndoList = Cmd(33237);
inline constexpr int kRedoList = Cmd(33238);

// Movie document frame.
inline constexpr int kImport = Cmd(32882);
inline constexpr int kImportItem = Cmd(33103);
inline constexpr int kExportMovie = Cmd(32749);
inline constexpr int kExport = Cmd(32897);
inline constexpr int kExportProjector = Cmd(32751);
inline constexpr int kFastExport = Cmd(32753);
inline constexpr int kPreviewPlayer = Cmd(32737);
inline constexpr int kPreview = Cmd(32902);
inline constexpr int kPreviewBrowser = Cmd(32739);
inline constexpr int kPublish = Cmd(32904);
inline constexpr int kTestMovie = Cmd(33049);
inline constexpr int kSendEmail = Cmd(33374);
inline constexpr int kProjectorFromSwf = Cmd(32851);
inline constexpr int kOptions = Cmd(32853);
inline constexpr int kUndo = Cmd(32884);
inline constexpr int kUndoItem = Cmd(33068);
inline constexpr int kRedo = Cmd(32886);
inline constexpr int kRedoItem = Cmd(33069);
inline constexpr int kUndoListFirst = 17000; // items 17000 to 17999
inline constexpr int kUndoListLast = 17999;
inline constexpr int kRedoListFirst = 18000;
inline constexpr int kRedoListLast = 18999;
inline constexpr int kCut = Cmd(57635);
inline constexpr int kCopy = Cmd(57634);
inline constexpr int kPaste = Cmd(57637);
inline constexpr int kAlignLeft = Cmd(32817);
inline constexpr int kAlignTop = Cmd(32818);
inline constexpr int kAlignBottom = Cmd(32819);
inline constexpr int kAlignRight = Cmd(32820);
inline constexpr int kAlignCenter = Cmd(32821);
inline constexpr int kAlignMiddle = Cmd(32823);
inline constexpr int kSpaceHorizontally = Cmd(32825);
inline constexpr int kSpaceVertically = Cmd(32827);
inline constexpr int kSameHeight = Cmd(33353);
inline constexpr int kSameSize = Cmd(33354);
inline constexpr int kSameWidth = Cmd(33355);
inline constexpr int kBringToFront = Cmd(32835);
inline constexpr int kSendToBack = Cmd(32837);
inline constexpr int kBringForward = Cmd(32839);
inline constexpr int kSendBackward = Cmd(32841);
inline constexpr int kNewSymbol = Cmd(32880);
inline constexpr int kRulers = Cmd(32978);
inline constexpr int kShowGrid = Cmd(33123);
inline constexpr int kSnapToGrid = Cmd(33124);
inline constexpr int kEditGrid = Cmd(33125);
inline constexpr int kTimeline = Cmd(32857);
inline constexpr int kInsertScene = Cmd(33321);
inline constexpr int kInsertSound = Cmd(33318);
inline constexpr int kInsertImage = Cmd(33319);
inline constexpr int kInsertEffect = Cmd(33320);

// The movie frame's tool keys that are no tools panel button.
inline constexpr int kLockCurrentToolKey = Cmd(33168);
inline constexpr int kShapeOptionsKey = Cmd(32367);
inline constexpr int kPolygonOptionsKey = Cmd(32365);
// The tool keys R and D.
inline constexpr int kRectangleOptionsKey = Cmd(33159);
inline constexpr int kRoundRectangleOptionsKey = Cmd(32366);

// The output panel's context menu.
inline constexpr int kOutputSelectAll = Cmd(33011);
inline constexpr int kOutputCopy = Cmd(33012);
inline constexpr int kOutputClear = Cmd(33013);

// The compiler information list's context menu; Clear is also the list's notification to its panel.
inline constexpr int kCompilerGoToMessage = Cmd(33005);
inline constexpr int kCompilerCopy = Cmd(33006);
inline constexpr int kCompilerClear = Cmd(33007);
inline constexpr int kCompilerSelectAll = Cmd(33027);
inline constexpr int kCompilerLocationColumn = Cmd(33031);
inline constexpr int kCompilerDescriptionColumn = Cmd(33032);
inline constexpr int kCompilerSourceColumn = Cmd(33034);

} // namespace CommandIds
