// Flash Player 7's System.
// A declaration for the compiler: the player itself defines the class.
intrinsic class System {
    static var capabilities:Object;
    static var security:Object;
    // The input method editor: a Flash Player 8 object, which movies published for 8 (compiled as 7) may use.
    static var IME:Object;
    static var exactSettings:Boolean;
    static var useCodepage:Boolean;
    static function setClipboard(text:String):Boolean;
    static function showSettings(panel:Number):Void;
    static function onStatus(info:Object):Void;
}
