// Flash Player 7's Stage.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Stage {
    static var align:String;
    static var height:Number;
    static var scaleMode:String;
    static var showMenu:Boolean;
    static var width:Number;
    static function addListener(listener:Object):Void;
    static function removeListener(listener:Object):Boolean;
}
