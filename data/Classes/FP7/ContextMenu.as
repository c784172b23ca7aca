// Flash Player 7's ContextMenu: the menu of a right click.
// A declaration for the compiler: the player itself defines the class.
intrinsic class ContextMenu {
    var builtInItems:Object;
    var customItems:Array;
    function ContextMenu(callback:Function);
    function copy():ContextMenu;
    function hideBuiltInItems():Void;
    function onSelect(item:Object, menu:ContextMenu):Void;
}
