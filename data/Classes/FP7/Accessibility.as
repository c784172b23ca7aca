// Flash Player 7's Accessibility: screen readers.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Accessibility {
    static function isActive():Boolean;
    static function updateProperties():Void;
}
