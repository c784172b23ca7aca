// Flash Player 7's AsBroadcaster: what makes an object send events to its listeners.
// A declaration for the compiler: the player itself defines the class.
intrinsic class AsBroadcaster {
    static function initialize(target:Object):Void;
}
