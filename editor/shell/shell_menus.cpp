/*
 * Builds the menu bars, the drop-down menus and the toolbar table, and lists the commands and keys
 * that the frames work with. The three bars share one File menu builder and the same panel and
 * Help items, so a change there shows in all of them. MovieFrameAccelerators reads its shortcuts
 * back from a finished menu bar, so the bar has to be built first. The tables are function-local
 * statics, made on first use and then constant; the one state that can change is the factory for
 * the undo and redo lists.
 */
#include "editor/shell/shell_menus.h"

#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/toolbar_icons.h"

#include <wx/menu.h>

#include <cctype>
#include <memory>

namespace ShellMenus {

namespace {

using namespace CommandIds;

// Returns a reference to the single stored factory, so that SetUndoListMenuFactory can exchange it
// and CreateDropDownMenu sees the change. It starts empty.
UndoListMenuFactory& UndoListFactory() {
    static UndoListMenuFactory factory;
    return factory;
}

// In the label, "&" marks the mnemonic and anything after a tab is parsed by wxWidgets as the
// shortcut, so "&Open...\tCtrl+O" both shows and binds Ctrl+O. The menu owns the returned item.
wxMenuItem* Add(wxMenu* menu, int id, std::string_view text, wxItemKind kind = wxITEM_NORMAL) {
    return menu->Append(id, wxString::FromUTF8(text.data(), text.size()), wxEmptyString, kind);
}

enum class FileMenuKind { None, Movie, Script };

// The kinds build on each other: None has only the new, open and exit items, Script adds closing
// and saving, and Movie adds import, export, preview and publishing to those. The caller takes the
// menu and has to hand it to a menu bar.
wxMenu* FileMenu(FileMenuKind kind) {
    const bool movie = kind == FileMenuKind::Movie;
    auto* menu = new wxMenu;
    auto* create = new wxMenu;
    Add(create, kNewProject, "New &Project");
    Add(create, kNewFromTemplate, "New from &Template...");
    menu->AppendSubMenu(create, "&New");
    Add(menu, kOpen, "&Open...\tCtrl+O");
    Add(menu, kDecompileSwf, "&Decompiling SWF...");
    if (kind != FileMenuKind::None) {
        Add(menu, kCloseAll, "Close &All");
        menu->AppendSeparator();
        Add(menu, kSave, "&Save\tCtrl+S");
        Add(menu, kSaveAs, "Save &As...");
        Add(menu, kSaveAll, "Save A&ll");
    }
    if (movie) {
        menu->AppendSeparator();
        Add(menu, kImportItem, "&Import");
        Add(menu, kExportMovie, "&Export Movie (SWF)...\tCtrl+E");
        Add(menu, kExportProjector, "Export &Projector...");
        // The shortcut reads "Ctr+Shift+E" in the resources; a key that no system can read is of no use.
        Add(menu, kFastExport, "Fast E&xport\tCtrl+Shift+E");
        menu->AppendSeparator();
        auto* preview = new wxMenu;
        Add(preview, kPreviewPlayer, "&Default Player\tF12");
        Add(preview, kPreviewBrowser, "&Web Browser");
        menu->AppendSubMenu(preview, "Pre&view");
        Add(menu, kPublish, "&Publish...\tShift+F12");
        Add(menu, kSendEmail, "Send E&mail...\tShift+M");
        Add(menu, kProjectorFromSwf, "Create &Projector from Movie (SWF)...");
    }
    menu->AppendSeparator();
    Add(menu, kExit, "E&xit");
    return menu;
}

void AppendPanelItems(wxMenu* menu) {
    Add(menu, kToggleToolbar, "&Toolbar", wxITEM_CHECK);
    Add(menu, kToggleScene, "S&cene\tShift+F2", wxITEM_CHECK);
    Add(menu, kToggleResource, "&Resource", wxITEM_CHECK);
    // The panes come from the main frame's table, so a pane added there appears in every View menu
    // without a change here.
    for (const MainFramePanes::PanelPane& pane : MainFramePanes::PanelPanes())
        Add(menu, pane.command, pane.menuText, wxITEM_CHECK);
    // The joined string is a temporary that lives until the end of this statement; that is long
    // enough, because Add copies the text into a wxString.
    Add(menu, kHidePanels, std::string(ShellStrings::kHidePanels) + "\tF4");
}

wxMenu* HelpMenu() {
    auto* menu = new wxMenu;
    Add(menu, kHelp, "&Help\tF1");
    menu->AppendSeparator();
    Add(menu, kAbout, "&About Velquist Quarnel...");
    Add(menu, kAboutComponents, "About Third-Party &Components");
    return menu;
}

} // namespace

// The bar owns the menus appended to it. fileMenu may be null; otherwise it receives a pointer
// that the caller must not delete and that is valid only as long as the bar keeps the menu.
wxMenuBar* CreateMainMenuBar(wxMenu** fileMenu) {
    auto* bar = new wxMenuBar;
    wxMenu* file = FileMenu(FileMenuKind::None);
    bar->Append(file, "&File");
    auto* view = new wxMenu;
    AppendPanelItems(view);
    bar->Append(view, "&View");
    bar->Append(HelpMenu(), "&Help");
    if (fileMenu)
        *fileMenu = file;
    return bar;
}

// The bar takes ownership of edit and script, so the caller must pass menus that belong to nothing
// else and must not delete them afterwards.
wxMenuBar* CreateScriptMenuBar(wxMenu* edit, wxMenu* script, wxMenu** fileMenu) {
    auto* bar = new wxMenuBar;
    wxMenu* file = FileMenu(FileMenuKind::Script);
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(script, "&Script");
    auto* view = new wxMenu;
    AppendPanelItems(view);
    bar->Append(view, "&View");
    bar->Append(HelpMenu(), "&Help");
    if (fileMenu)
        *fileMenu = file;
    return bar;
}

wxMenuBar* CreateMovieMenuBar(wxMenu** fileMenu) {
    auto* bar = new wxMenuBar;
    wxMenu* file = FileMenu(FileMenuKind::Movie);
    bar->Append(file, "&File");

    auto* edit = new wxMenu;
    // The menu's Undo and Redo use their own constants, apart from the toolbar's kUndo and kRedo.
    // Code that handles or enables undo has to deal with both pairs, and MovieFrameCommands lists
    // both.
    Add(edit, kUndoItem, "&Undo\tCtrl+Z");
    Add(edit, kRedoItem, "&Redo\tCtrl+Y");
    edit->AppendSeparator();
    Add(edit, kCut, "Cu&t\tCtrl+X");
    Add(edit, kCopy, "&Copy\tCtrl+C");
    Add(edit, kPaste, "&Paste\tCtrl+V");
    edit->AppendSeparator();
    Add(edit, kOptions, "&Options...");
    bar->Append(edit, "&Edit");

    auto* view = new wxMenu;
    Add(view, kTimeline, "Ti&meline", wxITEM_CHECK);
    Add(view, kRulers, "&Rulers\tCtrl+Alt+Shift+R", wxITEM_CHECK);
    auto* grid = new wxMenu;
    Add(grid, kShowGrid, "&Show Grid", wxITEM_CHECK);
    Add(grid, kSnapToGrid, "S&nap to Grid", wxITEM_CHECK);
    Add(grid, kEditGrid, "&Edit Grid Settings");
    view->AppendSubMenu(grid, "&Grid");
    view->AppendSeparator();
    AppendPanelItems(view);
    bar->Append(view, "&View");

    auto* insert = new wxMenu;
    Add(insert, kNewSymbol, "&New Symbol...");
    Add(insert, kInsertScene, "Insert &Scene");
    Add(insert, kInsertSound, "Insert S&ound");
    Add(insert, kInsertImage, "Insert &Image");
    Add(insert, kInsertEffect, "Insert &Effect");
    bar->Append(insert, "&Insert");

    auto* modify = new wxMenu;
    auto* align = new wxMenu;
    Add(align, kAlignLeft, "Align &Left");
    Add(align, kAlignCenter, "Align &Center");
    Add(align, kAlignRight, "Align &Right");
    align->AppendSeparator();
    Add(align, kAlignTop, "Align &Top");
    Add(align, kAlignMiddle, "Align &Middle");
    Add(align, kAlignBottom, "Align &Bottom");
    align->AppendSeparator();
    Add(align, kSpaceHorizontally, "Make H&orizontal Spacing Equal");
    Add(align, kSpaceVertically, "Make &Vertical Spacing Equal");
    align->AppendSeparator();
    Add(align, kSameWidth, "Make Same &Width");
    Add(align, kSameHeight, "Make Same &Height");
    Add(align, kSameSize, "Make Same &Size");
    modify->AppendSubMenu(align, "&Align");
    auto* arrange = new wxMenu;
    Add(arrange, kBringToFront, "Bring to &Front");
    Add(arrange, kBringForward, "Brin&g Forward");
    Add(arrange, kSendBackward, "Send Backwar&d");
    Add(arrange, kSendToBack, "Send to B&ack");
    modify->AppendSubMenu(arrange, "A&rrange");
    bar->Append(modify, "&Modify");

    auto* control = new wxMenu;
    Add(control, kTestMovie, "&Test Movie\tCtrl+Enter");
    bar->Append(control, "&Control");

    bar->Append(HelpMenu(), "&Help");
    if (fileMenu)
        *fileMenu = file;
    return bar;
}

// The new menu has no owner yet: the caller must delete it after showing it.
wxMenu* CreateTabMenu() {
    auto* menu = new wxMenu;
    Add(menu, kTabNew, "&New");
    Add(menu, kTabClose, "&Close");
    Add(menu, kTabSave, "&Save");
    return menu;
}

// The order of the rows is part of the data, and a row with id 0 and no caption stands between two
// groups. Each id marked SplitButton or SplitCaption has a matching branch in CreateDropDownMenu;
// a new split button needs one too, or its drop-down request returns null.
const std::vector<ToolbarButton>& ToolbarButtons() {
    static const std::vector<ToolbarButton> kButtons = {
        {kNew, "New", ButtonKind::SplitButton},
        {kOpen, "Open", ButtonKind::Plain},
        {kSave, "Save", ButtonKind::Plain},
        {kSaveAll, "Save All", ButtonKind::Plain},
        {0, {}, ButtonKind::Plain},
        {kImport, "Import", ButtonKind::Plain},
        {0, {}, ButtonKind::Plain},
        {kCut, "Cut", ButtonKind::Plain},
        {kCopy, "Copy", ButtonKind::Plain},
        {kPaste, "Paste", ButtonKind::Plain},
        {0, {}, ButtonKind::Plain},
        {kUndo, "Undo", ButtonKind::SplitButton},
        {kRedo, "Redo", ButtonKind::SplitButton},
        {0, {}, ButtonKind::Plain},
        {kToolTransform, "Transform", ButtonKind::Plain},
        {kToolReshape, "Reshape", ButtonKind::Plain},
        {kToolLine, "Line", ButtonKind::Plain},
        {kToolPencil, "Pencil", ButtonKind::Plain},
        {kToolOval, "Oval", ButtonKind::Plain},
        {kToolRectangle, "Rectangle", ButtonKind::SplitButton},
        {kToolPen, "Pen", ButtonKind::Plain},
        {kToolText, "Text", ButtonKind::Plain},
        {0, {}, ButtonKind::Plain},
        {kTestMovie, "Test Movie", ButtonKind::Plain},
        {kPreview, "Preview in Player/Browser", ButtonKind::SplitButton},
        {kExport, "Export", ButtonKind::SplitCaption},
        {kPublish, "Publish", ButtonKind::Caption},
        {0, {}, ButtonKind::Plain},
        {kAbout, "About", ButtonKind::Plain},
    };
    return kButtons;
}

UndoListMenuFactory SetUndoListMenuFactory(UndoListMenuFactory factory) {
    // After the swap the parameter holds the former factory. Returning it lets the caller put it
    // back later, for example when a frame that installed its own goes away.
    std::swap(UndoListFactory(), factory);
    return factory;
}

// The result belongs to the caller. Null means that there is nothing to drop down: an id without a
// menu, or undo and redo while no factory is installed.
wxMenu* CreateDropDownMenu(int buttonId) {
    // Handled before the menu is allocated, since the factory supplies its own and an early return
    // after the allocation would leak the empty one.
    if (buttonId == kUndo || buttonId == kRedo)
        return UndoListFactory() ? UndoListFactory()(buttonId) : nullptr;
    auto* menu = new wxMenu;
    switch (buttonId) {
    case kNew:
        Add(menu, kNewProject, "New &Project");
        Add(menu, kNewFromTemplate, "New from &Template...");
        break;
    case kExport:
        // These labels leave out the shortcuts that the File menu shows for the same commands.
        Add(menu, kExportMovie, "&Export Movie (SWF)...");
        Add(menu, kExportProjector, "Export &Projector...");
        Add(menu, kFastExport, "Fast E&xport");
        break;
    case kPreview:
        Add(menu, kPreviewPlayer, "&Default Player");
        Add(menu, kPreviewBrowser, "&Web Browser");
        break;
    case kToolRectangle: {
        // Each pair holds a command and the number given to ShapeVariantIcon, and texts is matched
        // to it by index. A new variant needs a row in both arrays and a higher loop limit.
        const std::pair<int, int> variants[] = {
            {kToolRectangleItem, 578}, {kToolRoundRectangle, 575}, {kToolPolygon, 579}, {kToolStar, 580}};
        const std::string_view texts[] = {"&Rectangle", "Roun&dRectangle", "Po&lygon", "&Star"};
        for (size_t i = 0; i < 4; ++i) {
            // The item is made by hand instead of through Add, because its bitmap should be set
            // before Append: some wxWidgets ports build the native item at that point. Taking
            // data() alone works here because the texts are literals that end in a zero byte.
            wxMenuItem* item = new wxMenuItem(menu, variants[i].first, wxString::FromUTF8(texts[i].data()));
            item->SetBitmap(ShapeVariantIcon(variants[i].second));
            menu->Append(item);
        }
        break;
    }
    default:
        // The menu allocated above is still empty and has no owner, so it must be freed before
        // null is returned.
        delete menu;
        return nullptr;
    }
    return menu;
}

// Each letter occurs once, so no two tools compete for a key. MovieFrameAccelerators uses the
// letter and the command of a row and ignores its last number, which is 0 in the five rows with a
// named key command.
const std::vector<ToolKey>& ToolKeys() {
    static const std::vector<ToolKey> kKeys = {
        {'V', Cmd(33153), 1088},    {'A', Cmd(33154), 1089},      {'N', Cmd(33156), 1090},
        {'Y', Cmd(33157), 1091},    {'O', Cmd(33158), 1092},      {'P', Cmd(33160), 1094},
        {'T', Cmd(33161), 1095},    {'I', Cmd(33162), 1096},      {'K', Cmd(33163), 1097},
        {'F', Cmd(33164), 1098},    {'B', Cmd(33226), 1099},      {'Z', Cmd(33165), 1100},
        {'U', Cmd(33166), 1101},    {'H', Cmd(33167), 1102},      {'E', kLockCurrentToolKey, 0},
        {'L', kShapeOptionsKey, 0}, {'S', kPolygonOptionsKey, 0}, {'R', kRectangleOptionsKey, 0},
        {'D', kRoundRectangleOptionsKey, 0},
    };
    return kKeys;
}

namespace {

void AddLetterShortcuts(const wxMenu& menu, std::vector<wxAcceleratorEntry>& entries) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        // A submenu entry is followed rather than read as a command, so shortcuts nested at any
        // depth are found, such as those under Preview.
        if (item->IsSubMenu()) {
            AddLetterShortcuts(*item->GetSubMenu(), entries);
            continue;
        }
        // GetAccel returns a new object that the caller owns, or null for an item without a
        // shortcut, hence the unique_ptr and the test.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // Keeps letters and digits pressed alone or with Shift. "Shift+M" passes; "Ctrl+S" fails
        // on its flags, and "Shift+F12" fails because function keys have codes of 128 and above.
        // The limit also has to come before isalnum, which is defined only for unsigned char
        // values and EOF.
        if (accel && (accel->GetFlags() & ~wxACCEL_SHIFT) == 0 && accel->GetKeyCode() < 128 &&
            std::isalnum(accel->GetKeyCode()))
            entries.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
    }
}

} // namespace

