// Flash Player 7's CustomActions.
// A declaration for the compiler: the player itself defines the class.
intrinsic class CustomActions {
    static function get(name:String):String;
    static function install(name:String, data:String):Boolean;
    static function list():Array;
    static function uninstall(name:String):Boolean;
}
