// Flash Player 7's ContextMenuItem: an item of a context menu.
// A declaration for the compiler: the player itself defines the class.
intrinsic class ContextMenuItem {
    var caption:String;
    var enabled:Boolean;
    var separatorBefore:Boolean;
    var visible:Boolean;
    function ContextMenuItem(caption:String, callback:Function, separatorBefore:Boolean, enabled:Boolean, visible:Boolean);
    function copy():ContextMenuItem;
    function onSelect(item:Object, menuItem:ContextMenuItem):Void;
}
