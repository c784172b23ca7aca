// Flash Player 7's TextField.StyleSheet: CSS styles for the HTML text of text fields.
// A declaration for the compiler: the player itself defines the class.
intrinsic class TextField.StyleSheet {
    function StyleSheet();
    function clear():Void;
    function getStyle(name:String):Object;
    function getStyleNames():Array;
    function load(url:String):Boolean;
    function parseCSS(cssText:String):Boolean;
    function setStyle(name:String, style:Object):Void;
    function transform(style:Object):TextFormat;
    function onLoad(success:Boolean):Void;
}