// Tool letters go in first, then the menus' letters. The fixed items of the movie bar contribute
// Shift+M, which differs from every tool key by its modifier. The table copies the entries, so the
// local vector may go away on return.
wxAcceleratorTable MovieFrameAccelerators(const wxMenuBar& bar) {
    std::vector<wxAcceleratorEntry> entries;
    for (const ToolKey& key : ToolKeys())
        entries.emplace_back(wxACCEL_NORMAL, key.key, key.command);
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        AddLetterShortcuts(*bar.GetMenu(i), entries);
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

const std::vector<int>& InertFrameCommands() {
    static const std::vector<int> kInert = [] {
        std::vector<int> ids;
        // Both ends of the range belong to it, so 32764 to 32771 gives eight ids. With the three
        // listed singly, the six from 33105 to 33110 and the last two, the list has 19.
        for (int id = 32764; id <= 32771; ++id)
            ids.push_back(Cmd(id));
        for (int id : {32775, 32777, 32779})
            ids.push_back(Cmd(id));
        for (int id = 33105; id <= 33110; ++id)
            ids.push_back(Cmd(id));
        ids.push_back(Cmd(33186));
        ids.push_back(Cmd(33290));
        return ids;
    }();
    return kInert;
}

// Holds the toolbar's and the menu's constants side by side where they differ, such as kImport and
// kImportItem. Commands that the other bars offer as well, such as kOpen, kSave and kExit, are not
// in it. The list is kept by hand, so an id added to a menu above does not appear here by itself.
const std::vector<int>& MovieFrameCommands() {
    static const std::vector<int> kCommands = {
        kImport,
        kImportItem,
        kExportMovie,
        kExport,
        kExportProjector,
        kFastExport,
        kPreviewPlayer,
        kPreview,
        kPreviewBrowser,
        kPublish,
        kTestMovie,
        kSendEmail,
        kProjectorFromSwf,
        kOptions,
        kUndo,
        kUndoItem,
        kRedo,
        kRedoItem,
        kCut,
        kCopy,
        kPaste,
        kAlignLeft,
        kAlignTop,
        kAlignBottom,
        kAlignRight,
        kAlignCenter,
        kAlignMiddle,
        kSpaceHorizontally,
        kSpaceVertically,
        kSameHeight,
        kSameSize,
        kSameWidth,
        kBringToFront,
        kSendToBack,
        kBringForward,
        kSendBackward,
        kNewSymbol,
        kRulers,
        kShowGrid,
        kSnapToGrid,
        kEditGrid,
        kTimeline,
        kInsertScene,
        kInsertSound,
        kInsertImage,
        kInsertEffect,
    };
    return kCommands;
}

} // namespace ShellMenus
