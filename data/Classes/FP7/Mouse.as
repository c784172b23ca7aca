// Flash Player 7's Mouse: the mouse pointer.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Mouse {
    static function addListener(listener:Object):Void;
    static function hide():Number;
    static function removeListener(listener:Object):Boolean;
    static function show():Number;
}
